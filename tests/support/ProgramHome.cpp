/*
 * Builds the files that the program expects to find at its start. The work folder is made first,
 * because the logbook is created inside it, and the settings file that names both comes last. The
 * helpers share no state but the folder path handed from one to the next.
 */
#include "support/ProgramHome.h"

#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

QString programWorkFolder(TestApp &t)
{
    const QString work = t.home.path(QStringLiteral("Documents/Vantil"));
    QDir().mkpath(work);
    return work;
}

void storeRealFlights(const QString &work, const QStringList &igcNames)
{
    {
        // The inner block ends the life of `db` before removeDatabase() is called, as Qt requires
        // that no handle still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        QCOMPARE(Ouvre_Carnet(db, work, QStringLiteral("Vantil.db")), 0);
        QVERIFY(Cree_Carnet(db));
        for (const QString &name : igcNames) {
            QFile file(testDataPath(QStringLiteral("igc/") + name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            TraceIGC track;
            // Latin-1 maps each byte to one character, so no byte of the file is lost in decoding.
            track.ficIGC = QString::fromLatin1(file.readAll());
            track.Decode_IGC(true);
            QVERIFY2(track.Decodage, qPrintable(name));
            QCOMPARE(insertFlight(db, track), InsertResult::Inserted);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

void writeSettingsNaming(TestApp &t, const QString &work, const QHash<int, QString> &lines)
{
    // Index 0 holds the file's first line, so all[11] is its twelfth.
    QStringList all(35);
    all[0] = work;
    all[1] = QStringLiteral("Vantil.db");
    all[4] = work;
    all[5] = QStringLiteral("1");
    all[11] = QStringLiteral("900*681");
    all[13] = work;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // A key past the end first pads the list with empty lines: key 40 grows it from 35 to 40
        // entries, then sets index 39.
        while (all.size() < it.key())
            all.append(QString());
        all[it.key() - 1] = it.value();
    }
    QFile settings(t.app.paths.settingsFile());
    // Opening a file for writing does not create its folder.
    QDir().mkpath(QFileInfo(settings).path());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write((all.join(u'\n') + u'\n').toUtf8());
}

QString setUpProgramHome(TestApp &t, const QStringList &igcNames, const QHash<int, QString> &lines)
{
    const QString work = programWorkFolder(t);
    storeRealFlights(work, igcNames);
    writeSettingsNaming(t, work, lines);
    return work;
}

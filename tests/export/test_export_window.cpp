// The logbook export window on a logbook of real flights and one entered by hand: the names of
// the file and the track folder at a fixed moment, one IGC file per flight that has a track,
// and the file read back by Python's csv module.
#include "app/Openers.h"
#include "export/W_Export.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

struct Rig
{
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        for (const char *name : {"igc/fai.igc", "igc/flat-ffvl-26.37.igc"}) {
            TraceIGC t;
            QFile file(testDataPath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("missing %s", name);
            t.ficIGC = QString::fromLatin1(file.readAll());
            t.Decode_IGC(true);
            if (Insere_Vol(t) != InsertResult::Inserted)
                qFatal("not stored: %s", name);
            dates << t.Date_Vol_SQL;
        }
        // A flight entered by hand: no track.
        f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_sDuree, V_Site, V_IGC) VALUES (?, '1h0mn', 'Planfait', '')"),
               {dates.first().left(4) + QStringLiteral("-01-02 10:00:00")});
        f.t.clock->at = QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7));
        registerExport();
    }
    ~Rig()
    {
        delete W_Export::ifOpen();
        Openers::remove(MainOpeners::Export);
    }
    QString exportFolder() const { return QDir(f.t.app.Wpath).filePath("Export"); }

    LogbookFixture f;
    QStringList dates; // the two real flights' take-off
};

// The rows of a ";" CSV file in Windows-1252, as Python's csv module reads them.
QList<QStringList> pythonRows(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                  path});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {};
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT

private slots:
    // All years, with tracks: one IGC file per flight that has one, the file naming them.
    void allYearsWithTracks_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 1 << "Vantil_All_090304_050607";
        QTest::newRow("French") << 2 << "Vantil_Tous_090304_050607";
    }
    void allYearsWithTracks()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        Rig r;
        r.f.t.app.Lang = language;
        QVERIFY(Openers::open(MainOpeners::Export));
        W_Export *w = W_Export::ifOpen();
        QVERIFY(w);
        QCOMPARE(w->ch_Carnet()->text(), r.f.t.app.T(348));
        QVERIFY(w->ch_Carnet()->isChecked());
        QVERIFY(!w->ch_IGC()->isChecked());
        QCOMPARE(w->PopupYear()->itemText(w->PopupYear()->count() - 1), r.f.t.app.T(177));
        w->PopupYear()->setCurrentIndex(w->PopupYear()->count() - 1);
        w->ch_IGC()->setChecked(true);
        w->pb_Export()->click();

        QCOMPARE(r.f.messages(), QStringList{r.f.t.app.T(347)});
        QVERIFY(w->lb_Transfert()->isHidden());
        QVERIFY(w->lb_Transfert1()->isHidden());
        QCOMPARE(QDir(r.exportFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"IGC_" + name, name + ".csv"}));
        const QStringList tracks = QDir(r.exportFolder() + "/IGC_" + name).entryList(QDir::Files);
        QCOMPARE(tracks.size(), 2);

        const QList<QStringList> rows = pythonRows(r.exportFolder() + "/" + name + ".csv");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].value(0), QStringLiteral("Fichier IGC"));
        QCOMPARE(rows[0].value(4), QStringLiteral("Durée"));
        QStringList named;
        for (const QStringList &row : rows.mid(1))
            named << row.value(0);
        // The hand-entered flight names no file; the others name the files written, by the
        // very name that opens them on a case-sensitive file system.
        QCOMPARE(named.count(QString()), 1);
        for (const QString &file : tracks)
            QVERIFY2(named.contains(file), qPrintable(file));
        for (const QString &file : named)
            QVERIFY2(file.isEmpty() || QFile::exists(r.exportFolder() + "/IGC_" + name + "/" + file), qPrintable(file));
    }

    // One year, without tracks: its flights only, and no track folder.
    void oneYearWithoutTracks()
    {
        Rig r;
        QVERIFY(Openers::open(MainOpeners::Export));
        W_Export *w = W_Export::ifOpen();
        const QString year = w->PopupYear()->currentText();
        QCOMPARE(year.size(), 4);
        w->pb_Export()->click();
        const QString name = "Vantil_" + year + "_090304_050607";
        QCOMPARE(QDir(r.exportFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name + ".csv"});
        const QList<QStringList> rows = pythonRows(r.exportFolder() + "/" + name + ".csv");
        QVERIFY(rows.size() >= 2);
        QCOMPARE(rows[0].value(0), QStringLiteral("Date"));
        for (const QStringList &row : rows.mid(1))
            QVERIFY2(row.value(0).startsWith(year), qPrintable(row.join(u';')));
        int inYear = 0;
        for (const QString &d : r.dates)
            inYear += d.startsWith(year);
        QVERIFY(rows.size() - 1 >= inYear);
    }

    // A work folder that cannot hold the export folder: the failure is told, not the success.
    void unwritablePlaceIsReported()
    {
        Rig r;
        QFile blocker(QDir(r.f.t.app.Wpath).filePath("Export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QVERIFY(Openers::open(MainOpeners::Export));
        W_Export::ifOpen()->pb_Export()->click();
        QCOMPARE(r.f.messages().size(), 1);
        QVERIFY(r.f.messages().first().startsWith(r.f.t.app.T(321)));
        QVERIFY(W_Export::ifOpen()->lb_Transfert()->isHidden());
    }
};

QTEST_MAIN(TestExportWindow)
#include "test_export_window.moc"

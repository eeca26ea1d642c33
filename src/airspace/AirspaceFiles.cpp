/*
 * Works out paths and reads text for the airspace window, going by what is on disk at each call.
 * An OpenAir file and its zone database are tied by their base name: siblingDbz goes from text to
 * database, and dbzSourceFile goes back, but first tries the name recorded in the database.
 * Failures show as an empty path or false, without a message.
 */
#include "airspace/AirspaceFiles.h"

#include "airspace/OpenAirParser.h"
#include "airspace/ZoneDatabase.h"
#include "app/App.h"
#include "app/OwnTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString airspaceFolder()
{
    const QString work = app().Wpath;
    if (work.trimmed().isEmpty() || !QFileInfo(work).isDir())
        return {};
    QDir dir(work);
    if (!dir.exists(QStringLiteral("Airspace")))
        dir.mkdir(QStringLiteral("Airspace"));
    const QString folder = dir.filePath(QStringLiteral("Airspace"));
    // Testing the folder afterwards covers a failed mkdir and also a plain file that happens to be
    // named "Airspace".
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString withTxtWhenNoExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    // A dot in first place does not start an extension: ".zones" becomes ".zones.txt", while
    // "zones.air" stays.
    if (dot > 0 && !extension.trimmed().isEmpty())
        return path;
    return path + QStringLiteral(".txt");
}

QString siblingDbz(const QString &file)
{
    const QFileInfo info(file);
    QString base = info.fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot > 0)
        base.truncate(dot);
    return info.dir().filePath(base + QStringLiteral(".dbz"));
}

void removeSiblingDbz(const QString &file)
{
    const QString dbz = siblingDbz(file);
    if (!QFileInfo::exists(dbz))
        return;
    QFile::remove(dbz);
}

bool readOpenAirFile(const QString &file, QString &text)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // readAll returns what it got before a failure, so only the error state tells a partial file
    // from a whole one.
    if (f.error() != QFileDevice::NoError)
        return false;
    text = openAirText(bytes);
    return true;
}

QString openAirOpenFilter()
{
    return QStringLiteral("OpenAir (*.txt *.openair *.air);;") + app().T(OwnText::airspaceAllFiles);
}

QString dbzSourceFile(const QString &dbz)
{
    const QFileInfo info(dbz);
    const QDir folder = info.dir();
    const QString named = readDbzSource(dbz).fileName;
    if (!named.isEmpty() && QFileInfo(folder.filePath(named)).isFile())
        return folder.filePath(named);
    // The first existing file in this order wins.
    for (const char *extension : {".txt", ".openair", ".air"}) {
        const QString candidate = folder.filePath(info.completeBaseName() + QLatin1String(extension));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

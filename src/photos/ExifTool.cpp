/*
 * Runs the exiftool program to read dates and positions from photo folders, write a position into
 * a photo and tag photos from a track. Exiftool_Present picks the program's path and must have
 * found one before the other calls can do anything, because run takes the path from there. Reading
 * appends decoded photos to the caller's list; tagging compares the folder before and after the
 * run to find the changed photos and copies those to the target. The chosen path and the candidate
 * list are guarded by one mutex, and the last folder read's exit code is atomic, since jobs may
 * run on other threads.
 */
#include "photos/ExifTool.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "photos/PhotoLists.h"
#include "track/Position.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>

#include <sys/stat.h>

namespace Outils_Photo {
namespace {

// Shared by the jobs' threads and the main thread.
QMutex stateLock;
QString toolPath;
QStringList candidateList;
std::atomic<int> lastFolderRead{0};

// Returns a copy, so the lock is free again before a process is started, which may run for a long
// time.
QString currentTool()
{
    QMutexLocker lock(&stateLock);
    return toolPath;
}

// Seven decimals at most, with trailing zeros and a bare point removed: 48.5 gives "48.5" and 10
// gives "10", as trimming stops once the point is gone. A tiny negative value would end as "-0"
// and is written "0".
QString number(double v)
{
    QString s = QString::number(v, 'f', 7);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The flag must fit the arguments, as it picks the decoder for the output. Photos are added behind
// those already in the list; on a failed run the list stays as it was and only the exit code is
// kept.
void readFolder(const QString &folder, const QStringList &arguments, PhotoList &list, bool positions)
{
    if (folder.isEmpty())
        return;
    const ToolRun r = run(arguments, FolderReadTimeoutMs);
    lastFolderRead = r.exitCode;
    if (r.exitCode != 0)
        return;
    PhotoList found = positions ? Exif_Decode_GPS(r.output) : Exif_Decode_Dates(r.output);
    list.insert(list.end(), found.begin(), found.end());
}

} // namespace

// Has no effect on the path in use until Exiftool_Present runs again.
void setCandidates(const QStringList &paths)
{
    QMutexLocker lock(&stateLock);
    candidateList = paths;
}

// A list that was set replaces the search altogether. Otherwise the system's program comes before
// the one in the program's library folder.
QStringList candidates()
{
    {
        QMutexLocker lock(&stateLock);
        if (!candidateList.isEmpty())
            return candidateList;
    }
    QStringList c;
    const QString system = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (!system.isEmpty())
        c << system;
    QString library;
    if (App *a = App::instance())
        library = a->paths.library;
    if (library.isEmpty())
        library = QCoreApplication::applicationDirPath() + QStringLiteral("/../Vantil_Lib");
    c << QDir(library).filePath(QStringLiteral("exiftool"));
    return c;
}

QString Exiftool_Chemin()
{
    return currentTool();
}

int Exiftool_Erreur()
{
    return lastFolderRead;
}

// The first candidate that is a file is taken, and later ones are not tried even if it fails to
// run. The path is stored before the test run because run reads it from there; when nothing is
// found an empty path is stored, which stops later runs.
bool Exiftool_Present()
{
    QString found;
    for (const QString &c : candidates()) {
        if (QFileInfo(c).isFile()) {
            found = c;
            break;
        }
    }
    {
        QMutexLocker lock(&stateLock);
        toolPath = found;
    }
    if (found.isEmpty())
        return false;
    return run({}, PresenceTimeoutMs).exitCode == 0;
}

// Starts the tool without a shell, so arguments need no quoting, and blocks the calling thread
// until it ends or the time is up. A timeout of 0 or less means no limit. With no tool chosen, or
// one that does not start, the result is returned as constructed.
ToolRun run(const QStringList &arguments, int timeoutMs)
{
    ToolRun r;
    const QString tool = currentTool();
    if (tool.isEmpty())
        return r;
    QProcess p;
    p.setProgram(tool);
    p.setArguments(arguments);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(PresenceTimeoutMs))
        return r;
    QByteArray out;
    QByteArray err;
    // Read as it comes, so that a long listing never fills the pipe.
    QDeadlineTimer deadline(timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever));
    bool finished = false;
    while (!finished) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            break;
        // Waits in slices of at most 200 ms so that both pipes are emptied regularly. The
        // remaining time is -1 when there is no limit, which also gives a slice of 200.
        finished = p.waitForFinished(left < 0 || left > 200 ? 200 : int(left));
        out += p.readAllStandardOutput();
        err += p.readAllStandardError();
        // waitForFinished also returns false for a process that has already ended, so the state is
        // checked too; otherwise the loop would go on until the deadline.
        if (!finished && p.state() == QProcess::NotRunning)
            finished = true;
    }
    if (!finished) {
        // What was read before the deadline is kept in the result, with -1 as exit code. The wait
        // after the kill lets the process end before its QProcess object is destroyed.
        p.kill();
        p.waitForFinished(5000);
        r.exitCode = -1;
        r.output = QString::fromUtf8(out);
        r.errors = QString::fromUtf8(err) + QStringLiteral("\ntimed out");
        return r;
    }
    // Collects what arrived between the last read and the end of the process.
    out += p.readAllStandardOutput();
    err += p.readAllStandardError();
    // After a crash the exit code has no meaning, so -1 stands for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(out);
    r.errors = QString::fromUtf8(err);
    return r;
}

// On failure the tool's own messages are left out: exit code 1 gives "Error 1".
QString resultText(const ToolRun &r)
{
    return r.exitCode == 0 ? r.output : QStringLiteral("Error ") + QString::number(r.exitCode);
}

// "-c %.6f" makes the tool print coordinates as decimal degrees and a hemisphere letter, the
// form the list builders read.
// The three dates the photo's one date is chosen from (PhotoLists.h).
QStringList gpsReadArguments(const QString &folder)
{
    // The file order asks for the photos by the time they were taken. The folder is the last
    // argument, without a trailing slash or doubled separators.
    return {QStringLiteral("-c"), QStringLiteral("%.6f"), QStringLiteral("-gpslatitude"), QStringLiteral("-gpslongitude"),
            QStringLiteral("-gpsaltitude"), QStringLiteral("-datetimeoriginal"), QStringLiteral("-createdate"),
            QStringLiteral("-filemodifydate"), QStringLiteral("-fileOrder"), QStringLiteral("DateTimeOriginal"),
            QDir::cleanPath(folder)};
}

QStringList datesReadArguments(const QString &folder)
{
    return {QStringLiteral("-mimetype"), QStringLiteral("-datetimeoriginal"), QStringLiteral("-createdate"),
            QStringLiteral("-filemodifydate"), QStringLiteral("-fileOrder"), QStringLiteral("DateTimeOriginal"),
            QDir::cleanPath(folder)};
}

void Exif_Lit_GPS(const QString &folder, PhotoList &list)
{
    readFolder(folder, gpsReadArguments(folder), list, true);
}

void Exif_Lit_Dates(const QString &folder, PhotoList &list)
{
    readFolder(folder, datesReadArguments(folder), list, false);
}

// Brings a zone name into the form the tool takes behind a time: "GMT+2:00" gives "+02:00" and
// "UTC-330" gives "-03:30". The minutes are required, so "GMT+2" gives an empty text, as does a
// name without an offset, and the times then carry no zone.
QString zoneSuffix(const QString &gmtName)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(?:GMT|UTC)?\\s*([+-])(\\d{1,2}):?(\\d{2})"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(gmtName);
    if (!m.hasMatch())
        return {};
    return m.captured(1) + m.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + m.captured(3);
}

QStringList geotagArguments(const QString &track, const QString &photos, const QString &correction,
                            const QString &zone, const QString &errorList)
{
    // No position is made up beyond the track's ends: a photo the track does not cover stays
    // as it was (the tool would otherwise extend the track by half an hour).
    QStringList a{QStringLiteral("-geotag"), track, QStringLiteral("-api"), QStringLiteral("GeoMaxExtSecs=0")};
    if (!correction.isEmpty())
        a << QStringLiteral("-geosync=") + correction;
    // The photo's one date, as the list reads it: of several assignments the tool keeps the last
    // whose tag exists, so DateTimeOriginal wins, then CreateDate, then the file's date. Each is
    // a wall-clock time read in the flight's zone (a zone the tool prints is dropped).
    const QString suffix = zoneSuffix(zone);
    // With the suffix "+02:00", a photo time of 10:15:00+01:00 loses its own zone and is read as
    // 10:15:00+02:00. The order of the tags is the priority, lowest first.
    for (const char *tag : {"filemodifydate", "createdate", "datetimeoriginal"})
        a << QStringLiteral("-geotime<${") + QLatin1String(tag) + QStringLiteral(";s/[-+]\\d\\d:\\d\\d$//}") + suffix;
    a << QDir::cleanPath(photos) << QStringLiteral("-overwrite_original");
    // The "!" lets the tool overwrite the list file, which the caller has already created.
    if (!errorList.isEmpty())
        a << QStringLiteral("-efile!") << errorList;
    return a;
}

namespace {
// What identifies a file's content on disk: the tool replaces a photo it changes by a new file.
struct FileStamp
{
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    // A real file never has size -1, so a file that could not be examined differs from every stamp
    // taken of an existing one.
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Two changes within
    // the same second can thus still be told apart.
    return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

QHash<QString, FileStamp> stampsOf(const QString &folder)
{
    QHash<QString, FileStamp> stamps;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        stamps.insert(f.absoluteFilePath(), stampOf(f.absoluteFilePath()));
    return stamps;
}

// The tool's "Error: <why> - <file>" lines, by file.
QHash<QString, QString> errorsByFile(const QString &errors)
{
    QHash<QString, QString> found;
    for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("Error: ")))
            continue;
        // The last " - " separates the file, so the reason itself may contain dashes. "Error: Bad
        // format - /p/a.jpg" gives the reason "Bad format" under the key "/p/a.jpg"; the 7 skips
        // "Error: ".
        const qsizetype dash = line.lastIndexOf(QLatin1String(" - "));
        if (dash > 0)
            found.insert(QDir::cleanPath(line.mid(dash + 3).trimmed()), line.mid(7, dash - 7).trimmed());
    }
    return found;
}
} // namespace

GeotagOutcome Exif_Geotag(const QString &track, const QString &photos, const QString &correction,
                          const QString &gmtName, const QString &target)
{
    GeotagOutcome outcome;
    // An absolute folder makes the tool report absolute paths, which can then be matched with the
    // keys of the stamps.
    const QString folder = QDir(photos).absolutePath();
    // Must be taken before the tool runs; photos that appear in the folder later are not
    // considered.
    const QHash<QString, FileStamp> before = stampsOf(folder);
    QTemporaryFile errorList(QDir(runTempFolder()).filePath(QStringLiteral("geotag-errors-XXXXXX")));
    // Opening creates the file and gives it its name; it is closed again so that the tool can
    // write it. It is removed when the object goes out of scope. If it cannot be created, the
    // failures come from the tool's messages alone.
    const bool listed = errorList.open();
    errorList.close();
    outcome.tool = run(geotagArguments(track, folder, correction, gmtName, listed ? errorList.fileName() : QString()),
                       GeotagTimeoutMs);

    // The photos the tool could not write, with its reason where it gave one.
    const QHash<QString, QString> reasons = errorsByFile(outcome.tool.errors);
    QSet<QString> failed;
    if (listed && errorList.open()) {
        for (const QString &line : QString::fromUtf8(errorList.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            failed.insert(QDir::cleanPath(line.trimmed()));
        errorList.close();
    }
    // The two sources are merged, as a photo may be named in one and not in the other. Both use
    // cleaned paths, so the set holds it once.
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        failed.insert(it.key());
    QStringList failedNames(failed.cbegin(), failed.cend());
    // A set has no fixed order; sorting gives the same report for the same failures.
    failedNames.sort();
    for (const QString &path : failedNames)
        outcome.failures << QFileInfo(path).fileName() + QStringLiteral(": ") + reasons.value(path, QStringLiteral("exiftool"));
    // A failure tied to no photo, such as an unreadable track, is reported once with the tool's
    // whole message, or its exit code if it said nothing. The copying below still runs, because
    // the tool may fail on some photos and tag others.
    if (outcome.tool.exitCode != 0 && outcome.failures.isEmpty()) {
        QString why = outcome.tool.errors.trimmed();
        outcome.failures << (why.isEmpty() ? QStringLiteral("exiftool: Error ") + QString::number(outcome.tool.exitCode) : why);
    }

    // The photos this run tagged are those the tool replaced; only they go to the flight.
    QStringList tagged;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A photo that has vanished gets the empty stamp, which also counts as a change, so its
        // existence is tested as well.
        if (!failed.contains(QDir::cleanPath(it.key())) && stampOf(it.key()) != it.value() && QFileInfo::exists(it.key()))
            tagged << it.key();
    }
    tagged.sort();
    const QDir into(target);
    for (const QString &photo : tagged) {
        const QString name = QFileInfo(photo).fileName();
        const QString copy = into.filePath(name);
        // A file of that name in the target is never overwritten; the photo is reported and stays
        // tagged in its own folder.
        if (QFileInfo::exists(copy)) {
            outcome.failures << name + QStringLiteral(": ") + app().T(OwnText::photoNameTaken);
            continue;
        }
        try {
            copyWholeFile(photo, copy);
            outcome.copied << copy;
        } catch (const FileWriteError &e) {
            // Removes what a broken copy may have left, so that a later run does not find the name
            // taken by half a photo.
            QFile::remove(copy);
            outcome.failures << name + QStringLiteral(": ") + e.reason();
        }
    }
    return outcome;
}

// The tags hold sizes without a sign, and the side goes into the reference tags: an altitude of
// -12 is written as 12 with "Below". The hemisphere and meridian letters are passed as the
// position holds them.
QStringList writePositionArguments(const QString &photo, const Position &p)
{
    return {QStringLiteral("-gpslatitude=") + number(qAbs(p.Latitude)),
            QStringLiteral("-gpslongitude=") + number(qAbs(p.Longitude)),
            QStringLiteral("-gpsaltitude=") + QString::number(qAbs(p.Altitude)),
            QStringLiteral("-gpslatituderef=") + p.Hemisphere,
            QStringLiteral("-gpslongituderef=") + p.Meridien,
            QStringLiteral("-gpsaltituderef=") + (p.Altitude < 0 ? QStringLiteral("Below") : QStringLiteral("Above")),
            photo, QStringLiteral("-overwrite_original")};
}

// Changes the photo in place, with no backup copy kept, and returns the tool's output or "Error"
// with the exit code.
QString Exif_Ecrit_GPS(const QString &photo, const Position &p)
{
    return resultText(run(writePositionArguments(photo, p), WriteTimeoutMs));
}

} // namespace Outils_Photo

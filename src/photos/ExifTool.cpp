#include "photos/ExifTool.h"

#include "app/App.h"
#include "photos/PhotoLists.h"
#include "track/Position.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>

namespace Outils_Photo {
namespace {

// Shared by the jobs' threads and the main thread.
QMutex stateLock;
QString toolPath;
QStringList candidateList;
std::atomic<int> lastFolderRead{0};

QString currentTool()
{
    QMutexLocker lock(&stateLock);
    return toolPath;
}

QString number(double v)
{
    QString s = QString::number(v, 'f', 7);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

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

void setCandidates(const QStringList &paths)
{
    QMutexLocker lock(&stateLock);
    candidateList = paths;
}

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
        finished = p.waitForFinished(left < 0 || left > 200 ? 200 : int(left));
        out += p.readAllStandardOutput();
        err += p.readAllStandardError();
        if (!finished && p.state() == QProcess::NotRunning)
            finished = true;
    }
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
        r.exitCode = -1;
        r.output = QString::fromUtf8(out);
        r.errors = QString::fromUtf8(err) + QStringLiteral("\ntimed out");
        return r;
    }
    out += p.readAllStandardOutput();
    err += p.readAllStandardError();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(out);
    r.errors = QString::fromUtf8(err);
    return r;
}

QString resultText(const ToolRun &r)
{
    return r.exitCode == 0 ? r.output : QStringLiteral("Error ") + QString::number(r.exitCode);
}

// "-c %.6f" makes the tool print coordinates as decimal degrees and a hemisphere letter, the
// form the list builders read.
QStringList gpsReadArguments(const QString &folder)
{
    return {QStringLiteral("-c"), QStringLiteral("%.6f"), QStringLiteral("-gpslatitude"), QStringLiteral("-gpslongitude"),
            QStringLiteral("-gpsaltitude"), QStringLiteral("-createdate"), QStringLiteral("-fileOrder"),
            QStringLiteral("DateTimeOriginal"), QDir::cleanPath(folder)};
}

QStringList datesReadArguments(const QString &folder)
{
    return {QStringLiteral("-createdate"), QStringLiteral("-fileOrder"), QStringLiteral("DateTimeOriginal"),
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
                            const QString &zone)
{
    // No position is made up beyond the track's ends: a photo the track does not cover stays
    // as it was (the tool would otherwise extend the track by half an hour).
    QStringList a{QStringLiteral("-geotag"), track, QStringLiteral("-api"), QStringLiteral("GeoMaxExtSecs=0")};
    if (!correction.isEmpty())
        a << QStringLiteral("-geosync=") + correction;
    a << QStringLiteral("-geotime<${datetimeoriginal}") + zoneSuffix(zone) << QDir::cleanPath(photos)
      << QStringLiteral("-overwrite_original");
    return a;
}

QStringList copyTaggedArguments(const QString &photos, const QString &target, const QDateTime &start)
{
    const QString threshold = start.addSecs(-60).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // The condition is the tool's own expression language, not a shell: the threshold is a
    // date the program made, never a text from outside. Only photos that now carry a position
    // are copied: one merely touched within the last minute has no place on the flight's map.
    return {QStringLiteral("-if"),
            QStringLiteral("$filemodifydate ge \"") + threshold + QStringLiteral("\" and defined $gpslatitude"),
            QDir::cleanPath(photos), QStringLiteral("-o"), QDir::cleanPath(target) + QLatin1Char('/')};
}

void Exif_Geotag(const QString &track, const QString &photos, const QString &correction,
                 const QString &gmtName, const QString &target, const QDateTime &start)
{
    run(geotagArguments(track, photos, correction, gmtName), GeotagTimeoutMs);
    run(copyTaggedArguments(photos, target, start), FolderReadTimeoutMs);
}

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

QString Exif_Ecrit_GPS(const QString &photo, const Position &p)
{
    return resultText(run(writePositionArguments(photo, p), WriteTimeoutMs));
}

} // namespace Outils_Photo

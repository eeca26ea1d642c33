#pragma once

#include "photos/GeoPhoto.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Position;

using PhotoList = std::vector<std::shared_ptr<GeoPhoto>>;

// The photo metadata tool, exiftool, and the command lines of the photo features. The tool is
// always started with an argument list (never through a shell) and, where a run could hang,
// a time-out. Window-free: the jobs call it on their threads, the photo windows on the main
// thread.
namespace Outils_Photo {

// One run of the tool: its exit code (0 alone is success; -1 for a run that timed out or
// crashed, -2 for a tool that could not be started), what it printed on its standard output
// and on its error output.
struct ToolRun
{
    int exitCode = -2;
    QString output;
    QString errors;
};

// How long each kind of run may take, in milliseconds.
inline constexpr int PresenceTimeoutMs = 30000;
inline constexpr int DisplayTimeoutMs = 10000;
inline constexpr int DeleteOneTimeoutMs = 10000;
inline constexpr int DeleteFolderTimeoutMs = 300000;
inline constexpr int GeotagTimeoutMs = 600000;
inline constexpr int FolderReadTimeoutMs = 600000; // the folder reads and the copy run
inline constexpr int WriteTimeoutMs = 60000;        // one position written into one photo

// Where the tool is looked for, first match wins: the system's own installation, then
// Vantil_Lib beside the program. Tests replace the list; an empty list restores the default.
void setCandidates(const QStringList &paths);
QStringList candidates();

// The tool's path as found by the last Exiftool_Present (empty when it found none).
QString Exiftool_Chemin();
// The exit code of the last folder read.
int Exiftool_Erreur();

// Looks for the tool and runs it once with no argument: true when it ended with exit code 0.
bool Exiftool_Present();

// Runs the tool found last with `arguments`; `timeoutMs` 0 waits without limit.
ToolRun run(const QStringList &arguments, int timeoutMs);

// The text a window shows for a run: what the tool printed when it ended with 0, otherwise
// "Error " and the exit code.
QString resultText(const ToolRun &r);

// The two folder reads: nothing happens for an empty folder. Exit code 0: the printed text
// goes to the list builder, whose records are appended to `list`, and Exiftool_Erreur becomes
// 0; any other code leaves the list alone and is kept in Exiftool_Erreur.
void Exif_Lit_GPS(const QString &folder, PhotoList &list);
void Exif_Lit_Dates(const QString &folder, PhotoList &list);

// The arguments of the runs, for the callers and the tests.
QStringList gpsReadArguments(const QString &folder);
QStringList datesReadArguments(const QString &folder);
QStringList geotagArguments(const QString &track, const QString &photos, const QString &correction,
                            const QString &zone, const QString &errorList = QString());
QStringList writePositionArguments(const QString &photo, const Position &p);

// The time-zone suffix the tool understands from a track's GMTName ("GMT+02:00 *" gives
// "+02:00"); an unknown text gives the empty suffix (the photos' times are then read as the
// computer's local time).
QString zoneSuffix(const QString &gmtName);

// What one geotagging did: the tagging run, the copies made into the flight's folder (their
// paths) and one line per photo that failed ("<file name>: <reason>"), the tool's own message
// when it failed without naming a photo.
struct GeotagOutcome
{
    ToolRun tool;
    QStringList copied;
    QStringList failures;
};

// Geotags the photos of `photos` in place against `track`, shifted by `correction` (empty, or
// "+hh:mm:00"/"-hh:mm:00") and read in the zone of `gmtName`, each at its one date (see
// PhotoLists.h); then copies exactly the photos this run changed into `target`, through the
// checked writer. The tool writes each photo through its own temporary file; a copy never
// replaces a file already in `target` (that photo is named as failed).
GeotagOutcome Exif_Geotag(const QString &track, const QString &photos, const QString &correction,
                          const QString &gmtName, const QString &target);

// Writes one position into one photo: the tool's text, or "Error " and the exit code.
QString Exif_Ecrit_GPS(const QString &photo, const Position &p);

} // namespace Outils_Photo

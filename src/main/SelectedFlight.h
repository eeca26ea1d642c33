#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class PointIGC;
class TrackEnv;
class TraceIGC;

// Loading the flight of the list's selected row, without the window: its logbook row, the
// track rebuilt from it, the rewrite of an old time-zone offset, the take-off marker.

struct StoredFlight
{
    QString igc;
    int utc = 0;
    QString date;
    int duration = 0;
    QString durationText;
    int takeoffAltitude = 0;
    double latitude = 0;
    double longitude = 0;
    QString site;
    QString glider;
    QString country;
    QString comment;
    QString photo; // trimmed
    int league = 0;
    QString score;
};

// The flight's row; nullopt when the query fails or finds no row.
std::optional<StoredFlight> readStoredFlight(QSqlDatabase &db, const QString &id);

// The header of a stored flight's track (take-off, date, offset), decoded from its V_IGC text;
// nullptr when the row is missing or its text is not a track.
std::shared_ptr<TraceIGC> storedTrackHeader(QSqlDatabase &db, qint64 id, std::shared_ptr<TrackEnv> env);

// A new track for the flight: decoded in full when it has a track (site and glider then from
// the row), else filled from the row's own columns.
std::shared_ptr<TraceIGC> trackOfStoredFlight(const QString &id, const StoredFlight &flight,
                                              std::shared_ptr<TrackEnv> env = {});

// An old offset (strictly between -60 and 60 minutes) is looked up again when the flight loads.
bool offsetNeedsCheck(int storedUtc);
// True when the track's time-zone look-up failed: its offset then says nothing about the place.
bool zoneLookupFailed(const TraceIGC &track);

enum class OffsetRewrite { None, OffsetOnly, OffsetAndDate };
// What the repair of a stored offset writes, given the take-off time the list shows.
OffsetRewrite offsetRewriteFor(const TraceIGC &track, const QString &listedTime);
// Writes it; the database's message on failure, else the empty text.
QString writeOffsetRewrite(QSqlDatabase &db, const QString &id, const TraceIGC &track, OffsetRewrite what);

// The take-off time of a track in the short time form the list uses.
QString shortTakeoffTime(const TraceIGC &track);

// The take-off marker of a flight without track: position kept within the globe, pop-up
// "<site><BR>Elevation : <alt> m".
std::shared_ptr<PointIGC> takeoffMarker(const TraceIGC &track);

// The edit tab's values written to the flight: site, country, comment as typed, glider trimmed.
// The database's message on failure, else the empty text.
QString saveFlightEdits(QSqlDatabase &db, const QString &id, const QString &site, const QString &country,
                        const QString &comment, const QString &glider);

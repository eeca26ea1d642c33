#pragma once

#include "airspace/ZoneRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The zone database (".dbz"): an SQLite file beside its OpenAir file with one row per named
// zone in table Zones, and the view SELECT_VIEW of a map selection.

// FloorRef and CeilingRef hold what each limit is counted from (LimitReference); databases
// written before them lack the two columns, and their limits are read as above sea level.
inline constexpr const char *ZonesTableSql =
    "CREATE TABLE Zones( Z_ID integer NOT NULL PRIMARY KEY, Openair Long Text, Geojson Long Text, "
    "Name Text, Classe TEXT, Floor INTEGER, Ceiling INTEGER, LatMini INTEGER, LatMaxi INTEGER, "
    "LongMini INTEGER, LongMaxi INTEGER, Visu VARCHAR(1), FloorRef INTEGER NOT NULL DEFAULT 0, "
    "CeilingRef INTEGER NOT NULL DEFAULT 0)";

// What identifies the OpenAir file a zone database was decoded from (table Source, one row):
// its name in the same folder, its size, its modification time (ms since 1970, UTC) and the
// SHA-256 of its bytes.
struct DbzSource
{
    QString fileName;
    qint64 size = -1;
    qint64 modified = -1;
    QByteArray sha256;

    friend bool operator==(const DbzSource &, const DbzSource &) = default;
};
// The identity of `file` whose bytes are `bytes` (its size and time from the file system).
DbzSource dbzSourceOf(const QString &file, const QByteArray &bytes);
// The identity a zone database keeps; an empty one (size -1) for a database without it.
DbzSource readDbzSource(const QString &dbz);
// Whether `dbz` was decoded from `file` as it is now: same size, time and bytes. False for an
// older database that does not say.
bool dbzIsCurrent(const QString &dbz, const QString &file);

// Writes the zones into a new zone database at `path`, in one transaction, with the identity
// of their source file when given. The file is built beside the target and takes its place
// only once whole, replacing an older one; on any failure nothing is left of it and an older
// file stays. Safe on any thread (the connection is its own). False when there is no zone or
// anything failed; `error` then says what.
bool Cree_Dbz(const QList<ZA> &zones, const QString &path, QString *error = nullptr, const DbzSource &source = {});

// Whether table Zones of the database has the columns FloorRef and CeilingRef.
bool hasLimitReferences(const QSqlDatabase &db);
// The floor filter of the queries, for one bound value (the limit in metres): a zone is kept
// when its floor is at most the limit, or is given above ground (the terrain below is not
// known, so the floor may be low).
QString floorFilterSql(const QSqlDatabase &db);

// The rectangle of a selection text "S, W, N, E" (four numbers separated by ","; more parts are
// ignored). False, bounds unchanged, with fewer than four parts.
bool Decodage_Selection(const QString &text, ZoneBounds &bounds);

// The statement that makes SELECT_VIEW: the visible zones whose box meets the rectangle (limits
// included), with their limit references when the table has them. A rectangle whose corners
// are swapped selects nothing.
QString selectionViewSql(const ZoneBounds &rectangle, bool withReferences = true);

// A floor limit text as the queries take it: digits with at most one decimal point. False for
// anything else (an empty text included).
bool floorLimitValue(const QString &text, double &limit);

// The source of the zone queries: the view of the selection or the whole table.
inline QString zoneSource(bool selection)
{
    return selection ? QStringLiteral("SELECT_VIEW") : QStringLiteral("Zones");
}

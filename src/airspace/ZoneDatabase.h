#pragma once

#include "airspace/ZoneRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The zone database (".dbz"): an SQLite file beside its OpenAir file with one row per named
// zone in table Zones, and the view SELECT_VIEW of a map selection.

inline constexpr const char *ZonesTableSql =
    "CREATE TABLE Zones( Z_ID integer NOT NULL PRIMARY KEY, Openair Long Text, Geojson Long Text, "
    "Name Text, Classe TEXT, Floor INTEGER, Ceiling INTEGER, LatMini INTEGER, LatMaxi INTEGER, "
    "LongMini INTEGER, LongMaxi INTEGER, Visu VARCHAR(1))";

// Writes the named zones into a new zone database at `path`, in one transaction. The file is
// built beside the target and takes its place only once whole, replacing an older one; on any
// failure nothing is left of it and an older file stays. Safe on any thread (the connection is
// its own). False when there is no named zone or anything failed; `error` then says what.
bool Cree_Dbz(const QList<ZA> &zones, const QString &path, QString *error = nullptr);

// The rectangle of a selection text "S, W, N, E" (four numbers separated by ","; more parts are
// ignored). False, bounds unchanged, with fewer than four parts.
bool Decodage_Selection(const QString &text, ZoneBounds &bounds);

// The statement that makes SELECT_VIEW: the visible zones whose box meets the rectangle (limits
// included). A rectangle whose corners are swapped selects nothing.
QString selectionViewSql(const ZoneBounds &rectangle);

// A floor limit text as the queries take it: digits with at most one decimal point. False for
// anything else (an empty text included).
bool floorLimitValue(const QString &text, double &limit);

// The source of the zone queries: the view of the selection or the whole table.
inline QString zoneSource(bool selection)
{
    return selection ? QStringLiteral("SELECT_VIEW") : QStringLiteral("Zones");
}

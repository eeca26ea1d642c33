#pragma once

#include "track/CivilTime.h"

#include <QDate>
#include <QString>

// The time zone of a place, from the read-only database timezone.db (table Cities: the nearest
// entry, its zone's IANA name, standard offset and summer-time rule), with the offset taken
// from the system's history of that zone at the moment searched.
namespace Outils_UTC {

// Codes of Ouvre_Timezone_Db.
enum OpenCode { AttachFailed = 0, ConnectFailed = 1, Connected = 2, NotFound = 3 };
// Codes of Cherche_Fuseau.
enum SearchCode { Found = 0, NotOpened = 1, NoRow = 2 };

// A search hands its values straight back, so that parallel searches cannot mix them up.
struct ZoneSearch
{
    int code = NotOpened;
    int GMTOffset = 0; // minutes, local time minus UTC, summer time included
    QString GMTName;   // "GMT+02:00", with " *" in summer time
    QString GMTZone;   // city and zone name
};

// When summer time starts and ends: a month and which Sunday of it (a number beyond the
// month's Sundays means its last one). ForwSunday below 1: no summer time.
struct SummerRule
{
    int BackMonth = 0;
    int BackSunday = 0;
    int ForwMonth = 0;
    int ForwSunday = 0;
};

// timezone.db in the library folder of the running program.
QString databaseFile();

// Opens the database on this thread's own read-only connection; a code of OpenCode.
int Ouvre_Timezone_Db(const QString &file);

// The zone of the entry nearest to a position (squared plain degrees, no wrap at 180) and its
// offset at the UTC moment t: the zone's rules of that date when the system knows the zone,
// otherwise the entry's summer-time rule.
ZoneSearch Cherche_Fuseau(const QString &file, double latitude, double longitude, const CivilTime &t);
// The same from decimal texts; a text that is not a number finds no zone.
ZoneSearch Cherche_Fuseau(const QString &latitude, const QString &longitude, const CivilTime &t);

// 60 when summer time of the rule is in force at t, else 0.
int Calc_Heure_Ete(const SummerRule &rule, const CivilTime &t);
// 00:00:00 on the n-th Sunday of the month of firstOfMonth, or its last Sunday.
CivilTime Calc_Dimanche(const QDate &firstOfMonth, int n);
// "GMT+05:45", "GMT-02:30".
QString offsetText(int minutes);

} // namespace Outils_UTC

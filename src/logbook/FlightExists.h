#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Tests whether a flight listed by an instrument, a card or a folder is already stored. Each
// looks at the flights of one calendar day and compares only the start minute, never the hour
// (instrument lists are in UTC, the logbook in local time). A failing query answers false.

// Same take-off place (0.001 degree) and start minute within 2, around the hour.
bool Vol_Existe(QSqlDatabase &db, const QDateTime &takeOff, double latitude, double longitude);
bool Vol_Existe(const QDateTime &takeOff, double latitude, double longitude);

// Duration within 59 s and start minute within 5, around the hour.
bool Vol_Existe_GPS(QSqlDatabase &db, const QDateTime &start, int duration);
bool Vol_Existe_GPS(const QDateTime &start, int duration);

// Duration within 59 s once the given duration is lengthened by 60 s per minute of start shift
// (instruments that count the duration from switching on).
bool Vol_Existe_GPS_Decale(QSqlDatabase &db, const QDateTime &start, int duration);
bool Vol_Existe_GPS_Decale(const QDateTime &start, int duration);

// One line of the Reversale card's yearly logbook: same place (0.001 degree), then the same
// minute text or a duration within 59 s.
bool Vol_Existe_Reversale(QSqlDatabase &db, const QString &line, const QString &year);
bool Vol_Existe_Reversale(const QString &line, const QString &year);

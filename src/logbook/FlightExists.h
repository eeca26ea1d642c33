#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Tests whether a flight listed by an instrument, a card or a folder is already stored. The
// logbook keeps each flight's local take-off time and its offset from UTC (`UTC`, minutes; old
// logbooks in hours; none for flights entered by hand). A listed start comes with its own
// offset when the list knows it (a track file is in UTC), or without one (an instrument's list
// in the instrument's clock). A failing query answers false.
//
// Where both offsets are known the two starts are compared as moments in UTC. Where one is
// unknown the start minutes are compared within the hour, inside the span that offsets of
// -12 h to +14 h allow, and the durations must agree within 59 s when both are known.

// Same take-off place (0.001 degree) and start within 2 minutes.
bool Vol_Existe(QSqlDatabase &db, const QDateTime &takeOff, double latitude, double longitude,
                std::optional<int> utcOffset = std::nullopt);
bool Vol_Existe(const QDateTime &takeOff, double latitude, double longitude,
                std::optional<int> utcOffset = std::nullopt);

// Duration within 59 s and start within 5 minutes.
bool Vol_Existe_GPS(QSqlDatabase &db, const QDateTime &start, int duration, std::optional<int> utcOffset = std::nullopt);
bool Vol_Existe_GPS(const QDateTime &start, int duration, std::optional<int> utcOffset = std::nullopt);

// Duration within 59 s once the given duration is lengthened by 60 s per minute of start shift
// (instruments that count the duration from switching on); the shift stays below an hour.
bool Vol_Existe_GPS_Decale(QSqlDatabase &db, const QDateTime &start, int duration,
                           std::optional<int> utcOffset = std::nullopt);
bool Vol_Existe_GPS_Decale(const QDateTime &start, int duration, std::optional<int> utcOffset = std::nullopt);

// One line of the Reversale card's yearly logbook: same place (0.001 degree), then the same
// minute text or a duration within 59 s.
bool Vol_Existe_Reversale(QSqlDatabase &db, const QString &line, const QString &year);
bool Vol_Existe_Reversale(const QString &line, const QString &year);

#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <optional>

// A flight without track as the manual flight window holds it: the typed texts and the date
// chosen in the picker.
struct ManualFlightFields
{
    std::optional<QDate> date; // none until a date is chosen
    QString decoH, decoMn;     // take-off time, local
    QString durH, durMn;       // duration
    QString site, country, alt, lat, lon;
    QString comment, glider;
};

// The field that a refused sheet sends the user back to.
enum class ManualField { None, Calendar, DurationHours, DecoHours, DecoMinutes, Site, Altitude, Latitude, Longitude };

// The checks, in order: a chosen date, a duration, a take-off time (a real time of day), a
// site name, then an altitude and a position that are numbers in range (empty is allowed).
// None when the sheet may be saved; otherwise the field to mend (text row 162 is shown).
ManualField Verifie_Saisie(const ManualFlightFields &fields);

// A coordinate typed with a point or a comma; empty text gives an invalid variant (no value
// stored), text that is no number or out of +-limit gives nullopt.
std::optional<QVariant> coordinateValue(const QString &text, double limit);

// The row the sheet writes. Call only for a sheet that passed Verifie_Saisie.
struct ManualFlightRow
{
    QString date;     // "yyyy-MM-dd HH:mm:00"
    int duration = 0; // seconds
    QString durationText; // "1h30mn"
    QVariant lat, lon, alt; // numbers, or no value
    QString site, country, comment, glider;
};
ManualFlightRow manualFlightRow(const ManualFlightFields &fields);

// Inserts the row (mode 1) or updates flight `id` (modes 0 and 2); never commits, so that a
// merge's deletions are kept or undone together with it. False with the database's error.
bool writeManualFlight(QSqlDatabase &db, int mode, qint64 id, const ManualFlightRow &row, QSqlError &error);

// Flight `id` as the sheet shows it; the merge (mode 2) shows the merged duration and comment.
// Nothing when the row is missing or its date is no date.
std::optional<ManualFlightFields> loadManualFlight(QSqlDatabase &db, qint64 id, int mode, int mergedDuration,
                                                   const QString &mergedComment);

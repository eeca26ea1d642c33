#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <optional>

class TraceIGC;

// The figures of the flight sheet: a text row for the label and the value as shown.
struct SheetFigure
{
    int labelRow;
    QString value;
};

// The seventeen figures of a decoded track, in the sheet's order. A figure the decoding left
// unset shows an empty value.
QList<SheetFigure> flightSheetFigures(const TraceIGC &trace);

// The four texts the sheet edits.
struct SheetTexts
{
    QString site, country, comment, glider;
};

// Flight `id`'s four texts; nothing when the row is missing or the query fails.
std::optional<SheetTexts> loadSheetTexts(QSqlDatabase &db, qint64 id);

// Writes the four texts into flight `id` only (the glider trimmed), then commits. False with
// the database's error, nothing kept.
bool saveSheetTexts(QSqlDatabase &db, qint64 id, const SheetTexts &texts, QSqlError &error);

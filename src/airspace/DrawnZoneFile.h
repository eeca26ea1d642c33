#pragma once

#include "airspace/ZoneRecords.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// The drawn zones once the user has named and classed them: the rows of the drawn-zone dialog
// checked into the zone records, and the OpenAir file they make.

// What the user typed in one row of the dialog.
struct DrawnZoneRow
{
    QString name;
    QString classe = QStringLiteral("CTR");
    QString floor = QStringLiteral("...");
    QString ceiling = QStringLiteral("...");
};

// The classes the dialog offers, in menu order.
const QStringList &drawnZoneClasses();

// Copies the rows into the records of the same index and tells whether every row is complete:
// a name that is not only blanks (kept as typed), a floor and a ceiling that are neither empty
// nor "..." (the number they begin with, in whole metres; 0 when they begin with none). Every
// value that passes is stored, even when another row fails.
bool Verif_Lsz(const QList<DrawnZoneRow> &rows, QList<ZA> &zones);

// Metres as whole feet, the fraction dropped toward zero (1000 gives 3280, -20 gives -65).
int metresToFeet(int metres);

// The OpenAir text of the zones: per zone a comment line with the date and time, "AC", "AN",
// "AH" (ceiling, feet), "AL" (floor, feet), then its geometry lines and CR LF.
QString drawnZonesText(const QList<ZA> &zones, const QDateTime &when, const QLocale &locale = QLocale::system());

// Writes the text into the chosen file (".txt" added when it has no extension) with one closing
// line end, and removes the zone database of that name beside it. Returns the path written;
// throws FileWriteError when the file cannot be written.
QString writeDrawnZonesFile(const QString &chosen, const QString &text);

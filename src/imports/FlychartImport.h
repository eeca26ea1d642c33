#pragma once

#include "imports/FlightRows.h"
#include "imports/ImportResult.h"
#include "imports/LineReading.h"

#include <QSqlDatabase>
#include <QString>

// The logbook export of Flychart: one flight per line, fields split at the tab, numbered from 1:
// 1 a number above 0, 3 date dd.mm.yy, 4 take-off time h:m:s, 5 site, 7 duration h:m:s,
// 8 height difference, 9 distance, 11 glider, 12 maximum altitude, 13 gain, 14 sink rate,
// 15 climb rate.

// The eight-line comment block that keeps the flight's figures as the export writes them.
QString flychartComment(const QString &heightDifference, const QString &distance, const QString &maxAltitude,
                        const QString &gain, const QString &sink, const QString &climb);

// Reads one line. A line of 20 characters or fewer, with fewer than 7 fields or whose first
// field is no number above 0 is ignored; a line taken that has fewer than 15 fields, or whose
// date, time or duration does not exist, is unreadable. The year is 20yy (two digits or one),
// or the four digits written; the duration text is the hours and minutes as written, "1h05mn";
// the glider is cut to 10 characters.
LineReading<FlightRow> readFlychartLine(const QString &line);

// Adds every flight of the export to table Vol with an empty country, committed in batches
// (CommitBatches), with no duplicate test.
ImportResult importFlychart(QSqlDatabase &db, const QString &path);

// The synchronous import on the open logbook: imports the file and tells the result in one box,
// "Traités : N" with the rows stored, followed by the lines skipped and the rows refused.
// Nothing in the program calls it.
void Import_Flychart(const QString &file);

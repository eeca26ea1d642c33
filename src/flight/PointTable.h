#pragma once

#include "track/TraceIGC.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The point table of the flight view: which fixes it lists, how each cell reads, the colour of
// flagged rows, where a row puts the flight page's cursor, and the two cuts of the good points.
// Every row keeps the very point object it shows, so a row always acts on its own fix whatever
// the list shows.

enum class PointListKind { All, Flag, Good };

struct PointTableRow
{
    QStringList cells;                // the nine columns
    QString tag;                      // the point's flag, empty for none
    std::shared_ptr<PointIGC> point;  // the fix the row shows
};

struct PointTable
{
    PointListKind kind = PointListKind::All;
    QStringList headings;
    QList<int> widths;
    std::vector<PointTableRow> rows;

    // Index of the last row, -1 when empty.
    int lastRow() const { return static_cast<int>(rows.size()) - 1; }
};

// The texts a fill needs: the user's locale (time and decimal mark) and the text table's rows.
struct PointTableTexts
{
    QLocale locale;
    std::function<QString(int)> text;
};

// Fixes of the whole array: every one for "ALL", else those whose flag equals the filter.
// Column 0 holds the fix's index in the whole array.
PointTable fillPointTable(const TraceIGC &trace, const QString &filter, const PointTableTexts &texts);
// The good points, numbered from 0.
PointTable fillGoodPointTable(const TraceIGC &trace, const PointTableTexts &texts);

// A number with a fixed count of decimals, a minus sign before negatives and no group
// separator, with the locale's decimal mark.
QString gridNumber(double value, int decimals, const QLocale &locale);
// The same for speeds and climb rates: a value that is not finite reads "0.00".
QString screenedGridNumber(double value, const QLocale &locale);
// The time of day as the locale's long time text, without a zone name.
QString gridTime(const CivilTime &time, const QLocale &locale);

// The colour of a flagged row; nothing for an unflagged or duplicate fix.
std::optional<QColor> flagColour(const QString &tag);

// Index into the whole point array of the fix a row shows; -1 for no row or a fix that is not
// in the array.
int fullIndexOfRow(const TraceIGC &trace, const PointTable &table, int row);

// The flight page's point for the fix a row shows: the fix's good-point index (a flagged fix
// takes the nearest earlier good point, or the first) thinned by the page's step and kept
// within the page's points. -1 when there is nothing to show.
int pageIndexOfRow(const TraceIGC &trace, const PointTable &table, int row);
// The page point of good point g with the page's own thinning; -1 when the page has none.
int pageIndexOfGoodPoint(int goodIndex, int lastGoodIndex);

// One of the two cuts, worked out before anything changes. A cut works on the good points the
// track has now, so cuts add up: trimming the start and then the end keeps both trimmed.
struct PointCut
{
    int fullIndex = -1;   // the chosen fix in the whole array
    int firstMarked = -1; // rows of the list the cut marks for the user, -1 for none
    int lastMarked = -1;
    PointList kept;       // the good points the track keeps
    bool refused() const { return kept.empty(); }
    // The question's count: the rows the user sees marked.
    int marked() const { return firstMarked < 0 ? 0 : lastMarked - firstMarked + 1; }
};

// Drops every good point up to and including the row's fix; marks rows 0 to the row. No row:
// nothing marked, and every unflagged fix is good again.
PointCut cutEarlierPoints(const TraceIGC &trace, const PointTable &table, int row);
// Drops every good point from the row's fix on; marks the row to the last. No row drops
// everything.
PointCut cutLaterPoints(const TraceIGC &trace, const PointTable &table, int row);

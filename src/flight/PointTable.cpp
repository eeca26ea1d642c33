/*
 * Lists a track's fixes as formatted rows, then leads from a row back to the track. Both fills
 * build their rows with makeRow, which stores the shared pointer of the fix; later lookups compare
 * that pointer, so a table filled before the track changed can't act on another fix.
 * fullIndexOfRow is the common step: the two cuts start from it, and pageIndexOfRow uses it for
 * fixes that are not good points. The track is only read here: a cut comes back as the list of
 * points to keep, for the caller to apply.
 */
#include "flight/PointTable.h"

#include "maps/LeafMap.h"

#include <QTime>

#include <cmath>
#include <unordered_set>

namespace {

QStringList headings(const PointTableTexts &texts)
{
    // Calling an empty std::function throws, so without a text source these headings are left
    // empty.
    const auto t = [&texts](int row) { return texts.text ? texts.text(row) : QString(); };
    return {QStringLiteral("No"), t(51), t(52), t(53), QStringLiteral("Lat"), QStringLiteral("Long"), t(57), t(55),
            QStringLiteral("Vz")};
}

// The fix must not be null; both fills skip null entries before calling this.
PointTableRow makeRow(int number, const std::shared_ptr<PointIGC> &p, const QLocale &locale)
{
    PointTableRow row;
    row.point = p;
    row.tag = p->Comment;
    // Column 0 is written without the locale because fullIndexOfRow reads it back with toInt. The
    // cells follow the order of the headings and widths.
    row.cells = {QString::number(number),
                 p->dHeure ? gridTime(*p->dHeure, locale) : QString(),
                 QString::number(p->AltiBaro),
                 QString::number(p->AltiGPS),
                 gridNumber(p->Latitude, 5, locale),
                 gridNumber(p->Longitude, 5, locale),
                 gridNumber(p->DistPtPcdt, 2, locale),
                 screenedGridNumber(p->Vitesse, locale),
                 screenedGridNumber(p->Vario, locale)};
    return row;
}

bool unflagged(const PointIGC &p)
{
    // A comment of blanks alone counts as no flag.
    return p.Comment.trimmed().isEmpty();
}

// Unflagged fixes of the whole array whose index passes `keep`.
template <typename Keep>
PointList goodPointsWhere(const TraceIGC &trace, Keep keep)
{
    PointList kept;
    for (size_t i = 0; i < trace.Tb_Tot_Points.size(); ++i) {
        const auto &p = trace.Tb_Tot_Points[i];
        if (p && keep(static_cast<int>(i)) && unflagged(*p))
            kept.push_back(p);
    }
    return kept;
}

// The track's present good points whose whole-array index passes `keep`, in track order.
template <typename Keep>
PointList remainingGoodPointsWhere(const TraceIGC &trace, Keep keep)
{
    // Membership goes by object, since the good list holds the same pointers as the whole array
    // but at other indexes.
    std::unordered_set<const PointIGC *> good;
    for (const auto &p : trace.Tb_Good_Points)
        good.insert(p.get());
    // Being good now is required on top of `keep`: this is what preserves earlier cuts. A fix
    // flagged since then drops out too, through the unflagged test.
    return goodPointsWhere(trace, [&](int i) {
        return keep(i) && good.count(trace.Tb_Tot_Points[static_cast<size_t>(i)].get()) > 0;
    });
}

} // namespace

QString gridNumber(double value, int decimals, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(value, 'f', decimals);
    // -0.001 rounds to zero: no sign before it.
    if (s.startsWith(l.negativeSign()) && std::round(std::fabs(value) * std::pow(10.0, decimals)) == 0)
        s.remove(0, l.negativeSign().size());
    return s;
}

QString screenedGridNumber(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    return gridNumber(value, 2, locale);
}

QString gridTime(const CivilTime &time, const QLocale &locale)
{
    // The long form may name a zone; a fix's time of day has none.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Removes each zone letter "t" outside quotes: "HH:mm:ss t" becomes "HH:mm:ss" once trimmed.
    // Quoted literals are copied with their quotes, so a "t" inside a word survives.
    QString plain;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            plain += c;
    }
    return locale.toString(QTime(time.hour(), time.minute(), time.second()), plain.trimmed());
}

std::optional<QColor> flagColour(const QString &tag)
{
    // Tags match whole and with their case; a fix can thus be flagged and still have no colour.
    if (tag == QLatin1String("ZERO"))
        return QColor(250, 128, 114);
    if (tag == QLatin1String("BAD"))
        return QColor(221, 160, 221);
    if (tag == QLatin1String("DIST"))
        return QColor(102, 205, 170);
    if (tag == QLatin1String("PEV"))
        return QColor(238, 221, 130);
    return std::nullopt;
}

PointTable fillPointTable(const TraceIGC &trace, const QString &filter, const PointTableTexts &texts)
{
    PointTable table;
    const bool all = filter == QLatin1String("ALL");
    table.kind = all ? PointListKind::All : PointListKind::Flag;
    table.headings = headings(texts);
    table.widths = {45, 60, 70, 70, 75, 80, 60, 60, 50};
    const PointList &points = trace.Tb_Tot_Points;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto &p = points[i];
        // The number is the fix's place in the whole array, so a filtered list has gaps, such as
        // 0, 7, 9.
        if (p && (all || p->Comment == filter))
            table.rows.push_back(makeRow(static_cast<int>(i), p, texts.locale));
    }
    return table;
}

PointTable fillGoodPointTable(const TraceIGC &trace, const PointTableTexts &texts)
{
    PointTable table;
    // This kind tells fullIndexOfRow that column 0 counts good points and is no index into the
    // whole array.
    table.kind = PointListKind::Good;
    table.headings = headings(texts);
    table.widths = {45, 60, 55, 50, 75, 80, 60, 60, 50};
    const PointList &points = trace.Tb_Good_Points;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i])
            table.rows.push_back(makeRow(static_cast<int>(i), points[i], texts.locale));
    return table;
}

int fullIndexOfRow(const TraceIGC &trace, const PointTable &table, int row)
{
    if (row < 0 || row > table.lastRow())
        return -1;
    const PointIGC *shown = table.rows[static_cast<size_t>(row)].point.get();
    const PointList &all = trace.Tb_Tot_Points;
    // Full and filtered lists number their rows in the whole array; check it still holds.
    if (table.kind != PointListKind::Good) {
        // The number is only a shortcut, trusted when the array still has the same object there.
        // Otherwise the search below finds the fix wherever it moved.
        const int i = table.rows[static_cast<size_t>(row)].cells.value(0).toInt();
        if (i >= 0 && static_cast<size_t>(i) < all.size() && all[static_cast<size_t>(i)].get() == shown)
            return i;
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == shown)
            return static_cast<int>(i);
    return -1;
}

int pageIndexOfGoodPoint(int goodIndex, int lastGoodIndex)
{
    if (goodIndex < 0 || lastGoodIndex < 0)
        return -1;
    const int step = LeafMap::viewStep(lastGoodIndex);
    // The page holds good points 0, step, 2 step ... below the last index.
    const int pagePoints = lastGoodIndex >= 1 ? (lastGoodIndex - 1) / step + 1 : 0;
    // A single good point has last index 0, which leaves the page without points.
    if (pagePoints == 0)
        return -1;
    // The last good point may lie past the page's points. With last index 9 and step 3 the page
    // holds 0, 3 and 6; good point 9 gives 9 / 3 = 3 and is held to 2.
    return std::min(goodIndex / step, pagePoints - 1);
}

int pageIndexOfRow(const TraceIGC &trace, const PointTable &table, int row)
{
    const PointList &good = trace.Tb_Good_Points;
    if (row < 0 || row > table.lastRow() || good.empty())
        return -1;
    const PointIGC *shown = table.rows[static_cast<size_t>(row)].point.get();
    const int last = static_cast<int>(good.size()) - 1;
    for (size_t g = 0; g < good.size(); ++g)
        if (good[g].get() == shown)
            return pageIndexOfGoodPoint(static_cast<int>(g), last);
    // A fix that is not a good point: the last good point recorded before it.
    const int full = fullIndexOfRow(trace, table, row);
    std::unordered_set<const PointIGC *> goodSet;
    for (const auto &p : good)
        goodSet.insert(p.get());
    // Counts the good fixes before the row's fix, starting at -1 so that the result is an index.
    // With good fixes at 2, 5 and 8 and the row's fix at 6, g ends at 1, the fix at 5. This relies
    // on the good list being in track order.
    int g = -1;
    for (int i = 0; i < full; ++i)
        if (goodSet.count(trace.Tb_Tot_Points[static_cast<size_t>(i)].get()))
            ++g;
    // A fix ahead of all good points leaves g at -1 and takes the first one.
    return pageIndexOfGoodPoint(std::max(g, 0), last);
}

PointCut cutEarlierPoints(const TraceIGC &trace, const PointTable &table, int row)
{
    PointCut cut;
    if (row < 0) {
        // Nothing chosen: the cuts made so far are undone.
        cut.kept = goodPointsWhere(trace, [](int) { return true; });
        return cut;
    }
    cut.fullIndex = fullIndexOfRow(trace, table, row);
    if (cut.fullIndex < 0)
        return cut; // the row's fix is gone from the track: nothing to cut on
    cut.firstMarked = 0;
    // The marks are rows of the list, not indexes of the array: row 4 marks five rows, however
    // many good points the cut drops.
    cut.lastMarked = row;
    const int c = cut.fullIndex;
    // Strictly greater, so the chosen fix goes too.
    cut.kept = remainingGoodPointsWhere(trace, [c](int i) { return i > c; });
    return cut;
}

PointCut cutLaterPoints(const TraceIGC &trace, const PointTable &table, int row)
{
    PointCut cut;
    cut.fullIndex = fullIndexOfRow(trace, table, row);
    // A negative row also ends here, unlike in cutEarlierPoints: `kept` stays empty and refused()
    // is true.
    if (cut.fullIndex < 0)
        return cut;
    cut.firstMarked = row;
    cut.lastMarked = table.lastRow();
    const int l = cut.fullIndex;
    // Strictly less: the chosen fix is dropped with those after it.
    cut.kept = remainingGoodPointsWhere(trace, [l](int i) { return i < l; });
    return cut;
}

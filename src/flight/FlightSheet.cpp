/*
 * Formats a decoded track's figures for display and moves the four editable texts of a flight
 * between its Vol row and a SheetTexts. The figures come from the track alone and the texts from
 * the database alone, so saving texts changes no figure. Dates, times and decimals follow the
 * user's locale, while whole numbers are plain digits.
 */
#include "flight/FlightSheet.h"

#include "track/TraceIGC.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace {
QString shortDate(const std::optional<CivilTime> &t)
{
    return t ? QLocale().toString(t->date(), QLocale::ShortFormat) : QString();
}

QString shortTime(const std::optional<CivilTime> &t)
{
    return t ? QLocale().toString(QTime(t->hour(), t->minute(), t->second()), QLocale::ShortFormat) : QString();
}

// The masks "###.##" and "-###.##": at most two decimals, rounded, the user's decimal sign.
QString masked(double v)
{
    // Rounding comes first because the shortest format below prints every digit it is given:
    // 3.14159 becomes 3.14, 12.50 shows as 12.5 and 42.00 as 42.
    const double rounded = std::round(v * 100.0) / 100.0;
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

// Guards the extreme points, which may be null: `value` runs only on an existing point, otherwise
// the figure is empty.
template <typename Fn>
QString ofPoint(const std::shared_ptr<PointIGC> &p, Fn value)
{
    return p ? value(*p) : QString();
}
} // namespace

QList<SheetFigure> flightSheetFigures(const TraceIGC &t)
{
    const auto whole = [](int v) { return QString::number(v); };
    // The list order is the display order, and the numbers are label rows, not positions. The two
    // vario figures show 0 when their point is missing, where the other extremes show an empty
    // value.
    return {
        {8, t.sPilote},
        {9, t.sVoile},
        {24, shortDate(t.DT_Deco)},
        {11, shortTime(t.DT_Deco)},
        {14, whole(t.Alt_Deco_GPS)},
        {25, whole(t.Alt_Deco_Baro)},
        {12, shortTime(t.DT_Attero)},
        {17, whole(t.Alt_Attero_GPS)},
        {26, whole(t.Alt_Attero_Baro)},
        {13, t.sDuree_Vol},
        {15, ofPoint(t.Alt_Maxi_GPS, [&](const PointIGC &p) { return whole(p.AltiGPS); })},
        {27, ofPoint(t.Alt_Maxi_Baro, [&](const PointIGC &p) { return whole(p.AltiBaro); })},
        {16, ofPoint(t.Alt_Mini_GPS, [&](const PointIGC &p) { return whole(p.AltiGPS); })},
        {28, ofPoint(t.Alt_Mini_Baro, [&](const PointIGC &p) { return whole(p.AltiBaro); })},
        {23, ofPoint(t.Vit_Max, [](const PointIGC &p) { return masked(p.Vitesse); })},
        {19, t.Vario_Max ? masked(t.Vario_Max->Vario) : masked(0)},
        {22, t.Vario_Mini ? masked(t.Vario_Mini->Vario) : masked(0)},
    };
}

std::optional<SheetTexts> loadSheetTexts(QSqlDatabase &db, qint64 id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_Site, V_Pays, V_Commentaire, V_Engin FROM Vol WHERE V_ID = ?"));
    q.addBindValue(id);
    // A failed prepare also ends here, since exec then fails.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return SheetTexts{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

bool saveSheetTexts(QSqlDatabase &db, qint64 id, const SheetTexts &texts, QSqlError &error)
{
    // Qt binds a null QString as SQL NULL, so it is swapped for an empty string to keep NULL out
    // of the columns.
    const auto text = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    // When no transaction can be started, the update still runs, and this function then neither
    // commits nor rolls back.
    const bool inTransaction = db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Vol SET V_Site = ?, V_Pays = ?, V_Commentaire = ?, V_Engin = ? WHERE V_ID = ?"));
    q.addBindValue(text(texts.site));
    q.addBindValue(text(texts.country));
    q.addBindValue(text(texts.comment));
    q.addBindValue(text(texts.glider.trimmed()));
    q.addBindValue(id);
    if (!q.exec()) {
        // The error is taken before the rollback, which could replace it. An id without a row is
        // no error: nothing is updated and the result is true.
        error = q.lastError();
        if (inTransaction)
            db.rollback();
        return false;
    }
    if (inTransaction && !db.commit()) {
        error = db.lastError();
        // A failed commit can leave the transaction open, so it is closed here before the
        // connection is used again.
        db.rollback();
        return false;
    }
    return true;
}

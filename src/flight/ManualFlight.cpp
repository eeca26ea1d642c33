/*
 * Carries a flight without track between typed texts and a row of table Vol. loadManualFlight
 * fills the fields from a stored row, Verifie_Saisie judges them, manualFlightRow converts them
 * and writeManualFlight binds the result to one statement. The check and the conversion read
 * numbers through the same two helpers, so a text means the same to both. The conversion must come
 * after a passed check: it dereferences the date and doesn't look for the -1 of a bad number.
 */
#include "flight/ManualFlight.h"

#include <QTime>
#include <QSqlQuery>

namespace {
// A typed number field: trimmed, "0" when empty.
QString orZero(const QString &text)
{
    const QString t = text.trimmed();
    // An hour typed with the minutes left empty is therefore a full entry: "1" and "" give 1 h 0.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// A whole number typed in a field of digits; -1 for anything else.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = orZero(text).toInt(&ok);
    // toInt also fails on a number too large for an int, so overflow ends as -1 like letters do.
    return ok && v >= 0 ? v : -1;
}

QString nonNull(const QString &s)
{
    // Qt binds a null QString as SQL NULL, an empty one as empty text; this keeps NULL out of the
    // text columns.
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

std::optional<QVariant> coordinateValue(const QString &text, double limit)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble reads the C locale only
    // The limit itself is accepted: with 90, "90" passes and "90.01" is refused.
    if (!ok || v < -limit || v > limit)
        return std::nullopt;
    return QVariant(v);
}

ManualField Verifie_Saisie(const ManualFlightFields &f)
{
    if (!f.date || !f.date->isValid())
        return ManualField::Calendar;
    const int durH = wholeNumber(f.durH), durMn = wholeNumber(f.durMn);
    // Minutes above 59 are allowed in a duration: 0 h 90 passes and becomes 5400 s.
    if (durH < 0 || durMn < 0 || (durH == 0 && durMn == 0))
        return ManualField::DurationHours;
    const int decoH = wholeNumber(f.decoH), decoMn = wholeNumber(f.decoMn);
    // Empty fields read as 0, so an untouched time and 0:00 look alike and both are refused.
    // Minutes that are no number also stop here, which leaves only values above 59 for the
    // DecoMinutes test.
    if (decoH < 0 || decoMn < 0 || (decoH == 0 && decoMn == 0))
        return ManualField::DecoHours;
    if (decoH > 23)
        return ManualField::DecoHours;
    if (decoMn > 59)
        return ManualField::DecoMinutes;
    if (f.site.trimmed().isEmpty())
        return ManualField::Site;
    // Emptiness is tested apart because wholeNumber would turn it into altitude 0. A negative
    // altitude is refused.
    if (!f.alt.trimmed().isEmpty() && wholeNumber(f.alt) < 0)
        return ManualField::Altitude;
    // This tests the optional, not the variant in it: an empty coordinate holds an invalid variant
    // and passes.
    if (!coordinateValue(f.lat, 90))
        return ManualField::Latitude;
    if (!coordinateValue(f.lon, 180))
        return ManualField::Longitude;
    return ManualField::None;
}

ManualFlightRow manualFlightRow(const ManualFlightFields &f)
{
    ManualFlightRow r;
    const int decoH = wholeNumber(f.decoH), decoMn = wholeNumber(f.decoMn);
    // Built as text: a local time inside a daylight-saving gap must not move.
    r.date = f.date->toString(QStringLiteral("yyyy-MM-dd ")) + QTime(decoH, decoMn, 0).toString(QStringLiteral("HH:mm:ss"));
    const int durH = wholeNumber(f.durH), durMn = wholeNumber(f.durMn);
    // 1 h 30 gives 3600 + 1800 = 5400.
    r.duration = durH * 3600 + durMn * 60;
    r.durationText = QString::number(durH) + QLatin1Char('h') + QString::number(durMn) + QStringLiteral("mn");
    r.lat = coordinateValue(f.lat, 90).value_or(QVariant());
    r.lon = coordinateValue(f.lon, 180).value_or(QVariant());
    r.alt = f.alt.trimmed().isEmpty() ? QVariant() : QVariant(wholeNumber(f.alt));
    r.site = nonNull(f.site);
    r.country = nonNull(f.country);
    r.comment = nonNull(f.comment);
    r.glider = nonNull(f.glider);
    return r;
}

bool writeManualFlight(QSqlDatabase &db, int mode, qint64 id, const ManualFlightRow &r, QSqlError &error)
{
    QSqlQuery q(db);
    // Both statements name the same twelve columns in the same order, so the bindings below serve
    // either one. A column added to one must be added to the other and bound at the same place.
    if (mode == 1) {
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, "
                                 "V_Site, V_Pays, V_Commentaire, V_Engin, V_IGC, UTC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        q.prepare(QStringLiteral("UPDATE Vol SET V_Date = ?, V_Duree = ?, V_sDuree = ?, V_LatDeco = ?, V_LongDeco = ?, "
                                 "V_AltDeco = ?, V_Site = ?, V_Pays = ?, V_Commentaire = ?, V_Engin = ?, V_IGC = ?, "
                                 "UTC = ? WHERE V_ID = ?"));
    }
    // Typed nulls: a missing number is stored as NULL while the driver still learns the column's
    // type.
    const QVariant noDouble{QMetaType(QMetaType::Double)};
    const QVariant noInt{QMetaType(QMetaType::Int)};
    q.addBindValue(r.date);
    q.addBindValue(r.duration);
    q.addBindValue(r.durationText);
    q.addBindValue(r.lat.isValid() ? r.lat : noDouble);
    q.addBindValue(r.lon.isValid() ? r.lon : noDouble);
    q.addBindValue(r.alt.isValid() ? r.alt : noInt);
    q.addBindValue(r.site);
    q.addBindValue(r.country);
    q.addBindValue(r.comment);
    q.addBindValue(r.glider);
    q.addBindValue(QStringLiteral(""));
    q.addBindValue(QStringLiteral(""));
    // The thirteenth placeholder, present only in the UPDATE, so the id must be bound last.
    if (mode != 1)
        q.addBindValue(id);
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    return true;
}

std::optional<ManualFlightFields> loadManualFlight(QSqlDatabase &db, qint64 id, int mode, int mergedDuration,
                                                   const QString &mergedComment)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_Date, V_Duree, V_Site, V_Pays, V_AltDeco, V_LatDeco, V_LongDeco, "
                             "V_Commentaire, V_Engin FROM Vol WHERE V_ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QString stored = q.value(0).toString();
    const QDate day = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(stored.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // The stored text must be 19 characters, as in "2024-05-01 14:30:00"; fractions of a second or
    // a zone after it make the load fail.
    if (!day.isValid() || !time.isValid() || stored.size() != 19)
        return std::nullopt;
    ManualFlightFields f;
    f.date = day;
    f.decoH = QString::number(time.hour());
    f.decoMn = QString::number(time.minute());
    const int d = mode == 2 ? mergedDuration : q.value(1).toInt();
    f.durH = QString::number(d / 3600);
    // Seconds beyond the full minute are dropped: 5459 s shows as 1 h 30, and saving that sheet
    // stores 5400.
    f.durMn = QString::number((d - d / 3600 * 3600) / 60);
    f.site = q.value(2).toString();
    f.country = q.value(3).toString();
    // A NULL altitude or coordinate reads as empty text, which the check accepts and the
    // conversion turns back into no value.
    f.alt = q.value(4).toString();
    f.lat = q.value(5).toString();
    f.lon = q.value(6).toString();
    f.comment = mode == 2 ? mergedComment : q.value(7).toString();
    f.glider = q.value(8).toString();
    return f;
}

/*
 * Checks and saves the fields of a site sheet, and converts the texts that the sheet receives or
 * shows. saveSite runs checkCoordinates first, then writes the Site row and, in the two flight
 * modes, the flights in Vol within one transaction, so that a failure in either undoes both. The
 * other functions hold no state and use no database: they choose a map centre, split texts joined
 * by "%" and format a stored date.
 */
#include "sites/SiteSheet.h"

#include "common/LeadingNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
std::optional<double> decimal(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

bool run(QSqlQuery &q, QString &error)
{
    if (q.exec())
        return true;
    error = q.lastError().text();
    return false;
}
} // namespace

// An empty coordinate is reported as missing before the other one is looked at. The limits
// themselves, 90 and 180 degrees, are accepted.
SheetRefusal checkCoordinates(const QString &latitude, const QString &longitude)
{
    if (latitude.trimmed().isEmpty() || longitude.trimmed().isEmpty())
        return SheetRefusal::MissingCoordinates;
    const std::optional<double> lat = decimal(latitude);
    const std::optional<double> lon = decimal(longitude);
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
        return SheetRefusal::BadCoordinates;
    return SheetRefusal::None;
}

// What siteId and oldName mean depends on the mode: siteId is used only when an existing site is
// changed, and for NewForFlight oldName carries the flight's V_ID instead of a site name.
SiteSaveResult saveSite(QSqlDatabase &db, SheetMode mode, const QString &siteId, const QString &oldName,
                        const SiteSheetFields &f, const QDate &today)
{
    SiteSaveResult result;
    result.refusal = checkCoordinates(f.latitude, f.longitude);
    if (result.refusal != SheetRefusal::None)
        return result;
    // The order is that of the columns in both statements below. The two decimals can be
    // dereferenced because checkCoordinates has parsed the same texts with the same function.
    const QVariantList values{f.name,        f.locality, f.postcode,           f.country,
                              f.type,        f.orientation, f.altitude,        *decimal(f.latitude),
                              *decimal(f.longitude), f.comment, today.toString(Qt::ISODate)};
    const bool change = mode == SheetMode::EditFromList || mode == SheetMode::EditForFlight;

    if (!db.transaction()) {
        result.databaseError = db.lastError().text();
        return result;
    }
    QString error;
    bool ok = true;
    bool flights = false;
    {
        QSqlQuery q(db);
        q.prepare(change ? QStringLiteral("UPDATE Site SET S_Nom = ?, S_Localite = ?, S_CP = ?, S_Pays = ?, S_Type = ?,"
                                          " S_Orientation = ?, S_Alti = ?, S_Latitude = ?, S_Longitude = ?,"
                                          " S_Commentaire = ?, S_Maj = ? WHERE S_ID = ?")
                         : QStringLiteral("INSERT INTO Site (S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation,"
                                          " S_Alti, S_Latitude, S_Longitude, S_Commentaire, S_Maj)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v : values)
            q.addBindValue(v);
        // The UPDATE has a twelfth question mark, the S_ID, after the eleven values shared with
        // the INSERT.
        if (change)
            q.addBindValue(siteId);
        ok = run(q, error);
    }
    // Flights refer to their site by its name, so a rename must be carried over to those that hold
    // the old one. A change of letter case alone does not count as a rename.
    if (ok && mode == SheetMode::EditForFlight && !oldName.isEmpty()
        && f.name.compare(oldName, Qt::CaseInsensitive) != 0) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE Vol SET V_Site = ?, V_Pays = ? WHERE V_Site = ?"));
        q.addBindValue(f.name);
        q.addBindValue(f.country);
        q.addBindValue(oldName);
        ok = run(q, error);
        flights = ok && q.numRowsAffected() > 0;
    } else if (ok && mode == SheetMode::NewForFlight) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE Vol SET V_Site = ?, V_Pays = ? WHERE V_ID = ?"));
        q.addBindValue(f.name);
        q.addBindValue(f.country);
        q.addBindValue(oldName);
        ok = run(q, error);
        flights = ok && q.numRowsAffected() > 0;
    }
    // A failed commit is treated like a failed statement: it takes the same way through the
    // rollback below.
    if (ok && !db.commit()) {
        ok = false;
        error = db.lastError().text();
    }
    if (!ok) {
        db.rollback();
        // The "?" keeps databaseError from being empty when the driver gives no text, so a failure
        // still shows in the result.
        result.databaseError = error.isEmpty() ? QStringLiteral("?") : error;
        return result;
    }
    // Set only after the commit, so a rolled-back save never reports changed flights.
    result.flightsChanged = flights;
    return result;
}

// Each coordinate falls back to the finder's on its own, so the two may come from different
// sources. One out of range becomes 0 and leaves the other as it is: 95 and 6 give 0 and 6.
MapCentre sheetMapCentre(const QString &latitude, const QString &longitude, const QString &finderLat,
                         const QString &finderLong)
{
    double lat = leadingNumber(latitude.isEmpty() ? finderLat : latitude);
    double lon = leadingNumber(longitude.isEmpty() ? finderLong : longitude);
    if (lat > 90 || lat < -90)
        lat = 0;
    if (lon > 180 || lon < -180)
        lon = 0;
    return {lat, lon};
}

// Needs at least two fields: "a%b" is accepted with an empty third one, "a" is not. Fields after
// the third are ignored.
std::optional<TitlePosition> titlePosition(const QString &title)
{
    if (title.isEmpty())
        return std::nullopt;
    const QStringList f = title.split(QLatin1Char('%'));
    if (f.size() < 2)
        return std::nullopt;
    return TitlePosition{f[0], f[1], f.size() >= 3 ? f[2] : QString()};
}

std::optional<QStringList> geocodedPlace(const QString &answer)
{
    // "%%" is three empty fields, an answer without a place. Other answers are padded or cut to
    // exactly three, so the caller can index them: "a%b" gives "a", "b" and an empty text.
    if (answer.isEmpty() || answer == u"%%")
        return std::nullopt;
    QStringList f = answer.split(QLatin1Char('%'));
    while (f.size() < 3)
        f.append(QString());
    return f.mid(0, 3);
}

// Only a valid ISO date is reformatted; a text without "-", or one that does not parse, is shown
// as stored.
QString sheetDateText(const QString &stored, const QLocale &locale)
{
    if (!stored.contains(QLatin1Char('-')))
        return stored;
    const QDate d = QDate::fromString(stored, Qt::ISODate);
    return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : stored;
}

/*
 * Fills in the postcode, locality and country of sites stored with an empty locality. The sites
 * and their positions are first gathered in a list, then the geocoder is asked for one site at a
 * time and its answer written back before the next request. The job class opens the connection,
 * runs this pass and publishes the outcome. A refused update is counted and the pass goes on with
 * the next site.
 */
#include "imports/LocalityUpdate.h"

#include "app/App.h"
#include "imports/ImportText.h"
#include "logbook/LogbookConnection.h"

#include <QList>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {
// The id stays the QVariant the database gave, so that it is bound back unchanged in the WHERE
// clause.
struct Pending
{
    QVariant id;
    QString latLng;
};

// A stored coordinate as the logbook gives it back, when it is a number.
std::optional<QString> coordinateText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The shortest digits that read back as the same double, with a decimal point whatever the
    // locale: a decimal comma would clash with the one between latitude and longitude.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
} // namespace

ImportResult updateLocalities(QSqlDatabase &db, const QDate &today, const ReverseGeocoder &geocode)
{
    ImportResult r;
    // The whole selection first: no cursor stays open across the updates.
    QList<Pending> sites;
    {
        QSqlQuery select(db);
        if (!select.exec(QStringLiteral("SELECT S_ID, S_Latitude, S_Longitude FROM Site WHERE S_Localite = ''")))
            return r;
        while (select.next()) {
            const std::optional<QString> lat = coordinateText(select.value(1));
            const std::optional<QString> lon = coordinateText(select.value(2));
            if (lat && lon)
                sites.append({select.value(0), *lat + QLatin1Char(',') + *lon});
        }
    }
    const QString changeDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Prepared once; the loop binds all five values anew before each run.
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Site SET S_Localite = ?, S_CP = ?, S_Pays = ?, S_Maj = ? WHERE S_ID = ?"));
    for (const Pending &site : std::as_const(sites)) {
        const QString answer = geocode(site.latLng);
        const QStringList parts = answer.split(QLatin1Char('%'));
        // "%%" needs its own test because it splits into three empty parts and would pass the
        // count; writing it would replace a postcode or country already stored with empty text.
        if (answer.isEmpty() || answer == QLatin1String("%%") || parts.size() < 3)
            continue;
        // The answer runs postcode, locality, country, while the statement starts with the
        // locality, so parts 1 and 0 are bound in swapped order.
        update.bindValue(0, boundText(parts[1].toUpper()));
        update.bindValue(1, boundText(parts[0]));
        update.bindValue(2, boundText(parts[2].toUpper()));
        update.bindValue(3, changeDate);
        update.bindValue(4, site.id);
        // Just the first refusal's text is kept; later ones add to the count.
        if (update.exec())
            ++r.stored;
        else if (r.refused++ == 0)
            r.firstRefusal = update.lastError().databaseText();
    }
    return r;
}

Maj_Localites::Maj_Localites(QString logbookPath, QDate today, ReverseGeocoder geocode)
    : logbookPath(std::move(logbookPath)), today(today), geocode(std::move(geocode)), dbErrorText(app().T(2))
{
    // Count and result are cleared when the job is made, so a run that ends in JobFailure leaves
    // the count at 0.
    app().Compteur = 0;
    publishImportResult({});
}

void Maj_Localites::Event_Run()
{
    ScopedLogbookConnection connection(logbookPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!connection.open())
        throw JobFailure(dbErrorText + connection.error().text());
    const ImportResult result = updateLocalities(connection.db(), today, geocode);
    publishImportResult(result);
    app().Compteur = result.stored;
}

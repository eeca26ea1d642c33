/*
 * Turns a position into a row of table Site: the nearest take-off site, a plain yes or no, or the
 * nearest site's name. The look-ups share one path: a query built on BoxCondition, its four bounds
 * bound by bindBox, then a choice among the rows. locateTakeOffSite lets the query rank them and
 * falls back to createTakeOffSite when there are none, while Nom_Site_Proche ranks them itself
 * with Geo_Distance. Placeholders are positional, so bindBox must run first, before other values
 * are bound. The overloads without a database use logbookDb().
 */
#include "logbook/Sites.h"

#include "app/App.h"
#include "app/seams/Clock.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Geo.h"
#include "logbook/LogbookSchema.h"

#include <QSqlQuery>

#include <cmath>

namespace {
// The value rounded up to three decimals, in thousandths. A value written with three decimals
// or fewer stays as it is, although its double may lie a hair above it (45.864 * 1000 does).
double thousandthsUp(double value)
{
    // 45.8641 gives 45864.1, which is no whole number, and so 45865. A negative value rounds up
    // toward zero: -1.2345 gives -1234.
    const double scaled = value * 1000.0;
    const double nearest = std::round(scaled);
    return std::fabs(scaled - nearest) < 1e-6 ? nearest : std::ceil(scaled);
}

// The box condition and its four bound values.
const QString BoxCondition = QStringLiteral(
    "S_Latitude > ? AND S_Latitude < ? AND S_Longitude > ? AND S_Longitude < ?");

// Each bound is the double nearest to its exact decimal (45.867, never 45.867000000000004), so a
// site stored exactly on a bound stays outside the open box.
void bindBox(QSqlQuery &q, double latitude, double longitude, double halfSide)
{
    // Whole ten-thousandths (0.01 gives 100, 0.005 gives 50) keep the sums below exact, so that
    // the one division rounds once. Latitude 45.8641 with 0.01 gives 458650 - 100 and 458650 +
    // 100, bound as 45.855 and 45.875.
    const double half = std::round(halfSide * 10000.0);
    for (const double value : {latitude, longitude}) {
        const double centre = thousandthsUp(value) * 10.0; // in ten-thousandths
        q.addBindValue((centre - half) / 10000.0);
        q.addBindValue((centre + half) / 10000.0);
    }
}

// Adds a take-off site at the position as given, not rounded, and returns its name. The null text
// means that the insert failed, after its error was shown.
QString createTakeOffSite(QSqlDatabase &db, double latitude, double longitude, int altitude)
{
    // Stays 0 when the count fails, which numbers the site 1; with three such names present the
    // new one is "Site No 4".
    int n = 0;
    QSqlQuery count(db);
    if (count.exec(QStringLiteral("Select Count(S_ID) from Site where S_Nom LIKE 'Site No%'")) && count.next())
        n = count.value(0).toInt();
    App &a = app();
    const QString name = QStringLiteral("Site No ") + QString::number(n + 1) + QStringLiteral("  (")
                         + a.T(404) + QStringLiteral(")");
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Site (S_Nom, S_CP, S_Type, S_Alti, S_Latitude, S_Longitude, S_Maj) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(name);
    insert.addBindValue(QStringLiteral("***"));
    // Any type but 'A' lets locateTakeOffSite find this site at the next search.
    insert.addBindValue(QStringLiteral("D"));
    insert.addBindValue(QString::number(altitude));
    insert.addBindValue(latitude);
    insert.addBindValue(longitude);
    insert.addBindValue(a.clock->now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!insert.exec()) {
        Message_OK(insert.lastError().databaseText());
        return QString();
    }
    return name;
}
} // namespace

std::optional<SiteAnswer> locateTakeOffSite(QSqlDatabase &db, double latitude, double longitude, int altitude)
{
    // Among several candidates the nearest one by squared degrees from the given position.
    QSqlQuery q(db);
    // A comparison with NULL is never true in SQL, so a row without coordinates or without a type
    // is not a candidate.
    q.prepare(QStringLiteral("SELECT S_ID, S_Nom, S_Latitude, S_Longitude, S_Alti, S_Localite, S_Pays FROM Site "
                             "WHERE ")
              + BoxCondition
              + QStringLiteral(" AND S_Type <> 'A' "
                               "ORDER BY (? - S_Latitude) * (? - S_Latitude) + (? - S_Longitude) * (? - S_Longitude), "
                               "S_ID LIMIT 1"));
    bindBox(q, latitude, longitude, 0.01);
    // These fill the ORDER BY, each coordinate twice for its square. They are the position as
    // given, not the rounded centre of the box.
    q.addBindValue(latitude);
    q.addBindValue(latitude);
    q.addBindValue(longitude);
    q.addBindValue(longitude);
    if (!q.exec())
        return std::nullopt;
    if (q.next())
        return SiteAnswer{q.value(1).toString(), q.value(6).toString(), false};
    // Ends the read before the insert runs on the same connection.
    q.finish();
    const QString created = createTakeOffSite(db, latitude, longitude, altitude);
    // A created name starts with "Site No ", so an empty one can only mean failure.
    if (created.isEmpty())
        return std::nullopt;
    return SiteAnswer{created, QString(), true};
}

QString Cherche_Site(QSqlDatabase &db, double latitude, double longitude, int altitude)
{
    // Without a result, whether the search or the insert failed, the caller gets the empty text.
    const std::optional<SiteAnswer> site = locateTakeOffSite(db, latitude, longitude, altitude);
    if (!site)
        return QString();
    // A created site is answered by its bare name.
    return site->created ? site->name : site->name + QLatin1Char('*') + site->country;
}

QString Cherche_Site(double latitude, double longitude, int altitude)
{
    return Cherche_Site(logbookDb(), latitude, longitude, altitude);
}

bool Site_Existe(QSqlDatabase &db, double latitude, double longitude)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT S_ID, S_Nom, S_Latitude, S_Longitude FROM Site WHERE ") + BoxCondition);
    // Latitude 45.864 looks between 45.859 and 45.869. A failed query answers false, just as an
    // empty box does.
    bindBox(q, latitude, longitude, 0.005);
    return q.exec() && q.next();
}

bool Site_Existe(double latitude, double longitude)
{
    return Site_Existe(logbookDb(), latitude, longitude);
}

QString Nom_Site_Proche(QSqlDatabase &db, double latitude, double longitude)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT S_ID, S_Nom, S_Latitude, S_Longitude, S_Alti, S_Localite FROM Site WHERE ")
              + BoxCondition);
    bindBox(q, latitude, longitude, 0.01);
    if (!q.exec())
        return QString();
    double best = 100000.0;
    QString bestName;
    while (q.next()) {
        const double d = Geo_Distance(latitude, longitude, q.value(2).toDouble(), q.value(3).toDouble());
        // The rows come in no set order; with equal distances the one read first stays.
        if (d < best) {
            best = d;
            bestName = q.value(1).toString();
        }
    }
    return bestName;
}

QString Nom_Site_Proche(double latitude, double longitude)
{
    return Nom_Site_Proche(logbookDb(), latitude, longitude);
}

SiteAnswer splitSiteAnswer(const QString &answer)
{
    const qsizetype star = answer.indexOf(QLatin1Char('*'));
    // Without a star the whole text is the name, as for a created site. The text cannot tell that
    // it was created, so the flag stays false.
    if (star < 0)
        return {answer, QString(), false};
    return {answer.left(star), answer.mid(star + 1).section(QLatin1Char('*'), 0, 0), false};
}

#include "track/Outils_UTC.h"

#include "app/App.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

namespace Outils_UTC {

namespace {
// Each thread keeps its own connection (Qt connections belong to the thread that opened
// them); it goes when the thread ends.
struct ThreadConnection
{
    QString name;
    QString file;
    ~ThreadConnection()
    {
        if (!name.isEmpty() && QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }
};
thread_local ThreadConnection connection;

const char *const SearchSql =
    "SELECT City, GMTOffset , GMTName, BackMonth, BackSunday, ForwMonth, ForwSunday, ZoneName, "
    "((? - Latitude) * (? - Latitude) + (? - Longitude) * (? - Longitude)) AS Distance "
    "FROM Cities ORDER BY Distance ASC LIMIT 1";

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString databaseFile()
{
    return app().paths.library + QStringLiteral("/timezone.db");
}

int Ouvre_Timezone_Db(const QString &file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return NotFound;
    if (connection.name.isEmpty())
        connection.name = QStringLiteral("timezone-%1").arg(reinterpret_cast<quintptr>(&connection), 0, 16);
    QSqlDatabase db = QSqlDatabase::contains(connection.name)
        ? QSqlDatabase::database(connection.name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection.name);
    if (!db.isValid())
        return AttachFailed;
    if (db.isOpen() && connection.file == file)
        return Connected;
    db.close();
    connection.file.clear();
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return ConnectFailed;
    connection.file = file;
    return Connected;
}

ZoneSearch Cherche_Fuseau(const QString &file, double latitude, double longitude, const CivilTime &t)
{
    ZoneSearch r;
    if (Ouvre_Timezone_Db(file) != Connected) {
        r.code = NotOpened;
        return r;
    }
    r.code = NoRow;
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return r;
    QSqlQuery q(QSqlDatabase::database(connection.name, false));
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(SearchSql)))
        return r;
    q.addBindValue(latitude);
    q.addBindValue(latitude);
    q.addBindValue(longitude);
    q.addBindValue(longitude);
    if (!q.exec() || !q.next())
        return r;
    SummerRule rule;
    rule.BackMonth = q.value(3).toInt();
    rule.BackSunday = q.value(4).toInt();
    rule.ForwMonth = q.value(5).toInt();
    rule.ForwSunday = q.value(6).toInt();
    const int summer = Calc_Heure_Ete(rule, t);
    r.code = Found;
    r.GMTZone = q.value(0).toString() + QLatin1Char(' ') + q.value(7).toString();
    r.GMTOffset = q.value(1).toInt() + summer;
    r.GMTName = offsetText(r.GMTOffset) + (summer > 0 ? QStringLiteral(" *") : QString());
    return r;
}

ZoneSearch Cherche_Fuseau(const QString &latitude, const QString &longitude, const CivilTime &t)
{
    const QString file = databaseFile();
    if (Ouvre_Timezone_Db(file) != Connected)
        return {};
    bool latOk = false;
    bool lonOk = false;
    const double lat = latitude.trimmed().toDouble(&latOk);
    const double lon = longitude.trimmed().toDouble(&lonOk);
    if (!latOk || !lonOk) {
        ZoneSearch r;
        r.code = NoRow;
        return r;
    }
    return Cherche_Fuseau(file, lat, lon, t);
}

CivilTime Calc_Dimanche(const QDate &firstOfMonth, int n)
{
    const int y0 = firstOfMonth.year();
    const int m0 = firstOfMonth.month();
    // Weekday of the 1st by Gauss (0 Sunday ... 6 Saturday); March counts as month 1.
    int m = m0 - 2;
    int y = y0;
    if (m < 1) {
        m += 12;
        y -= 1;
    }
    const int c = static_cast<int>(std::floor(y / 100.0));
    const int k = y - 100 * c;
    const int q = static_cast<int>(std::floor(2.6 * m - 0.19)) + 1 + k + static_cast<int>(std::floor(k / 4.0))
        + static_cast<int>(std::floor(c / 4.0)) - 2 * c;
    const int w = ((q % 7) + 7) % 7;
    const int firstSunday = w == 0 ? 1 : 8 - w;
    const int last = firstOfMonth.daysInMonth();
    int day = firstSunday + 7 * (std::max(n, 1) - 1);
    while (day > last)
        day -= 7;
    return CivilTime::fromFields(y0, m0, day);
}

int Calc_Heure_Ete(const SummerRule &rule, const CivilTime &t)
{
    if (rule.ForwSunday < 1)
        return 0;
    const auto validMonth = [](int month) { return month >= 1 && month <= 12; };
    if (!validMonth(rule.ForwMonth) || !validMonth(rule.BackMonth))
        return 0;
    const int year = t.year();
    const CivilTime f = Calc_Dimanche(QDate(year, rule.ForwMonth, 1), rule.ForwSunday);
    const CivilTime b = Calc_Dimanche(QDate(year, rule.BackMonth, 1), rule.BackSunday);
    bool summer;
    if (b > f)
        summer = f <= t && t <= b;
    else
        summer = !(b <= t && t <= f);
    return summer ? 60 : 0;
}

QString offsetText(int minutes)
{
    const long long a = std::llabs(static_cast<long long>(minutes));
    return QStringLiteral("GMT") + (minutes >= 0 ? QLatin1Char('+') : QLatin1Char('-'))
        + QString::number(a / 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + twoDigits(static_cast<int>(a % 60));
}

} // namespace Outils_UTC

#include "track/Outils_UTC.h"

#include "app/App.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <iterator>
#include <optional>

namespace Outils_UTC {

namespace {
// Each thread keeps its own connection (Qt connections belong to the thread that opened
// them) and its search statements, prepared once for the file; they go when the thread ends.
constexpr int Searches = 5; // the four boxes, then the whole table
struct ThreadConnection
{
    QString name;
    QString file;
    QSqlDatabase db;
    std::array<std::optional<QSqlQuery>, Searches> searches;
    void forgetStatements()
    {
        for (auto &q : searches)
            q.reset();
    }
    ~ThreadConnection()
    {
        forgetStatements();
        db = QSqlDatabase();
        if (!name.isEmpty() && QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }
};
thread_local ThreadConnection connection;

const char *const SearchSql =
    "SELECT City, GMTOffset , GMTName, BackMonth, BackSunday, ForwMonth, ForwSunday, ZoneName, "
    "((? - Latitude) * (? - Latitude) + (? - Longitude) * (? - Longitude)) AS Distance "
    "FROM Cities %1ORDER BY Distance ASC LIMIT 1";
// The nearest entry inside a box around the place is the nearest of all when it lies no farther
// than the box's half-width; the box lets SQLite read a few hundred of the table's points
// instead of all of them. The last try has no box.
const char *const BoxSql = "WHERE Latitude BETWEEN ? AND ? AND Longitude BETWEEN ? AND ? ";
constexpr double BoxHalfWidths[] = {0.1, 0.5, 2, 30};

// Zones by IANA name, read once per thread from the system's zone data.
QTimeZone systemZone(const QString &name)
{
    thread_local QHash<QString, QTimeZone> zones;
    auto it = zones.constFind(name);
    if (it == zones.cend())
        it = zones.insert(name, QTimeZone(name.toUtf8()));
    return *it;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}
// Europe/Dublin's rules call winter the exception: daylight time with a negative amount. Its
// summer is then the shorter time between two such winters (Morocco's short negative periods
// in Ramadan leave its ordinary time as it is).
bool summerTime(const QTimeZone &zone, const QDateTime &at)
{
    if (zone.isDaylightTime(at))
        return zone.daylightTimeOffset(at) > 0;
    const auto negative = [&](const QDateTime &d) {
        return d.isValid() && zone.isDaylightTime(d) && zone.daylightTimeOffset(d) < 0;
    };
    const QTimeZone::OffsetData from = zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData to = zone.nextTransition(at);
    return from.atUtc.isValid() && to.atUtc.isValid() && negative(from.atUtc.addSecs(-1)) && negative(to.atUtc)
        && from.atUtc.daysTo(to.atUtc) < 240;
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
    if (connection.file == file && connection.db.isOpen())
        return Connected;
    if (connection.name.isEmpty())
        connection.name = QStringLiteral("timezone-%1").arg(reinterpret_cast<quintptr>(&connection), 0, 16);
    connection.forgetStatements();
    QSqlDatabase db = QSqlDatabase::contains(connection.name)
        ? QSqlDatabase::database(connection.name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection.name);
    if (!db.isValid())
        return AttachFailed;
    db.close();
    connection.file.clear();
    connection.db = QSqlDatabase();
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return ConnectFailed;
    connection.file = file;
    connection.db = db;
    return Connected;
}

namespace {
// The search statement of try i on this thread's connection, prepared at its first use.
QSqlQuery *searchStatement(int i)
{
    std::optional<QSqlQuery> &q = connection.searches[std::size_t(i)];
    if (!q) {
        q.emplace(connection.db);
        q->setForwardOnly(true);
        const bool boxed = i < int(std::size(BoxHalfWidths));
        if (!q->prepare(QString::fromLatin1(SearchSql).arg(boxed ? QLatin1String(BoxSql) : QLatin1String()))) {
            q.reset();
            return nullptr;
        }
    }
    return &*q;
}
} // namespace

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
    QSqlQuery *q = nullptr;
    bool found = false;
    for (int i = 0; i <= int(std::size(BoxHalfWidths)) && !found; ++i) {
        const bool boxed = i < int(std::size(BoxHalfWidths));
        q = searchStatement(i);
        if (!q)
            return r;
        q->bindValue(0, latitude);
        q->bindValue(1, latitude);
        q->bindValue(2, longitude);
        q->bindValue(3, longitude);
        const double w = boxed ? BoxHalfWidths[i] : 0;
        if (boxed) {
            q->bindValue(4, latitude - w);
            q->bindValue(5, latitude + w);
            q->bindValue(6, longitude - w);
            q->bindValue(7, longitude + w);
        }
        if (!q->exec())
            return r;
        found = q->next() && (!boxed || q->value(8).toDouble() <= w * w);
        if (!found)
            q->finish();
    }
    if (!found)
        return r;
    r.code = Found;
    r.GMTZone = q->value(0).toString() + QLatin1Char(' ') + q->value(7).toString();
    const QString zoneName = q->value(7).toString();
    SummerRule rule;
    rule.BackMonth = q->value(3).toInt();
    rule.BackSunday = q->value(4).toInt();
    rule.ForwMonth = q->value(5).toInt();
    rule.ForwSunday = q->value(6).toInt();
    const int standard = q->value(1).toInt();
    // The statement is kept for the next search: let go of its row now.
    q->finish();
    // The zone's own history gives the offset of that very day, also where the rules have
    // changed since; the row's one-year rule serves only for a zone the system does not know.
    const QTimeZone zone = systemZone(zoneName);
    if (zone.isValid()) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t.seconds(), Qt::UTC);
        r.GMTOffset = zone.offsetFromUtc(at) / 60;
        r.GMTName = offsetText(r.GMTOffset) + (summerTime(zone, at) ? QStringLiteral(" *") : QString());
        return r;
    }
    const int summer = Calc_Heure_Ete(rule, t);
    r.GMTOffset = standard + summer;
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

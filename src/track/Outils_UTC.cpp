#include "track/Outils_UTC.h"

#include "app/App.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Outils_UTC {

namespace {
// Each thread keeps its own connection (Qt connections belong to the thread that opened
// them); it goes when the thread ends.
struct ThreadConnection
{
    QString name;
    QString file;
    QSqlDatabase db;
    ~ThreadConnection()
    {
        db = QSqlDatabase();
        if (!name.isEmpty() && QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }
};
thread_local ThreadConnection connection;

// The entries of a database file, read once per process into a grid of half-degree cells. A
// search answers what the one statement
//   SELECT ... ((lat - Latitude)^2 + (lon - Longitude)^2) AS Distance FROM Cities
//   WHERE Latitude BETWEEN lat - w AND lat + w AND Longitude BETWEEN lon - w AND lon + w
//   ORDER BY Distance LIMIT 1
// answered for the half-widths w below, taken in turn until the nearest entry in the box lies
// no farther than w, then over the whole table: the same arithmetic on the same doubles, and
// of entries at the same distance the first in the table's order, as SQLite returns them. The
// boxes, not a plain nearest search, keep the answer the same to the last bit at a box's edge.
constexpr double BoxHalfWidths[] = {0.1, 0.5, 2, 30};
constexpr int CellsPerDegree = 2;
constexpr int Rows = 180 * CellsPerDegree;
constexpr int Columns = 360 * CellsPerDegree;

struct ZoneRow
{
    QString city;
    QString zoneName;
    int standard = 0; // minutes
    SummerRule rule;
};

struct Entry
{
    double lat = 0;
    double lon = 0;
    quint32 order = 0; // place in the table's order, which settles ties
    quint32 zone = 0;  // index into ZoneIndex::zones
};

int cellOf(double v, double lowest, int count)
{
    // Clamped as doubles first: a finite place far outside the map must not overflow an int.
    return int(std::clamp(std::floor((v + lowest) * CellsPerDegree), 0.0, double(count - 1)));
}
int rowOf(double lat)
{
    return cellOf(lat, 90, Rows);
}
int columnOf(double lon)
{
    return cellOf(lon, 180, Columns);
}

double squaredDistance(double lat, double lon, const Entry &e)
{
    const double dLat = lat - e.lat;
    const double dLon = lon - e.lon;
    const double a = dLat * dLat;
    const double b = dLon * dLon;
    return a + b;
}

class ZoneIndex
{
public:
    std::vector<ZoneRow> zones;

    // Reads the table Cities on this thread's connection; false when it cannot be read.
    bool load(const QSqlDatabase &db);
    // The nearest entry, or none in an empty table.
    const Entry *nearest(double lat, double lon) const;

private:
    bool readGenerated(const QSqlDatabase &db, std::vector<Entry> &read);
    bool readCities(const QSqlDatabase &db, std::vector<Entry> &read);

    std::vector<Entry> entries;      // by cell, then in the table's order
    std::vector<quint32> cellStarts; // Rows * Columns + 1

    struct Best
    {
        const Entry *entry = nullptr;
        double distance = 0;
        void offer(const Entry &e, double d)
        {
            if (!entry || d < distance || (d == distance && e.order < entry->order)) {
                entry = &e;
                distance = d;
            }
        }
    };
};

bool ZoneIndex::load(const QSqlDatabase &db)
{
    std::vector<Entry> read;
    if (!readGenerated(db, read) && !readCities(db, read))
        return false;
    // Counting sort into the cells keeps the table's order within each cell.
    cellStarts.assign(std::size_t(Rows) * Columns + 1, 0);
    const auto cell = [](const Entry &e) { return std::size_t(rowOf(e.lat)) * Columns + std::size_t(columnOf(e.lon)); };
    for (const Entry &e : read)
        ++cellStarts[cell(e) + 1];
    for (std::size_t i = 1; i < cellStarts.size(); ++i)
        cellStarts[i] += cellStarts[i - 1];
    std::vector<quint32> next(cellStarts.begin(), cellStarts.end() - 1);
    entries.resize(read.size());
    for (const Entry &e : read)
        entries[next[cell(e)]++] = e;
    return true;
}

// The zone of a row whose columns City, GMTOffset, BackMonth, BackSunday, ForwMonth, ForwSunday
// and ZoneName start at first.
ZoneRow zoneRow(const QSqlQuery &q, int first)
{
    ZoneRow z;
    z.city = q.value(first).toString();
    z.standard = q.value(first + 1).toInt();
    z.rule.BackMonth = q.value(first + 2).toInt();
    z.rule.BackSunday = q.value(first + 3).toInt();
    z.rule.ForwMonth = q.value(first + 4).toInt();
    z.rule.ForwSunday = q.value(first + 5).toInt();
    z.zoneName = q.value(first + 6).toString();
    return z;
}

// The generator's file: the view Cities joins each point of Points to its zone in Zones. Read
// apart, the points are three numbers a row, several times quicker than the view's rows with
// their texts; the points come in the view's order, the join reading Points first.
bool ZoneIndex::readGenerated(const QSqlDatabase &db, std::vector<Entry> &read)
{
    QSqlQuery view(db);
    if (!view.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'Cities'"))
        || !view.next() || !view.value(0).toString().endsWith(QLatin1String(" FROM Points JOIN Zones ON Zones.Id = Points.Zone")))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Id, City, GMTOffset, BackMonth, BackSunday, ForwMonth, ForwSunday, ZoneName"
                               " FROM Zones")))
        return false;
    QHash<qint64, quint32> ids;
    while (q.next()) {
        ids.insert(q.value(0).toLongLong(), quint32(zones.size()));
        zones.push_back(zoneRow(q, 1));
    }
    if (!q.exec(QStringLiteral("SELECT Latitude, Longitude, Zone FROM Points")))
        return false;
    while (q.next()) {
        const QVariant lat = q.value(0);
        const QVariant lon = q.value(1);
        const QVariant zone = q.value(2);
        // The join drops a point without its zone; one without both numbers has no distance.
        if (lat.isNull() || lon.isNull() || zone.isNull())
            continue;
        const auto id = ids.constFind(zone.toLongLong());
        if (id != ids.cend())
            read.push_back({lat.toDouble(), lon.toDouble(), quint32(read.size()), *id});
    }
    return !q.lastError().isValid();
}

// Any other file with the table or view Cities: its rows, each zone kept once.
bool ZoneIndex::readCities(const QSqlDatabase &db, std::vector<Entry> &read)
{
    zones.clear();
    read.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // No ORDER BY: the rows come in the order the searches scanned them.
    if (!q.exec(QStringLiteral("SELECT Latitude, Longitude, City, GMTOffset, BackMonth, BackSunday, ForwMonth,"
                               " ForwSunday, ZoneName FROM Cities")))
        return false;
    QHash<QString, quint32> ids; // by zone name and city, with the rule's figures
    while (q.next()) {
        // A place without both numbers has no distance: the searches never found it.
        if (q.isNull(0) || q.isNull(1))
            continue;
        ZoneRow z = zoneRow(q, 2);
        const QString key = z.zoneName + QLatin1Char('\n') + z.city + QLatin1Char('\n')
            + QString::number(z.standard) + QLatin1Char(',') + QString::number(z.rule.BackMonth) + QLatin1Char(',')
            + QString::number(z.rule.BackSunday) + QLatin1Char(',') + QString::number(z.rule.ForwMonth)
            + QLatin1Char(',') + QString::number(z.rule.ForwSunday);
        auto id = ids.constFind(key);
        if (id == ids.cend()) {
            id = ids.insert(key, quint32(zones.size()));
            zones.push_back(std::move(z));
        }
        read.push_back({q.value(0).toDouble(), q.value(1).toDouble(), quint32(read.size()), *id});
    }
    return !q.lastError().isValid();
}

const Entry *ZoneIndex::nearest(double lat, double lon) const
{
    for (const double w : BoxHalfWidths) {
        const double latFrom = lat - w;
        const double latTo = lat + w;
        const double lonFrom = lon - w;
        const double lonTo = lon + w;
        Best best;
        const int c0 = columnOf(lonFrom);
        const int c1 = columnOf(lonTo);
        for (int r = rowOf(latFrom), r1 = rowOf(latTo); r <= r1; ++r) {
            const std::size_t rowStart = std::size_t(r) * Columns;
            const Entry *e = entries.data() + cellStarts[rowStart + std::size_t(c0)];
            const Entry *end = entries.data() + cellStarts[rowStart + std::size_t(c1) + 1];
            for (; e != end; ++e) {
                if (e->lat >= latFrom && e->lat <= latTo && e->lon >= lonFrom && e->lon <= lonTo)
                    best.offer(*e, squaredDistance(lat, lon, *e));
            }
        }
        if (best.entry && best.distance <= w * w)
            return best.entry;
    }
    Best best;
    for (const Entry &e : entries)
        best.offer(e, squaredDistance(lat, lon, e));
    return best.entry;
}

// One index per database file, built at its first search in the process and shared by every
// thread; a file changed on disk since is read again.
struct LoadedIndex
{
    qint64 size = -1;
    QDateTime modified;
    std::shared_ptr<const ZoneIndex> index; // null: the file's table could not be read
};
std::mutex indexesMutex;
std::map<QString, LoadedIndex> indexes;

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
// The index of a database file, read on this thread's connection when the process has none of
// the file as it is on disk; OpenCode's failures as its code, null when the table is unreadable.
std::shared_ptr<const ZoneIndex> indexOf(const QString &file, int &code)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        code = NotFound;
        return {};
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const std::lock_guard<std::mutex> lock(indexesMutex);
    const auto known = indexes.find(file);
    if (known != indexes.end() && known->second.size == size && known->second.modified == modified) {
        code = Connected;
        return known->second.index;
    }
    code = Ouvre_Timezone_Db(file);
    if (code != Connected)
        return {};
    auto index = std::make_shared<ZoneIndex>();
    LoadedIndex &kept = indexes[file];
    kept.size = size;
    kept.modified = modified;
    kept.index = index->load(connection.db) ? std::move(index) : nullptr;
    return kept.index;
}
} // namespace

ZoneSearch Cherche_Fuseau(const QString &file, double latitude, double longitude, const CivilTime &t)
{
    ZoneSearch r;
    int opened = NotFound;
    const std::shared_ptr<const ZoneIndex> index = indexOf(file, opened);
    if (opened != Connected) {
        r.code = NotOpened;
        return r;
    }
    r.code = NoRow;
    if (!index || !std::isfinite(latitude) || !std::isfinite(longitude))
        return r;
    const Entry *nearest = index->nearest(latitude, longitude);
    if (!nearest)
        return r;
    const ZoneRow &row = index->zones[nearest->zone];
    r.code = Found;
    r.GMTZone = row.city + QLatin1Char(' ') + row.zoneName;
    // The zone's own history gives the offset of that very day, also where the rules have
    // changed since; the row's one-year rule serves only for a zone the system does not know.
    const QTimeZone zone = systemZone(row.zoneName);
    if (zone.isValid()) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t.seconds(), Qt::UTC);
        r.GMTOffset = zone.offsetFromUtc(at) / 60;
        r.GMTName = offsetText(r.GMTOffset) + (summerTime(zone, at) ? QStringLiteral(" *") : QString());
        return r;
    }
    const int summer = Calc_Heure_Ete(row.rule, t);
    r.GMTOffset = row.standard + summer;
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

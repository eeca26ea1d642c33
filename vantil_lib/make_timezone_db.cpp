// Writes timezone.db: points labelled with their IANA zone (zone_samples.js samples them along
// the zones' borders and adds every zone's main city), with each zone's standard offset and
// summer-time rule of a reference year from Qt's zone data. The points and the zones are kept
// in two tables; the view Cities joins them into the one table the look-up reads, at a few
// bytes a point.
//
//   make_timezone_db <samples.tsv> <timezone.db>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace {
// Summer-time rules change rarely; a fixed year keeps the file the same from build to build.
constexpr int ReferenceYear = 2025;

QString offsetText(int minutes)
{
    const int a = std::abs(minutes);
    return QStringLiteral("GMT%1%2:%3")
        .arg(minutes >= 0 ? QLatin1Char('+') : QLatin1Char('-'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

// Which Sunday of its month a day is: 1 to 4, or 5 for the month's last one.
int sundayNumber(const QDate &d)
{
    if (d.day() + 7 > d.daysInMonth())
        return 5;
    return (d.day() - 1) / 7 + 1;
}

struct Rule
{
    int standard = 0; // minutes
    int backMonth = 0, backSunday = 0, forwMonth = 0, forwSunday = 0;
};

// The standard offset is the year's smaller one and summer time runs at the larger one; this
// also reads zones whose rules call winter the exception (Europe/Dublin). The columns hold a
// month and a Sunday, so a change on another day is taken on the Sunday rule of its week, and
// every summer counts 60 minutes.
Rule yearRule(const QTimeZone &tz)
{
    Rule r;
    const QDateTime from(QDate(ReferenceYear, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(ReferenceYear + 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QTimeZone::OffsetDataList changes = tz.transitions(from, to);
    int low = tz.offsetFromUtc(from);
    int high = low;
    for (const QTimeZone::OffsetData &t : changes) {
        low = std::min(low, t.offsetFromUtc);
        high = std::max(high, t.offsetFromUtc);
    }
    r.standard = low / 60;
    if (high == low)
        return r;
    for (const QTimeZone::OffsetData &t : changes) {
        const QDate local = t.atUtc.addSecs(low).date();
        if (t.offsetFromUtc == high && r.forwSunday == 0) {
            r.forwMonth = local.month();
            r.forwSunday = sundayNumber(local);
        } else if (t.offsetFromUtc == low && r.backSunday == 0) {
            r.backMonth = local.month();
            r.backSunday = sundayNumber(local);
        }
    }
    if (r.forwSunday == 0 || r.backSunday == 0) {
        // A one-off change of the standard offset during the year, not a summer.
        const int now = tz.offsetFromUtc(to) / 60;
        return Rule{now, 0, 0, 0, 0};
    }
    return r;
}
// "Europe/Paris" -> "Paris", "America/Argentina/Buenos_Aires" -> "Buenos Aires".
QString cityOf(const QString &zone)
{
    QString city = zone.section(QLatin1Char('/'), -1);
    city.replace(QLatin1Char('_'), QLatin1Char(' '));
    return city;
}

struct Point
{
    double lat = 0;
    double lon = 0;
    QString zone;
};

bool fail(const QString &text)
{
    std::fprintf(stderr, "make_timezone_db: %s\n", qPrintable(text));
    return false;
}

bool exec(QSqlQuery &q, const QString &sql)
{
    return q.exec(sql) || fail(q.lastError().text());
}

bool write(const QString &file, const QList<Point> &points)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("out"));
    db.setDatabaseName(file);
    if (!db.open())
        return fail(QStringLiteral("cannot write ") + file);
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("CREATE TABLE Zones (Id INTEGER PRIMARY KEY, City TEXT, GMTOffset INTEGER, GMTName TEXT,"
                                " BackMonth INTEGER, BackSunday INTEGER, ForwMonth INTEGER, ForwSunday INTEGER,"
                                " ZoneName TEXT)"))
        || !exec(q, QStringLiteral("CREATE TABLE Points (Latitude REAL, Longitude REAL, Zone INTEGER,"
                                   " PRIMARY KEY (Latitude, Longitude)) WITHOUT ROWID"))
        || !exec(q, QStringLiteral("CREATE VIEW Cities AS SELECT City, GMTOffset, GMTName, BackMonth, BackSunday,"
                                   " ForwMonth, ForwSunday, ZoneName, Latitude, Longitude"
                                   " FROM Points JOIN Zones ON Zones.Id = Points.Zone")))
        return false;
    db.transaction();
    QHash<QString, int> ids;
    QSqlQuery zone(db);
    zone.prepare(QStringLiteral("INSERT INTO Zones VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery point(db);
    point.prepare(QStringLiteral("INSERT OR IGNORE INTO Points VALUES (?, ?, ?)"));
    for (const Point &p : points) {
        auto id = ids.constFind(p.zone);
        if (id == ids.cend()) {
            const QTimeZone tz(p.zone.toUtf8());
            if (!tz.isValid())
                return fail(QStringLiteral("the system's zone data has no zone ") + p.zone
                            + QStringLiteral(": update tzdata"));
            const Rule r = yearRule(tz);
            id = ids.insert(p.zone, int(ids.size()) + 1);
            for (const QVariant &v : {QVariant(*id), QVariant(cityOf(p.zone)), QVariant(r.standard),
                                      QVariant(offsetText(r.standard)), QVariant(r.backMonth), QVariant(r.backSunday),
                                      QVariant(r.forwMonth), QVariant(r.forwSunday), QVariant(p.zone)})
                zone.addBindValue(v);
            if (!zone.exec())
                return fail(zone.lastError().text());
        }
        point.addBindValue(p.lat);
        point.addBindValue(p.lon);
        point.addBindValue(*id);
        if (!point.exec())
            return fail(point.lastError().text());
    }
    return db.commit() || fail(db.lastError().text());
}

// The sampled points, "latitude<TAB>longitude<TAB>zone" a line.
bool readSamples(const QString &file, QList<Point> &points)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + file);
    QTextStream text(&in);
    qsizetype count = 0;
    while (!text.atEnd()) {
        const QString line = text.readLine();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        Point p;
        bool latOk = false;
        bool lonOk = false;
        if (f.size() == 3) {
            p.lat = f[0].toDouble(&latOk);
            p.lon = f[1].toDouble(&lonOk);
            p.zone = f[2];
        }
        if (!latOk || !lonOk || p.zone.isEmpty())
            return fail(QStringLiteral("bad line in %1: %2").arg(file, line));
        points << p;
        ++count;
    }
    return count > 0 || fail(QStringLiteral("no point in ") + file);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_timezone_db <samples.tsv> <timezone.db>\n");
        return 2;
    }
    QList<Point> points;
    if (!readSamples(args[1], points))
        return 1;
    const QString target = args[2];
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    const bool written = write(partial, points);
    QSqlDatabase::removeDatabase(QStringLiteral("out"));
    if (!written) {
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(target);
    return QFile::rename(partial, target) ? 0 : 1;
}

// Writes timezone.db, the logbook's table of cities with their standard offset and summer-time
// rule, from the system's zone list (zone.tab: zones with the coordinates of their main city)
// and Qt's rules for each zone in a reference year.
//
//   make_timezone_db <zone.tab> <timezone.db>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QFile>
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

// "+4852+00220" or "-332447-0703850": degrees, minutes and maybe seconds, sign first.
bool parseCoordinates(const QString &text, double &lat, double &lon)
{
    const qsizetype split = text.indexOf(QRegularExpression(QStringLiteral("[+-]")), 1);
    if (split < 0)
        return false;
    const auto part = [](QStringView s, int degreeDigits, double &out) {
        const double sign = s.front() == QLatin1Char('-') ? -1 : 1;
        const QStringView digits = s.mid(1);
        if (digits.size() != degreeDigits + 2 && digits.size() != degreeDigits + 4)
            return false;
        const double d = digits.left(degreeDigits).toInt();
        const double m = digits.mid(degreeDigits, 2).toInt();
        const double sec = digits.size() > degreeDigits + 2 ? digits.mid(degreeDigits + 2, 2).toInt() : 0;
        out = sign * (d + m / 60 + sec / 3600);
        return true;
    };
    return part(QStringView(text).left(split), 2, lat) && part(QStringView(text).mid(split), 3, lon);
}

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
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_timezone_db <zone.tab> <timezone.db>\n");
        return 2;
    }
    QFile zoneTab(args[1]);
    if (!zoneTab.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString target = args[2];
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("out"));
        db.setDatabaseName(partial);
        if (!db.open()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(partial));
            return 1;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Cities (City TEXT, GMTOffset INTEGER, GMTName TEXT, BackMonth INTEGER,"
                              " BackSunday INTEGER, ForwMonth INTEGER, ForwSunday INTEGER, ZoneName TEXT,"
                              " Latitude REAL, Longitude REAL)"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Cities VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QTextStream in(&zoneTab);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            double lat = 0;
            double lon = 0;
            if (f.size() < 3 || !parseCoordinates(f[1], lat, lon))
                continue;
            const QTimeZone tz(f[2].toUtf8());
            if (!tz.isValid())
                continue;
            const Rule r = yearRule(tz);
            const int standard = r.standard;
            QString city = f[2].section(QLatin1Char('/'), -1);
            city.replace(QLatin1Char('_'), QLatin1Char(' '));
            for (const QVariant &v : {QVariant(city), QVariant(standard), QVariant(offsetText(standard)),
                                      QVariant(r.backMonth), QVariant(r.backSunday), QVariant(r.forwMonth),
                                      QVariant(r.forwSunday), QVariant(f[2]), QVariant(lat), QVariant(lon)})
                q.addBindValue(v);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return 1;
            }
            ++rows;
        }
        // A commit that fails (a full disk) must not hand over a partial database.
        if (!db.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("out"));
    if (rows == 0) {
        std::fprintf(stderr, "no zone read from %s\n", qPrintable(args[1]));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target))
        return 1;
    return 0;
}

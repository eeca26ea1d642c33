#include "logbook/FlightExists.h"

#include "logbook/LogbookSchema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace {
// The leading number of a text (sign, digits, decimal point); 0 when there is none.
double leadingValue(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// Stored positions differ from listed ones by decimal rounding; a difference of exactly the
// tolerance must pass.
bool samePlace(double a, double b)
{
    return std::fabs(a - b) <= 0.001 + 1e-9;
}

// The start minute of a stored V_Date: its fifth field once "-" and blanks count as ":".
int storedMinute(const QString &date)
{
    QString fields = date;
    fields.replace(QLatin1Char('-'), QLatin1Char(':')).replace(QLatin1Char(' '), QLatin1Char(':'));
    return int(leadingValue(fields.section(QLatin1Char(':'), 4, 4)));
}

struct StoredFlight
{
    QString date;
    int duration;
    double latitude;
    double longitude;
};

// Runs fn on the flights of one day until it answers true.
template <typename Fn>
bool anyFlightOfDay(QSqlDatabase &db, const QString &day, Fn fn)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT V_Date, V_Duree, V_LatDeco, V_LongDeco FROM Vol WHERE V_Date >= ? AND V_Date <= ?"));
    q.addBindValue(day + QStringLiteral(" 00:00:00"));
    q.addBindValue(day + QStringLiteral(" 23:59:59"));
    if (!q.exec())
        return false;
    while (q.next()) {
        if (fn(StoredFlight{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()}))
            return true;
    }
    return false;
}

QString dayOf(const QDateTime &dt)
{
    return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

bool Vol_Existe(QSqlDatabase &db, const QDateTime &takeOff, double latitude, double longitude)
{
    const int minute = takeOff.time().minute();
    return anyFlightOfDay(db, dayOf(takeOff), [&](const StoredFlight &f) {
        if (!samePlace(f.latitude, latitude) || !samePlace(f.longitude, longitude))
            return false;
        const int d = std::abs(storedMinute(f.date) - minute);
        return d <= 2 || 60 - d < 3;
    });
}

bool Vol_Existe(const QDateTime &takeOff, double latitude, double longitude)
{
    return Vol_Existe(logbookDb(), takeOff, latitude, longitude);
}

bool Vol_Existe_GPS(QSqlDatabase &db, const QDateTime &start, int duration)
{
    const int minute = start.time().minute();
    return anyFlightOfDay(db, dayOf(start), [&](const StoredFlight &f) {
        const int d = std::abs(storedMinute(f.date) - minute);
        return (d <= 5 || 60 - d < 6) && std::abs(duration - f.duration) < 60;
    });
}

bool Vol_Existe_GPS(const QDateTime &start, int duration)
{
    return Vol_Existe_GPS(logbookDb(), start, duration);
}

bool Vol_Existe_GPS_Decale(QSqlDatabase &db, const QDateTime &start, int duration)
{
    const int minute = start.time().minute();
    return anyFlightOfDay(db, dayOf(start), [&](const StoredFlight &f) {
        const int d = std::abs(storedMinute(f.date) - minute);
        const int shift = d <= 5 ? d : 60 - d;
        return std::abs(duration + 60 * shift - f.duration) < 60;
    });
}

bool Vol_Existe_GPS_Decale(const QDateTime &start, int duration)
{
    return Vol_Existe_GPS_Decale(logbookDb(), start, duration);
}

bool Vol_Existe_Reversale(QSqlDatabase &db, const QString &line, const QString &year)
{
    QStringList fields = line.split(QLatin1Char(';'));
    for (QString &f : fields)
        f = f.trimmed();
    const auto field = [&](int n) { return fields.value(n - 1); }; // numbered from 1; missing is empty

    const QString dayMonth = field(1);
    const QString day = year + QLatin1Char('-') + dayMonth.right(2) + QLatin1Char('-') + dayMonth.left(2);
    const QString minuteText = field(2).right(2);
    const QString time = field(3);
    const int duration = int(leadingValue(time.left(2))) * 3600 + int(leadingValue(time.right(2))) * 60;
    const auto degrees = [](QString text) {
        const qsizetype plus = text.indexOf(QLatin1Char('+'));
        if (plus >= 0)
            text.remove(plus, 1);
        return leadingValue(text);
    };
    const double latitude = degrees(field(10));
    const double longitude = degrees(field(12));

    return anyFlightOfDay(db, day, [&](const StoredFlight &f) {
        if (!samePlace(f.latitude, latitude) || !samePlace(f.longitude, longitude))
            return false;
        return f.date.section(QLatin1Char(':'), 1, 1) == minuteText || std::abs(duration - f.duration) < 60;
    });
}

bool Vol_Existe_Reversale(const QString &line, const QString &year)
{
    return Vol_Existe_Reversale(logbookDb(), line, year);
}

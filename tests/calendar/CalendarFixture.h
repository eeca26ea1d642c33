#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// A flight as the calendar reads it: its date text, its seconds and its site.
struct CalendarFlight
{
    const char *date;
    QVariant seconds;
    const char *site = "Planfait";
};

// Stores the flights in the table Vol of `db`, as the logbook holds them (dates as text).
inline void addFlights(QSqlDatabase &db, const QList<CalendarFlight> &flights)
{
    QSqlQuery q(db);
    for (const CalendarFlight &f : flights) {
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Site) VALUES (?, ?, ?)"));
        q.addBindValue(QString::fromUtf8(f.date));
        q.addBindValue(f.seconds);
        q.addBindValue(QString::fromUtf8(f.site));
        if (!q.exec())
            qFatal("fixture flight refused: %s", qPrintable(q.lastError().text()));
    }
}

// Flights from March 2014 to June 2016, with two flights on 12 June 2016 and one in the last minute of June.
inline const QList<CalendarFlight> TwoSeasons = {
    {"2014-03-15 11:00:00", 3600, "Annecy"},
    {"2014-07-02 13:30:00", 5400, "Chamonix"},
    {"2015-08-01 12:00:00", 1800, "Saint-Hilaire du Touvet"},
    {"2015-08-31 16:00:00", 7200, "Annecy"},
    {"2016-01-10 12:00:00", 600, "Laragne"},
    {"2016-06-12 10:00:00", 3600, "Planfait"},
    {"2016-06-12 15:00:00", 1800, "Planfait"},
    {"2016-06-16 12:00:00", 1200, "Laragne"},
    {"2016-06-30 23:55:00", 60, "Annecy"},
};

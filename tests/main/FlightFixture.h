/*
 * Gives tests a logbook they can fill with flights and read back. The constructor puts label texts
 * into the language table, addRow inserts a row in Vol and returns its id, and value takes that id
 * to read one column. All queries run on the database that db() returns, so it has to be open
 * before the first call.
 */
#pragma once

#include "logbook/LogbookFixture.h"
#include "support/SyntheticFlight.h"
#include "track/TrackFixtures.h"

#include <QSqlQuery>

// A logbook of two years: a flight entered by hand, tracked flights, a photo row, flights in the
// first and the last minute of 2015, and the texts the flight list shows.
struct FlightFixture : LogbookFixture
{
    // Writes only the column of the language set at construction; a test that changes Lang later
    // reads a column these lines did not fill.
    FlightFixture()
    {
        App &a = app();
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {3, "Date"}, {4, "Duration"}, {5, "Site"}, {6, "Alt Tk Off"}, {7, "Time"}, {9, "Glider Type"},
                 {63, "Deleting flight"}, {77, "Elevation"}, {166, "flights merged"}, {398, "selected"},
                 {399, "updated"}})
            a.LangRef(row, a.Lang) = QString::fromUtf8(text);
    }

    // A tracked flight: the synthetic flight starting at `startUtc` seconds.
    static QString track(int startUtc, int hours = 1, double latitude = 45.8, double longitude = 6.4)
    {
        SyntheticFlight f;
        f.startUtc = startUtc;
        f.hours = hours;
        f.latitude = latitude;
        f.longitude = longitude;
        return f.igc();
    }

    // `duration` and `durationText` are stored independently: passing 5400 alone still stores the
    // text "1h0mn".
    qint64 addRow(const QString &date, const QString &igc = {}, int duration = 3600,
                  const QString &durationText = QStringLiteral("1h0mn"), const QString &comment = {},
                  const QString &photo = {}, const QString &glider = QStringLiteral("ALPHA"), int utc = 120,
                  double latitude = 45.9, double longitude = 6.1)
    {
        exec(QStringLiteral("INSERT INTO Vol (V_Date, V_IGC, V_Duree, V_sDuree, V_Commentaire, V_Photos, V_Engin, UTC, "
                            "V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1350, 'Planfait', 'France')"),
             {date, igc, duration, durationText, comment, photo, glider, utc, latitude, longitude});
        QSqlQuery q(db());
        // The highest id is the new row's only while ids grow with each insert.
        q.exec(QStringLiteral("SELECT max(V_ID) FROM Vol"));
        q.next();
        return q.value(0).toLongLong();
    }

    QVariant value(const QString &column, qint64 id)
    {
        QSqlQuery q(db());
        // A bound value cannot stand for a column name, so the name is pasted into the statement.
        q.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Vol WHERE V_ID = ?"));
        q.addBindValue(id);
        // A failing query and an unknown id both give an invalid QVariant.
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }

    int flightCount() { return rows(QStringLiteral("SELECT count(*) FROM Vol")).first().first().toInt(); }
};

#pragma once

// The logbook the benchmarks of the flight list, the statistics and the calendar read: 10,000
// flights over ten years (or as many as asked over the same ten years), four gliders and forty
// take-off sites, each flight with a track of real size, an hour at one fix a second (about
// 130 kB of IGC text, as an import stores it), which none of them shows. It becomes the
// program's logbook, in a temporary folder (TMPDIR): 1.3 GB for 10,000 flights.
#include "app/App.h"
#include "logbook/LogbookSchema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

struct TenYearLogbook
{
    static constexpr int Flights = 10000;
    static constexpr int TrackFixes = 3600;

    // A track of `fixes` fixes at one a second, with a time that advances.
    static QString track(int fixes = TrackFixes)
    {
        QString igc = QStringLiteral("AXXX001\r\nHFDTE010106\r\n");
        igc.reserve(fixes * 37 + 64);
        for (int i = 0; i < fixes; ++i)
            igc += QStringLiteral("B%1%2%3%4550%5N00620%6EA0100001000\r\n")
                       .arg(10 + i / 3600, 2, 10, QLatin1Char('0'))
                       .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 1000, 3, 10, QLatin1Char('0'))
                       .arg((i * 7) % 1000, 3, 10, QLatin1Char('0'));
        return igc;
    }

    explicit TenYearLogbook(int flights = Flights, int trackFixes = TrackFixes)
    {
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
        const QString igc = track(trackFixes);
        a.db.transaction();
        QSqlQuery q(a.db);
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_Site, V_AltDeco, V_Commentaire, "
                                 "V_Engin, V_Photos, V_IGC, UTC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 120)"));
        for (int i = 0; i < flights; ++i) {
            const QDateTime takeOff =
                QDateTime(QDate(2006, 1, 1), QTime(10, 0)).addSecs(qint64(i) * (315370000 / flights) + (i % 17) * 61);
            const int duration = 600 + (i * 37) % 14000;
            q.addBindValue(takeOff.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            q.addBindValue(duration);
            q.addBindValue(QStringLiteral("%1h%2mn").arg(duration / 3600).arg(duration % 3600 / 60));
            q.addBindValue(QStringLiteral("Site %1").arg(i % 40));
            q.addBindValue(1000 + i % 900);
            q.addBindValue(i % 3 ? QString() : QStringLiteral("thermals over the ridge"));
            q.addBindValue(QStringLiteral("GLIDER %1").arg(i % 4));
            q.addBindValue(i % 50 ? QString() : QStringLiteral("/9j/4AAQSkZJRg=="));
            q.addBindValue(igc);
            q.exec();
        }
        a.db.commit();
    }
    QTemporaryDir dir;
    App a;
};

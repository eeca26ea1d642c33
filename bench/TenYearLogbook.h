#pragma once

// The logbook the benchmarks of the flight list and of the statistics read: 10,000 flights over
// ten years, four gliders and forty take-off sites, each flight with a track text of a few
// kilobytes that neither reads. It becomes the program's logbook, in a temporary folder.
#include "app/App.h"
#include "logbook/LogbookSchema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

struct TenYearLogbook
{
    static constexpr int Flights = 10000;

    TenYearLogbook()
    {
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
        const QString igc = QStringLiteral("AXXX001\r\nHFDTE010106\r\n")
                            + QStringLiteral("B1000004550000N00620000EA0100001000\r\n").repeated(80);
        a.db.transaction();
        QSqlQuery q(a.db);
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_Site, V_AltDeco, V_Commentaire, "
                                 "V_Engin, V_Photos, V_IGC, UTC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 120)"));
        for (int i = 0; i < Flights; ++i) {
            const QDateTime takeOff =
                QDateTime(QDate(2006, 1, 1), QTime(10, 0)).addSecs(qint64(i) * 31537 + (i % 17) * 61);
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

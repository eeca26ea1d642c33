#pragma once

#include "maps/LeafMap.h"
#include "track/TraceIGC.h"

#include <QHash>

#include <memory>

// Page settings of the tests: English texts of the rows the pages use, a British locale,
// public addresses and no preferred base layer.
inline MapSettings testMapSettings()
{
    MapSettings s;
    s.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    s.Default_Map = -1;
    s.FinderLat = QStringLiteral("45.863");
    s.FinderLong = QStringLiteral("6.1725");
    s.text = [](int row) {
        static const QHash<int, QString> rows = {{67, QStringLiteral("Alt.")},
                                                 {213, QStringLiteral("Gain")},
                                                 {214, QStringLiteral("Best Transition")},
                                                 {196, QStringLiteral("SP")},
                                                 {197, QStringLiteral("EP")}};
        return rows.value(row);
    };
    return s;
}

inline std::shared_ptr<PointIGC> mapPoint(double lat, double lon, const QString &comment = QString())
{
    auto p = std::make_shared<PointIGC>();
    p->Latitude = lat;
    p->Longitude = lon;
    p->Comment = comment;
    return p;
}

// A track of `count` good points going north-east from 45 N 6 E, one a second from 09:05:03,
// climbing 1 m a second.
inline std::shared_ptr<TraceIGC> straightTrack(int count)
{
    auto t = std::make_shared<TraceIGC>();
    const CivilTime start = CivilTime::fromFields(2021, 7, 14, 9, 5, 3);
    for (int i = 0; i < count; ++i) {
        auto p = mapPoint(45 + i * 1e-4, 6 + i * 1e-4);
        p->AltiGPS = 1000 + i;
        p->AltiBaro = 990 + i;
        p->Vario = 1;
        p->Vitesse = 36.456;
        p->dHeure = start.addSecs(i);
        t->Tb_Good_Points.push_back(p);
        t->Tb_Tot_Points.push_back(p);
    }
    return t;
}

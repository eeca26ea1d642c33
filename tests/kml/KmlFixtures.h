#pragma once

#include "kml/Kml.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TrackFixtures.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

// A point of a hand-made track: a position, both altitudes, a climb and a speed at a time.
inline std::shared_ptr<PointIGC> fix(const CivilTime &time, double lat, double lon, int baro, int gps, double vario = 0,
                                     double speed = 0)
{
    auto p = std::make_shared<PointIGC>();
    p->dHeure = time;
    p->Latitude = lat;
    p->Longitude = lon;
    p->AltiBaro = baro;
    p->AltiGPS = gps;
    p->Vario = vario;
    p->Vitesse = speed;
    p->VitesseMoy = speed;
    return p;
}

// A checked track of `n` good points, one every `seconds`, climbing through the given climbs
// (repeated), with its extreme points, dates and header texts set as the point check leaves
// them. Times start at 14 July 2015 12:00:00; the context gives ISO dates and "HH:mm" times.
inline std::shared_ptr<TraceIGC> handTrack(int n, int seconds = 1, const QList<double> &climbs = {1.0})
{
    auto t = trackWithEnv();
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < n; ++i) {
        const double climb = climbs.isEmpty() ? 0 : climbs[i % climbs.size()];
        t->Tb_Good_Points.push_back(fix(start.addSecs(qint64(i) * seconds), 45.0 + i * 0.001, 6.0 + i * 0.0005,
                                        1000 + i, 1010 + i, climb, 20 + (i % 7)));
    }
    t->Tb_Tot_Points = t->Tb_Good_Points;
    t->Duree_Vol = n > 1 ? (n - 1) * seconds : 0;
    t->sPilote = QStringLiteral("Jo Pilot");
    t->sVoile = QStringLiteral("Wing 3");
    t->sDuree_Vol = QStringLiteral("0h1mn");
    t->Date_Vol = start;
    t->DT_Deco = start;
    t->DT_Attero = start.addSecs(t->Duree_Vol);
    if (n > 0) {
        const auto &first = t->Tb_Good_Points.front();
        const auto &last = t->Tb_Good_Points.back();
        t->Alt_Mini_Baro = t->Alt_Mini_GPS = t->Vit_Mini = first;
        t->Alt_Maxi_Baro = t->Alt_Maxi_GPS = t->Vit_Max = last;
        t->Alt_Deco_Baro = first->AltiBaro;
        t->Alt_Deco_GPS = first->AltiGPS;
        t->Alt_Attero_Baro = last->AltiBaro;
        t->Alt_Attero_GPS = last->AltiGPS;
        auto lowest = first;
        auto highest = first;
        for (const auto &p : t->Tb_Good_Points) {
            if (p->Vario < lowest->Vario)
                lowest = p;
            if (p->Vario > highest->Vario)
                highest = p;
        }
        t->Vario_Mini = lowest;
        t->Vario_Max = highest;
    }
    return t;
}

// A real flight of tests/data/igc decoded in full with a test context.
inline std::shared_ptr<TraceIGC> realTrack(const QString &file)
{
    QFile f(testDataPath(QStringLiteral("igc/") + file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    auto t = trackWithEnv();
    t->ficIGC = QString::fromLatin1(f.readAll());
    t->Decode_IGC(true);
    return t->Decodage ? t : nullptr;
}

// The lines of a text ending in a line end.
inline QStringList linesOf(const QString &text)
{
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

inline int countOf(const QString &text, const QString &what)
{
    return static_cast<int>(text.count(what));
}

// `n` blanks: the indentation of a document line.
inline QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Parses a whole document; the error text with its line, empty when it is well-formed.
inline QString xmlError(const QString &document)
{
    QXmlStreamReader r(document);
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? r.errorString() + QStringLiteral(" at line ") + QString::number(r.lineNumber()) : QString();
}

#ifdef KML_GOLDEN_DIR
// The golden text of tests/kml/golden; with KML_WRITE_GOLDEN set, `actual` is written there first.
inline QString golden(const QString &name, const QString &actual = QString())
{
    if (qEnvironmentVariableIsSet("KML_WRITE_GOLDEN")) {
        QFile o(QStringLiteral(KML_GOLDEN_DIR "/") + name);
        if (o.open(QIODevice::WriteOnly))
            o.write(actual.toUtf8());
    }
    QFile f(QStringLiteral(KML_GOLDEN_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
#endif

// An application object with the text table, in a language.
struct KmlApp
{
    explicit KmlApp(int lang = 1)
    {
        t.app.Ini_Langues();
        t.app.Lang = lang;
        t.app.urlSite = QStringLiteral("https://site.test");
    }
    TestApp t;
};

#pragma once

#include "app/App.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversaleCard.h"
#include "instruments/reversale/ReversaleParams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// A parameter block built from the slot layout: "#" in every byte that carries no value (the
// instrument's labels and fillers), the values at their places. With `padded`, the value areas
// hold zero bytes after each value, as the encoder leaves them, so that encoding the decoded
// record gives the same bytes back.
inline QByteArray paramBlock(bool padded = true, int length = 1400)
{
    QByteArray b(1400, '#');
    auto put = [&b](int at, const QByteArray &bytes) { b.replace(at, bytes.size(), bytes); };
    auto term = [&](int at, const QByteArray &text) {
        if (padded)
            put(at, QByteArray(10, '\0'));
        put(at, text + '\0');
    };
    auto name = [&](int at, const QByteArray &text) {
        if (padded)
            put(at, QByteArray(12, '\0'));
        put(at, text);
    };
    put(4, "2");
    term(54, padded ? "-2.5" : "-2.125");
    term(104, "77");
    term(154, "240");
    put(204, "3");
    term(254, "10");
    put(304, "1");
    put(354, "1");
    term(456, "+1");
    term(506, "5");
    put(556, "1");
    name(606, "PILOTX    ");
    name(656, "ADVANCE   ");
    put(707, "0");
    put(756, "2");
    term(808, "700");
    term(856, "25");
    term(907, "0.05");
    put(957, "1");
    put(1008, "1");
    put(1058, "5");
    put(1111, QByteArray("COMP") + QByteArray(28, '\0'));
    put(1159, "0");
    term(1209, "10000");
    put(1259, "1");
    put(1300, "AERO:2");
    put(1350, "NAERO:ABC       ,XY        ,AAAAAAAAAA,AAAAAAAAAA");
    return length <= 1400 ? b.left(length) : b + QByteArray(length - 1400, '*');
}

// The record that paramBlock decodes to.
inline Revers_P paramRecord(bool padded = true)
{
    Revers_P p;
    p.Volume = 2;
    p.AlarmeDescente = QString::fromLatin1(padded ? "-2.5" : "-2.125");
    p.Param100 = 77;
    p.IntervalleLogGPS = QStringLiteral("240");
    p.AmortissementVario = 2;
    p.IntervalleFinesse = QStringLiteral("10");
    p.LogOnOff = 1;
    p.GPSOnOff = 1;
    p.DecalageHoraire = QStringLiteral("+1");
    p.Param500 = 5;
    p.FormatTrace = 1;
    p.NomDuPilote = QStringLiteral("PILOTX    ");
    p.NomDeVoile = QStringLiteral("ADVANCE   ");
    p.VolLibreOuMoteur = 0;
    p.TypeAltitude = 1;
    p.FrequenceVario = QStringLiteral("700");
    p.IntegrationVz = 25;
    p.SeuilBeep = QStringLiteral("0.05");
    p.TypeOrientation = 1;
    p.EvoFreq = 0;
    p.EvoInter = 4;
    p.CodeCompetition = QStringLiteral("COMP");
    p.AvecRayonVariable = 0;
    p.RayonPardefaut = QStringLiteral("10000");
    p.SignalApprocheBalise = 1;
    p.NbAppareils = 2;
    p.Appareils = QStringLiteral("ABC       ,XY        ,AAAAAAAAAA,AAAAAAAAAA");
    return p;
}

// Every field of a record as text, in the record's order, to compare records.
inline QStringList fieldsOf(const Revers_P &p)
{
    const auto n = [](int v) { return QString::number(v); };
    return {n(p.Volume), p.AlarmeDescente, n(p.Param100), p.IntervalleLogGPS, n(p.AmortissementVario),
            p.IntervalleFinesse, n(p.LogOnOff), n(p.GPSOnOff), p.DecalageHoraire, n(p.Param500), n(p.FormatTrace),
            p.NomDuPilote, p.NomDeVoile, n(p.VolLibreOuMoteur), n(p.TypeAltitude), p.FrequenceVario,
            n(p.IntegrationVz), p.SeuilBeep, n(p.TypeOrientation), n(p.EvoFreq), n(p.EvoInter), p.CodeCompetition,
            n(p.AvecRayonVariable), p.RayonPardefaut, n(p.SignalApprocheBalise), n(p.NbAppareils), p.Appareils};
}

// A card as the card reading finds it: mounted (the only volume, of a card's size), PARAM.VGP
// and VOLS on it and, when given, PARAM.BAK. The card object that read it is made the shared one.
inline std::shared_ptr<Rever_Acces> readParamCard(const QString &root, const QByteArray &vgp, const QByteArray &bak = {})
{
    makeCard(root);
    putFile(root, QStringLiteral("PARAM.VGP"), vgp);
    if (!bak.isNull())
        putFile(root, QStringLiteral("PARAM.BAK"), bak);
    mountVolumes({{root, CardKB}});
    auto card = std::make_shared<Rever_Acces>();
    card->Detecte_SD();
    card->Lit_VGP();
    if (App *a = App::instance())
        a->Thread_Rever = card;
    return card;
}

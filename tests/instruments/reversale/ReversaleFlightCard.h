#pragma once

// A Reversale card with flights of one July day: yearly file, track files and the lines that
// match them, as the flight list and the deletion tests lay it out.
#include "instruments/reversale/AnnTxt.h"
#include "instruments/reversale/LigneCarnet.h"
#include "instruments/reversale/ReverAcces.h"
#include "track/TraceIGC.h"
#include "track/TrackFixtures.h"
#include "ReversaleCard.h"

#include <QList>

// The IGC text of a flight of `date` (ddmmyy) from `hour`:`minute` UTC, `fixes` seconds long.
// The card's matcher compares the minute and the duration, not the hour: flights of one day
// told apart need other minutes and durations more than a minute apart.
inline QByteArray cardFlightIgc(const QString &date, int hour, int minute = 0, int fixes = 300)
{
    return igcText(igcHeader(date) + climbingFixes(fixes, hour, minute, 0, 45.0, 6.0)).toLatin1();
}

// Flight n (1, 2, 3 ...) of a day: from (8 + 2n) h (10 n) min, (200 + 100 n) seconds long.
inline QByteArray dayFlightIgc(const QString &date, int n)
{
    return cardFlightIgc(date, 8 + 2 * n, 10 * n, 200 + 100 * n);
}

// The yearly-file fields of a flight, as the card writes them for its track.
inline QString cardLineOf(const QByteArray &igc)
{
    auto t = trackWithEnv();
    t->ficIGC = QString::fromLatin1(igc);
    t->Decode_IGC(true);
    return LigneCarnet(*t);
}

// Writes VOLS/ANN<year>.TXT with the month totals given and `lines` in file order.
inline QString putYearFile(const QString &root, const QString &year, const Month_Total &yearTotal,
                           const std::array<Month_Total, 12> &months, const QStringList &lines)
{
    QList<AnnFlightLine> flights;
    for (const QString &l : lines)
        flights << AnnFlightLine{l, u' '};
    return putFile(root, QStringLiteral("VOLS/ANN") + year + QStringLiteral(".TXT"),
                   buildAnnTxt(year, yearTotal, months, flights));
}

inline Month_Total totalOf(int flights, int minutes)
{
    return Month_Total{flights, minutes / 60, minutes % 60, minutes};
}

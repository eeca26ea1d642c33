#pragma once

#include "instruments/SerialRequests.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The flight lists of the serial instruments and the records of the download queue.

// One flight of an instrument's list, in the instrument's order.
struct InstrumentFlight
{
    QString number;   // the flight's number in the list
    QDateTime start;  // as the instrument gives it; invalid when the line could not be read
    QString duration; // "hh:mm:ss" as listed
    QString tag;      // the older Flymaster's identifier of the flight, sent back to download it
    QString line;     // the line as received

    bool readable() const;
    // Seconds of the listed duration; -1 when it cannot be read.
    int durationSeconds() const;
};

// The rows of a list answer, one per line of the instrument's list. The answer's text lies
// between the start mark DC3 and the end mark DC1. The lines are:
//   6020/6030:   $PBRTL,<count>,<number>,dd.mm.yy,hh:mm:ss,hh:mm:ss*cs (start, duration)
//   Flymaster:   $PFMLST,<count>,<identifier>,dd.mm.yy,hh:mm:ss,hh:mm:ss*cs
//   6015:        <number>;dd.mm.yy;hh:mm:ss;hh:mm:ss
// Flights are asked for by their place in the list, so no line that names a flight is left
// out: one whose date or duration cannot be read still makes its row, which is then neither
// new nor known. Lines that name no flight (an echo of the command, blank lines) make none.
QList<InstrumentFlight> parseFlightList(SerialFamily family, const QByteArray &answer);

// The text of the list's date column: the start in the short date form and the time.
QString startText(const InstrumentFlight &flight);

// Whether the logbook holds the flight: start minute within 5 and duration within 59 s, the
// instrument's clock having no known offset from UTC; for the 6015, which counts from switching
// on, with the start shift added.
bool isStored(QSqlDatabase &db, SerialFamily family, const InstrumentFlight &flight);

// The identifier of a listed flight for its download: the row as two or more digits on the
// 6020/6030 (7 gives "07"), the row in upper-case hexadecimal of two or more digits on the
// 6015 (10 gives "0A"), the row's identifier on the Flymaster.
QString Ref_Vol(SerialFamily family, int row, const QString &tag);

// Minutes of a duration text: hours in its first two characters, minutes in the fourth and
// fifth; seconds are dropped.
int Duree_Min(const QString &duration);

// One queued flight.
struct GPS_Vol
{
    QString Ref_Vol;
    int Duree_Min = 0;
    int Ligne = 0;      // the list row it came from (0 for the single-flight view)
    QString number;     // the flight's number, for the status line
};

// A downloaded text is a complete IGC track: cut at line feeds (at carriage returns when that
// gives one piece), at least five pieces, and a G record in one of the last three.
bool Valid_Trace(const QString &text);

// The row colour of a list mark: blue for "NEW", dark green for "OLD", white for either when
// the row is selected; nothing (the list's own colour) for any other text.
std::optional<QColor> markColour(const QString &mark, bool selected);

inline const QString MarkNew = QStringLiteral("NEW");
inline const QString MarkOld = QStringLiteral("OLD");

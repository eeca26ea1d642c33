#pragma once

#include "instruments/IgcClosing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the companion program leaves in its exchange file flymaster.txt, and what it is given:
// the flight list ($PFMLST lines), one flight's B records, the waypoint sentences ($PFMWPL).

struct AvionicsFlight
{
    QString number;    // as listed, leading zeros kept
    QString tag;       // the number without leading zeros, empty when not above 0
    QDateTime start;   // as listed
    QString startTime; // the first 8 characters of the start time field
    QString duration;  // "hh:mm:ss"
    int durationSeconds = 0;
    QString dateLine;  // "HFDTEddmmyy"
};

// The lines that hold "$PFMLST" with at least six ","-fields, in file order. A line whose
// duration holds a number below 0 or above 99999 is unreadable and left out.
QList<AvionicsFlight> parseAvionicsList(const QStringList &lines);
// The lines of the exchange file (none when it is missing), read as Latin-1.
QStringList readExchangeLines(const QString &file);

// "FLYMASTER model S/N serial Firmware version" from the program's output, or empty when it
// has fewer than three ";"-fields. Fields are trimmed of blanks and line ends.
QString avionicsIdentification(const QString &output);

// A flight's IGC text: our header from the identification, the date line, the pilot and the
// glider, then the B records of the exchange file, then the closing records. Empty when the
// file is missing or holds no B record.
QString Avionics_Flight(const QString &output, const QString &dateLine, const QString &exchangeFile,
                        const QString &pilot, const QString &glider, const ProgramVersion &version,
                        const QDateTime &now);

// Every line of the file that holds "PFMWPL", each followed by a line feed.
QString readWaypointSentences(const QString &exchangeFile);
// Replaces the file by one line per sentence, each completed with its checksum. False when it
// cannot be written.
bool writeWaypointSentences(const QString &exchangeFile, const QStringList &sentences);

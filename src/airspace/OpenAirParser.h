#pragma once

#include "airspace/ZoneRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading OpenAir text into zones. A zone starts at an "AC" line and ends at the next "AC"
// line, at a "DC" line read after a centre, at a terrain record ("TO", "TC") or at the end of
// the text. An unreadable outline or limit record leaves its zone out, with its line reported;
// records that cannot change the outline or the limits are passed over. Every arc keeps the centre, the direction and (for "DA") the radius in force when it
// was read, so a zone with several centres or both arc kinds is drawn as written.

// A line the reader could not use, counted from 1. When zoneSkipped, the zone that holds it was
// left out of the set; otherwise only that line was.
struct OpenAirProblem
{
    int line = 0;
    QString text;
    bool zoneSkipped = false;

    friend bool operator==(const OpenAirProblem &, const OpenAirProblem &) = default;
};

struct OpenAirReading
{
    QList<ZA> zones;                // the zones read whole, in text order
    QList<OpenAirProblem> problems; // in line order
    int zoneStarts = 0;             // "AC" lines, named or not
    int unnamedZones = 0;           // zones without an "AN" line
    // The name of a zone without an "AN" line: %1 its class, %2 the number of its "AC" line.
    QString unnamedForm = QStringLiteral("%1, line %2");
};

// The lines of a text split at CR LF, LF or CR, without their line ends.
QStringList openAirLines(const QString &text);

// Reads one zone from the "AC" line at index `first` of `lines`. Appends it to `reading` when it
// has no unreadable record (a zone without a name is named by reading.unnamedForm). Returns the index of the line before the one that ended
// the zone, or the last index when the text ran out.
int Decodage_Zone(const QStringList &lines, int first, OpenAirReading &reading);

// Reads every zone of a text; unnamedForm as in OpenAirReading.
OpenAirReading readOpenAir(const QString &text, const QString &unnamedForm = QStringLiteral("%1, line %2"));

// The number of zone starts of a text (unnamed zones included).
int Compte_Zones(const QString &text);

// The text of an OpenAir file: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
// dropped), else Windows-1252.
QString openAirText(const QByteArray &bytes);

// Whether a line is a zone start: "AC" in its first two characters, any letter case.
bool isZoneStart(QStringView line);

#pragma once

#include "waypoints/WaypointRow.h"

#include <QString>
#include <QStringList>

#include <optional>

// Waypoints exchanged with serial instruments: the lines sent to them (Flytec 6020/6030
// "$PBRWPR," sentences, Flymaster "$PFMWPR," sentences, Flytec 6015 ";" lines) and the readers of
// the lists they send back.

// The name each upload line carries, the choice of the manager's name pop-up in its order.
enum class UploadName { Long = 0, Short = 1, Mixed = 2 };

// One line of each kind per row, in row order, without checksum and line end (the download
// window completes and sends them).
struct UploadLines
{
    QStringList wp620; // "$PBRWPR,..."
    QStringList wp615; // "name;N  DD'MM.mmm;E DDD'MM.mmm;  alti;   400"
    QStringList wpFly; // "$PFMWPR,..."
};

// The lines of the rows. Positions are degrees and minutes of the magnitude with the hemisphere
// letter; the name is 17 characters in the 6020 sentence and 16 in the others (6 padded with
// blanks for short names). Names are made safe for their line: printable ASCII without the
// sentences' reserved characters, no ";" in a 6015 line.
UploadLines Ecrit_Wp(const WaypointRows &rows, UploadName name);

// The readers of the instruments' answers, lines cut at line feeds. A line with fewer than
// three fields (an empty line, the end-of-answer character) is passed over; one with too few
// fields for its form, or without a readable position, is reported and gives no row.
WaypointReading Lit_6020(const QString &answer); // "$PBRWPS" sentences
WaypointReading Lit_6015(const QString &answer); // ";" lines
WaypointReading Lit_Fly(const QString &answer);  // "$PFMWPL" sentences

// The reader an instrument's answer goes to, by its content: Lit_6020 when it holds "$PBRWPS",
// else Lit_Fly when it holds "$PFMWPL", else Lit_6015 when it holds ";" (letter case ignored).
// Nothing for an empty answer or one without any of them: the list stays as it was.
std::optional<WaypointReading> Retour_GPS(const QString &answer);

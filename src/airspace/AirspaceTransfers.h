#pragma once

#include <QString>

// The copies of the zones shown to the instruments that mount as volumes: the Reversale's card
// (the converter's two files in its "AIRSP" folder) and the Skytraxx (an OpenAir file in its
// "AIRSPACES" folder). Both take the zones of the map: visible, at or under the floor limit, from
// the selection while one is in force. Each writes its files into the work folder's "Airspace"
// folder first, and tells the user how it ended.

// The Reversale's card is found by Rever_Acces::Detecte_Airsp (instruments/reversale), the
// Skytraxx by Sky_Acces::Detecte_Airsp (instruments/skytraxx).

// The name of the Skytraxx copy: the typed text without its blanks, path separators and control
// characters made "_", then ".txt". Empty when nothing is left.
QString skytraxxFileName(const QString &typed);

// The Reversale copy: rows 522, 524, 523 before anything is written; then "Reverbin.txt", the
// converter, and the two files onto the card; row 521 only when both were copied, else 321.
void Rever_Copie(bool selection, const QString &floorLimit);

// The Skytraxx copy of `fileName`: the staging file, then row 522 when no instrument is found;
// otherwise the instrument's file and row 521, or 321.
void Sky_Copy(const QString &fileName, bool selection, const QString &floorLimit);

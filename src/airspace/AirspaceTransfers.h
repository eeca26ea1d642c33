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
// converter, and the two files onto the card (replaceCardPair); row 521 only when both took
// their places, else a message that the card still holds its earlier airspace.
void Rever_Copie(bool selection, const QString &floorLimit);

// Puts the converter's two files onto the card as one change: both copied under temporary
// names, then renamed into place. On any failure the temporaries are removed and the card
// keeps its earlier pair; false, with what failed in `why`.
bool replaceCardPair(const QString &data, const QString &index, const QString &cardFolder, QString *why = nullptr);

// The Skytraxx copy of `fileName`: the staging file, then row 522 when no instrument is found;
// otherwise the instrument's file and row 521, or 321.
void Sky_Copy(const QString &fileName, bool selection, const QString &floorLimit);

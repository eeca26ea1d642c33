#pragma once

#include <QString>
#include <QStringList>

// The flight files of one year of a Skytraxx and the texts of the flight window's actions. The
// rows themselves (header decoding, NEW/OLD against the logbook, newest first) are the volume
// flight rows of SyrideFlights (Display_Vols).

// Appends to `files` the visible files whose name holds "IGC" (any case) below the year folder
// `folder`, in name order. Sub-folders are walked, except inside a folder whose name reads as
// a day (1 to 31) or a negative number: the files lying in such a folder are still taken.
// Linked folders are never entered.
void Explo_Folder_Annuel(const QString &folder, QStringList &files);

// The take-off marker's popup: "<date>  <time><BR>[Skytraxx] <take off> : <site>".
QString skytraxxMarkerText(const QString &date, const QString &time, const QString &site, const QString &takeOff);

// The question before a flight file is deleted: for a ticked row the not-imported warning and a
// line break first, then "<deleting> <number> [<date>]  ?".
QString deleteQuestion(bool ticked, const QString &notImported, const QString &deleting, const QString &number,
                       const QString &date);

// The window title after a listing: "Skytraxx [<seconds> s]".
QString elapsedTitle(qint64 elapsedMs);

// A monotonic count of milliseconds since the program started, never 0: the time base of the
// flight window's chronometer (App::Compteur holds the reading's start in it).
qint64 skytraxxTicks();

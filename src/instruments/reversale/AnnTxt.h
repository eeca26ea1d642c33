#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The Reversale's yearly logbook file VOLS/ANNyyyy.TXT: single-byte text, CR LF after every
// line, NUL bytes kept as ordinary characters. Line 1 is the year's header, lines 2 to 13 the
// months January to December, every further line a flight of 13 fields " value ;" followed by a
// tail whose first character is the device column.

// The totals of one month or one year.
struct Month_Total
{
    qint32 Nb_Vols = 0;
    qint32 Heures = 0;
    qint32 Minutes = 0;
    qint32 Total_Minutes = 0;
};

// What a yearly file holds, as read.
struct AnnYear
{
    Month_Total year;
    std::array<Month_Total, 12> months{};
    QStringList flightLines; // in file order, each as it stands (tail included), Latin-1
};

// One flight line to write: the 13 fields without the tail, and the device character that goes
// into the tail's first column (a blank when the line names no aircraft).
struct AnnFlightLine
{
    QString fields;
    QChar device = u' ';
};

// "ANN" + year + ".TXT".
QString annFileName(const QString &year);

// The line padded with blanks to 98 characters (a longer line is not cut), then CR LF.
QString Comp_Lig_Ann_Txt(const QString &line);

// Reads a yearly file. The header's numbers are those of columns 32-35, 37-40 and 42-43; a line
// 2 to 13 that starts with "-" is its month (columns 13-16, 18-20, 22-23); a line with exactly
// 13 ";" is a flight. Numbers that are not numbers read as 0. A header or month line whose
// numbers do not fit their columns (below 0, or above 9999 as "9e99" reads) is unreadable and
// leaves its totals at 0. Lines end at LF, a CR before it dropped.
AnnYear parseAnnTxt(const QByteArray &bytes);

// Minutes of a card's "hh:mm" duration; none when either number is below 0 or above 9999.
std::optional<int> cardDurationMinutes(const QString &duration);

// Builds a whole yearly file: the header of `year` (four digits), the twelve months (a NUL
// after the numbers of a month with flights), then the flight lines, each with its tail.
QByteArray buildAnnTxt(const QString &year, const Month_Total &yearTotal, const std::array<Month_Total, 12> &months,
                       const QList<AnnFlightLine> &lines);

// The line of a yearly file as the rewrite puts it back: its fields up to and including the
// last ";" (blanks around trimmed, one leading blank), and the device character that follows
// that ";" when it is a digit. A line of any width survives, so that no flight is lost.
AnnFlightLine keptFlightLine(const QString &line);

// Replaces the yearly file at `path` with `bytes` through the checked writer: the earlier file
// stays whole when the write fails. Without `mayCreate` a missing file is left missing (false,
// nothing written). Throws FileWriteError.
bool writeAnnTxt(const QString &path, const QByteArray &bytes, bool mayCreate);

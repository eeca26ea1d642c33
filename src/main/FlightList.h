#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class TrackEnv;

// The flight list of the main window as data: which flights a year shows, what each row
// holds, and how its columns sort. The window only copies these into its list.

// One flight as the list reads it.
struct FlightListEntry
{
    qint64 id = 0;
    QString date; // V_Date as stored
    QString durationText;
    QString site;
    int takeoffAltitude = 0;
    QString comment;
    int utc = 0;
    int duration = 0; // seconds
    QString glider;
    bool photo = false; // V_Photos holds more than blanks
};

// The bounds of a year's take-offs: from its first second (included) to the next year's first
// second (excluded), so that flights in the first and the last minute of the year count.
std::pair<QString, QString> yearBounds(int year);

// The flights of a year, or of every year when `year` is empty, newest first; nullopt when the
// query fails. Everything is read before anything else touches the logbook.
std::optional<QList<FlightListEntry>> readFlightList(QSqlDatabase &db, const QString &year);

// The cells of one list row.
struct FlightListRow
{
    qint64 id = 0;
    QStringList texts;    // seven columns
    QString dateTag;      // column 0: "yyyy-MM-dd HH:mm:00"
    int durationTag = 0;  // column 2: seconds
    QString photoTag;     // column 5: "Photo" or empty
    QString tooltip;      // the trimmed comment, empty for none
};

// Texts and tags of a row. `duration` is the text to show in column 2 (the stored one, or what
// the negative-duration repair gave).
FlightListRow flightListRow(const FlightListEntry &entry, const QString &duration);

// The same for the rows of one list: a date or a time is written in the locale's form once and
// its text shared by the rows that show it (applying the locale's format took most of the time
// of 10,000 rows).
class FlightListRowMaker
{
public:
    FlightListRow operator()(const FlightListEntry &entry, const QString &duration);

private:
    const QLocale locale;
    QHash<int, QString> dates; // by yyyymmdd
    QHash<int, QString> times; // by hhmm
};
// The duration shown in the list: from the stored seconds, cut to the whole minute as the totals
// beside the list cut them, so that one flight reads the same in both; the stored text when the
// seconds are missing.
QString listDuration(const FlightListEntry &entry);

// The column widths and heading rows of the list.
inline const QList<int> FlightListWidths{85, 48, 63, 160, 60, 45, 100};
QStringList flightListHeadings();

// How two rows compare in a column: by the date tag in column 0, by the seconds in column 2;
// nullopt for the columns that sort by their text.
std::optional<int> compareFlightRows(int column, const FlightListRow &a, const FlightListRow &b);
// Clicks on the headings of the time, altitude and comment columns do not sort.
bool headingSorts(int column);

// The duration repair for a flight whose stored duration text holds a minus sign: decodes its
// track and writes the decoded duration. The empty text when nothing was repaired.
QString Corrige_Negatif(QSqlDatabase &db, const QString &flightId, std::shared_ptr<TrackEnv> env = {});

// "Deleting flight <date> Duration : <duration> ?"
QString deleteQuestion(const QString &dateCell, const QString &durationCell);

// The glider names of the listed flights, one per group of names equal but for letter case, each
// as one of its flights stores it.
QStringList gliderNames(const QList<FlightListEntry> &entries);

#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QByteArray>
#include <QString>

class TraceIGC;

enum class InsertResult {
    Inserted,  // the row is stored
    Duplicate, // a flight with the same V_Date is stored already (text row 203 shown)
    Failed,    // the database refused the insert (its message shown, nothing kept)
};

// The same without a box: a duplicate is only answered, a refusal leaves the database's error
// in `error` (when given). Safe on a job's own connection.
InsertResult insertFlight(QSqlDatabase &db, const TraceIGC &trace, QSqlError *error = nullptr);

// What an insert stores of a decoded track, and where its take-off site is looked for.
struct NewFlight
{
    QString date; // V_Date
    int duration = 0;
    QString durationText;
    double latitude = 0, longitude = 0; // the take-off fields
    int altitude = 0;
    double siteLatitude = 0, siteLongitude = 0; // the first good point, or the take-off fields
    int siteAltitude = 0;
    int utcOffset = 0;
    QString glider;
    QString track;
    QByteArray trackUtf8; // the same text in UTF-8, or empty when not made
};
// The fields of `trace`, with the track's UTF-8 bytes when `withUtf8`. Safe on any thread.
NewFlight newFlight(const TraceIGC &trace, bool withUtf8 = false);

// Stores many flights on one connection with its statements prepared once, as the folder import
// does. `callerCommits`: a transaction of the caller's is open and takes every insert (without
// it, each flight is committed on its own). A track given as UTF-8 bytes (made on another
// thread) is stored as that text without SQLite converting it from UTF-16, provided the logbook
// keeps its texts in UTF-8 (every file this program makes does).
class NewFlightInserter
{
public:
    explicit NewFlightInserter(QSqlDatabase &db, bool callerCommits = false);
    InsertResult insert(const NewFlight &flight, QSqlError *error = nullptr);

private:
    QSqlDatabase &db;
    const bool callerCommits;
    bool utf8 = false; // the file's text encoding
    QSqlQuery sameDate;
    QSqlQuery insertRow;      // the track bound as text
    QSqlQuery insertRowBytes; // the track bound as UTF-8 bytes
};

// Stores one decoded track as a new flight, naming or creating its take-off site.
InsertResult Insere_Vol(QSqlDatabase &db, const TraceIGC &trace);
InsertResult Insere_Vol(const TraceIGC &trace);

// True when a flight with exactly this V_Date text is stored; a failing query answers false.
bool Vol_Date_Existe(QSqlDatabase &db, const QString &dateSql);

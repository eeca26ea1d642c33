#pragma once

#include <QSqlDatabase>
#include <QSqlError>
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

// Stores one decoded track as a new flight, naming or creating its take-off site.
InsertResult Insere_Vol(QSqlDatabase &db, const TraceIGC &trace);
InsertResult Insere_Vol(const TraceIGC &trace);

// True when a flight with exactly this V_Date text is stored; a failing query answers false.
bool Vol_Date_Existe(QSqlDatabase &db, const QString &dateSql);

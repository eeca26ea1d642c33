#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The logbook as ";"-separated text, newest first, with CR LF line ends and the French header;
// optionally every stored track written as an IGC file into a folder.
struct LogbookCsv
{
    QString text;      // empty when the flights could not be read
    bool ok = true;    // false when an IGC file could not be written
    QString failedFile; // that file
    QString failure;    // and the system's reason
};

// year: four digits, or empty for every flight. IGC files are named after V_Date reduced to
// [0-9A-Za-z_] with ".igc" and land in igcFolder.
LogbookCsv Export_Carnet_CSV(QSqlDatabase &db, const QString &year, bool withIgc, const QString &igcFolder);
LogbookCsv Export_Carnet_CSV(const QString &year, bool withIgc, const QString &igcFolder);

// Writes the export text in Windows-1252, whole or not at all: on failure the earlier file stays
// and reason holds the system's reason.
bool saveLogbookCsv(const QString &path, const QString &text, QString *reason = nullptr);

// "<logbook name up to its first '.'>_<year or all-years text>_<yyMMdd>_<HHmmss>", the name
// shared by the export file and its IGC folder.
QString exportFileStamp(const QString &dbName, const QString &yearText, const QDateTime &now);

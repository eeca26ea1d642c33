#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// A flight without track as the logbook imports store it in table Vol.
struct FlightRow
{
    QString date;     // V_Date, "yyyy-MM-dd HH:mm:ss"
    int seconds = 0;  // V_Duree
    QString duration; // V_sDuree
    QString site;     // V_Site
    QString comment;  // V_Commentaire
    QString glider;   // V_Engin
};

// Inserts flight rows with one prepared statement; every value bound. The caller commits
// (CommitBatches). The columns: V_Date, V_Duree, V_sDuree, V_Site, then the import's own
// (`extraColumns`, with their fixed values), then V_Commentaire and V_Engin.
class FlightInserter
{
public:
    FlightInserter(QSqlDatabase &db, const QStringList &extraColumns, const QVariantList &extraValues);
    // False, with the database's text in *error, when the row was refused.
    bool insert(const FlightRow &row, QString *error);

private:
    QSqlQuery query;
    QVariantList extraValues;
    bool prepared;
};

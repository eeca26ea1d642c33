#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

// One row of table Site as the imports store it.
struct SiteRow
{
    QString name;
    QString locality;
    QString postcode;
    QString country;
    QString type; // "D", "A" or empty
    QString orientation;
    QString altitude;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> comment; // nullopt: no value
};

// A decimal number of degrees within `limit` (90 or 180), written alone in a field; a decimal
// comma is read as a point. nullopt for anything else, so that no site is stored without its
// position.
std::optional<double> degrees(const QString &field, double limit);

// Inserts site rows with one prepared statement; every value is bound. The caller commits
// (CommitBatches).
class SiteInserter
{
public:
    SiteInserter(QSqlDatabase &db, const QString &changeDate);
    // False, with the database's text in *error, when the row was refused.
    bool insert(const SiteRow &row, QString *error);

private:
    QSqlQuery query;
    QString changeDate;
    bool prepared;
};

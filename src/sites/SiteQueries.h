#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The site list of the sites window and of the site picker, read from table Site. Every value
// the user typed reaches a statement as a bound value, never as statement text.

// A selection on table Site with its bound values. It returns S_ID, S_Nom, S_Localite, S_CP,
// S_Alti, S_Orientation and S_Type in this order; the empty statement is the whole table by name.
struct SiteQuery
{
    QString sql;
    QVariantList values;
};

// One row of the list: five shown cells, the type kept beside them, S_ID as the row's tag.
struct SiteListRow
{
    qint64 id = 0;
    QString name;
    QString locality;
    QString postcode;
    QString altitude;
    QString orientation;
    QString type;
};

// The filter bar: the texts of the filter fields and the type pop-up's entry (0 every site,
// 1 take-offs "D", 2 landings "A", 3 sites whose type is neither, NULL excluded).
struct SiteFilter
{
    QString name;
    QString locality;
    QString postcode;
    QString country;
    int type = 0;
};

QString defaultSiteStatement();

// The filter's query: a LIKE prefix match on each filled field (blanks trimmed; "%" and "_"
// typed by the user stay wildcards), joined with AND, ordered by name; with no condition, the
// empty query (the whole table).
SiteQuery siteFilterQuery(const SiteFilter &filter);

// The rows of a query; nullopt when the statement fails.
std::optional<QList<SiteListRow>> runSiteQuery(QSqlDatabase &db, const SiteQuery &query);

// The index of the first row whose name begins with `text`, letter case ignored; -1 for none.
int firstRowStartingWith(const QList<QString> &names, const QString &text);

// The duplicate box around a position: each coordinate raised to the next thousandth (toward
// positive infinity), then 0.01 degree either side, bounds excluded. Kept in whole thousandths
// so that the bounds are exact.
struct DuplicateBox
{
    double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
};
DuplicateBox duplicateBox(double latitude, double longitude);
SiteQuery duplicatesQuery(const DuplicateBox &box);

// A whole Site record, every column as text the way the database writes it (a NULL is the
// empty text, a number keeps its decimal point: 6.0 reads "6.0").
struct SiteRecord
{
    qint64 id = 0;
    QString name, locality, postcode, country, type, orientation, altitude, latitude, longitude, comment, changed;
};
std::optional<SiteRecord> readSiteRecord(QSqlDatabase &db, qint64 id);

// The picker's hand-back of a site: name, country, latitude, longitude and altitude joined by
// "%" (Retour_Site), as the flight windows read it.
QString siteHandBack(const SiteRecord &site);

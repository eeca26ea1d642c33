#pragma once

#include "logbook/LogbookSchema.h"
#include "support/TestApp.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

// An application object with test seams and a logbook folder in its temporary home. The
// logbook Vantil.db is created and opened unless asked otherwise; the texts the logbook shows
// are filled in so that messages can be told apart.
struct LogbookFixture
{
    explicit LogbookFixture(bool createLogbook = true)
    {
        App &a = t.app;
        a.Lang = 1;
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {1, "Unable to create logfile"}, {2, "Database Log File Error: "},
                 {37, "Unable to connect at Vantil database"}, {177, "All"}, {203, "Flight already recorded"},
                 {344, "Unable to modify Vantil database"}, {404, "To rename"}, {644, "Unable to delete"},
                 {648, "Restart Vantil to apply the changes"}, {666, "recovered"}})
            a.LangRef(row, a.Lang) = QString::fromUtf8(text);
        a.Wpath = t.home.path(QStringLiteral("work"));
        a.WpathDb = t.home.path(QStringLiteral("logbooks"));
        QDir().mkpath(a.Wpath);
        QDir().mkpath(a.WpathDb);
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        if (createLogbook) {
            Ouvre_Carnet();
            Cree_Carnet();
            Ouvre_Carnet();
        }
    }

    App &app() { return t.app; }
    QSqlDatabase &db() { return t.app.db; }
    QString logbookPath() const { return QDir(t.app.WpathDb).filePath(t.app.db_Name); }
    QStringList messages() const { return t.dialogs->messages(); }

    // Runs fixture SQL on the open logbook; fails loudly when it is refused.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture SQL refused: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    // The rows of a query, each as its values.
    QList<QVariantList> rows(const QString &sql) { return rowsOf(db(), sql); }

    static QList<QVariantList> rowsOf(QSqlDatabase &db, const QString &sql)
    {
        QList<QVariantList> out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("fixture query refused: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i));
            out.append(row);
        }
        return out;
    }

    // Adds a site; a null latitude or type stays without value.
    void addSite(const QString &name, const QVariant &type, const QVariant &lat, const QVariant &lon,
                 const QString &country = QString())
    {
        exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Type, S_Latitude, S_Longitude, S_Pays) VALUES (?, ?, ?, ?, ?)"),
             {name, type, lat, lon, country.isNull() ? QVariant() : QVariant(country)});
    }

    // Adds a flight with the columns the tests look at; `utc` is its offset from UTC (minutes,
    // or hours in old logbooks), none for a flight entered by hand.
    void addFlight(const QString &date, int duration = 3600, double lat = 45.9, double lon = 6.1,
                   const QVariant &utc = QVariant())
    {
        exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_LongDeco, UTC) VALUES (?, ?, ?, ?, ?)"),
             {date, duration, lat, lon, utc});
    }

    TestApp t;
};

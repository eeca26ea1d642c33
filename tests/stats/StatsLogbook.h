/*
 * Gives the statistics tests a real SQLite logbook file to query. The constructor opens it under a
 * named connection, creates the Vol table and inserts the given flights; the destructor closes and
 * unregisters that connection. A failure in any of these setup steps ends the program through
 * qFatal, so no test runs on a half-filled table.
 */
#pragma once

#include "logbook/LogbookSchema.h"
#include "support/TempHome.h"

#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

// A logbook file holding the flights a test gives: take-off text, seconds, glider and site
// (a null QVariant stores NULL).
struct StatFlight
{
    const char *date;
    QVariant seconds = 3600;
    QVariant glider = QStringLiteral("Rush 4");
    QVariant site = QStringLiteral("Planfait");
};

struct StatsLogbook
{
    // Two logbooks alive together need different connection names, since addDatabase replaces a
    // connection of the same name.
    explicit StatsLogbook(const QList<StatFlight> &flights, const QString &connection = QStringLiteral("stats"))
        : name(connection)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(home.path(QStringLiteral("Vantil.db")));
        if (!db.open() || !QSqlQuery(db).exec(QString::fromLatin1(LogbookSql::CreateVol)))
            qFatal("no fixture logbook");
        add(flights);
    }
    ~StatsLogbook()
    {
        db.close();
        // The member must let go of the connection first, or removeDatabase warns that it is still
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    void add(const QList<StatFlight> &flights)
    {
        QSqlQuery q(db);
        for (const StatFlight &f : flights) {
            q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin, V_Site) VALUES (?, ?, ?, ?)"));
            q.addBindValue(QString::fromLatin1(f.date));
            q.addBindValue(f.seconds);
            q.addBindValue(f.glider);
            q.addBindValue(f.site);
            if (!q.exec())
                qFatal("fixture flight refused");
        }
    }
    // A logbook whose statements all fail.
    void breakIt() { QSqlQuery(db).exec(QStringLiteral("DROP TABLE Vol")); }

    QString name;
    TempHome home;
    QSqlDatabase db;
};

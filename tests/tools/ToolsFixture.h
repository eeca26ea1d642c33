#pragma once

#include "logbook/LogbookSchema.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

// An application object in English with its text table, a work folder and a logbook folder in
// its temporary home, and the logbook connection set up (nothing open yet).
struct ToolsFixture
{
    ToolsFixture()
    {
        App &a = t.app;
        a.Ini_Langues();
        a.Lang = 1;
        a.FinderLat = QStringLiteral("45.863");
        a.FinderLong = QStringLiteral("6.1725");
        a.Wpath = t.home.path(QStringLiteral("work"));
        a.WpathDb = t.home.path(QStringLiteral("logbooks"));
        QDir().mkpath(a.Wpath);
        QDir().mkpath(a.WpathDb);
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
    }

    App &app() { return t.app; }
    QString inLogbooks(const QString &name) const { return QDir(t.app.WpathDb).filePath(name); }
    QStringList messages() const { return t.dialogs->messages(); }

    // A logbook file with `flights` flights, one a year from 2010, made on a connection of its own.
    static void makeLogbook(const QString &path, int flights)
    {
        const QString name = QStringLiteral("fixture-") + path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (!Cree_Carnet(db))
                qFatal("fixture logbook not created: %s", qPrintable(path));
            QSqlQuery q(db);
            for (int i = 0; i < flights; ++i) {
                q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin) VALUES (?, ?, ?)"));
                q.addBindValue(QStringLiteral("%1-06-01 12:00:00").arg(2010 + i));
                q.addBindValue(3600);
                q.addBindValue(QStringLiteral("Rush"));
                if (!q.exec())
                    qFatal("fixture flight refused");
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Opens the logbook `name` of the logbook folder as the program's logbook.
    bool open(const QString &name)
    {
        t.app.db_Name = name;
        return Ouvre_Carnet() == 2;
    }

    TestApp t;
};

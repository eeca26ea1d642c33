/*
 * Fills the shared airspace state from OpenAir text and manages the one zone database that is
 * open. Decoding goes from text to zone records, then outlines, then a database file, and leaves
 * its outcome in fields. The database functions reach their connection by a fixed name: it is
 * opened by path, its marks are reset, and the selection view is built on it from the last map
 * page text.
 */
#include "airspace/OpenAirLib.h"

#include "airspace/ZoneDatabase.h"
#include "airspace/ZoneGeojson.h"
#include "app/OwnTexts.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString ZonesConnection = QStringLiteral("airspace_zones");

void showQueryError(const QSqlError &error)
{
    Message_OK(T(681) + QStringLiteral(" :  ") + error.text());
}

} // namespace

OpenAirLib &openAirLib()
{
    static OpenAirLib lib;
    return lib;
}

void OpenAirLib::Decodage_OpenAir(const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    Tb_ZA.clear();
    Problemes.clear();
    // Stands when no zone is read; the write below turns it into 0 or 1.
    Statut_OA = 2;
    Fichier_Carte.clear();
    Texte_Page.clear();
    Dbz_Cree.clear();

    OpenAirReading reading = readOpenAir(Texte_OA, Forme_SansNom);
    Tb_ZA = std::move(reading.zones);
    Problemes = std::move(reading.problems);
    Make_Geojson(Tb_ZA);
    if (!Tb_ZA.isEmpty()) {
        const QString path = QDir(folder).filePath(Nom_Dbz + QStringLiteral(".dbz"));
        if (Cree_Dbz(Tb_ZA, path, nullptr, Source_OA)) {
            Statut_OA = 0;
            Dbz_Cree = path;
        } else {
            Statut_OA = 1;
        }
    }
    Duree_OA = int(clock.nsecsElapsed() / 1000000);
}

QSqlDatabase OpenAirLib::Db_Zones() const
{
    if (!QSqlDatabase::contains(ZonesConnection))
        return {};
    // The false keeps Qt from opening a closed connection, so hasZones can test its state without
    // changing it.
    return QSqlDatabase::database(ZonesConnection, false);
}

bool OpenAirLib::hasZones() const
{
    const QSqlDatabase db = Db_Zones();
    return db.isValid() && db.isOpen();
}

void OpenAirLib::closeDbz()
{
    if (QSqlDatabase::contains(ZonesConnection)) {
        {
            // The handle lives in this inner block because Qt wants no copy of a connection left
            // when its name is removed.
            QSqlDatabase db = QSqlDatabase::database(ZonesConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(ZonesConnection);
    }
    dbzPath.clear();
}

bool OpenAirLib::connectDbz(const QString &file)
{
    closeDbz();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ZonesConnection);
    db.setDatabaseName(file);
    dbzPath = file;
    return db.open();
}

int OpenAirLib::Ouvre_Dbz(const QString &file)
{
    closeDbz();
    // SQLite would create a missing file on opening, so the file is checked first.
    if (!QFileInfo(file).isFile())
        return 0;
    if (!connectDbz(file)) {
        Message_OK(T(37));
        return 1;
    }
    QSqlDatabase db = Db_Zones();
    db.transaction();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("UPDATE Zones SET Visu = '1'"))) {
        showQueryError(q.lastError());
        db.rollback();
    } else {
        db.commit();
    }
    return 2;
}

void OpenAirLib::Reset_Visu()
{
    QSqlDatabase db = Db_Zones();
    if (!db.isValid() || !db.isOpen())
        return;
    db.transaction();
    {
        // The query is destroyed before the commit and the close, so no statement is still active
        // on the connection.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("UPDATE Zones SET Visu = '1'"))) {
            showQueryError(q.lastError());
            db.rollback();
            return;
        }
    }
    db.commit();
    db.close();
}

bool OpenAirLib::Cree_Vue_Selection()
{
    // Works on a copy, so a text that gives no rectangle leaves Lim as it was.
    ZoneBounds rectangle = Lim;
    if (!Decodage_Selection(Texte_Page, rectangle))
        return false;
    Lim = rectangle;
    QSqlDatabase db = Db_Zones();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DROP VIEW IF EXISTS SELECT_VIEW"))) {
        showQueryError(q.lastError());
        return false;
    }
    if (!q.exec(selectionViewSql(Lim, hasLimitReferences(db)))) {
        Message_OK(T(OwnText::airspaceSelectionFailed) + q.lastError().text());
        return false;
    }
    return true;
}

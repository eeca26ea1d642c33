#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

// The logbook file: its tables, creation, opening with upgrades, and the small statement
// helpers. Every function takes the connection it works on, so that a job on another thread
// can pass its own; the forms without a connection use the open logbook app().db.

namespace LogbookSql {
inline constexpr char CreateVol[] =
    "CREATE TABLE Vol (V_ID integer NOT NULL PRIMARY KEY, V_Date TimeStamp, V_Duree integer, "
    "V_sDuree varchar(20), V_LatDeco double, V_LongDeco double, V_AltDeco integer, V_Site varchar(100), "
    "V_Pays varchar(50), V_Commentaire Long Text, V_IGC Long Text, V_Photos Long Text,UTC integer, "
    "V_CFD integer,V_Engin Varchar(10))";
// The full layout at once, used when the logbook is rebuilt.
inline constexpr char CreateVolFull[] =
    "CREATE TABLE Vol (V_ID integer NOT NULL PRIMARY KEY, V_Date TimeStamp, V_Duree integer, "
    "V_sDuree varchar(20), V_LatDeco double, V_LongDeco double, V_AltDeco integer, V_Site varchar(100), "
    "V_Pays varchar(50), V_Commentaire Long Text, V_IGC Long Text, V_Photos Long Text,UTC integer, "
    "V_CFD integer,V_Engin Varchar(10), V_League integer, V_Score Long Text)";
inline constexpr char CreateSite[] =
    "CREATE TABLE Site(S_ID integer NOT NULL primary key,S_Nom varchar(50),S_Localite varchar(50),"
    "S_CP varchar(8),S_Pays varchar(50),S_Type varchar(1),S_Orientation varchar(20),S_Alti varchar(12),"
    "S_Latitude double,S_Longitude double,S_Commentaire Long Text,S_Maj varchar(10))";
inline constexpr char AddEngin[] = "ALTER TABLE Vol ADD V_Engin Varchar(10)";
inline constexpr char AddLeague[] = "ALTER TABLE Vol ADD V_League integer";
inline constexpr char AddScore[] = "ALTER TABLE Vol ADD V_Score Long Text";
inline constexpr char CountFlights[] = "select COUNT(*) from Vol";
// Not a part of the tables: the duplicate tests look flights up by their date, which without
// it reads the whole of Vol for every flight offered.
inline constexpr char CreateDateIndex[] = "CREATE INDEX IF NOT EXISTS Vol_Date ON Vol (V_Date)";
// The take-off site search of every stored flight looks in a small box around its position;
// without it each search reads the whole of Site, which a site directory makes large.
inline constexpr char CreateSiteIndex[] = "CREATE INDEX IF NOT EXISTS Site_Position ON Site (S_Latitude, S_Longitude)";
// The blanks a photo text may hold and still be no photo: every character QString::trimmed drops.
#define VANTIL_PHOTO_BLANKS "char(32,9,10,11,12,13,133,160,5760,8192,8193,8194,8195,8196,8197,8198,8199,8200,8201,8202,8232,8233,8239,8287,12288)"
// The flight list, the totals, the statistics and the calendar read these columns only. In Vol the
// track (V_IGC) comes before UTC and V_Engin, so reading them from the table walks the whole
// stored track of every flight; from this index SQLite reads none of it.
inline constexpr char CreateListIndex[] = "CREATE INDEX IF NOT EXISTS Vol_List ON Vol "
                                          "(V_Date, V_Duree, V_sDuree, V_Site, V_AltDeco, V_Commentaire, UTC, V_Engin)";
// The flights with a photo, which the list greys: few, so the photos themselves stay out of the
// list's index.
inline constexpr char PhotoCondition[] = "trim(V_Photos, " VANTIL_PHOTO_BLANKS ") <> ''";
inline constexpr char CreatePhotoIndex[] =
    "CREATE INDEX IF NOT EXISTS Vol_Photo ON Vol (V_ID) WHERE trim(V_Photos, " VANTIL_PHOTO_BLANKS ") <> ''";
#undef VANTIL_PHOTO_BLANKS
} // namespace LogbookSql

// How long a statement waits for another connection's lock before it gives up.
inline constexpr int LogbookBusyTimeoutMs = 5000;

// The open logbook connection; throws MissingObject when none has been set up.
QSqlDatabase &logbookDb();

// Opens a connection that is pointed at its file, with the busy time-out set. The file must
// be a database: a file of other bytes leaves the connection closed and the error in *error.
// A read-only connection never creates its file.
bool openLogbookConnection(QSqlDatabase &db, QSqlError *error = nullptr, bool readOnly = false);

// Points db at folder/name and connects: 0 when there is no such file (nothing is created),
// 1 when the file cannot be used as a database (text row 37 is shown), 2 when connected; the
// missing columns and the indexes are then added.
int Ouvre_Carnet(QSqlDatabase &db, const QString &folder, const QString &name);
int Ouvre_Carnet(); // app().db on app().WpathDb / app().db_Name

// Creates the file db is pointed at with both tables and the indexes; false after a message.
bool Cree_Carnet(QSqlDatabase &db);
bool Cree_Carnet();

// True when the SQL text of some schema object holds the probe (LIKE, any letter case).
bool Colonne_Existe(QSqlDatabase &db, const QString &probe);
bool Ajoute_V_Engin(QSqlDatabase &db);
bool Ajoute_V_League_Score(QSqlDatabase &db);

// Number of flights; 0 when the count fails.
int Compte_Vols(QSqlDatabase &db);
int Compte_Vols();

// Shows text row 2, the error code, two line breaks and the database's message, then rolls
// the open transaction back when asked.
void Message_Erreur_Db(QSqlDatabase &db, const QSqlError &error, bool rollBack);

// Asks the question, then runs the statement with its bound values. True when confirmed and
// run; a refused statement shows the database's message.
bool Execute_Confirme(QSqlDatabase &db, const QString &statement, const QVariantList &values,
                      const QString &question);
bool Execute_Confirme(const QString &statement, const QVariantList &values, const QString &question);

// Runs a statement the user typed into the SQL console, after the question when ask is true.
bool Execute_Requete(QSqlDatabase &db, const QString &statement, const QString &question, bool ask);
bool Execute_Requete(const QString &statement, const QString &question, bool ask);

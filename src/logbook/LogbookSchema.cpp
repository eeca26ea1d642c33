#include "logbook/LogbookSchema.h"

#include "app/App.h"
#include "common/Outils_Dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

QSqlDatabase &logbookDb()
{
    QSqlDatabase &db = app().db;
    if (!db.isValid())
        throw MissingObject("no logbook connection has been set up");
    return db;
}

bool openLogbookConnection(QSqlDatabase &db, QSqlError *error, bool readOnly)
{
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LogbookBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // SQLite reads the file only at the first statement: a file that is not a database is
    // found out here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (error)
            *error = probe.lastError();
        probe.finish();
        db.close();
        return false;
    }
    // The statistics and the all-years list read every flight of a year or of the logbook; with
    // room for the pages of a large logbook (64 MB, taken only as pages are read) a reading
    // after the first does not go back to the file for each of them.
    probe.exec(QStringLiteral("PRAGMA cache_size = -65536"));
    return true;
}

namespace {
bool runShowingError(QSqlDatabase &db, const char *statement)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(statement))) {
        Message_OK(q.lastError().databaseText());
        return false;
    }
    return true;
}

bool runBound(QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q(db);
    bool ok = q.prepare(statement);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        Message_OK(q.lastError().databaseText());
        return false;
    }
    return true;
}

// Adds the indexes that are missing. Without them the logbook works, only slower, so a file that
// refuses them (read-only, or a Vol without V_Engin yet) is used as it is, silently. Indexes
// change no column: other versions read the file as before.
void addIndexes(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const char *statement : {LogbookSql::CreateDateIndex, LogbookSql::CreateListIndex, LogbookSql::CreatePhotoIndex,
                                  LogbookSql::CreateSiteIndex})
        q.exec(QString::fromLatin1(statement));
}
} // namespace

int Ouvre_Carnet(QSqlDatabase &db, const QString &folder, const QString &name)
{
    if (!db.isValid() || folder.isEmpty())
        return 0;
    if (db.isOpen())
        db.close();
    const QString path = QDir(folder).filePath(name);
    db.setDatabaseName(path);
    // Opening a missing file would create it.
    if (name.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    if (!openLogbookConnection(db)) {
        Message_OK(app().T(37));
        return 1;
    }
    if (!Colonne_Existe(db, QStringLiteral("V_Eng")) && !Ajoute_V_Engin(db))
        Message_OK(app().T(344));
    if (!Colonne_Existe(db, QStringLiteral("V_League"))) {
        if (!Ajoute_V_League_Score(db))
            Message_OK(app().T(344));
    } else if (!Colonne_Existe(db, QStringLiteral("V_Score")) && !runShowingError(db, LogbookSql::AddScore)) {
        // A file that gained V_League alone would otherwise never get its score column.
        Message_OK(app().T(344));
    }
    addIndexes(db);
    return 2;
}

int Ouvre_Carnet()
{
    App &a = app();
    return Ouvre_Carnet(a.db, a.WpathDb, a.db_Name);
}

bool Cree_Carnet(QSqlDatabase &db)
{
    if (!db.isValid() || db.databaseName().isEmpty() || !openLogbookConnection(db)) {
        Message_OK(app().T(1));
        return false;
    }
    QSqlQuery q(db);
    q.exec(QString::fromLatin1(LogbookSql::CreateVol));
    // Only the second statement decides: a file that holds Vol but no Site is completed.
    if (!q.exec(QString::fromLatin1(LogbookSql::CreateSite))) {
        Message_OK(q.lastError().databaseText());
        return false;
    }
    addIndexes(db);
    return true;
}

bool Cree_Carnet()
{
    return Cree_Carnet(logbookDb());
}

bool Colonne_Existe(QSqlDatabase &db, const QString &probe)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM sqlite_master WHERE sql LIKE ?"));
    q.addBindValue(QStringLiteral("%") + probe + QStringLiteral("%"));
    return q.exec() && q.next();
}

bool Ajoute_V_Engin(QSqlDatabase &db)
{
    return runShowingError(db, LogbookSql::AddEngin);
}

bool Ajoute_V_League_Score(QSqlDatabase &db)
{
    return runShowingError(db, LogbookSql::AddLeague) && runShowingError(db, LogbookSql::AddScore);
}

int Compte_Vols(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(LogbookSql::CountFlights)) || !q.next())
        return 0;
    return q.value(0).toInt();
}

int Compte_Vols()
{
    return Compte_Vols(logbookDb());
}

void Message_Erreur_Db(QSqlDatabase &db, const QSqlError &error, bool rollBack)
{
    Message_OK(app().T(2) + error.nativeErrorCode() + QStringLiteral("\n\n") + error.databaseText());
    if (rollBack)
        db.rollback();
}

bool Execute_Confirme(QSqlDatabase &db, const QString &statement, const QVariantList &values,
                      const QString &question)
{
    if (!Question_OK_Annuler(question))
        return false;
    return runBound(db, statement, values);
}

bool Execute_Confirme(const QString &statement, const QVariantList &values, const QString &question)
{
    return Execute_Confirme(logbookDb(), statement, values, question);
}

bool Execute_Requete(QSqlDatabase &db, const QString &statement, const QString &question, bool ask)
{
    if (ask && !Question_OK_Annuler(question))
        return false;
    // The console's purpose is to run the text the user typed, on the user's own logbook.
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        Message_OK(q.lastError().databaseText());
        return false;
    }
    return true;
}

bool Execute_Requete(const QString &statement, const QString &question, bool ask)
{
    return Execute_Requete(logbookDb(), statement, question, ask);
}

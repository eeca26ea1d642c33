#include "logbook/Rebuild.h"

#include "app/App.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "logbook/LogbookConnection.h"
#include "logbook/LogbookSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

QString Bilan_Backup_Db;
QString backupDbError;

namespace {
const QString BackupFileName = QStringLiteral("backup.db");

QString describe(const QString &lead, const QSqlError &error)
{
    return lead + error.nativeErrorCode() + QStringLiteral("\n\n") + error.databaseText();
}
} // namespace

BackupDb::BackupDb(QString logbookPath, QString backupPath, std::atomic<bool> &finished, QObject *parent)
    : QThread(parent), logbookPath(std::move(logbookPath)), backupPath(std::move(backupPath)), finished(finished),
      recovered(app().T(666)), unableToDelete(app().T(644)), unableToCreate(app().T(1)), dbFileError(app().T(2)),
      unableToModify(app().T(344))
{
}

void BackupDb::run()
{
    struct RaiseFlag
    {
        std::atomic<bool> &flag;
        ~RaiseFlag() { flag.store(true, std::memory_order_release); }
    } raise{finished};
    rebuild();
}

void BackupDb::rebuild()
{
    try {
        Event_Run();
    } catch (const std::exception &e) {
        Bilan_Backup_Db.clear();
        backupDbError = unableToModify + QStringLiteral("\n\n") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        Bilan_Backup_Db.clear();
        backupDbError = unableToModify;
    }
}

bool BackupDb::copyTable(QSqlDatabase &source, QSqlDatabase &target, const QString &table, const QString &insert,
                         int columns, int &read, int &copied)
{
    QSqlQuery from(source);
    from.setForwardOnly(true);
    if (!from.exec(QStringLiteral("SELECT * FROM ") + table)) {
        backupDbError = describe(dbFileError, from.lastError());
        return false;
    }
    const int available = from.record().count();
    QSqlQuery to(target);
    to.prepare(insert);
    while (from.next()) {
        ++read;
        // Position 0 is the identifier, which the fresh file numbers anew. Values go over as
        // read: NULL stays NULL and numbers keep every digit.
        for (int i = 1; i < columns; ++i)
            to.bindValue(i - 1, i < available ? from.value(i) : QVariant());
        if (to.exec())
            ++copied;
    }
    if (from.lastError().isValid()) {
        backupDbError = describe(dbFileError, from.lastError());
        return false;
    }
    return true;
}

void BackupDb::Event_Run()
{
    Bilan_Backup_Db.clear();
    backupDbError.clear();

    // A logbook that is itself named backup.db in the work folder would be deleted below.
    if (QFileInfo(logbookPath).absoluteFilePath() == QFileInfo(backupPath).absoluteFilePath()) {
        backupDbError = unableToModify;
        return;
    }
    // Writing into an older backup.db would append to its rows.
    const QFileInfo old(backupPath);
    if ((old.exists() || old.isSymLink()) && !QFile::remove(backupPath)) {
        backupDbError = unableToDelete + QStringLiteral(" ") + backupPath;
        return;
    }

    ScopedLogbookConnection fresh(backupPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!fresh.open()) {
        backupDbError = describe(unableToCreate + QStringLiteral("\n"), fresh.error());
        return;
    }
    for (const char *create : {LogbookSql::CreateVolFull, LogbookSql::CreateSite}) {
        QSqlQuery q(fresh.db());
        if (!q.exec(QString::fromLatin1(create))) {
            backupDbError = describe(unableToCreate + QStringLiteral("\n"), q.lastError());
            return;
        }
    }

    ScopedLogbookConnection source(logbookPath, ScopedLogbookConnection::Mode::ReadOnly);
    if (!source.open()) {
        backupDbError = describe(dbFileError, source.error());
        return;
    }

    // One transaction for the whole copy: a commit per row would take minutes on a large
    // logbook, and the fresh file is thrown away anyway when the copy stops short.
    fresh.db().transaction();
    int volsRead = 0, volsCopied = 0, sitesRead = 0, sitesCopied = 0;
    const bool copied =
        copyTable(source.db(), fresh.db(), QStringLiteral("Vol"),
                  QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, "
                                 "V_Site, V_Pays, V_Commentaire, V_IGC, V_Photos, UTC, V_CFD, V_Engin, V_League, "
                                 "V_Score) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  17, volsRead, volsCopied)
        && copyTable(source.db(), fresh.db(), QStringLiteral("Site"),
                     QStringLiteral("INSERT INTO Site (S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, "
                                    "S_Alti, S_Latitude, S_Longitude, S_Commentaire, S_Maj) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     12, sitesRead, sitesCopied);
    if (!copied) {
        fresh.db().rollback();
        return;
    }
    if (!fresh.db().commit()) {
        backupDbError = describe(unableToCreate + QStringLiteral("\n"), fresh.db().lastError());
        return;
    }

    const auto line = [this](const char *label, int done, int total) {
        return QString::fromLatin1(label) + QString::number(done) + QLatin1Char('/') + QString::number(total)
               + QLatin1Char(' ') + recovered;
    };
    Bilan_Backup_Db = line("Vol : ", volsCopied, volsRead) + QLatin1Char('\n') + line("Sites : ", sitesCopied, sitesRead);
}

BackupDbJob::BackupDbJob()
    : work(QDir(app().WpathDb).filePath(app().db_Name), QDir(app().Wpath).filePath(BackupFileName), unused)
{
}

BackupDbJob::~BackupDbJob() = default;

void BackupDbJob::Event_Run()
{
    work.rebuild();
}

void registerRebuildStep()
{
    CompletionSteps::Options options;
    options.wait2Only = true;
    // The window goes before the summary or the error is shown, also after a rebuild that
    // stopped short, which leaves the logbook open where it was.
    options.closing = CompletionSteps::Closing::ByStep;
    CompletionSteps::add(QStringLiteral("BackupDb"), [](WaitWindow &window) {
        window.closeWindow();
        Fin_Backup_Db();
    }, options);
}

BackupDb *Lance_Backup_Db()
{
    App &a = app();
    auto *job = new BackupDb(QDir(a.WpathDb).filePath(a.db_Name), QDir(a.Wpath).filePath(BackupFileName), a.Thread_Fin);
    a.Thread_Fin.store(false, std::memory_order_release);
    QObject::connect(job, &QThread::finished, job, &QObject::deleteLater);
    job->start();
    return job;
}

QString oldLogbookName(const QString &dbName)
{
    const qsizetype dot = dbName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return dbName + QStringLiteral("_old");
    return dbName.left(dot) + QStringLiteral("_old") + dbName.mid(dot);
}

void Fin_Backup_Db(const std::function<void()> &quit)
{
    if (Bilan_Backup_Db.isEmpty()) {
        // The job stopped short and left the logbook alone.
        if (!backupDbError.isEmpty())
            Message_OK(backupDbError);
        return;
    }

    App &a = app();
    if (a.db.isOpen())
        a.db.close();
    const QString logbook = QDir(a.WpathDb).filePath(a.db_Name);
    const QString saved = QDir(a.WpathDb).filePath(oldLogbookName(a.db_Name));
    const QString backup = QDir(a.Wpath).filePath(BackupFileName);
    const auto reopen = [&a] { Ouvre_Carnet(a.db, a.WpathDb, a.db_Name); };

    if (!QFileInfo::exists(logbook) || !QFileInfo::exists(backup)) {
        reopen();
        return;
    }
    // An earlier old copy is never replaced: it may be the only good logbook left.
    if (QFileInfo::exists(saved) || QFileInfo(saved).isSymLink()) {
        Message_OK(QStringLiteral("Error : ") + QString::number(int(QFileDevice::CopyError)));
        reopen();
        return;
    }
    // Each copy is checked, and the rebuilt logbook takes the current one's place only once it
    // is whole, so a logbook is always there.
    try {
        copyWholeFile(logbook, saved);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        reopen();
        return;
    }
    try {
        copyWholeFile(backup, logbook);
    } catch (const FileWriteError &e) {
        QFile::remove(saved); // the logbook is still the one it copies
        Message_OK(unwrittenFileMessage(e));
        reopen();
        return;
    }
    Message_OK(Bilan_Backup_Db + QLatin1Char('\n') + a.T(648));
    if (quit)
        quit();
    else
        QCoreApplication::quit();
}

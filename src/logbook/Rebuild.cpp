#include "logbook/Rebuild.h"

#include "app/App.h"
#include "app/OwnTexts.h"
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
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

#include <cstdio>

QString Bilan_Backup_Db;
QString backupDbError;
RebuiltRows backupDbRows;

namespace {
const QString BackupFileName = QStringLiteral("backup.db");

// The columns of the fresh tables after the identifier, which the fresh file numbers anew.
const QStringList FlightColumns{
    QStringLiteral("V_Date"),    QStringLiteral("V_Duree"),   QStringLiteral("V_sDuree"),
    QStringLiteral("V_LatDeco"), QStringLiteral("V_LongDeco"), QStringLiteral("V_AltDeco"),
    QStringLiteral("V_Site"),    QStringLiteral("V_Pays"),    QStringLiteral("V_Commentaire"),
    QStringLiteral("V_IGC"),     QStringLiteral("V_Photos"),  QStringLiteral("UTC"),
    QStringLiteral("V_CFD"),     QStringLiteral("V_Engin"),   QStringLiteral("V_League"),
    QStringLiteral("V_Score")};
const QStringList SiteColumns{
    QStringLiteral("S_Nom"),         QStringLiteral("S_Localite"),  QStringLiteral("S_CP"),
    QStringLiteral("S_Pays"),        QStringLiteral("S_Type"),      QStringLiteral("S_Orientation"),
    QStringLiteral("S_Alti"),        QStringLiteral("S_Latitude"),  QStringLiteral("S_Longitude"),
    QStringLiteral("S_Commentaire"), QStringLiteral("S_Maj")};

constexpr qint64 LowestRowId = std::numeric_limits<qint64>::min();
constexpr qint64 HighestRowId = std::numeric_limits<qint64>::max();

QString describe(const QString &lead, const QSqlError &error)
{
    return lead + error.nativeErrorCode() + QStringLiteral("\n\n") + error.databaseText();
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The names of a table's columns in lower case (SQLite compares them so); empty when the
// table is not there.
QSet<QString> columnsOf(QSqlDatabase &db, const QString &table)
{
    QSet<QString> names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(") + quoted(table) + QLatin1Char(')')))
        while (q.next())
            names.insert(q.value(1).toString().toLower());
    return names;
}

// SQLite's codes for a damaged file and for a page the disk cannot give back: the reads that
// the copy goes on past.
bool isDamage(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("10");
}

// A read that failed for another reason (a lock held too long, memory): the copy stops, and
// nothing takes the logbook's place.
struct ReadFailure
{
    QSqlError error;
};

// Adds without overflow: identifiers chosen by hand may lie far apart.
qint64 addCapped(qint64 a, qint64 b)
{
    return a > HighestRowId - b ? HighestRowId : a + b;
}

// Reads a table in identifier order and finds its way past pages that cannot be read: SQLite
// seeks an identifier through the interior pages, so a seek beyond a damaged leaf lands on the
// next one.
class RowReader
{
public:
    RowReader(QSqlDatabase &db, const QString &table, const QString &selected)
        : db(db),
          select(QStringLiteral("SELECT rowid, ") + selected + QStringLiteral(" FROM ") + quoted(table)
                 + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid")),
          probe(QStringLiteral("SELECT rowid FROM ") + quoted(table)
                + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid LIMIT 1"))
    {
    }

    enum class Probe { Row, End, Damaged };

    // Whether a read from the identifier `from` on gets past its first step.
    Probe probeFrom(qint64 from) const
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(probe);
        q.addBindValue(from);
        if (q.exec() && q.next())
            return Probe::Row;
        if (!q.lastError().isValid())
            return Probe::End;
        if (!isDamage(q.lastError()))
            throw ReadFailure{q.lastError()};
        return Probe::Damaged;
    }

    // The lowest identifier above `failed` from which a read gets past its first step, or none
    // when nothing beyond can be read. Reads fail for identifiers within a damaged page and
    // succeed beyond it: gallop, then halve.
    std::optional<std::pair<qint64, Probe>> resumeAfter(qint64 failed) const
    {
        qint64 low = failed; // known to fail
        qint64 high = 0;
        Probe found = Probe::Damaged;
        for (qint64 step = 1;; step = step > HighestRowId / 2 ? HighestRowId : step * 2) {
            high = low > HighestRowId - step ? HighestRowId : low + step;
            found = probeFrom(high);
            if (found != Probe::Damaged)
                break;
            if (high == HighestRowId)
                return std::nullopt;
            low = high;
        }
        while (high - low > 1) {
            const qint64 mid = low + (high - low) / 2;
            const Probe p = probeFrom(mid);
            if (p == Probe::Damaged) {
                low = mid;
            } else {
                high = mid;
                found = p;
            }
        }
        return std::make_pair(high, found);
    }

    QSqlDatabase &db;
    const QString select;
    const QString probe;
};

struct TableCopy
{
    qint64 read = 0;       // rows read from the logbook
    qint64 copied = 0;     // rows written to the fresh file
    qint64 unreadable = 0; // identifiers skipped over damaged pages: the rows lost there, at most
    bool endUnread = false; // nothing past some damage could be read: more may be lost
    qint64 lost() const { return addCapped(read - copied, unreadable); }
};

void copyRows(QSqlDatabase &source, const RowReader &reader, QSqlQuery &to, int columns, TableCopy &result)
{
    qint64 from = LowestRowId;
    // The last identifier read before a damaged stretch; identifiers start at 1 unless someone
    // chose others, so a stretch at the very start counts from 0.
    std::optional<qint64> lastRead;
    bool inGap = false;
    const auto closeGap = [&](qint64 upTo) { // the stretch ends below upTo
        const qint64 base = lastRead.value_or(std::min<qint64>(0, upTo - 1));
        if (upTo > base)
            result.unreadable = addCapped(result.unreadable, static_cast<qint64>(static_cast<quint64>(upTo)
                                                                              - static_cast<quint64>(base) - 1));
        inGap = false;
    };
    for (;;) {
        QSqlQuery rows(source);
        rows.setForwardOnly(true);
        rows.prepare(reader.select);
        rows.addBindValue(from);
        bool readAny = false;
        if (rows.exec()) {
            while (rows.next()) {
                const qint64 id = rows.value(0).toLongLong();
                if (inGap)
                    closeGap(id);
                readAny = true;
                lastRead = id;
                ++result.read;
                // Values go over as read: NULL stays NULL and numbers keep every digit.
                for (int i = 0; i < columns; ++i)
                    to.bindValue(i, rows.value(i + 1));
                if (to.exec())
                    ++result.copied;
            }
        }
        if (!rows.lastError().isValid())
            break; // the end of the table
        if (!isDamage(rows.lastError()))
            throw ReadFailure{rows.lastError()};
        // A damaged page: go on after it.
        const qint64 failed = readAny ? *lastRead : from;
        inGap = true;
        const auto resume = reader.resumeAfter(failed);
        if (!resume) {
            result.endUnread = true;
            break;
        }
        if (resume->second == RowReader::Probe::End) {
            closeGap(resume->first);
            break;
        }
        from = resume->first;
    }
}

// Copies a table's rows into the fresh file's table of the same name. False, with the error, when
// the table cannot be read at all or a read fails for another reason than damage.
bool copyTable(QSqlDatabase &source, QSqlDatabase &target, const QString &table, const QStringList &columns,
               TableCopy &result, QSqlError &error)
{
    // Columns are matched by name: the upgrades of older logbooks add theirs at the end, so the
    // order differs from one file to the next. A column the logbook lacks gives NULL.
    const QSet<QString> present = columnsOf(source, table);
    QStringList selected;
    for (const QString &column : columns)
        selected << (present.contains(column.toLower()) ? quoted(column) : QStringLiteral("NULL"));
    const RowReader reader(source, table, selected.join(QStringLiteral(", ")));
    {
        // A table that is not there, or whose columns cannot be named, cannot be copied at all.
        QSqlQuery check(source);
        const bool readable = !present.isEmpty() && check.prepare(reader.select);
        if (!readable) {
            if (present.isEmpty()) // for the database's own words
                check.exec(QStringLiteral("SELECT rowid FROM ") + quoted(table));
            error = check.lastError();
            return false;
        }
    }

    QSqlQuery to(target);
    to.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
               + QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
               + QLatin1Char(')'));

    try {
        copyRows(source, reader, to, columns.size(), result);
    } catch (const ReadFailure &failure) {
        error = failure.error;
        return false;
    }
    return true;
}

// A line of the summary: "Vol : copied/total recovered", then how many were lost.
QString summaryLine(const char *label, const TableCopy &table, const QString &recovered, const QString &rowsLost,
                    const QString &rowsLostAtLeast)
{
    QString line = QString::fromLatin1(label) + QString::number(table.copied) + QLatin1Char('/')
                   + QString::number(addCapped(table.read, table.unreadable)) + QLatin1Char(' ') + recovered;
    // A damaged page that nothing after can be read past held one row at least.
    if (table.endUnread)
        line += QStringLiteral(", ") + rowsLostAtLeast.arg(std::max<qint64>(table.lost(), 1));
    else if (table.lost() > 0)
        line += QStringLiteral(", ") + rowsLost.arg(table.lost());
    return line;
}

} // namespace

BackupDb::BackupDb(QString logbookPath, QString backupPath, std::atomic<bool> &finished, QObject *parent)
    : QThread(parent), logbookPath(std::move(logbookPath)), backupPath(std::move(backupPath)), finished(finished),
      recovered(app().T(666)), unableToDelete(app().T(644)), unableToCreate(app().T(1)), dbFileError(app().T(2)),
      unableToModify(app().T(344)), rowsLost(app().T(OwnText::rebuildRowsLost)),
      rowsLostAtLeast(app().T(OwnText::rebuildRowsLostAtLeast))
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

void BackupDb::Event_Run()
{
    Bilan_Backup_Db.clear();
    backupDbError.clear();
    backupDbRows = {};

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
    TableCopy flights, sites;
    QSqlError readError;
    const bool copied = copyTable(source.db(), fresh.db(), QStringLiteral("Vol"), FlightColumns, flights, readError)
                        && copyTable(source.db(), fresh.db(), QStringLiteral("Site"), SiteColumns, sites, readError);
    if (!copied) {
        backupDbError = describe(dbFileError, readError);
        fresh.db().rollback();
        return;
    }
    if (!fresh.db().commit()) {
        backupDbError = describe(unableToCreate + QStringLiteral("\n"), fresh.db().lastError());
        return;
    }

    backupDbRows = {flights.copied, sites.copied};
    Bilan_Backup_Db = summaryLine("Vol : ", flights, recovered, rowsLost, rowsLostAtLeast) + QLatin1Char('\n')
                      + summaryLine("Sites : ", sites, recovered, rowsLost, rowsLostAtLeast);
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

namespace {
// The staged file must be a sound logbook holding the rows the job wrote.
bool holdsTheRebuiltRows(const QString &path)
{
    ScopedLogbookConnection c(path, ScopedLogbookConnection::Mode::ReadOnly);
    if (!c.open())
        return false;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        return false;
    const auto count = [&c](const char *table) -> qint64 {
        QSqlQuery n(c.db());
        return n.exec(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)) && n.next()
                   ? n.value(0).toLongLong() : -1;
    };
    return count("Vol") == backupDbRows.flights && count("Site") == backupDbRows.sites;
}
} // namespace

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
    const auto fileError = [](int code) { Message_OK(QStringLiteral("Error : ") + QString::number(code)); };

    if (!QFileInfo::exists(logbook) || !QFileInfo::exists(backup)) {
        reopen();
        return;
    }
    // An earlier old copy is never replaced: it may be the only good logbook left.
    if (QFileInfo::exists(saved) || QFileInfo(saved).isSymLink()) {
        fileError(QFileDevice::CopyError);
        reopen();
        return;
    }
    // The new logbook is written and checked beside the old one first, so that the swap
    // itself is one rename: at no moment is there no logbook under its name.
    const QString staged = logbook + QStringLiteral(".rebuilt");
    const auto dropStaged = qScopeGuard([&staged] { QFile::remove(staged); });
    try {
        copyWholeFile(backup, staged);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        reopen();
        return;
    }
    if (!holdsTheRebuiltRows(staged)) {
        Message_OK(a.T(OwnText::rebuiltLogbookFailedCheck));
        reopen();
        return;
    }
    try {
        copyWholeFile(logbook, saved);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        reopen();
        return;
    }
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(logbook).constData()) != 0) {
        fileError(QFileDevice::RenameError);
        QFile::remove(saved); // the copy made above; the logbook is still the old one
        reopen();
        return;
    }
    Message_OK(Bilan_Backup_Db + QLatin1Char('\n') + a.T(648));
    if (quit)
        quit();
    else
        QCoreApplication::quit();
}

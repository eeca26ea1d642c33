/*
 * Lists the logbook files of a folder, switches the application to another one, creates new ones
 * and words the line that describes them. Switching and creating each work on a separately named
 * SQLite connection, so the application's own connection stays in use until a candidate has
 * opened. Connections are given up through dropConnection(), which keeps Qt's rule that no handle
 * may remain when a connection is removed.
 */
#include "tools/LogbookChoice.h"

#include "app/App.h"
#include "logbook/LogbookSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

QStringList listLogbooks(const QString &folder)
{
    QStringList found;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return found;
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &n : names)
        if (!n.startsWith(u'.') && n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            found << n;
    return found;
}

int logbookEntryOf(const QStringList &entries, const QString &name)
{
    int at = -1;
    // The loop does not stop at a match: of "Log.db" and "log.db", which can stand side by side on
    // a case-sensitive file system, the later entry wins.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    return at;
}

std::optional<QString> newLogbookFileName(const QString &typed)
{
    QString name = typed.trimmed();
    // Tested before the cut below, which would hide a separator behind the first ".": "a.b/c"
    // would pass as "a".
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return std::nullopt;
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // The cut can leave a blank at the end: "my log .old" becomes "my log " and must give
    // "my_log.db", not "my_log_.db".
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    name.replace(u' ', u'_');
    return name + QStringLiteral(".db");
}

namespace {
QString candidateConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("logbook-candidate-%1").arg(++next);
}

// Drops a connection once no handle is left on it.
void dropConnection(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    if (db.isOpen())
        db.close();
    // Emptying the caller's own handle, hence the reference parameter, releases the connection;
    // its name was read before, as an empty handle no longer knows it.
    db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}
} // namespace

bool switchLogbook(App &a, const QString &folder, const QString &name)
{
    QSqlDatabase candidate = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), candidateConnectionName());
    if (Ouvre_Carnet(candidate, folder, name) != 2) {
        dropConnection(candidate);
        return false;
    }
    if (a.db.isValid() && a.db.isOpen())
        a.db.commit();
    dropConnection(a.db);
    // The handles share one connection, so it stays open when `candidate` goes out of scope. The
    // application's connection now bears the candidate's name, which is why the counter must not
    // give that name out again.
    a.db = candidate;
    a.db_Name = name;
    return true;
}

LogbookCreation createLogbook(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    // exists() follows links and is false for one whose target is missing; without the second test
    // SQLite would create the file at that target.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return LogbookCreation::Exists;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), candidateConnectionName());
    db.setDatabaseName(path);
    const bool created = Cree_Carnet(db);
    if (created)
        db.commit();
    dropConnection(db);
    if (!created && QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        QFile::remove(path); // what the failed creation left, never a file that was there
    return created ? LogbookCreation::Created : LogbookCreation::Failed;
}

namespace {
QString shownPath(const QString &folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}
} // namespace

QString logbookLineAfterCheck(const QString &name, int count, const QString &folder)
{
    return u'[' + name + QStringLiteral("][") + QString::number(count) + u']' + shownPath(folder);
}

QString logbookLineAfterFolderChoice(const QString &name, int count, const QString &folder)
{
    return u'[' + name + QStringLiteral("][") + QString::number(count) + QStringLiteral("] ") + shownPath(folder);
}

QString logbookLineNoLogbook(int count, const QString &folder)
{
    return u'[' + QString::number(count) + QStringLiteral(" .db] ") + shownPath(folder);
}

QString logbookLineAfterSwitch(const QString &name, const QString &folder)
{
    return u'[' + name + QStringLiteral("] ") + shownPath(folder);
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path resolves links and is empty for a missing entry; without the empty test
    // two missing folders would count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

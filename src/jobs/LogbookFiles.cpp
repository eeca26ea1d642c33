#include "jobs/LogbookFiles.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/FileWriting.h"
#include "logbook/LogbookConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <vector>

namespace {
// Row 485: "The selected folder is not valid".
constexpr int InvalidFolderRow = 485;

// The canonical path of an existing folder, else the empty text.
QString existingFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

struct Folders
{
    QString source;
    QString target;
};

Folders checkedFolders(const QString &from, const QString &to)
{
    Folders folders{existingFolder(from), existingFolder(to)};
    // Into the logbook folder itself, a copy would replace each logbook by itself and a move
    // would have nowhere to go.
    if (folders.source.isEmpty() || folders.target.isEmpty() || folders.source == folders.target)
        throw JobFailure(app().T(InvalidFolderRow));
    return folders;
}

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a dangling link still takes the name
}

int systemError(bool done)
{
    return done ? 0 : errno;
}

// 0, or the system's error: the entry is renamed only when nothing has that name yet.
int renameNoReplace(const QString &from, const QString &to)
{
    return systemError(::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                                   QFile::encodeName(to).constData(), RENAME_NOREPLACE)
                       == 0);
}

// 0, or the system's error: a file of that name is replaced in one step.
int renameOver(const QString &from, const QString &to)
{
    return systemError(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0);
}

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArrayView("SQLite format 3\0", 16);
}

// A copy is whole when it has its source's size and, for a SQLite logbook, SQLite finds it
// sound on a connection of its own.
bool copyIsWhole(const QString &source, const QString &copy)
{
    if (QFileInfo(copy).size() != QFileInfo(source).size())
        return false;
    if (!isSqliteFile(source))
        return true;
    ScopedLogbookConnection check(copy, ScopedLogbookConnection::Mode::ReadOnly);
    if (!check.open())
        return false;
    QSqlQuery q(check.db());
    const bool sound = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()
        && q.value(0).toString() == QLatin1String("ok") && !q.next();
    q.finish();
    return sound;
}

// Copies source under a passing name beside target, checks the copy and only then gives it
// target's name: replacing a file of that name (a logbook copy) or never (a move). Throws
// FileWriteError; no passing file is left behind.
void placeCopy(const QString &source, const QString &target, bool replace)
{
    const QFileInfo place(target);
    const QString passing = place.dir().filePath(QLatin1Char('.') + place.fileName() + QLatin1Char('.')
                                                 + QUuid::createUuid().toString(QUuid::Id128).left(12)
                                                 + QStringLiteral(".part"));
    try {
        copyWholeFile(source, passing);
        if (!copyIsWhole(source, passing))
            throw FileWriteError(target, app().T(OwnText::copyNotWhole));
        const int error = replace ? renameOver(passing, target) : renameNoReplace(passing, target);
        if (error != 0)
            throw FileWriteError(target, qt_error_string(error));
    } catch (const FileWriteError &) {
        QFile::remove(passing);
        throw;
    }
}

QString listed(const QString &intro, const QStringList &names)
{
    return intro + QLatin1Char('\n') + names.join(QStringLiteral(", "));
}
} // namespace

bool isLogbookFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && QStringView(fileName).mid(dot + 1).compare(u"db", Qt::CaseInsensitive) == 0;
}

QStringList logbookFilesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString &name) { return !isLogbookFile(name); });
    return names;
}

QStringList logbookMoveCollisions(const QString &from, const QString &to)
{
    QStringList taken;
    const QDir target(to);
    for (const QString &name : logbookFilesIn(from))
        if (entryExists(target.filePath(name)))
            taken.append(name);
    return taken;
}

void moveLogbookFiles(const QString &from, const QString &to)
{
    const Folders folders = checkedFolders(from, to);
    const QStringList names = logbookFilesIn(folders.source);
    const QStringList taken = logbookMoveCollisions(folders.source, folders.target);
    // Half a move would leave some logbooks behind in a folder the program no longer reads.
    if (!taken.isEmpty())
        throw JobFailure(listed(app().T(InvalidFolderRow), taken));
    const QDir source(folders.source), target(folders.target);

    // On one file system a rename carries the file itself; across file systems the file is
    // copied and checked. Either way every logbook is whole in the destination before any
    // source goes, and a failure takes back all that was placed.
    struct Placed
    {
        QString name;
        bool renamed;
    };
    std::vector<Placed> placed;
    const auto takeBack = [&] {
        for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
            if (p->renamed)
                renameNoReplace(target.filePath(p->name), source.filePath(p->name));
            else
                QFile::remove(target.filePath(p->name));
        }
    };
    for (const QString &name : names) {
        const QString origin = source.filePath(name), into = target.filePath(name);
        const int renamed = renameNoReplace(origin, into);
        if (renamed == 0) {
            placed.push_back({name, true});
            continue;
        }
        try {
            if (renamed == EEXIST) // the name was taken since the check
                throw FileWriteError(into, qt_error_string(renamed));
            placeCopy(origin, into, false);
        } catch (const FileWriteError &e) {
            takeBack();
            throw JobFailure(app().T(OwnText::logbookFilesNotMoved) + QLatin1Char('\n') + name + QLatin1Char('\n')
                             + e.reason());
        }
        placed.push_back({name, false});
    }

    QStringList kept;
    for (const Placed &p : placed)
        if (!p.renamed && !QFile::remove(source.filePath(p.name)))
            kept.append(p.name);
    if (!kept.isEmpty())
        throw JobFailure(listed(app().T(OwnText::logbookSourcesNotRemoved), kept));
}

QStringList copyLogbookFiles(const QString &from, const QString &to)
{
    const Folders folders = checkedFolders(from, to);
    const QDir source(folders.source), target(folders.target);
    QStringList failed;
    for (const QString &name : logbookFilesIn(folders.source)) {
        const QFileInfo existing(target.filePath(name));
        // Never write through a link or over a folder.
        if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
            failed.append(name);
            continue;
        }
        try {
            placeCopy(source.filePath(name), target.filePath(name), true);
        } catch (const FileWriteError &) {
            failed.append(name); // an earlier copy of that name stays as it was
        }
    }
    return failed;
}

DropFolder::DropFolder() : DropFolder(app().WpathDb, app().WpathDrop) {}

DropFolder::DropFolder(const QString &from, const QString &to) : from(from), to(to) {}

void DropFolder::Event_Run()
{
    moveLogbookFiles(from, to);
}

CopyDb::CopyDb() : CopyDb(app().WpathDb, app().WpathDrop) {}

CopyDb::CopyDb(const QString &from, const QString &to) : from(from), to(to) {}

void CopyDb::Event_Run()
{
    const QStringList failed = copyLogbookFiles(from, to);
    if (!failed.isEmpty())
        throw JobFailure(listed(app().T(OwnText::logbookFilesNotCopied), failed));
}

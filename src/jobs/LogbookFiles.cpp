#include "jobs/LogbookFiles.h"

#include "app/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool copyOver(const QString &source, const QString &target)
{
    const QFileInfo existing(target);
    if (existing.isSymLink() || (existing.exists() && !existing.isFile()))
        return false; // never write through a link or over a folder
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            break;
        }
    }
    return out.commit();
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

QStringList moveLogbookFiles(const QString &from, const QString &to)
{
    const Folders folders = checkedFolders(from, to);
    const QStringList names = logbookFilesIn(folders.source);
    const QStringList taken = logbookMoveCollisions(folders.source, folders.target);
    // Half a move would leave some logbooks behind in a folder the program no longer reads.
    if (!taken.isEmpty())
        throw JobFailure(listed(app().T(InvalidFolderRow), taken));
    const QDir source(folders.source), target(folders.target);
    QStringList failed;
    for (const QString &name : names)
        if (!QFile::rename(source.filePath(name), target.filePath(name)))
            failed.append(name);
    return failed;
}

QStringList copyLogbookFiles(const QString &from, const QString &to)
{
    const Folders folders = checkedFolders(from, to);
    const QDir source(folders.source), target(folders.target);
    QStringList failed;
    for (const QString &name : logbookFilesIn(folders.source))
        if (!copyOver(source.filePath(name), target.filePath(name)))
            failed.append(name);
    return failed;
}

DropFolder::DropFolder() : DropFolder(app().WpathDb, app().WpathDrop) {}

DropFolder::DropFolder(const QString &from, const QString &to) : from(from), to(to) {}

void DropFolder::Event_Run()
{
    const QStringList failed = moveLogbookFiles(from, to);
    if (!failed.isEmpty())
        throw JobFailure(listed(app().T(OwnText::logbookFilesNotMoved), failed));
}

CopyDb::CopyDb() : CopyDb(app().WpathDb, app().WpathDrop) {}

CopyDb::CopyDb(const QString &from, const QString &to) : from(from), to(to) {}

void CopyDb::Event_Run()
{
    const QStringList failed = copyLogbookFiles(from, to);
    if (!failed.isEmpty())
        throw JobFailure(listed(app().T(OwnText::logbookFilesNotCopied), failed));
}

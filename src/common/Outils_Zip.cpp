/*
 * Packs files and folder trees into ZIP archives through minizip, unpacks them, and lists or
 * deletes folders. Packing recurses through Zip_Ajoute_Dossier, which hands regular files to
 * Zip_Ajoute_Fichier on the archive the caller holds open. Unzip_Archive clears its destination
 * with Supprime_Dossier, then for each accepted entry makes the parents with Cree_Chemin, writes
 * the content with extractEntry and sets its time. Listing and deletion both tell folders from
 * links through isFolder.
 */
#include "common/Outils_Zip.h"

#include "common/FileWriting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 ChunkSize = 100000;

// Hidden and system items are included, so that broken links and sockets are seen too.
QFileInfoList items(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

bool isFolder(const QFileInfo &item)
{
    // isDir() follows links, so the link test is what keeps Supprime_Dossier from emptying the
    // folder a link points at.
    return !item.isSymLink() && item.isDir();
}

tm_zip dosTime(QDateTime local)
{
    // The DOS field holds 1980 to 2107 only.
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    // DOS times count seconds in steps of two, hence 58 as the last one. A file dated 1970 is
    // stored as midnight on 1 January 1980.
    const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    local = std::clamp(local, first, last);
    tm_zip t{};
    t.tm_sec = uInt(local.time().second());
    t.tm_min = uInt(local.time().minute());
    t.tm_hour = uInt(local.time().hour());
    t.tm_mday = uInt(local.date().day());
    t.tm_mon = uInt(local.date().month() - 1);
    t.tm_year = uInt(local.date().year());
    return t;
}

QDateTime localTime(const tm_unz &t)
{
    // An entry with day or month 0 gives an invalid date, which setTime ignores.
    return QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                     QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
}

// Sets the modification time of a file or folder, not of what a link points at. Linux keeps
// no creation time that can be set.
void setTime(const QString &path, const QDateTime &when)
{
    if (!when.isValid())
        return;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(when.toSecsSinceEpoch());
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

bool isInside(const QString &path, const QString &canonicalRoot)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The added slash keeps "/a/out2" from passing as inside "/a/out". A path that does not exist
    // has no canonical form and counts as outside.
    return !canonical.isEmpty() && (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
}

// Copies the current entry into a new file at `target`. A damaged entry, or one that cannot be
// written whole (a full disk), leaves no file behind.
void extractEntry(unzFile archive, const QString &target)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return;
    try {
        FileWriter out(target);
        QByteArray chunk(ChunkSize, Qt::Uninitialized);
        bool sound = true;
        for (;;) {
            const int n = unzReadCurrentFile(archive, chunk.data(), unsigned(chunk.size()));
            if (n == 0)
                break;
            if (n < 0) {
                sound = false;
                break;
            }
            out.write(chunk.constData(), n);
        }
        // The close stands first in the test so that it also runs after a failed read.
        if (unzCloseCurrentFile(archive) == UNZ_OK && sound) // the close also checks the checksum
            out.commit();
    } catch (const FileWriteError &) {
        unzCloseCurrentFile(archive);
    }
}

int removeItem(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    return (folder ? rmdir(name.constData()) : unlink(name.constData())) == 0 ? 0 : errno;
}
} // namespace

bool Zip_Ajoute_Fichier(zipFile archive, const QString &file, const QString &prefix)
{
    const QFileInfo info(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;

    zip_fileinfo entry{};
    entry.tmz_date = dosTime(info.lastModified());
    // With dosDate 0, minizip takes the time from tmz_date.
    entry.dosDate = 0;
    entry.internal_fa = 0;
    entry.external_fa = 0;
    const QString name = prefix + info.fileName();
    // Bit 11 tells readers that a name beyond ASCII is UTF-8.
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 128; });
    if (zipOpenNewFileInZip4(archive, name.toUtf8().constData(), &entry, nullptr, 0, nullptr, 0, nullptr,
                             Z_DEFLATED, 9, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                             ascii ? 0 : 0x800)
        != ZIP_OK)
        return false;

    bool sound = true;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    while (sound) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n <= 0) {
            sound = n == 0;
            break;
        }
        sound = zipWriteInFileInZip(archive, chunk.constData(), unsigned(n)) == ZIP_OK;
    }
    // The entry is closed even after a failed read or write, so that the archive is not left in
    // the middle of an entry.
    return zipCloseFileInZip(archive) == ZIP_OK && sound;
}

bool Zip_Ajoute_Dossier(zipFile archive, const QString &folder, const QString &prefix)
{
    if (QFileInfo(folder).isSymLink())
        return true;
    // Nested calls build up the path: "/x/maps" with an empty prefix gives "maps/", and its
    // sub-folder "a" gives "maps/a/". `folder` must not end in "/", since fileName() would then be
    // empty.
    const QString inner = prefix + QFileInfo(folder).fileName() + QLatin1Char('/');
    for (const QFileInfo &item : items(folder)) {
        // Links are not followed; sockets and pipes have no content to store.
        if (item.isSymLink() || !(item.isDir() || item.isFile()))
            continue;
        const bool added = item.isDir() ? Zip_Ajoute_Dossier(archive, item.filePath(), inner)
                                        : Zip_Ajoute_Fichier(archive, item.filePath(), inner);
        if (!added)
            return false;
    }
    return true;
}

QString Unzip_Archive(const QString &archive, const QString &folderName)
{
    const QString destination = QFileInfo(archive).dir().filePath(folderName);
    // The old folder goes before the archive is opened, so it is gone even if the archive cannot
    // be read.
    if (Supprime_Dossier(destination, false) != 0)
        return destination;

    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return destination;
    const QString inside = QDir::cleanPath(destination) + QLatin1Char('/');
    QString root; // the destination's canonical path, once it exists

    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        QByteArray rawName(qsizetype(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, rawName.data(), uLong(rawName.size()), nullptr, 0, nullptr, 0)
            != UNZ_OK)
            break;
        if (const qsizetype nul = rawName.indexOf('\0'); nul >= 0)
            rawName.truncate(nul);
        QString name = (info.flag & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        // Archives made on Windows may separate folders with "\".
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool folderEntry = name.endsWith(QLatin1Char('/'));
        // The first test refuses ".." even where the cleaned path would stay inside, as in
        // "a/../b"; the second also refuses a name that leads to the destination itself, such as
        // "/".
        if (name.split(QLatin1Char('/')).contains(QLatin1String(".."))
            || !QDir::cleanPath(destination + QLatin1Char('/') + name).startsWith(inside))
            continue;

        // Making the parents also creates the destination, and only then does it have a canonical
        // path to keep in `root`. isInside then checks the parent with links resolved, and fails
        // too when the parent could not be made.
        const QString target = Cree_Chemin(destination, name);
        if (root.isEmpty())
            root = QFileInfo(destination).canonicalFilePath();
        if (root.isEmpty() || !isInside(QFileInfo(target).absolutePath(), root) || target == destination)
            continue;
        if (folderEntry)
            QDir().mkdir(target);
        else
            extractEntry(zip, target);
        if (QFileInfo(target).exists())
            setTime(target, localTime(info.tmu_date));
    }
    unzClose(zip);
    return destination;
}

QString Cree_Chemin(const QString &base, const QString &path)
{
    QString current = base;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Creation trails one part behind: for "a/b.txt" the first turn creates the base and the
        // second "a", while "b.txt" is only appended. A path without parts creates nothing and
        // returns the base.
        if (!QFileInfo::exists(current))
            QDir().mkdir(current);
        current += QLatin1Char('/') + part;
    }
    return current;
}

QStringList Liste_Dossier(const QString &folder, bool files, bool folders)
{
    QStringList names;
    if (!isFolder(QFileInfo(folder)))
        return names;
    for (const QFileInfo &item : items(folder)) {
        // Links, even those to folders, and sockets count as files here.
        if (isFolder(item) ? folders : files)
            names << item.fileName();
    }
    return names;
}

int Supprime_Dossier(const QString &folder, bool goOn)
{
    const QFileInfo top(folder);
    // exists() is false for a broken link, so isSymLink() is asked too; otherwise the link would
    // stay and 0 be returned.
    if (folder.isEmpty() || (!top.exists() && !top.isSymLink()))
        return 0;
    if (!isFolder(top))
        return removeItem(folder, false);

    QStringList files, subFolders;
    for (const QFileInfo &item : items(folder))
        (isFolder(item) ? subFolders : files) << item.filePath();

    int first = 0;
    // Keeps the first error and tells whether to go on. With `goOn`, if one of two files fails
    // with EACCES, the other is still deleted and EACCES is returned.
    const auto note = [&](int code) {
        if (code != 0 && first == 0)
            first = code;
        return code == 0 || goOn;
    };
    for (const QString &file : std::as_const(files)) {
        if (!note(removeItem(file, false)))
            return first;
    }
    for (const QString &sub : std::as_const(subFolders)) {
        if (!note(Supprime_Dossier(sub, goOn)))
            return first;
    }
    // rmdir needs an empty folder, so this comes last and is not tried after a failure.
    return first != 0 ? first : removeItem(folder, true);
}

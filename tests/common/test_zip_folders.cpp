/*
 * Exercises the ZIP and folder helpers on real files in temporary folders. Archives go through
 * minizip directly on one side: what the helpers pack is read back with it, and what they unpack
 * is built with it when raw names or dates matter. Results are compared as sorted listings of
 * whole folder trees, so a stray, missing or leftover file shows. The folder tests cover path
 * creation, listing and deletion, including symbolic links and a file that cannot be deleted. It
 * needs Linux, for the immutable flag.
 */
#include "common/Outils_Zip.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <unzip.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What a ZIP reader sees of one entry.
struct Entry
{
    QString name;
    // Stays -1 when the entry could not be opened raw, which differs from 0, the method number of
    // a stored entry.
    int method = -1;
    int level = -1;
    QDateTime time;
    unsigned long externalAttributes = 0;
    QByteArray content;
};

// Opens each entry twice: raw for the method and level, then normally for the decompressed bytes.
// An archive that cannot be opened gives an empty list.
QList<Entry> readArchive(const QString &path)
{
    QList<Entry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int s = unzGoToFirstFile(zip); s == UNZ_OK; s = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        Entry e;
        e.name = QString::fromUtf8(name);
        // minizip counts months from 0 and QDate from 1, so July arrives as 6 and becomes 7.
        e.time = QDateTime(QDate(int(info.tmu_date.tm_year), int(info.tmu_date.tm_mon) + 1, int(info.tmu_date.tm_mday)),
                           QTime(int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min), int(info.tmu_date.tm_sec)));
        e.externalAttributes = info.external_fa;
        if (unzOpenCurrentFile2(zip, &e.method, &e.level, 1) == UNZ_OK) // raw: reports the level
            unzCloseCurrentFile(zip);
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            char buffer[65536];
            // The read returns 0 at the end of the entry and a negative number on an error, and
            // both end the loop.
            for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
                e.content.append(buffer, n);
            unzCloseCurrentFile(zip);
        }
        entries << e;
    }
    unzClose(zip);
    return entries;
}

// Writes an archive with raw entry names, as a careless or hostile tool might.
void makeArchive(const QString &path, const QList<std::pair<QByteArray, QDateTime>> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (const auto &[name, time] : entries) {
        zip_fileinfo info{};
        // The fields go in the order second, minute, hour, day, month, year, with the month
        // counted from 0.
        info.tmz_date = {uInt(time.time().second()), uInt(time.time().minute()), uInt(time.time().hour()),
                         uInt(time.date().day()), uInt(time.date().month() - 1), uInt(time.date().year())};
        // The name goes in as given, without cleaning, so that tests can store parent steps,
        // leading slashes and backslashes.
        QCOMPARE(zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
        // A name ending in a slash stands for a folder and gets no content.
        if (!name.endsWith('/')) {
            // The content repeats the raw name, so an extracted file still tells which entry it
            // came from after its path was changed.
            const QByteArray content = "content of " + name;
            zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        }
        zipCloseFileInZip(zip);
    }
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// Lists paths relative to the root. Links appear as entries but are not entered, and system
// entries are included so that broken links show. The iterator promises no order, hence the sort.
QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Makes one file impossible to delete: immutable for root, in a read-only folder otherwise.
class Lock
{
public:
    // Root is not held back by permission bits, so for root the file itself becomes immutable. For
    // other users the folder loses its write permission, because deleting a file changes the
    // folder and not the file. The matching error number is kept for the test to compare.
    explicit Lock(const QString &file) : file(file)
    {
        if (geteuid() == 0) {
            const int fd = open(QFile::encodeName(file).constData(), O_RDONLY);
            int flags = 0;
            // The present flags are read first so that setting the immutable bit keeps the others.
            // File systems without these flags refuse the call, and the lock then stays false.
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                locked = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            if (fd >= 0)
                close(fd);
            // Linux answers the deletion of an immutable file with EPERM, and one in a folder
            // without write permission with EACCES.
            code = EPERM;
        } else {
            locked = chmod(QFile::encodeName(folder()).constData(), 0555) == 0;
            code = EACCES;
        }
    }
    // Undoes the lock so that the temporary folder can be removed afterwards. Nothing is undone
    // when the lock did not succeed.
    ~Lock()
    {
        if (!locked)
            return;
        if (geteuid() == 0) {
            const int fd = open(QFile::encodeName(file).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // Clears just the immutable bit and keeps the file's other flags.
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                close(fd);
        } else {
            chmod(QFile::encodeName(folder()).constData(), 0755);
        }
    }
    QString folder() const { return QFileInfo(file).absolutePath(); }

    QString file;
    bool locked = false;
    int code = 0;
};

// ZIP entries store times in steps of two seconds. The 22 seconds are even and survive a round
// trip; 23 would not.
const QDateTime Noon(QDate(2015, 7, 14), QTime(13, 5, 22));
} // namespace

class TestZipFolders : public QObject
{
    Q_OBJECT

private slots:
    // Packs a file and a folder that holds nested, empty, large and linked items, then checks
    // names, order, contents and dates in the archive.
    void zipRoundTrip()
    {
        QTemporaryDir dir;
        const QString card = dir.filePath("card");
        QByteArray big(250000, Qt::Uninitialized); // more than two chunks
        // The fixed seed gives the same bytes on each run, and random bytes hardly compress, so
        // the packed data stays large too.
        QRandomGenerator gen(7);
        for (char &c : big)
            c = char(gen.bounded(256));
        writeFile(card + "/PARAM.VGP", "vario settings", Noon);
        writeFile(card + "/LOG/a.txt", "first flight", Noon.addSecs(-3600));
        writeFile(card + "/LOG/e.txt", "");
        writeFile(card + "/LOG/sub/b.bin", big);
        QVERIFY(QDir().mkpath(card + "/LOG/old")); // empty: leaves no trace
        writeFile(dir.filePath("outside/secret.txt"), "not for the archive");
        // One link leads to a folder and one to a file, both outside the packed folder. The exact
        // list of names below proves that neither is stored nor followed.
        QVERIFY(QFile::link(dir.filePath("outside"), card + "/LOG/link"));
        QVERIFY(QFile::link(dir.filePath("outside/secret.txt"), card + "/LOG/filelink"));
        QCOMPARE(mkfifo(QFile::encodeName(card + "/LOG/pipe").constData(), 0600), 0); // reading it would block

        const QString archive = dir.filePath("card.zip");
        zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
        QVERIFY(zip);
        QVERIFY(Zip_Ajoute_Fichier(zip, card + "/PARAM.VGP", ""));
        QVERIFY(Zip_Ajoute_Dossier(zip, card + "/LOG", ""));
        // A missing file makes the call return false, and the archive can still be closed and read
        // with its four good entries.
        QVERIFY(!Zip_Ajoute_Fichier(zip, card + "/missing.bin", ""));
        QCOMPARE(zipClose(zip, nullptr), ZIP_OK);

        const QList<Entry> entries = readArchive(archive);
        QStringList names;
        for (const Entry &e : entries) {
            names << e.name;
            QCOMPARE(e.method, Z_DEFLATED);
            QCOMPARE(e.level, 9);
            QCOMPARE(e.externalAttributes, 0ul);
        }
        // The single file is stored by its bare name, while the folder's files carry the folder's
        // own name in front. There are no entries for folders, and the empty file has one.
        QCOMPARE(names, (QStringList{"PARAM.VGP", "LOG/a.txt", "LOG/e.txt", "LOG/sub/b.bin"}));
        QCOMPARE(entries[0].content, QByteArray("vario settings"));
        QCOMPARE(entries[0].time, Noon);
        QCOMPARE(entries[1].time, Noon.addSecs(-3600));
        QCOMPARE(entries[2].content, QByteArray());
        QCOMPARE(entries[3].content, big);
    }

    void unzipReplacesTheDestinationAndSetsDates()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("firmware.zip");
        // The folder d has an entry of its own, while x and x/y appear just as part of a file's
        // path.
        makeArchive(archive, {{"d/", Noon.addDays(-2)}, {"d/f.bin", Noon.addDays(-1)}, {"x/y/z.txt", Noon}});
        writeFile(dir.filePath("Extract/stale.txt"), "from an earlier run");

        const QString destination = Unzip_Archive(archive, "Extract");
        // The destination is created beside the archive, not in the current folder.
        QCOMPARE(destination, dir.filePath("Extract"));
        // The file from the earlier run is missing here, so the old destination was emptied before
        // extraction.
        QCOMPARE(tree(destination), (QStringList{"d", "d/f.bin", "x", "x/y", "x/y/z.txt"}));
        QCOMPARE(readFile(destination + "/d/f.bin"), QByteArray("content of d/f.bin"));
        QCOMPARE(QFileInfo(destination + "/d/f.bin").lastModified(), Noon.addDays(-1));
        QCOMPARE(QFileInfo(destination + "/x/y/z.txt").lastModified(), Noon);
        // A folder that only lies on the way keeps the time it was made.
        QVERIFY(QFileInfo(destination + "/x").lastModified().secsTo(QDateTime::currentDateTime()) < 600);
    }

    void unzipWritesNothingOutsideTheDestination()
    {
        QTemporaryDir dir;
        const QString work = dir.filePath("work");
        const QString archive = work + "/evil.zip";
        QDir().mkpath(work);
        // Three names climb out with parent steps, one of them written with a backslash. The
        // others test a leading slash, a backslash as separator and a plain name.
        makeArchive(archive, {{"../evil.txt", Noon}, {"/abs.txt", Noon}, {"a/../../evil2.txt", Noon},
                              {"..\\evil3.txt", Noon}, {"b\\c.txt", Noon}, {"ok.txt", Noon}});

        const QString destination = Unzip_Archive(archive, "Extract");
        // Lists the whole temporary folder, so a file written above the destination would show.
        // The three climbing entries are dropped, and even the folder a is not made. The leading
        // slash is stripped, and the backslash becomes a folder separator.
        QCOMPARE(tree(dir.path()), (QStringList{"work", "work/Extract", "work/Extract/abs.txt", "work/Extract/b",
                                                "work/Extract/b/c.txt", "work/Extract/ok.txt", "work/evil.zip"}));
        QCOMPARE(readFile(destination + "/b/c.txt"), QByteArray("content of b\\c.txt"));
    }

    // An entry that cannot be written whole (a full disk) leaves no cut file; the others arrive.
    void unzipOnAFullDiskLeavesNoCutFile()
    {
        QTemporaryDir dir;
        const QString card = dir.filePath("card");
        // The large file is one repeated byte and packs very small. The archive is built without a
        // limit, so the limit acts on extraction alone.
        writeFile(card + "/big.bin", QByteArray(200000, 'b'));
        writeFile(card + "/small.txt", "small");
        const QString archive = dir.filePath("card.zip");
        zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
        QVERIFY(zip);
        QVERIFY(Zip_Ajoute_Dossier(zip, card, ""));
        QCOMPARE(zipClose(zip, nullptr), ZIP_OK);

        // With 4096 bytes allowed, the 200000-byte file fails while the five-byte one fits. The
        // helper hands back the result of the callable, here the destination path.
        const QString destination = underFileSizeLimit(4096, [&] { return Unzip_Archive(archive, "Extract"); });
        QCOMPARE(tree(destination), (QStringList{"card", "card/small.txt"}));
        QCOMPARE(readFile(destination + "/card/small.txt"), QByteArray("small"));
    }

    void unreadableArchiveLeavesNoDestination_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The bytes begin like a ZIP entry but have no central directory, which a reader needs to
        // open the archive.
        QTest::newRow("not an archive") << QByteArray("PK\x03\x04 broken beyond repair");
        // Empty bytes tell the test to create no file.
        QTest::newRow("missing file") << QByteArray();
    }

    void unreadableArchiveLeavesNoDestination()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        if (!bytes.isEmpty())
            writeFile(dir.filePath("bad.zip"), bytes);
        writeFile(dir.filePath("Extract/stale.txt"), "from an earlier run");
        // The returned path must not exist, so the old destination is gone as well, and a caller
        // can detect failure by looking for the folder.
        QVERIFY(!QFileInfo::exists(Unzip_Archive(dir.filePath("bad.zip"), "Extract")));
    }

    void createPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QStringList>("created");
        QTest::newRow("doubled slash") << "a//b" << "a/b" << QStringList{"a"};
        // The last part counts as a file name even before a trailing slash, so "dir/sub/" creates
        // dir and returns the path of sub without making it.
        QTest::newRow("trailing slash") << "dir/sub/" << "dir/sub" << QStringList{"dir"};
        QTest::newRow("leading slash") << "/x/y.txt" << "x/y.txt" << QStringList{"x"};
        QTest::newRow("empty") << "" << "" << QStringList{};
    }

    void createPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, returned);
        QFETCH(QStringList, created);
        QTemporaryDir dir;
        const QString base = dir.filePath("base");
        QVERIFY(QDir().mkdir(base));
        // An empty path returns the base itself, with no slash added.
        QCOMPARE(Cree_Chemin(base, path), returned.isEmpty() ? base : base + "/" + returned);
        QCOMPARE(tree(base), created);
    }

    void listing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("SD");
        writeFile(folder + "/B.TXT", "b");
        writeFile(folder + "/A.TXT", "a");
        writeFile(folder + "/C/inner.txt", "c");
        writeFile(dir.filePath("outside/secret.txt"), "s");
        QVERIFY(QFile::link(dir.filePath("outside"), folder + "/D"));

        QCOMPARE(Liste_Dossier(folder, false, true), QStringList{"C"}); // the link is no folder
        // The first flag asks for files and the second for folders. A link to a folder is listed
        // among the files, so D appears here.
        QCOMPARE(Liste_Dossier(folder, true, false), (QStringList{"A.TXT", "B.TXT", "D"}));
        QCOMPARE(Liste_Dossier(folder, true, true), (QStringList{"A.TXT", "B.TXT", "C", "D"}));
        // The path of a file gives an empty list, not an error.
        QCOMPARE(Liste_Dossier(folder + "/A.TXT", true, true), QStringList{});
        QCOMPARE(Liste_Dossier(folder + "/D", true, true), QStringList{}); // not walked into
    }

    void deletionLeavesLinkTargetsAlone()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("VOLS");
        writeFile(folder + "/2015/a.igc", "a");
        writeFile(folder + "/.hidden", "h");
        writeFile(dir.filePath("outside/keep/secret.txt"), "s");
        QVERIFY(QFile::link(dir.filePath("outside"), folder + "/2015/link"));
        // The target does not exist, so an existence check that follows links would miss this
        // entry, and the folder could not be removed with it inside.
        QVERIFY(QFile::link(dir.filePath("nowhere"), folder + "/broken"));

        QCOMPARE(Supprime_Dossier(folder, false), 0);
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(tree(dir.filePath("outside")), (QStringList{"keep", "keep/secret.txt"}));

        // A link handed over itself goes, its target stays.
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("alias")));
        QCOMPARE(Supprime_Dossier(dir.filePath("alias"), false), 0);
        // Asks about the link itself, because an existence check would follow it to its target.
        QVERIFY(!QFileInfo(dir.filePath("alias")).isSymLink());
        QCOMPARE(tree(dir.filePath("outside")), (QStringList{"keep", "keep/secret.txt"}));

        // Deleting a missing folder counts as success.
        QCOMPARE(Supprime_Dossier(dir.filePath("missing"), false), 0);
    }

    void deletionPastALockedFile_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<QStringList>("left");
        // In both rows f1.txt is gone, so the files of a folder go before its subfolders. Here
        // a_sub fails first and b_sub is left untouched.
        QTest::newRow("stop at the first failure") << false << QStringList{"a_sub", "a_sub/locked.bin", "b_sub", "b_sub/x.txt"};
        QTest::newRow("go on past failures") << true << QStringList{"a_sub", "a_sub/locked.bin"};
    }

    void deletionPastALockedFile()
    {
        QFETCH(bool, goOn);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        const QString folder = dir.filePath("top");
        writeFile(folder + "/f1.txt", "1");
        writeFile(folder + "/a_sub/locked.bin", "locked");
        writeFile(folder + "/b_sub/x.txt", "x");
        // Declared after the temporary folder, so it is destroyed first and the folder can then be
        // cleaned up.
        Lock lock(folder + "/a_sub/locked.bin");
        if (!lock.locked)
            QSKIP("this file system cannot lock a file");

        // The error number comes back in both modes, so going on past a failure does not hide it.
        QCOMPARE(Supprime_Dossier(folder, goOn), lock.code);
        QCOMPARE(tree(folder), left);
    }
};

QTEST_GUILESS_MAIN(TestZipFolders)
#include "test_zip_folders.moc"

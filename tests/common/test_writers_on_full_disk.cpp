/*
 * Puts nine writers through one scenario, each picked by the name of a data row. A branch sets the
 * target path and a callable that runs the writer and tells whether it reported failure. The
 * scenario then places a small known file at the target, notes the folder's entries and runs the
 * callable under a 1024-byte file size limit. The writer must report failure and leave bytes and
 * entries unchanged. A second run without the limit must replace the file, which shows that the
 * limit caused the first failure.
 */
#include "app/Outils_Prefs.h"
#include "app/OwnTexts.h"
#include "common/FileWriting.h"
#include "jobs/LogbookFiles.h"
#include "logbook/CsvExport.h"
#include "logbook/LogbookFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TestData.h"
#include "track/TrackFixtures.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

// Every writer of the program on a full disk: none may grow a file past a limit, as when the
// disk fills up during the write. Each must say so and leave the earlier file as it was.
namespace {
// These 18 bytes fit under the limit of 1024, so the size alone tells this file from a complete
// new one.
const QByteArray Earlier = QByteArrayLiteral("the earlier file\r\n");

// A missing file yields a marker instead of empty bytes, so a deleted file and an emptied one look
// different when a comparison fails.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the folder first, because targets such as Export/IGC lie in subfolders that may not
// exist yet.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden and system entries count too, so a leftover temporary file shows up whatever its name.
// Sorting by name makes two listings comparable.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Another type of exception passes through and fails the test, so a writer must report with
// FileWriteError itself.
template<class Writer>
bool throwsWriteError(Writer write)
{
    try {
        write();
    } catch (const FileWriteError &) {
        return true;
    }
    return false;
}

// Builds a track with both the raw text of a sample IGC file and computed points, as some writers
// need one and some the other. With 100 points the latitudes run from 45.5 to 45.599 and the
// altitudes from 1200 to 1299.
std::shared_ptr<TraceIGC> trackOf(int points)
{
    auto t = trackWithEnv();
    QFile igc(testDataPath(QStringLiteral("igc/marcourt.igc")));
    if (igc.open(QIODevice::ReadOnly))
        t->ficIGC = QString::fromLatin1(igc.readAll());
    t->Date_Vol = CivilTime::fromFields(2015, 7, 14, 14, 5, 7);
    t->Duree_Vol = points * 5;
    for (int i = 0; i < points; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->dHeure = t->Date_Vol->addSecs(i * 5);
        p->Latitude = 45.5 + i * 0.001;
        p->Longitude = 6.25;
        p->AltiGPS = p->AltiBaro = 1200 + i;
        t->Tb_Good_Points.push_back(p);
    }
    return t;
}
} // namespace

class TestWritersOnFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void writerKeepsTheEarlierFileAndSaysSo_data()
    {
        QTest::addColumn<QString>("writer");
        // These names must match the comparisons in the test below. A name without a branch leaves
        // the callable empty, and calling it throws.
        for (const char *name : {"track saved as IGC", "track saved as GPX", "logbook CSV file", "IGC file of the CSV export",
                                 "text table export", "scorer input", "settings file", "logbook copy", "streamed pieces"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void writerKeepsTheEarlierFileAndSaysSo()
    {
        QFETCH(QString, writer);
        LogbookFixture f;
        App &a = f.app();
        a.Ini_Langues();
        const QDir work(a.Wpath);
        const auto track = trackOf(100);
        // Declared before the branches because the callables capture it by reference and run after
        // the branch has ended.
        QString file;
        std::function<bool()> fails; // true when the writer reported the failure

        if (writer == "track saved as IGC") {
            file = work.filePath("flight.igc");
            fails = [&] { return throwsWriteError([&] { track->saveTrackFile(file, "IGC", false); }); };
        } else if (writer == "track saved as GPX") {
            file = work.filePath("flight.gpx");
            fails = [&] { return throwsWriteError([&] { track->saveTrackFile(file, "GPX", true); }); };
        } else if (writer == "logbook CSV file") {
            file = work.filePath("Export/Carnet.csv");
            const QString text = QStringLiteral("2012-07-14;13:05;2;1h2mn;Planfait;France;1250;45.86;6.17;Rush;Thermique\r\n")
                                     .repeated(400);
            // The text is captured by value since it is local to this branch. Its 400 lines of 73
            // characters make 29200, far past the limit.
            fails = [&, text] { return !saveLogbookCsv(file, text); };
        } else if (writer == "IGC file of the CSV export") {
            // The export names the file after the flight's date, so this path must agree with the
            // V_Date inserted below.
            file = work.filePath("Export/IGC/2012_07_14_13_05_22.igc");
            f.exec("INSERT INTO Vol (V_Date, V_IGC) VALUES (?, ?)", {"2012-07-14 13:05:22", track->ficIGC});
            fails = [&] {
                const LogbookCsv csv = Export_Carnet_CSV(QString(), true, QFileInfo(file).absolutePath());
                return !csv.ok && csv.failedFile == file;
            };
        } else if (writer == "text table export") {
            file = work.filePath("Export/Langues.csv");
            fails = [&] {
                // This writer reports by a message, so failure means exactly one message that
                // starts with the right text and names the path.
                a.Export_Langues();
                const QStringList told = f.messages();
                return told.size() == 1 && told[0].startsWith(a.T(OwnText::fileNotWritten)) && told[0].contains(file);
            };
        } else if (writer == "scorer input") {
            file = work.filePath("tpoints.igc");
            fails = [&] { return throwsWriteError([&] { track->Score_CreaIGC(a.Wpath); }); };
        } else if (writer == "settings file") {
            file = a.paths.settingsFile();
            // The 35 short lines hold just 210 characters; the long last line takes the file past
            // 1024.
            const QStringList lines = QStringList(35, QStringLiteral("a line")) << QString(2000, QLatin1Char('x'));
            fails = [&, lines] { return !writeSettingsFile(file, lines); };
        } else if (writer == "logbook copy") {
            file = work.filePath("copies/Vantil.db");
            fails = [&] { return copyLogbookFiles(a.WpathDb, QFileInfo(file).absolutePath()) == QStringList{"Vantil.db"}; };
        } else if (writer == "streamed pieces") {
            file = work.filePath("pieces.bin");
            fails = [&] {
                return throwsWriteError([&] {
                    FileWriter out(file);
                    // Sixteen pieces of 256 bytes make 4096, and four of them already fill the
                    // limit. The error may come from a write or from the commit, as both run
                    // inside the callable.
                    for (int i = 0; i < 16; ++i)
                        out.write(QByteArray(256, char('a' + i)));
                    out.commit();
                });
            };
        }
        writeRaw(file, Earlier);
        // Taken after the earlier file is placed, so the list includes it.
        const QStringList before = entries(QFileInfo(file).absolutePath());

        QVERIFY(underFileSizeLimit(1024, fails));
        QCOMPARE(readRaw(file), Earlier);
        QCOMPARE(entries(QFileInfo(file).absolutePath()), before); // nothing half-written left beside it

        // Without the limit the same writer replaces the file.
        QVERIFY(!fails());
        // A result above 1024 bytes proves that the writer had to cross the limit in the first
        // run.
        QVERIFY(readRaw(file).size() > 1024);
    }
};

QTEST_GUILESS_MAIN(TestWritersOnFullDisk)
#include "test_writers_on_full_disk.moc"

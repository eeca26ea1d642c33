// The Reversale's card: finding it among the mounted volumes, its years and track files, and
// the jobs that read it, write its parameters and pack it.
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversJobs.h"
#include "support/TestApp.h"
#include "ReversaleCard.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unzip.h>

namespace {

// Gives July all the flights and time of the year, with no flight lines behind them, so the flight
// count alone tells a test which file was read.
QByteArray yearFile(const QString &year, int flights)
{
    Month_Total total{flights, 1, 35, 95};
    std::array<Month_Total, 12> months{};
    months[6] = total;
    return buildAnnTxt(year, total, months, {});
}

// Keeps the names in the order the archive holds them, so a comparison also checks the order of
// packing. An archive that cannot be opened gives an empty list.
QStringList zipEntries(const QString &archive)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return names;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        // Entry names have to stay under 512 bytes: minizip adds the closing zero only when the
        // name leaves room for it.
        char name[512];
        unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names << QString::fromUtf8(name);
    }
    unzClose(zip);
    return names;
}

} // namespace

class TestReversaleCard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row. The provider is set for the whole
    // process, so without this the next test would still see volumes whose temporary folder is
    // gone.
    void cleanup() { setVolumeProvider(nullptr); }

    void detectionBySizeAndMarkers_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("found");
        // Both limits are exclusive: 1,900,000 KB is too small and 8,000,000 KB too large, while
        // one KB inside either limit is accepted.
        QTest::newRow("1,900,000 KB") << qint64(1'900'000) << false;
        QTest::newRow("1,900,001 KB") << qint64(1'900'001) << true;
        QTest::newRow("7,999,999 KB") << qint64(7'999'999) << true;
        QTest::newRow("8,000,000 KB") << qint64(8'000'000) << false;
    }
    void detectionBySizeAndMarkers()
    {
        QFETCH(qint64, size);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        // The first volume has a card's size but its folder is not made, so it carries no markers.
        // With the card at index 1, a search that went by size alone would stop at 0 or find the
        // wrong volume.
        mountVolumes({{dir.filePath(QStringLiteral("other")), CardKB}, {card, size}});
        Rever_Acces r;
        r.Detecte_SD();
        QCOMPARE(r.No_Volume, found ? 1 : -1);
        // The card has no AIRSP folder. The search for one has to return empty and leave the
        // detected index as it was, be it 1 or -1.
        QCOMPARE(r.Detecte_Airsp().isEmpty(), true);
        QCOMPARE(r.No_Volume, found ? 1 : -1);
    }

    void highestCardWinsAndAirspaceStopsAtTheFirstMarker()
    {
        QTemporaryDir dir;
        const QString low = makeCard(dir.filePath(QStringLiteral("low")));
        const QString mid = makeCard(dir.filePath(QStringLiteral("mid")));
        putFolder(low, QStringLiteral("AIRSP"));
        // The highest volume has PARAM.VGP (lower case on the card) but no VOLS.
        const QString high = dir.filePath(QStringLiteral("high"));
        putFile(high, QStringLiteral("param.vgp"));
        mountVolumes({{low, CardKB}, {mid, CardKB}, {high, CardKB}});

        Rever_Acces r;
        r.Detecte_SD();
        // Index 2 fails for want of VOLS; 1 and 0 both qualify, and the higher one wins.
        QCOMPARE(r.No_Volume, 1);
        QCOMPARE(r.RootPath, mid);
        // The airspace copy does not ask for VOLS: it stops at the highest volume, which has no
        // AIRSP, even though a lower one has.
        QCOMPARE(r.Detecte_Airsp(), QString());
        // The airspace search can move No_Volume even when it returns nothing, so after it the
        // index may no longer stand for the card that Detecte_SD chose.
        QCOMPARE(r.No_Volume, 2);
        putFolder(high, QStringLiteral("airsp"));
        QCOMPARE(r.Detecte_Airsp(), QDir(high).filePath(QStringLiteral("airsp")));
    }

    void yearsTracksAndCounts()
    {
        TestApp t;
        // With the clock in 2016, the years listed below are 2014 and 2012, but neither 2030,
        // which is still to come, nor 2009, which is too old.
        t.clock->at = QDateTime(QDate(2016, 5, 1), QTime(10, 0));
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("VOLS/ANN2009.TXT"), yearFile(QStringLiteral("2009"), 9));
        putFile(card, QStringLiteral("VOLS/ANN2012.TXT"), yearFile(QStringLiteral("2012"), 12));
        putFile(card, QStringLiteral("VOLS/ann2014.txt"), yearFile(QStringLiteral("2014"), 14));
        putFile(card, QStringLiteral("VOLS/ANN2030.TXT"), yearFile(QStringLiteral("2030"), 30));
        // 14A and 14B count for 2014 whatever their extension; 13A belongs to another year, and
        // X14 has the digits but not at the start. All four still appear in Tb_Log.
        for (const char *name : {"14A.IGC", "14B.GPX", "13A.IGC", "X14.IGC"})
            putFile(card, QStringLiteral("log/") + QLatin1String(name));
        // A folder whose name begins like a track of 2014: it must enter neither the list nor the
        // count.
        putFolder(card, QStringLiteral("log/14"));
        putFile(card, QStringLiteral("COMPET/14071201.IGC"));
        mountVolumes({{card, CardKB}});

        Rever_Acces r;
        r.Detecte_SD();
        r.Lit_SD();
        QCOMPARE(r.Tb_Year, (QStringList{QStringLiteral("2014"), QStringLiteral("2012")}));
        QCOMPARE(r.CurrYear, 0);
        QCOMPARE(r.Revers_Year.Nb_Vols, 14);
        QCOMPARE(r.Revers_Mois[6].Total_Minutes, 95);
        QStringList logs = r.Tb_Log;
        logs.sort();
        QCOMPARE(logs, (QStringList{"13A.IGC", "14A.IGC", "14B.GPX", "X14.IGC"}));
        QCOMPARE(r.NbLogYear, 2);
        QCOMPARE(r.NbCompetYear, 1);
        QCOMPARE(QFileInfo(r.fRepLog).fileName(), QStringLiteral("log"));
        QCOMPARE(QFileInfo(r.fRepWpts).fileName(), QStringLiteral("WPTS")); // bound though missing
    }

    void missingFoldersAndYears()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("VOLS/ANN2009.TXT"), yearFile(QStringLiteral("2009"), 1));
        putFile(card, QStringLiteral("COMPET/15A.IGC"));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        r.Detecte_SD();
        r.Lit_SD();
        QVERIFY(r.Tb_Year.isEmpty());
        QCOMPARE(r.CurrYear, -1);
        QVERIFY(r.Tb_Log.isEmpty());
        QCOMPARE(r.Tb_Compet, QStringList{QStringLiteral("15A.IGC")});
        // No year is current, so the count is asked for directly, with the two digits that begin
        // the track names. The missing LOG folder counts as 0.
        r.Comptage_Traces(QStringLiteral("15"));
        QCOMPARE(r.NbLogYear, 0);
        QCOMPARE(r.NbCompetYear, 1);
    }

    void cardRemovedAfterDetection()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("VOLS/ANN2015.TXT"), yearFile(QStringLiteral("2015"), 3));
        putFile(card, QStringLiteral("LOG/15A.IGC"));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        r.Detecte_SD();
        QCOMPARE(r.No_Volume, 0);
        // The list of volumes is emptied but the card's files are still on disk. The empty results
        // below therefore show that Lit_SD looks at the mounted volumes again and does not rely on
        // the path found earlier.
        mountVolumes({});
        r.Lit_SD();
        QVERIFY(r.Tb_Year.isEmpty());
        QVERIFY(r.Tb_Log.isEmpty());
        QCOMPARE(r.CurrYear, -1);
        // Remounted elsewhere, another volume now has that index: it is not taken for the card.
        mountVolumes({{dir.filePath(QStringLiteral("card2")), CardKB}});
        r.Lit_SD();
        QVERIFY(r.Tb_Year.isEmpty());
    }

    void readingJob()
    {
        TestApp t;
        QTemporaryDir dir;
        mountVolumes({});
        Revers_Carnet none;
        // Without a card the job still puts a Rever_Acces in Thread_Rever, with both indexes at
        // -1.
        none.Event_Run();
        QVERIFY(t.app.Thread_Rever);
        QCOMPARE(t.app.Thread_Rever->No_Volume, -1);
        QCOMPARE(t.app.Thread_Rever->CurrYear, -1);

        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("PARAM.BAK"));
        putFile(card, QStringLiteral("VOLS/ANN2015.TXT"), yearFile(QStringLiteral("2015"), 3));
        mountVolumes({{card, CardKB}});
        // Holding the earlier object keeps its address in use, so the new one cannot land on it
        // and a differing pointer proves a replacement.
        const std::shared_ptr<Rever_Acces> before = t.app.Thread_Rever;
        Revers_Carnet job;
        job.Event_Run();
        QVERIFY(t.app.Thread_Rever != before);
        QCOMPARE(t.app.Thread_Rever->CurrYear, 0);
        QVERIFY(t.app.Thread_Rever->VGP_Bak);
        QCOMPARE(t.app.Thread_Rever->mbP.size(), 1400);
    }

    void writingJob()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        mountVolumes({{card, CardKB}});
        // This object has detected nothing yet, so the job has to find the card itself. Its N
        // bytes differ from the # bytes that makeCard wrote, so the comparison shows a real write.
        t.app.Thread_Rever = std::make_shared<Rever_Acces>();
        t.app.Thread_Rever->mbP = QByteArray(1400, 'N');

        Revers_EcritVGP job;
        QCOMPARE(job.pauseMs, 2000);
        job.pauseMs = 0;
        job.Event_Run();
        QVERIFY(t.app.Thread_Rever->VGP_Write);
        QCOMPARE(readBytes(QDir(card).filePath(QStringLiteral("PARAM.VGP"))), QByteArray(1400, 'N'));

        // The card gone: nothing written, the earlier success forgotten.
        mountVolumes({});
        job.Event_Run();
        QVERIFY(!t.app.Thread_Rever->VGP_Write);

        // A card whose PARAM.VGP went is not given a new one.
        mountVolumes({{card, CardKB}});
        QFile::remove(QDir(card).filePath(QStringLiteral("PARAM.VGP")));
        putFile(card, QStringLiteral("param.vgp"));
        QFile::remove(QDir(card).filePath(QStringLiteral("param.vgp")));
        t.app.Thread_Rever->Ecrit_VGP();
        QVERIFY(!t.app.Thread_Rever->VGP_Write);
        QVERIFY(!QFileInfo::exists(QDir(card).filePath(QStringLiteral("PARAM.VGP"))));
    }

    void archiveNames_data()
    {
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded") << "PILOTX    " << "VGP_PILOTX.zip";
        // The outer blanks go first, leaving "A. B"; the dot and the blank inside then become one
        // underscore each.
        QTest::newRow("dot and blank") << " A. B " << "VGP_A__B.zip";
        QTest::newRow("empty") << "" << "VGP_.zip";
        QTest::newRow("slash") << "A/B" << "VGP_A_B.zip";
        // The six dots and slashes before the x become six underscores after the one of the
        // prefix, and no path separator is left to lead out of the archive folder.
        QTest::newRow("climbing out") << "../..\\x" << "VGP_______x.zip";
    }
    void archiveNames()
    {
        QFETCH(QString, pilot);
        QFETCH(QString, name);
        QCOMPARE(reversZipName(pilot), name);
    }

    void packingJob()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("PARAM.BAK"), "bak");
        putFile(card, QStringLiteral("VOLS/ANN2015.TXT"), yearFile(QStringLiteral("2015"), 3));
        putFile(card, QStringLiteral("LOG/15071201.IGC"), "igc");
        // An empty folder adds no entry: WPTS is absent from the list checked below.
        putFolder(card, QStringLiteral("WPTS"));
        mountVolumes({{card, CardKB}});
        t.app.Wpath = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(t.app.Wpath);
        Revers_Carnet read;
        read.Event_Run();
        // Set after the reading job, which puts a new object in Thread_Rever; set earlier, the
        // name would stay behind in the old one.
        t.app.Thread_Rever->Param.NomDuPilote = QStringLiteral("PILOTX    ");

        Revers_Zip job;
        job.Event_Run();
        const QString archive = QDir(t.app.Wpath).filePath(QStringLiteral("Reversale/VGP_PILOTX.zip"));
        QCOMPARE(t.app.Thread_Rever->fZip, archive);
        QVERIFY(t.app.Thread_Rever->Zip_OK);
        QCOMPARE(zipEntries(archive), (QStringList{"PARAM.BAK", "PARAM.VGP", "VOLS/ANN2015.TXT", "LOG/15071201.IGC"}));

        // A work folder where the archive folder cannot be made.
        t.app.Wpath = putFile(dir.path(), QStringLiteral("plainfile"));
        // Zip_OK is still true from the first run, so this run has to clear it when it fails.
        job.Event_Run();
        QVERIFY(!t.app.Thread_Rever->Zip_OK);
    }
};

QTEST_GUILESS_MAIN(TestReversaleCard)
#include "test_reversale_card.moc"

// The Reversale flight window's logic without its window: the rows of a year with their NEW/OLD
// marks and day numbers, the figures of the grid, the dated backup and the deletion of a card
// flight with the renumbering of its day's later tracks.
#include "instruments/reversale/ReversaleFlights.h"
#include "logbook/LogbookFixture.h"
#include "track/PointIGC.h"
#include "ReversaleFlightCard.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A yearly-file line with the fields the list reads; the others blank.
QString line(const QString &date, const QString &time, const QString &duration, const QString &lat,
             const QString &lon)
{
    // Fourteen fields, of which the list reads those set here by position: 0 date, 1 time, 2
    // duration, 3 altitude, 9 latitude and 11 longitude.
    QStringList f(14, QStringLiteral(" "));
    f[0] = date;
    f[1] = time;
    f[2] = duration;
    f[3] = QStringLiteral("1234");
    f[9] = lat;
    f[11] = lon;
    // The reader has to trim the blanks put round each field: the row's latitude is later compared
    // with "+45.1" exactly.
    for (QString &s : f)
        s = u' ' + s + u' ';
    return f.join(u';');
}

// A card whose LOG holds three flights of 12/07/2014 (01, 02 and 03 of the day, from 10, 12 and
// 14 h) and whose COMPET holds none; the yearly file lists them with July at 3 flights, 125 min.
struct DayCard
{
    explicit DayCard(const QString &mount = QStringLiteral("blog/card"))
    {
        t.app.Ini_Langues();
        t.app.Lang = 1;
        root = makeCard(dir.filePath(mount));
        // Made here although it stays empty, because the test that moves tracks into it uses
        // QFile::rename, which makes no folders.
        putFolder(root, QStringLiteral("COMPET"));
        QStringList lines;
        // The flights start at 10:10, 12:20 and 14:30 and last 300, 400 and 500 seconds. Minutes
        // and durations both differ enough for the matcher, which ignores the hour, to pair each
        // line with its own track.
        for (int n = 1; n <= 3; ++n) {
            igc << dayFlightIgc(QStringLiteral("120714"), n);
            putFile(root, QStringLiteral("LOG/1407120%1.IGC").arg(n), igc.last());
            lines << cardLineOf(igc.last());
        }
        std::array<Month_Total, 12> months{};
        // A chosen figure, not the sum of the tracks, which last about 20 minutes together. The
        // tests subtract a deleted flight's minutes from these 125.
        months[6] = totalOf(3, 125);
        annFile = putYearFile(root, QStringLiteral("2014"), totalOf(3, 125), months, lines);
        // The order counts from here on: volumes first, then detection, then reading, since Lit_SD
        // works on the volume that Detecte_SD found and fills the lines that rows() uses.
        mountVolumes({{root, CardKB}});
        t.app.Thread_Rever = std::make_shared<Rever_Acces>();
        t.app.Thread_Rever->Detecte_SD();
        t.app.Thread_Rever->Lit_SD();
    }
    Rever_Acces &card() { return *t.app.Thread_Rever; }
    // Built afresh at each call from the lines the card object holds, so rows fetched before a
    // deletion do not follow it. The last flight comes first: on a new fixture row 0 is flight 3
    // and row 2 is flight 1.
    QList<CardFlightRow> rows() { return cardFlightRows(card().Revers_Ligne, QStringLiteral("2014"), f.db()); }
    // Runs the deletion with a recorded backup: the callback notes the track it is asked to save
    // and answers with backupWorks, so a test can refuse the backup. Through `ops` a test can
    // refuse a removal or a renaming too. The row has to exist in the list.
    DeletionResult remove(int row, const CardFileOps &ops = CardFileOps::system())
    {
        const QList<CardFlightRow> r = rows();
        DeletedFlight f{row, r[row].date, r[row].duration, r[row].dayRank};
        return deleteCardFlight(card(), r, f, QStringLiteral("2014"),
                                [this](const QString &track) {
                                    backedUp << track;
                                    return backupWorks;
                                },
                                env, ops);
    }
    QByteArray log(const QString &name) { return readBytes(QDir(root).filePath(QStringLiteral("LOG/") + name)); }
    QStringList logNames() { return QDir(QDir(root).filePath(QStringLiteral("LOG"))).entryList(QDir::Files, QDir::Name); }

    // Has to be declared before t: members are initialised in the order of declaration, and t
    // refers to the TestApp inside f.
    LogbookFixture f;
    TestApp &t = f.t;
    QTemporaryDir dir;
    QString root;
    QString annFile;
    // Flight n is at index n - 1. The bytes serve to recognise a track after its name has changed.
    QList<QByteArray> igc;
    QStringList backedUp;
    bool backupWorks = true;
    std::shared_ptr<FakeTrackEnv> env = std::make_shared<FakeTrackEnv>();
};

} // namespace

class TestReversaleFlights : public QObject
{
    Q_OBJECT

private slots:
    // The volumes mounted by a DayCard are set for the whole process and outlast it, so they are
    // taken away once the test and its temporary folder are gone.
    void cleanup() { setVolumeProvider(nullptr); }

    void rowsAreNumberedWithinTheirDay()
    {
        // In file order: 10/07, then A and B of 12/07; the rows hold the file's last line first.
        const QStringList lines{line("12/07", "14:00", "00:30", "+45.1", "+6.1"),
                                line("12/07", "10:00", "00:30", "+45.1", "+6.1"),
                                line("10/07", "09:00", "01:00", "+45.1", "+6.1")};
        QSqlDatabase none;
        const QList<CardFlightRow> rows = cardFlightRows(lines, QStringLiteral("2023"), none);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].number, QStringLiteral("001"));
        QCOMPARE(rows[0].date, QStringLiteral("12/07/23"));
        QCOMPARE(rows[2].date, QStringLiteral("10/07/23"));
        QCOMPARE((QList<int>{rows[0].index, rows[1].index, rows[2].index}), (QList<int>{0, 1, 2}));
        // Ranks count up from the bottom of each day, in file order: the 10:00 flight stands below
        // the 14:00 one and gets 1, the other 2, and the count starts again at 1 for 10/07.
        QCOMPARE((QList<int>{rows[0].dayRank, rows[1].dayRank, rows[2].dayRank}), (QList<int>{2, 1, 1}));
        QCOMPARE(rows[0].altitude, QStringLiteral("1234"));
        QCOMPARE(rows[0].latitude, QStringLiteral("+45.1"));
        QVERIFY(!rows[0].known); // a logbook that cannot be asked holds nothing
    }

    void newOrOldAgainstTheLogbook_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("cardLine");
        QTest::addColumn<bool>("old");
        // Stored: 2023-07-12 10:05:00 at 45.9 / 6.1, lasting `stored` seconds.
        QTest::newRow("0.0005 away, same minute") << 9999 << line("12/07", "10:05", "00:10", "+45.9005", "+6.1000") << true;
        // The starts are four minutes apart, so the duration decides: 01:30 is 5400 s, 30 s from
        // the stored 5370. In the next row the gap is 60 s, which is already too much.
        QTest::newRow("30 s apart") << 5370 << line("12/07", "10:09", "01:30", "+45.9000", "+6.1000") << true;
        QTest::newRow("60 s apart") << 5340 << line("12/07", "10:09", "01:30", "+45.9000", "+6.1000") << false;
        QTest::newRow("0.002 away") << 5400 << line("12/07", "10:05", "01:30", "+45.9020", "+6.1000") << false;
        QTest::newRow("day before") << 5400 << line("11/07", "10:05", "01:30", "+45.9000", "+6.1000") << false;
    }
    void newOrOldAgainstTheLogbook()
    {
        QFETCH(int, stored);
        QFETCH(QString, cardLine);
        LogbookFixture f;
        f.addFlight(QStringLiteral("2023-07-12 10:05:00"), stored, 45.9, 6.1);
        QTEST(cardFlightRows({cardLine}, QStringLiteral("2023"), f.db()).first().known, "old");
    }

    void gridFiguresAndTotals()
    {
        QCOMPARE(paddedNumber(7, 3), QStringLiteral("007"));
        QCOMPARE(paddedNumber(1234, 3), QStringLiteral("1234"));
        QCOMPARE(paddedNumber(5, 2), QStringLiteral("05"));
        // July of 3 flights and 2 h 05, less a flight of 00:50.
        Month_Total july = totalOf(3, 125);
        // The 50 minutes cannot come out of the 5 alone, so hours and minutes have to follow the
        // total: 125 - 50 = 75, which is 1 h 15.
        lowerTotals(july, minutesOfDuration(QStringLiteral("00:50")));
        QCOMPARE(july.Nb_Vols, 2);
        QCOMPARE(july.Total_Minutes, 75);
        QCOMPARE(july.Heures, 1);
        QCOMPARE(july.Minutes, 15);
        QCOMPARE(monthOfDate(QStringLiteral("05/07/24")), 7);
        QCOMPARE(monthOfDate(QStringLiteral("05/xx/24")), 0);
        QCOMPARE(dayKeyOfDate(QStringLiteral("05/07/24")), QStringLiteral("0507"));
    }

    void takeOffMarker_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<double>("latitude"); // 0: no marker
        QTest::addColumn<double>("longitude");
        QTest::newRow("leading zeros") << "+45.5" << "+006.25" << 45.5 << 6.25;
        QTest::newRow("south and west") << "-33.9" << "-70.6" << -33.9 << -70.6;
        QTest::newRow("blanks around") << "  +45.5 " << " +6.25" << 45.5 << 6.25;
        // A latitude of exactly zero counts as no position, so the good longitude is dropped with
        // it.
        QTest::newRow("on the equator") << "+0.0000" << "+6.25" << 0.0 << 0.0;
        QTest::newRow("unreadable") << "+45.5" << "N/A" << 0.0 << 0.0;
    }
    void takeOffMarker()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // The leading :: reaches the free function; the test slot of the same name would hide it
        // here.
        const auto point = ::takeOffMarker(QStringLiteral("12/07/14"), QStringLiteral("10:05"), QStringLiteral("Duration"),
                                           QStringLiteral("01:30"), lat, lon);
        QCOMPARE(bool(point), latitude != 0);
        if (!point)
            return;
        QCOMPARE(point->Latitude, latitude);
        QCOMPARE(point->Longitude, longitude);
        QCOMPARE(point->Comment, QStringLiteral("12/07/14  10:05<BR>Duration : 01:30"));
    }

    void backupInADatedFolder()
    {
        QTemporaryDir dir;
        const QString work = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        const QString track = putFile(dir.path(), QStringLiteral("card/LOG/14071201.IGC"), "igc");
        const QString ann = putFile(dir.path(), QStringLiteral("card/VOLS/ANN2014.TXT"), "ann");
        // Month, day, hour, minute and second are single digits, so the folder name shows the zero
        // filling that keeps such names in order of time.
        const QDateTime at(QDate(2014, 2, 1), QTime(9, 5, 3));
        QCOMPARE(backupFolderName(at), QStringLiteral("2014_02_01_09_05_03"));

        const CardBackup first = backupCardFlight(work, track, ann, at);
        QVERIFY(first.whole());
        const QString folder = first.folder;
        QCOMPARE(folder, QDir(work).filePath(QStringLiteral("Reversale/Sauvegarde/2014_02_01_09_05_03")));
        QCOMPARE(readBytes(QDir(folder).filePath(QStringLiteral("14071201.IGC"))), QByteArray("igc"));
        QCOMPARE(readBytes(QDir(folder).filePath(QStringLiteral("ANN2014.TXT"))), QByteArray("ann"));

        // No yearly file: the track alone; a second deletion gets its own folder.
        const CardBackup second = backupCardFlight(work, track, dir.filePath(QStringLiteral("none.TXT")), at.addSecs(1));
        QVERIFY(second.whole());
        QCOMPARE(QDir(second.folder).entryList(QDir::Files), QStringList{"14071201.IGC"});
        QVERIFY(QFileInfo::exists(folder));

        const CardBackup none = backupCardFlight(QString(), track, ann, at);
        QVERIFY(none.missing);
        QVERIFY(!none.whole());

        // A work folder that cannot hold the folder, and a track that cannot be read.
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        putFile(dir.path(), QStringLiteral("blocked/Reversale"), "a file where the folder goes");
        const CardBackup noFolder = backupCardFlight(blocked, track, ann, at);
        QCOMPARE(noFolder.failure, CardBackup::Failure::NoFolder);
        QVERIFY(!noFolder.whole());
        // A missing track spoils the backup, while the missing yearly file above did not: the
        // track is the part that has to be saved.
        const CardBackup unreadable = backupCardFlight(work, dir.filePath(QStringLiteral("gone.IGC")), ann, at.addSecs(2));
        QCOMPARE(unreadable.failure, CardBackup::Failure::CopyFailed);
        QVERIFY(!unreadable.whole());
    }

    // A backup that is not whole stops the deletion before anything on the card changes.
    void aFailedBackupChangesNothing()
    {
        DayCard c;
        c.backupWorks = false;
        const QByteArray before = readBytes(c.annFile);
        const DeletionResult r = c.remove(2);
        QCOMPARE(r.outcome, DeletionOutcome::BackupFailed);
        QCOMPARE(c.backedUp.size(), 1);
        QCOMPARE(readBytes(c.annFile), before);
        QCOMPARE(c.logNames(), (QStringList{"14071201.IGC", "14071202.IGC", "14071203.IGC"}));
        QCOMPARE(c.card().Revers_Year.Total_Minutes, 125);
    }

    void deletingRenumbersTheDay_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QList<int>>("keptFlights"); // whose tracks stay, as 01, 02 in that order
        // Deleting 01 frees its name: 02 becomes 01 and 03 becomes 02, so flights 2 and 3 remain
        // in that order. When 03 is deleted, nothing needs a new name.
        QTest::newRow("first of the day") << 1 << QList<int>{2, 3};
        QTest::newRow("second of the day") << 2 << QList<int>{1, 3};
        QTest::newRow("last of the day") << 3 << QList<int>{1, 2};
    }
    void deletingRenumbersTheDay()
    {
        QFETCH(int, rank);
        QFETCH(QList<int>, keptFlights);
        DayCard c;
        const QByteArray fileBefore = readBytes(c.annFile);
        const int row = 3 - rank; // the day's last flight stands highest
        // Duration and line are both taken before the deletion, so that they describe the flight
        // being removed and do not depend on what the list holds afterwards.
        const int minutes = minutesOfDuration(c.rows()[row].duration);
        const QString deletedLine = c.card().Revers_Ligne[row];

        const DeletionResult r = c.remove(row);
        QCOMPARE(r.outcome, DeletionOutcome::Deleted);
        QCOMPARE(c.backedUp, QStringList{QDir(c.root).filePath(QStringLiteral("LOG/1407120%1.IGC").arg(rank))});
        QCOMPARE(c.logNames(), (QStringList{"14071201.IGC", "14071202.IGC"}));
        // The contents are compared as well as the names: 01 and 02 would look right even if the
        // wrong track had been removed.
        QCOMPARE(c.log(QStringLiteral("14071201.IGC")), c.igc[keptFlights[0] - 1]);
        QCOMPARE(c.log(QStringLiteral("14071202.IGC")), c.igc[keptFlights[1] - 1]);

        const AnnYear year = parseAnnTxt(readBytes(c.annFile));
        QVERIFY(readBytes(c.annFile) != fileBefore);
        QCOMPARE(year.months[6].Nb_Vols, 2);
        QCOMPARE(year.months[6].Total_Minutes, 125 - minutes);
        QCOMPARE(year.year.Nb_Vols, 2);
        QCOMPARE(year.flightLines.size(), 2);
        for (const QString &l : year.flightLines)
            QVERIFY(!l.startsWith(deletedLine.left(40)));
    }

    void otherFolderKeepsItsName()
    {
        // The deleted flight's track is in COMPET; the day's later flight in LOG keeps its name,
        // the one after it in COMPET takes the freed name.
        DayCard c;
        QFile::rename(QDir(c.root).filePath(QStringLiteral("LOG/14071201.IGC")),
                      QDir(c.root).filePath(QStringLiteral("COMPET/14071201.IGC")));
        QFile::rename(QDir(c.root).filePath(QStringLiteral("LOG/14071203.IGC")),
                      QDir(c.root).filePath(QStringLiteral("COMPET/14071203.IGC")));
        // The fixture read the card before the tracks were moved, so it is read again to take in
        // their new folders.
        c.card().Lit_SD();
        QCOMPARE(c.remove(2).outcome, DeletionOutcome::Deleted);
        QCOMPARE(c.logNames(), QStringList{"14071202.IGC"});
        QCOMPARE(QDir(QDir(c.root).filePath(QStringLiteral("COMPET"))).entryList(QDir::Files),
                 QStringList{"14071201.IGC"});
        // Flight 3 went from 03 straight to 01: it takes the name freed in its own folder, not the
        // 02 that its new rank in the day would suggest.
        QCOMPARE(readBytes(QDir(c.root).filePath(QStringLiteral("COMPET/14071201.IGC"))), c.igc[2]);
    }

    void refusedRemovalChangesNothing()
    {
        DayCard c;
        const QByteArray before = readBytes(c.annFile);
        const Month_Total july = c.card().Revers_Mois[6];
        CardFileOps readOnly = CardFileOps::system();
        // The removal alone is refused; a renaming would still work, so unchanged names show that
        // the deletion stopped at this step.
        readOnly.remove = [](const QString &) { return false; };
        const DeletionResult r = c.remove(2, readOnly);
        QCOMPARE(r.outcome, DeletionOutcome::RemoveRefused);
        QCOMPARE(r.track, QDir(c.root).filePath(QStringLiteral("LOG/14071201.IGC")));
        QCOMPARE(readBytes(c.annFile), before);
        QCOMPARE(c.logNames(), (QStringList{"14071201.IGC", "14071202.IGC", "14071203.IGC"}));
        QCOMPARE(c.card().Revers_Mois[6].Nb_Vols, july.Nb_Vols);
        QCOMPARE(c.card().Revers_Year.Total_Minutes, 125);
    }

    void refusedRenameStopsTheWalk()
    {
        DayCard c;
        CardFileOps stuck = CardFileOps::system();
        // The removal goes through and the first renaming, 02 to 01, is refused. The walk has to
        // end there: going on would move 03 to 02, a name still in use.
        stuck.rename = [](const QString &, const QString &) { return false; };
        const DeletionResult r = c.remove(2, stuck);
        QCOMPARE(r.outcome, DeletionOutcome::RenameRefused);
        // The track is gone, so its line left the yearly file; the others keep their names.
        QCOMPARE(c.logNames(), (QStringList{"14071202.IGC", "14071203.IGC"}));
        QCOMPARE(parseAnnTxt(readBytes(c.annFile)).flightLines.size(), 2);
    }

    void missingTrackOrBadMonthChangesNothing()
    {
        DayCard c;
        QFile::remove(QDir(c.root).filePath(QStringLiteral("LOG/14071203.IGC")));
        const QByteArray before = readBytes(c.annFile);
        // Row 0 is flight 3, whose track was just removed. The track is looked up before the
        // backup, which is therefore not asked for.
        QCOMPARE(c.remove(0).outcome, DeletionOutcome::NoTrack);
        const QList<CardFlightRow> rows = c.rows();
        DeletedFlight odd{2, QStringLiteral("12/13/14"), rows[2].duration, 1};
        // The backup callback is left empty: the month, 13 here, has to be refused before a backup
        // would be asked for.
        QCOMPARE(deleteCardFlight(c.card(), rows, odd, QStringLiteral("2014"), {}, c.env).outcome,
                 DeletionOutcome::BadMonth);
        QCOMPARE(readBytes(c.annFile), before);
        QCOMPARE(c.logNames(), (QStringList{"14071201.IGC", "14071202.IGC"}));
        QVERIFY(c.backedUp.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReversaleFlights)
#include "test_reversale_flights.moc"

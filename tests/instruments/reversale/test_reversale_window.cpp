// The Reversale flight window offscreen on a card laid out in a temporary folder and a fixture
// logbook: opened from the download window, the years and totals, the NEW/OLD rows, the entry of
// the checked flights, the deletion with its backup and renumbering, and what it refuses.
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "flight/MainListHooks.h"
#include "instruments/W_ComGPS.h"
#include "instruments/reversale/ReversaleEntries.h"
#include "instruments/reversale/W_Reversale.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"
#include "support/SmallVolume.h"
#include "ReversaleFlightCard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The card: 2014 with four July flights (10/07 whose track is missing, then A, B and C of
// 12/07 in LOG as 01, 02 and 03; July 4 flights, 2 h 05) and 2012 with one flight of August.
// A is in the logbook already.
struct Rig
{
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.internetAvailable = true;
        mainListHooks().yearsChanged = [this] { ++yearRefreshes; };
        root = makeCard(dir.filePath(QStringLiteral("card")));
        putFolder(root, QStringLiteral("COMPET"));
        const QByteArray missing = cardFlightIgc(QStringLiteral("100714"), 9);
        QStringList lines{cardLineOf(missing)};
        for (int n = 1; n <= 3; ++n) {
            igc << dayFlightIgc(QStringLiteral("120714"), n);
            putFile(root, QStringLiteral("LOG/1407120%1.IGC").arg(n), igc.last());
            lines << cardLineOf(igc.last());
        }
        std::array<Month_Total, 12> months{};
        months[6] = totalOf(4, 125);
        annFile = putYearFile(root, QStringLiteral("2014"), totalOf(4, 125), months, lines);
        const QByteArray august = cardFlightIgc(QStringLiteral("010812"), 12);
        putFile(root, QStringLiteral("LOG/12080101.IGC"), august);
        months = {};
        months[7] = totalOf(1, 1234 * 60 + 7);
        putYearFile(root, QStringLiteral("2012"), totalOf(1234, 1234 * 60 + 7), months, {cardLineOf(august)});
        mountVolumes({{root, CardKB}});

        auto a1 = trackWithEnv();
        a1->ficIGC = QString::fromLatin1(igc[0]);
        a1->Decode_IGC(true);
        Insere_Vol(*a1);
    }
    ~Rig()
    {
        delete W_Reversale::ifOpen();
        delete W_ComGPS::ifOpen();
        delete W_Wait::ifOpen();
        JobRunner::waitForJobs(5000);
        f.app().Thread_Rever.reset();
        setVolumeProvider(nullptr);
        mainListHooks().yearsChanged = nullptr;
    }
    // Reads the card as the reading job does and opens the window on it.
    W_Reversale *open()
    {
        f.app().Thread_Rever = std::make_shared<Rever_Acces>();
        f.app().Thread_Rever->Detecte_SD();
        f.app().Thread_Rever->Lit_VGP();
        f.app().Thread_Rever->Lit_SD();
        f.app().Thread_Rever->Param.NomDuPilote = QStringLiteral("JEAN      ");
        f.app().Thread_Rever->Param.NomDeVoile = QStringLiteral("RUSH 5    ");
        W_Reversale *w = W_Reversale::instance();
        w->trackEnv = std::make_shared<FakeTrackEnv>();
        w->Traduction();
        return w;
    }
    QString label(W_Reversale *w, const char *name) { return w->gridLabel(QLatin1String(name))->text(); }
    QStringList column(W_Reversale *w, int col)
    {
        QStringList out;
        for (int r = 0; r < w->Lsb_Vols()->rowCount(); ++r)
            out << w->Lsb_Vols()->item(r, col)->text();
        return out;
    }
    QStringList logNames() { return QDir(QDir(root).filePath(QStringLiteral("LOG"))).entryList({"1407*"}, QDir::Files, QDir::Name); }
    int storedFlights() { return int(f.rows(QStringLiteral("SELECT V_Date FROM Vol")).size()); }

    LogbookFixture f;
    QTemporaryDir dir;
    QString root;
    QString annFile;
    QList<QByteArray> igc;
    int yearRefreshes = 0;
};

} // namespace

class TestReversaleWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerReversaleCard(); }

    void downloadWindowOpensIt()
    {
        Rig r;
        r.f.app().MonGPS = 5;
        W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QTRY_VERIFY_WITH_TIMEOUT(W_Reversale::ifOpen() && W_Reversale::ifOpen()->isVisible(), 10000);
        W_Reversale *w = W_Reversale::ifOpen();
        QCOMPARE(w->Lsb_Vols()->rowCount(), 4);
        QCOMPARE(w->pb_Maj()->text(), QStringLiteral("Udpate logbbok"));
        QVERIFY(r.f.messages().isEmpty());

        // A second reading finds the window open and gives it the new card's years.
        putYearFile(r.root, QStringLiteral("2013"), {}, {}, {});
        QVERIFY(startReversaleReading());
        QTRY_COMPARE_WITH_TIMEOUT(w->PopupYear()->count(), 3, 10000);
        QCOMPARE(W_Reversale::ifOpen(), w);
        QCOMPARE(w->PopupYear()->currentText(), QStringLiteral("2014"));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 4);
    }

    void noCardSaysSo()
    {
        Rig r;
        mountVolumes({});
        QVERIFY(startReversaleReading());
        QTRY_COMPARE_WITH_TIMEOUT(r.f.messages(), QStringList{r.f.app().T(292)}, 10000);
        QVERIFY(!W_Reversale::ifOpen());
    }

    void yearsTotalsAndMarks()
    {
        Rig r;
        W_Reversale *w = r.open();
        QComboBox *years = w->PopupYear();
        QCOMPARE(years->count(), 2);
        QCOMPARE(years->itemText(0), QStringLiteral("2014"));
        QCOMPARE(years->itemText(1), QStringLiteral("2012"));
        QCOMPARE(years->currentIndex(), 0);
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("004"));
        QCOMPARE(r.label(w, "Nb_Hr_07"), QStringLiteral("02"));
        QCOMPARE(r.label(w, "Nb_Mn_07"), QStringLiteral("05"));
        QCOMPARE(r.label(w, "Nb_Vol_01"), QStringLiteral("000"));
        QCOMPARE(r.label(w, "Nb_Vol_Total"), QStringLiteral("004"));
        QCOMPARE(w->Lb_NbLog()->text(), QStringLiteral("LOG folder: 3"));
        QCOMPARE(w->Lb_NbCompet()->text(), QStringLiteral("COMPET folder : 0"));
        // C, B, A of 12/07, then 10/07; A is in the logbook.
        QCOMPARE(r.column(w, W_Reversale::DateColumn), (QStringList{"12/07/14", "12/07/14", "12/07/14", "10/07/14"}));
        QCOMPARE(r.column(w, W_Reversale::StatusColumn), (QStringList{"NEW", "NEW", "OLD", "NEW"}));
        QCOMPARE(r.column(w, W_Reversale::IndexColumn), (QStringList{"0", "1", "2", "3"}));
        QCOMPARE(w->Lsb_Vols()->item(2, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(w->Lsb_Vols()->item(1, 0)->checkState(), Qt::Checked);
        QCOMPARE(w->Lsb_Vols()->item(0, 0)->data(W_Reversale::DayRole).toString(), QStringLiteral("3"));
        QCOMPARE(w->Lsb_Vols()->columnCount(), int(W_Reversale::ColumnCount));
        QVERIFY(w->Lsb_Vols()->isColumnHidden(W_Reversale::LatitudeColumn));
        QVERIFY(!w->Lsb_Vols()->isColumnHidden(W_Reversale::AltitudeColumn));
        QCOMPARE(w->Lsb_Vols()->horizontalHeaderItem(4)->text(), QStringLiteral("Elev"));
        QCOMPARE(w->gridLabel(QStringLiteral("Lb_Tot_12"))->text(), QStringLiteral("December"));

        // Another year is read; its four-digit count is kept whole; the list follows.
        w->Lsb_Vols()->item(1, 0)->setCheckState(Qt::Unchecked);
        years->setCurrentIndex(1);
        QCOMPARE(r.f.app().Thread_Rever->CurrYear, 1);
        QCOMPARE(r.label(w, "Nb_Vol_Total"), QStringLiteral("1234"));
        QCOMPARE(r.label(w, "Nb_Vol_08"), QStringLiteral("001"));
        QCOMPARE(w->Lb_NbLog()->text(), QStringLiteral("LOG folder: 1"));
        QCOMPARE(r.column(w, W_Reversale::DateColumn), QStringList{"01/08/12"});
        years->setCurrentIndex(0);
        QCOMPARE(w->Lsb_Vols()->item(1, 0)->checkState(), Qt::Checked); // rebuilt, marks as they were

        w->pb_Unselect()->click();
        for (int row = 0; row < w->Lsb_Vols()->rowCount(); ++row)
            QCOMPARE(w->Lsb_Vols()->item(row, 0)->checkState(), Qt::Unchecked);
        QVERIFY(r.f.messages().isEmpty());
    }

    void enteringTheCheckedFlights()
    {
        Rig r;
        W_Reversale *w = r.open();
        // C unchecked: B and the 10/07 flight (its track missing) are entered.
        w->Lsb_Vols()->item(0, 0)->setCheckState(Qt::Unchecked);
        w->Lsb_Vols()->item(2, 0)->setCheckState(Qt::Checked); // OLD stays out even when checked
        w->pb_Maj()->click();
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(293)});
        QCOMPARE(r.storedFlights(), 2);
        QCOMPARE(r.f.app().Def_Pilote, QStringLiteral("JEAN      "));
        QCOMPARE(r.f.app().Def_Voile, QStringLiteral("RUSH 5    "));
        QCOMPARE(r.yearRefreshes, 1);
        QCOMPARE(r.column(w, W_Reversale::StatusColumn), (QStringList{"NEW", "OLD", "OLD", "NEW"}));
        QVERIFY(!w->Lsb_Vols()->isHidden());
        QVERIFY(w->lb_Transfert()->isHidden());
    }

    void factoryPilotAsksForOne()
    {
        Rig r;
        W_Reversale *w = r.open();
        r.f.app().Thread_Rever->Param.NomDuPilote = QStringLiteral("PILOTX    ");
        int asked = 0;
        Openers::add(MainOpeners::Pilote, std::function<void()>([&] {
            ++asked;
            r.f.app().Def_Pilote_Valid = false; // cancelled
        }));
        w->pb_Maj()->click();
        Openers::remove(MainOpeners::Pilote);
        QCOMPARE(asked, 1);
        QCOMPARE(r.storedFlights(), 1);
        QCOMPARE(r.yearRefreshes, 0);
        QVERIFY(r.f.messages().isEmpty());
    }

    void deletingWithBackupAndRenumbering()
    {
        Rig r;
        W_Reversale *w = r.open();
        const int minutes = minutesOfDuration(w->Lsb_Vols()->item(2, W_Reversale::DurationColumn)->text());
        const QByteArray annBefore = readBytes(r.annFile);

        // No row selected, then a cancelled question: nothing happens.
        w->contextAction(QStringLiteral("Del"));
        w->Lsb_Vols()->selectRow(2);
        w->contextAction(QStringLiteral("Del"));
        QCOMPARE(r.f.messages().size(), 2);
        QCOMPARE(r.f.messages()[0], r.f.app().T(254));
        QVERIFY(!r.f.messages()[1].startsWith(r.f.app().T(288))); // A is OLD
        QCOMPARE(readBytes(r.annFile), annBefore);

        // A, first of its day, goes: B and C take 01 and 02.
        r.f.t.dialogs->yesNoAnswers = {true};
        w->Lsb_Vols()->selectRow(2);
        w->contextAction(QStringLiteral("Del"));
        QCOMPARE(r.f.messages().size(), 3);
        QCOMPARE(r.logNames(), (QStringList{"14071201.IGC", "14071202.IGC"}));
        QCOMPARE(readBytes(QDir(r.root).filePath(QStringLiteral("LOG/14071201.IGC"))), r.igc[1]);
        QCOMPARE(readBytes(QDir(r.root).filePath(QStringLiteral("LOG/14071202.IGC"))), r.igc[2]);
        // The backup's folder is named by the clock (14 July 2015, 13:05:22).
        const QDir backup(QDir(r.f.app().Wpath).filePath(QStringLiteral("Reversale/Sauvegarde/2015_07_14_13_05_22")));
        QCOMPARE(backup.entryList(QDir::Files, QDir::Name), (QStringList{"14071201.IGC", "ANN2014.TXT"}));
        QCOMPARE(readBytes(backup.filePath(QStringLiteral("ANN2014.TXT"))), annBefore);
        QCOMPARE(readBytes(backup.filePath(QStringLiteral("14071201.IGC"))), r.igc[0]);
        // The yearly file and the window show the lowered totals.
        const AnnYear year = parseAnnTxt(readBytes(r.annFile));
        QCOMPARE(year.months[6].Nb_Vols, 3);
        QCOMPARE(year.months[6].Total_Minutes, 125 - minutes);
        QCOMPARE(year.flightLines.size(), 3);
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("003"));
        QCOMPARE(r.label(w, "Nb_Mn_07"), paddedNumber((125 - minutes) % 60, 2));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 3);
        // B and C are found again under their new numbers.
        QCOMPARE(w->Lsb_Vols()->item(0, 0)->data(W_Reversale::DayRole).toString(), QStringLiteral("2"));
        w->Lsb_Vols()->selectRow(0);
        w->contextAction(QStringLiteral("Visu"));
        QCOMPARE(r.f.messages().size(), 3);
        QVERIFY(r.f.app().Thread_Trace);
        QCOMPARE(r.f.app().Thread_Trace->ficIGC.toLatin1(), r.igc[2]);
    }

    // The work folder on a full volume: the flight, not yet in the logbook, would be left
    // without a copy anywhere. The pilot is told why, and the card stays as it was.
    void aBackupThatCannotBeMadeStopsTheDeletion()
    {
        Rig r;
        SmallVolume volume(r.dir.filePath(QStringLiteral("stick")), "64k");
        if (!volume.mounted)
            QSKIP("no file system can be mounted here");
        QVERIFY(QDir().mkpath(QDir(volume.path).filePath(QStringLiteral("Reversale/Sauvegarde"))));
        {
            QFile filler(QDir(volume.path).filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        r.f.app().Wpath = volume.path;
        W_Reversale *w = r.open();
        const QByteArray annBefore = readBytes(r.annFile);
        r.f.t.dialogs->yesNoAnswers = {true};
        w->Lsb_Vols()->selectRow(0);
        w->contextAction(QStringLiteral("Del"));
        QCOMPARE(r.f.messages().size(), 2);
        QVERIFY(r.f.messages()[0].startsWith(r.f.app().T(288))); // C is NEW
        QVERIFY2(r.f.messages()[1].startsWith(r.f.app().T(OwnText::reversaleBackupFailed)), qPrintable(r.f.messages()[1]));
        QVERIFY2(r.f.messages()[1].contains(volume.path), qPrintable(r.f.messages()[1]));
        QCOMPARE(readBytes(r.annFile), annBefore);
        QCOMPARE(r.logNames(), (QStringList{"14071201.IGC", "14071202.IGC", "14071203.IGC"}));
        QCOMPARE(readBytes(QDir(r.root).filePath(QStringLiteral("LOG/14071203.IGC"))), r.igc[2]);
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("004"));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 4);
        QVERIFY(!w->Lsb_Vols()->isHidden());
    }

    void refusedRemovalChangesNothing()
    {
        Rig r;
        W_Reversale *w = r.open();
        w->fileOps.remove = [](const QString &) { return false; }; // a write-protected card
        const QByteArray annBefore = readBytes(r.annFile);
        r.f.t.dialogs->yesNoAnswers = {true};
        w->Lsb_Vols()->selectRow(0);
        w->contextAction(QStringLiteral("Del"));
        QCOMPARE(r.f.messages().size(), 2);
        QVERIFY(r.f.messages()[0].startsWith(r.f.app().T(288))); // C is NEW
        QVERIFY(r.f.messages()[1].startsWith(r.f.app().T(OwnText::reversaleTrackNotRemoved)));
        QVERIFY(r.f.messages()[1].contains(QStringLiteral("14071203.IGC")));
        QCOMPARE(readBytes(r.annFile), annBefore);
        QCOMPARE(r.logNames(), (QStringList{"14071201.IGC", "14071202.IGC", "14071203.IGC"}));
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("004"));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 4);
        QVERIFY(!w->Lsb_Vols()->isHidden());
    }

    void flightActionsRefuse()
    {
        Rig r;
        W_Reversale *w = r.open();
        r.f.app().internetAvailable = false;
        w->Lsb_Vols()->selectRow(3);
        w->contextAction(QStringLiteral("Deco"));
        w->contextAction(QStringLiteral("Visu"));
        r.f.app().internetAvailable = true;
        w->contextAction(QStringLiteral("Visu")); // its track is missing
        w->Lsb_Vols()->clearSelection();
        w->contextAction(QStringLiteral("Deco"));
        // Offline changes nothing: the take-off map is drawn, the missing track is said both times.
        QCOMPARE(r.f.messages(), (QStringList{r.f.app().T(293), r.f.app().T(293), r.f.app().T(254)}));
    }

    void aFailedReadLeavesNoStaleRows()
    {
        Rig r;
        W_Reversale *w = r.open();
        r.f.app().Thread_Rever->fRepVols.clear(); // the card's VOLS can no longer be had
        w->PopupYear()->setCurrentIndex(1);
        QCOMPARE(r.f.app().Thread_Rever->CurrYear, -1);
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(292)});
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("000"));
        // With no year held, the next choice reads again.
        r.f.app().Thread_Rever->Lit_SD();
        w->PopupYear()->setCurrentIndex(0);
        QCOMPARE(w->Lsb_Vols()->rowCount(), 4);
    }

    void accessorAndRebuildHook()
    {
        Rig r;
        W_Reversale *w = r.open();
        QCOMPARE(W_Reversale::instance(), w);
        // The rebuild window's hook reads the shown year again from the card.
        std::array<Month_Total, 12> months{};
        months[6] = totalOf(9, 600);
        putYearFile(r.root, QStringLiteral("2014"), totalOf(9, 600), months, {});
        QVERIFY(Openers::open(QStringLiteral("W_Reversale.Display"), QStringLiteral("true")));
        QCOMPARE(r.label(w, "Nb_Vol_07"), QStringLiteral("009"));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);
    }
};

QTEST_MAIN(TestReversaleWindow)
#include "test_reversale_window.moc"

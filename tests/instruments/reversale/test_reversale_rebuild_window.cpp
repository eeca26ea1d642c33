// The rebuild window on a card laid out in a temporary folder: the scan, the list, the writing
// of each year and the purge.
#include "app/Openers.h"
#include "instruments/reversale/AnnTxt.h"
#include "instruments/reversale/W_ReverAnn.h"
#include "support/TestApp.h"
#include "track/TrackFixtures.h"
#include "ReversaleCard.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The date is written ddmmyy. The default 300 fixes last just under five minutes, which the list
// shows as 00:04.
QByteArray flight(const QString &date, int hour, int fixes = 300)
{
    return igcText(igcHeader(date) + climbingFixes(fixes, hour)).toLatin1();
}

} // namespace

// The window is driven through its buttons as a user would: reading fills the list, the check
// marks choose the flights, and writing replaces the years concerned and then purges.
class TestReversaleRebuildWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        setVolumeProvider(nullptr);
        // The opener added in the scan test holds a reference to a local counter, so it must not
        // outlive that test.
        Openers::remove(QStringLiteral("W_Reversale.Display"));
    }

    void scanWriteAndPurge()
    {
        TestApp t;
        // The language has to be chosen before Ini_Langues loads the texts; the test without a
        // card leaves it alone and gets the French ones.
        t.app.Lang = 1;
        t.app.Ini_Langues();
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("LOG/14071202.IGC"), flight("120714", 14));
        putFile(card, QStringLiteral("LOG/14071201.IGC.OLD"), flight("120714", 10));
        putFile(card, QStringLiteral("LOG/13080101.igc"), flight("010813", 12));
        // Neither this file nor the next, of 101 characters, may reach the list. The .TXT after
        // them holds a good flight and is left out for its extension, so four of the seven files
        // remain.
        putFile(card, QStringLiteral("LOG/14071203.IGC"), "B" + QByteArray(99, '1'));         // 100 characters
        putFile(card, QStringLiteral("LOG/14071204.IGC"), "H" + QByteArray(100, 'x'));        // does not decode
        putFile(card, QStringLiteral("LOG/14071205.TXT"), flight("120714", 15));
        putFile(card, QStringLiteral("COMPET/14071206.IGC"), flight("120714", 16));
        const QString untouched = putFile(card, QStringLiteral("VOLS/ANN2012.TXT"), "2012");
        mountVolumes({{card, CardKB}});
        int refreshed = 0;
        Openers::add(QStringLiteral("W_Reversale.Display"), [&](const QString &force) {
            refreshed += force == QStringLiteral("true");
            return true;
        });

        // A QPointer turns null when the window is destroyed, which the last check of this test
        // relies on.
        QPointer<W_ReverAnn> w = W_ReverAnn::instance();
        // Must be in place before the click on Read, as the scan decodes the tracks.
        w->trackEnv = std::make_shared<FakeTrackEnv>();
        w->Traduction();
        QCOMPARE(w->pb_Lire()->text(), QStringLiteral("Read VGP"));
        // isHidden() tells the button's own state even if the window is not on screen; isVisible()
        // would depend on the window too.
        QVERIFY(w->pb_Write()->isHidden());
        w->pb_Lire()->click();

        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(293)});
        QTableWidget *list = w->Lsb_Traces();
        QCOMPARE(list->rowCount(), 4);
        QStringList files;
        for (int r = 0; r < list->rowCount(); ++r) {
            files << list->item(r, 1)->text();
            QCOMPARE(list->item(r, 0)->checkState(), Qt::Checked);
        }
        // The order is that of the take-offs: August 2013, then 12 July 2014 at 10, 14 and 16 h.
        // The folder does not matter, and neither does the case of the extension or an added .OLD.
        QCOMPARE(files, (QStringList{"LOG/13080101.igc", "LOG/14071201.IGC.OLD", "LOG/14071202.IGC", "COMPET/14071206.IGC"}));
        QCOMPARE(list->item(2, 0)->text(), QStringLiteral("12/07/14  14:00  Duration : 00:04"));
        QVERIFY(w->pb_Write()->isVisible() || !w->isVisible());
        QVERIFY(!w->pb_Write()->isHidden());

        // Row 3 is COMPET/14071206.IGC: unchecked with the purge on, it must be missing from the
        // 2014 logbook and gone from the card.
        list->item(3, 0)->setCheckState(Qt::Unchecked);
        w->Ch_Purge()->setChecked(true);
        w->pb_Write()->click();

        const AnnYear y14 = parseAnnTxt(readBytes(QDir(card).filePath(QStringLiteral("VOLS/ANN2014.TXT"))));
        QCOMPARE(y14.year.Nb_Vols, 2);
        QCOMPARE(y14.months[6].Nb_Vols, 2);
        QCOMPARE(y14.flightLines.size(), 2);
        const AnnYear y13 = parseAnnTxt(readBytes(QDir(card).filePath(QStringLiteral("VOLS/ANN2013.TXT"))));
        QCOMPARE(y13.months[7].Nb_Vols, 1);
        QCOMPARE(readBytes(untouched), QByteArray("2012"));
        QVERIFY(!QFileInfo::exists(QDir(card).filePath(QStringLiteral("COMPET/14071206.IGC"))));
        // The file that does not decode was never in the list, so the purge must leave it alone.
        QVERIFY(QFileInfo::exists(QDir(card).filePath(QStringLiteral("LOG/14071204.IGC"))));
        // One refresh of the main display although two years were written.
        QCOMPARE(refreshed, 1);
        // QTRY_VERIFY keeps the event loop running while it waits, as the window may be destroyed
        // only after the click has returned.
        QTRY_VERIFY(!w);
    }

    // With no volume mounted, reading must leave the list empty and the write button hidden, with
    // no message.
    void noCard()
    {
        TestApp t;
        mountVolumes({});
        QPointer<W_ReverAnn> w = W_ReverAnn::instance();
        w->pb_Lire()->click();
        QCOMPARE(w->Lsb_Traces()->rowCount(), 0);
        QVERIFY(w->pb_Write()->isHidden());
        QVERIFY(t.dialogs->messages().isEmpty());
        QCOMPARE(w->pb_Lire()->text(), QStringLiteral("Lire"));
        // Nothing was written, so the window has not closed itself. It is destroyed here while the
        // TestApp still exists.
        delete w;
    }
};

// Unlike the other tests of this folder, this one creates widgets and needs a full QApplication.
QTEST_MAIN(TestReversaleRebuildWindow)
#include "test_reversale_rebuild_window.moc"

// The Reversale card's waypoint windows: writing the manager's list as NAME.WPT or NAME.KML,
// and choosing a file of WPTS or GOOGLE to hand to the manager.
#include "app/OwnTexts.h"
#include "common/ErrorProvider.h"
#include "instruments/reversale/CardWaypoints.h"
#include "instruments/reversale/W_ReverRwayp.h"
#include "instruments/reversale/W_ReverWwayp.h"
#include "support/TestApp.h"
#include "ReversaleCard.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Takes the manager's place behind the global link: the windows read the rows through it, and what
// they send back lands in the fields below. The callbacks hold this object's address, so the link
// is emptied in the destructor, before that address goes stale.
struct Manager
{
    WaypointRows rows{{"ROUTE1", "1200", "first", "45.5", "6.25"}, {"ROUTE2", "850", "second", "45.6", "6.3"}};
    QString current;
    QString openedText;
    QString openedFile;
    Manager()
    {
        // The callbacks are matched by position: rows, current file, change of current file,
        // opening of a text. The rows are returned as they are at the time of the call, so a test
        // may change them after the window is made.
        waypointManagerLink() = {[this] { return rows; }, [this] { return current; },
                                 [this](const QString &f) { current = f; },
                                 [this](const QString &text, const QString &f) {
                                     openedText = text;
                                     openedFile = f;
                                 }};
    }
    ~Manager() { waypointManagerLink() = {}; }
};

// Sorted, so that a comparison does not depend on the order in which the window lists the folder.
QStringList rowsOf(const QListWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text();
    out.sort();
    return out;
}

} // namespace

class TestReversaleWaypoints : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, so a card mounted by one test is not found
    // by the next.
    void cleanup() { setVolumeProvider(nullptr); }

    void fileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "ROUTE" << "ROUTE" << true;
        QTest::newRow("outer blanks") << "  A B  " << "A B" << true;
        QTest::newRow("blanks only") << "   " << "" << false;
        // The name comes back unchanged: cardFileName only trims here, and the refusal is left to
        // cardFileNameAllowed.
        QTest::newRow("parent") << "../X" << "../X" << false;
        QTest::newRow("slash") << "A/B" << "A/B" << false;
        QTest::newRow("dash and underscore") << "A-B_1" << "A-B_1" << true;
    }
    void fileNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(cardFileName(typed), name);
        // The check is made on the trimmed name, not on the typed one: three blanks become an
        // empty name, which is refused.
        QCOMPARE(cardFileNameAllowed(cardFileName(typed)), allowed);
    }

    void nameField()
    {
        TestApp t;
        t.app.Ini_Langues();
        QPointer<W_ReverWwayp> w = W_ReverWwayp::instance();
        // Ten characters are typed and eight are kept, in capitals: the last two, 45, are dropped.
        QTest::keyClicks(w->txNomFic(), QStringLiteral("route12345"));
        QCOMPARE(w->txNomFic()->text(), QStringLiteral("ROUTE123"));

        w->txNomFic()->clear();
        QTest::keyClicks(w->txNomFic(), QStringLiteral("   "));
        w->pb_Wpt()->click();
        // The message hangs on the field itself, not in a dialog. The next key typed must clear
        // it, as the lines below check.
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->txNomFic()), t.app.T(589));
        QTest::keyClicks(w->txNomFic(), QStringLiteral("a"));
        QVERIFY(w->ErrorProvider1()->GetMessage(w->txNomFic()).isEmpty());

        w->txNomFic()->setText(QStringLiteral("../X"));
        w->pb_Kml()->click();
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->txNomFic()), t.app.T(OwnText::cardFileNameRefused));
        // Neither refusal opened a dialog or closed the window, so the pilot can correct the name
        // in place. As the window did not close itself, the test has to delete it.
        QVERIFY(t.dialogs->messages().isEmpty());
        QVERIFY(w);
        delete w;
    }

    void writingOnTheCard()
    {
        TestApp t;
        t.app.Ini_Langues();
        Manager manager;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        // Same name as the one written below but in small letters. The export must replace the
        // content of this file, not add a second one that differs only by case.
        putFile(card, QStringLiteral("WPTS/route.wpt"), "old content");
        // A ._ file is the companion macOS leaves beside a file on such volumes. The one matching
        // the written name must go, whatever the case of the name, and the one of another file
        // must stay.
        const QString twin = putFile(card, QStringLiteral("WPTS/._ROUTE.WPT"));
        const QString otherTwin = putFile(card, QStringLiteral("WPTS/._OTHER.WPT"));
        mountVolumes({{card, CardKB}});

        QPointer<W_ReverWwayp> w = W_ReverWwayp::instance();
        w->txNomFic()->setText(QStringLiteral(" ROUTE "));
        w->pb_Wpt()->click();
        const QString wpt = QDir(card).filePath(QStringLiteral("WPTS/route.wpt"));
        QVERIFY(readBytes(wpt).startsWith("OziExplorer Waypoint File"));
        QVERIFY(readBytes(wpt).contains("ROUTE2"));
        QVERIFY(!QFileInfo::exists(twin));
        QVERIFY(QFileInfo::exists(otherTwin));
        // The window passes the written path to the manager, spelled as the file already on the
        // card.
        QCOMPARE(manager.current, wpt);
        // The QPointer turns null once the window is destroyed. QTRY_VERIFY keeps the event loop
        // running while it waits, which a plain QVERIFY would not do.
        QTRY_VERIFY(!w);

        // No GOOGLE folder: it is made.
        w = W_ReverWwayp::instance();
        w->txNomFic()->setText(QStringLiteral("ROUTE"));
        w->pb_Kml()->click();
        const QByteArray kml = readBytes(QDir(card).filePath(QStringLiteral("GOOGLE/ROUTE.KML")));
        QVERIFY(kml.contains("<kml"));
        QVERIFY(kml.contains("ROUTE1"));
        QVERIFY(t.dialogs->messages().isEmpty());
        QTRY_VERIFY(!w);
    }

    void noCardOrEmptyList()
    {
        TestApp t;
        t.app.Ini_Langues();
        Manager manager;
        mountVolumes({});
        QPointer<W_ReverWwayp> w = W_ReverWwayp::instance();
        w->txNomFic()->setText(QStringLiteral("ROUTE"));
        w->pb_Kml()->click();
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(321)});
        QVERIFY(w);
        // After a failed export the pointer must be the normal arrow again, not a wait cursor left
        // on a window that stays open.
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

        QTemporaryDir dir;
        mountVolumes({{makeCard(dir.filePath(QStringLiteral("card"))), CardKB}});
        // Now the card is there but the list is empty. The same text 321 is told, so it stands
        // twice in the messages, which add up over the test.
        manager.rows.clear();
        w->pb_Wpt()->click();
        QCOMPARE(t.dialogs->messages(), (QStringList{t.app.T(321), t.app.T(321)}));
        // An empty list must not leave an empty file on the card.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("card/WPTS/ROUTE.WPT"))));
        QVERIFY(w);
        delete w;
    }

    void choosingAFile()
    {
        TestApp t;
        t.app.Ini_Langues();
        Manager manager;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        const QString route = putFile(card, QStringLiteral("WPTS/ROUTE.WPT"), "OziExplorer Waypoint File Version 1.0\r\n");
        putFile(card, QStringLiteral("WPTS/OTHER.WPT"));
        putFile(card, QStringLiteral("WPTS/._ROUTE.WPT"));
        putFolder(card, QStringLiteral("WPTS/SUB"));
        mountVolumes({{card, CardKB}});

        Revers_R_Wp();
        QPointer<W_ReverRwayp> w = W_ReverRwayp::instance();
        QVERIFY(w->rd_Wpt()->isChecked());
        // The list shows whatever WPTS holds: the ._ companion, the other file and even the
        // subfolder, without filtering.
        const QStringList all{"._ROUTE.WPT", "OTHER.WPT", "ROUTE.WPT", "SUB"};
        QCOMPARE(rowsOf(w->Lsb_Wayp()), all);

        // No GOOGLE folder: the rows stay, and the chosen button too.
        w->rd_Google()->click();
        QVERIFY(w->rd_Google()->isChecked());
        QCOMPARE(rowsOf(w->Lsb_Wayp()), all);

        // Card gone: nothing for GOOGLE; WPTS tells and closes.
        mountVolumes({});
        w->rd_Wpt()->click();
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(292)});
        QTRY_VERIFY(!w);

        mountVolumes({{card, CardKB}});
        Revers_R_Wp();
        w = W_ReverRwayp::instance();
        // An exact match is needed, since ROUTE.WPT is also the end of ._ROUTE.WPT.
        const QList<QListWidgetItem *> found = w->Lsb_Wayp()->findItems(QStringLiteral("ROUTE.WPT"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The slot is called directly with the row's item, so no mouse position is needed on a
        // window that may not be laid out.
        w->Lsb_Wayp_CellClick(found[0]);
        QCOMPARE(manager.openedFile, QFileInfo(route).absoluteFilePath());
        QVERIFY(manager.openedText.startsWith(QStringLiteral("OziExplorer")));
        QTRY_VERIFY(!w);
    }
};

QTEST_MAIN(TestReversaleWaypoints)
#include "test_reversale_waypoints.moc"

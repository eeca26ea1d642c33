/*
 * Drives the real finder window with keys, clicks and emitted signals, and reads the result back
 * from its widgets. A fixture points the place search at a local server, opens the window through
 * its menu command and deletes it at the end. Most checks compare one string holding the twelve
 * fields and four pop-ups, so a change in any of the three coordinate forms is noticed. The
 * mapBuilds count shows whether an action asked for a new map, and how often, starting from the
 * one built on opening.
 */
#include "ToolsFixture.h"

#include "app/MenuBar1.h"
#include "maps/MapView.h"
#include "support/FakeHttpServer.h"
#include "tools/W_HTMLFinder.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

// The map finder window with the program offline, so that no web page is loaded (the pages
// themselves are tried in test_map_finder_web): its frame and captions, the converter's keys,
// pop-ups and refusals, the marker titles, the place search against a fake geocoding service,
// the menu items and the clipboard text on closing.
namespace {

const QByteArray ServicePath = "/maps/api/geocode/json";

// Builds an answer in the shape the search reads: a name and a location for each result. An empty
// list still carries the status OK, so "nothing found" is tested apart from a service error.
QByteArray places(const QList<std::tuple<QString, double, double>> &found)
{
    QJsonArray results;
    for (const auto &[name, lat, lng] : found)
        results.append(QJsonObject{{"formatted_address", name},
                                   {"geometry", QJsonObject{{"location", QJsonObject{{"lat", lat}, {"lng", lng}}}}}});
    return QJsonDocument(QJsonObject{{"results", results}, {"status", "OK"}}).toJson();
}

struct FinderFixture : ToolsFixture
{
    FinderFixture()
    {
        // The wait is static and outlives the window, so each fixture sets it again; otherwise the
        // short wait of the silent-service test would carry over to the tests after it.
        W_HTMLFinder::searchWait = {2000, 2000};
        // The server member is already constructed when this body runs, so its port is known.
        app().Hote_Geocodage = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    }
    // Runs before the server and the base fixture are destroyed, so the window never outlives what
    // it uses. If a test has already closed the window, the pointer is null and delete does
    // nothing.
    ~FinderFixture() { delete W_HTMLFinder::ifOpen(); }

    // The finder as the menu command opens it, active.
    W_HTMLFinder *open()
    {
        W_HTMLFinder::Menu_MapFinder();
        W_HTMLFinder *w = W_HTMLFinder::ifOpen();
        if (w) {
            // Focus checks need an active window: QApplication::focusWidget() returns null without
            // one.
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
        return w;
    }

    FakeHttpServer server;
};

// Fields 1 and 2 hold decimal degrees, 3 to 6 degrees and minutes, 7 to 12 degrees, minutes and
// seconds, latitude first in each form. The pop-ups follow as latitude and longitude of the
// minutes form, then of the seconds form.
QString shown(W_HTMLFinder *w)
{
    QStringList texts;
    for (int n = 1; n <= 12; ++n)
        texts << w->TextField(n)->text();
    texts << w->pop_Hmm()->currentText() << w->pop_Mmm()->currentText() << w->pop_Hms()->currentText()
          << w->pop_Mms()->currentText();
    return texts.join(u' ');
}

// One position in three forms: 0.8630 of a degree is 51.7800 minutes, and 0.7800 of a minute is
// 46.800 seconds. In the same way 6.1725 gives 6 10.3500 and 6 10 21.000.
const QString StartShown = QStringLiteral("45.8630 6.1725 45 51.7800 6 10.3500 45 51 46.800 6 10 21.000 N E N E");

QString label(W_HTMLFinder *w, const char *name)
{
    QLabel *l = w->findChild<QLabel *>(QLatin1String(name));
    // A label that is not found gives a readable mismatch in the comparison instead of a crash.
    return l ? l->text() : QStringLiteral("<missing>");
}

// The distance of a control to the right edge of the window's content, at any window size.
int rightGap(W_HTMLFinder *w, const QWidget *control)
{
    // The point at x = width lies just past the control's last pixel, so the result is the number
    // of free pixels. A control 320 wide placed at content width - 340 gives 20.
    return w->centralWidget()->width() - control->mapTo(w->centralWidget(), QPoint(control->width(), 0)).x();
}

} // namespace

class TestMapFinder : public QObject
{
    Q_OBJECT

private slots:
    void opensFullScreenWithItsCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }
    void opensFullScreenWithItsCaptions()
    {
        QFETCH(int, language);
        FinderFixture f;
        f.app().Lang = language;
        W_HTMLFinder *w = f.open();
        QVERIFY(w && w->isVisible());
        const App &a = f.app();
        for (const char *name : {"Label1"})
            QCOMPARE(label(w, name), a.T(146));
        QCOMPARE(label(w, "Label4"), a.T(148));
        QCOMPARE(label(w, "Label7"), a.T(149));
        for (const char *name : {"Label3", "Label6", "Label8"})
            QCOMPARE(label(w, name), a.T(71));
        for (const char *name : {"Label2", "Label5", "Label9"})
            QCOMPARE(label(w, name), a.T(72));
        QCOMPARE(w->PushButton1()->text(), a.T(388));
        QCOMPARE(label(w, "Label16"), QStringLiteral("''"));
        QCOMPARE(w->pop_Mms()->itemText(1), QStringLiteral("W"));

        // The start position in the three forms, and its map, drawn offline as the tests run.
        QCOMPARE(shown(w), StartShown);
        QVERIFY(f.messages().isEmpty());
        QVERIFY(w->HTMLViewer1()->hasView());
        // Opening builds the map once; the later tests count on from this 1.
        QCOMPARE(w->mapBuilds(), 1);
        QVERIFY(w->tx_Recherche()->text().isEmpty());
        QVERIFY(w->Lst_Communes()->isHidden());

        // Sized to the screen: the map takes what the right column leaves.
        QCOMPARE(w->geometry().size(), w->screen()->availableGeometry().size());
        const QWidget *content = w->centralWidget();
        // The map starts 20 from the left and ends at content width - 360, which leaves 20 before
        // the right column that begins at content width - 340. Its height leaves 20 free at the
        // bottom as well.
        QCOMPARE(w->HTMLViewer1()->geometry(), QRect(20, 32, content->width() - 380, content->height() - 52));
        for (const char *name : {"Rectangle1", "Rectangle2", "Rectangle3"})
            QCOMPARE(rightGap(w, w->findChild<QWidget *>(QLatin1String(name))), 20);
        for (QWidget *c : std::initializer_list<QWidget *>{w->PushButton1(), w->Lst_Communes(), w->bv_Close()})
            QCOMPARE(rightGap(w, c), 23);
        QCOMPARE(w->findChild<QWidget *>(QStringLiteral("Rectangle2"))->geometry(),
                 QRect(content->width() - 340, 145, 320, 102));
        // QRect::bottom() is y + height - 1, hence the extra 1 to get the true gap of 11.
        QCOMPARE(content->height() - w->bv_Close()->geometry().bottom() - 1, 11);
    }

    void theCommandAgainResetsThePositionNotTheSearch()
    {
        FinderFixture f;
        W_HTMLFinder *w = f.open();
        w->TextField(1)->setText(QStringLiteral("10"));
        w->tx_Recherche()->setText(QStringLiteral("Annecy"));
        w->Lst_Communes()->addItem(QStringLiteral("Annecy, France"));
        w->Lst_Communes()->show();
        // Changed while the window is open, to show that the command also renews the captions in
        // the current language.
        f.app().Lang = 2;
        MenuBar1::instance().dispatch(QStringLiteral("OutilsMapFinder"), w);
        // The command must reuse the open window, not make a second one.
        QCOMPARE(W_HTMLFinder::ifOpen(), w);
        QCOMPARE(shown(w), StartShown);
        QCOMPARE(label(w, "Label3"), QStringLiteral("Latitude"));
        QCOMPARE(w->PushButton1()->text(), QStringLiteral("Recherche"));
        QCOMPARE(w->tx_Recherche()->text(), QStringLiteral("Annecy"));
        QVERIFY(!w->Lst_Communes()->isHidden());
        QCOMPARE(w->Lst_Communes()->count(), 1);
    }

    void keysFilterConvertAndMoveOn()
    {
        FinderFixture f;
        W_HTMLFinder *w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit *tf1 = w->TextField(1);
        QLineEdit *tf3 = w->TextField(3);

        // Refused keys change nothing.
        tf3->setFocus();
        // Puts the cursor at the end with nothing selected, so that a key wrongly let through
        // would show as an added character or, for Up, a changed number.
        tf3->end(false);
        QTest::keyClick(tf3, Qt::Key_Minus);
        QTest::keyClick(tf3, Qt::Key_Comma);
        QTest::keyClick(tf3, Qt::Key_Up);
        QTest::keyClick(tf3, Qt::Key_A);
        QCOMPARE(tf3->text(), QStringLiteral("45"));
        tf1->setFocus();
        tf1->selectAll();
        // The minus sign refused in field 3 is accepted here: decimal degrees carry their own
        // sign, while the other forms take it from the pop-up.
        QTest::keyClicks(tf1, QStringLiteral("-45.5"));
        QCOMPARE(tf1->text(), QStringLiteral("-45.5"));
        // Dropping seven characters removes "45.8630" and keeps the blank after it, so only the
        // first field differs from the start.
        QCOMPARE(shown(w), StartShown.mid(7).prepend(QStringLiteral("-45.5"))); // nothing converted yet

        // Return converts the field's form and moves to the next field.
        QTest::keyClick(tf1, Qt::Key_Return);
        // Half a degree becomes 30.0000 minutes, and the sign moves into both latitude pop-ups as
        // S.
        QCOMPARE(shown(w), QStringLiteral("-45.5000 6.1725 45 30.0000 6 10.3500 45 30 0.000 6 10 21.000 S E S E"));
        QCOMPARE(QApplication::focusWidget(), w->TextField(2));
        QTest::keyClick(w->TextField(2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->TextField(2)); // the last DD field keeps it

        // Tab converts too and goes on by the keyboard order.
        tf3->setFocus();
        tf3->selectAll();
        QTest::keyClicks(tf3, QStringLiteral("10"));
        QTest::keyClick(tf3, Qt::Key_Tab);
        // Field 4 still holds 30.0000 and the pop-up S, so the 10 typed in field 3 gives -(10 +
        // 30/60) = -10.5000.
        QCOMPARE(w->TextField(1)->text(), QStringLiteral("-10.5000"));
        QCOMPARE(QApplication::focusWidget(), w->TextField(4));
        // The longitude seconds take the group's keys and convert the DMS form.
        QLineEdit *tf12 = w->TextField(12);
        tf12->setFocus();
        tf12->selectAll();
        // The x is filtered out between the digits, leaving 36.
        QTest::keyClicks(tf12, QStringLiteral("3x6"));
        QCOMPARE(tf12->text(), QStringLiteral("36"));
        QTest::keyClick(tf12, Qt::Key_Enter, Qt::KeypadModifier);
        // 6 + 10/60 + 36/3600 = 6.17667, shown with four decimals.
        QCOMPARE(w->TextField(2)->text(), QStringLiteral("6.1767"));
        QCOMPARE(QApplication::focusWidget(), tf12);
        // Each conversion asked for the map once.
        QCOMPARE(w->mapBuilds(), 5);
    }

    void aFieldWithoutANumberIsRefusedWithAMessage()
    {
        FinderFixture f;
        W_HTMLFinder *w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // setText bypasses the key filter as pasting might, so the conversion itself has to check
        // the number.
        w->TextField(4)->setText(QStringLiteral("3O")); // pasted, with the letter O
        w->TextField(3)->setFocus();
        QTest::keyClick(w->TextField(3), Qt::Key_Return);
        QCOMPARE(f.messages().last(), QStringLiteral("This field does not hold a number: 3O"));
        // The refused text stays where it is for correction and the other forms keep their old
        // values: nothing is half converted.
        QCOMPARE(shown(w), QString(StartShown).replace(QStringLiteral(" 51.7800 "), QStringLiteral(" 3O ")));
        QCOMPARE(QApplication::focusWidget(), w->TextField(4));
        QCOMPARE(w->mapBuilds(), 1); // no map for the refused form
        // The flag must be cleared after a refusal too, not just after a completed conversion.
        QVERIFY(!w->Call_Conversion);
    }

    void aPopupChoiceConvertsItsFormAlone()
    {
        FinderFixture f;
        W_HTMLFinder *w = f.open();
        w->TextField(3)->setText(QStringLiteral("45"));
        w->TextField(4)->setText(QStringLiteral("30"));
        // Setting the index alone does not emit activated, and it must not convert either; the
        // signal sent next stands for the user's choice. A conversion at both steps would raise
        // the count below to 3.
        w->pop_Hmm()->setCurrentIndex(1);
        emit w->pop_Hmm()->activated(1); // as the user's choice
        // 45 degrees 30 minutes with S gives -45.5000, and the latitude pop-up of the seconds form
        // follows to S.
        QCOMPARE(w->TextField(1)->text(), QStringLiteral("-45.5000"));
        QCOMPARE(w->pop_Hms()->currentText(), QStringLiteral("S"));
        QCOMPARE(w->mapBuilds(), 2); // the opening's and this one: no nested conversion

        // A choice of the DMS group converts the DMS form.
        w->pop_Mms()->setCurrentIndex(1);
        emit w->pop_Mms()->activated(1);
        // Fields 10 to 12 still hold 6 10 21.000; with W they give -6.1725.
        QCOMPARE(w->TextField(2)->text(), QStringLiteral("-6.1725"));
        QCOMPARE(w->pop_Mmm()->currentText(), QStringLiteral("W"));

        // The program's own selections convert nothing.
        Position north;
        north.SetLatitudeDd(12);
        north.SetLongitudedeDd(3);
        w->Maj_Champs(north);
        QCOMPARE(w->pop_Hmm()->currentText(), QStringLiteral("N"));
        // Still the opening and the two choices, although Maj_Champs moved the latitude pop-up
        // back to N.
        QCOMPARE(w->mapBuilds(), 3);
        QVERIFY(!w->Call_Conversion);
    }

    void aDroppedMarkerFillsTheFields()
    {
        FinderFixture f;
        W_HTMLFinder *w = f.open();
        w->tx_Recherche()->setText(QStringLiteral("Annecy"));
        w->Lst_Communes()->show();
        // Titles that are no marker position change nothing.
        for (const QString &title : {QString(), QStringLiteral("90.0000%6.0000"), QStringLiteral("45.0000%180.0000"),
                                     QStringLiteral("vantil://page/1f2e"), QStringLiteral("Leaflet")}) {
            emit w->HTMLViewer1()->titleChanged(title);
            QCOMPARE(shown(w), StartShown);
        }
        QCOMPARE(w->tx_Recherche()->text(), QStringLiteral("Annecy"));

        emit w->HTMLViewer1()->titleChanged(QStringLiteral("-12.5000%-70.1000"));
        // 0.1 of a degree is 6.0000 minutes; both negative signs turn into S and W.
        QCOMPARE(shown(w), QStringLiteral("-12.5000 -70.1000 12 30.0000 70 6.0000 12 30 0.000 70 6 0.000 S W S W"));
        // The marker now sets the position, so the earlier search text and its list no longer
        // apply and are cleared away.
        QVERIFY(w->tx_Recherche()->text().isEmpty());
        QVERIFY(w->Lst_Communes()->isHidden());
        QCOMPARE(w->mapBuilds(), 1); // the page is not rebuilt
    }

    void placeSearchListsThePlacesFound()
    {
        FinderFixture f;
        // The answer is delayed so that the checks made right after Return run while the search is
        // still pending. The second name holds a semicolon, and the third holds markup that has to
        // appear as plain text.
        f.server.route(ServicePath, {200,
                                     places({{"Annecy, France", 45.8992348, 6.1288847},
                                             {"Annecy; Haute-Savoie", 45.9, 6.1},
                                             {"<b>Annecy</b> & 'Le Vieux'", -45.5, -3.25}}),
                                     "application/json", FakeHttpServer::Mode::Delayed, 200});
        W_HTMLFinder *w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tx_Recherche()->setFocus();
        QTest::keyClicks(w->tx_Recherche(), QStringLiteral("Annecy"));
        QTest::keyClick(w->tx_Recherche(), Qt::Key_Return);
        // The window does not wait for the answer.
        QVERIFY(w->Lst_Communes()->isHidden());
        QCOMPARE(QApplication::focusWidget(), w->tx_Recherche());
        QTRY_VERIFY(!w->Lst_Communes()->isHidden());
        QListWidget *list = w->Lst_Communes();
        QCOMPARE(list->count(), 2); // the name holding ";" is left out
        QCOMPARE(list->item(0)->text(), QStringLiteral("Annecy, France"));
        // Each entry carries its position in the marker title's form, with seven significant
        // digits: 45.8992348 becomes 45.89923 and 6.1288847 becomes 6.128885.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("45.89923%6.128885"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("<b>Annecy</b> & 'Le Vieux'"));
        QCOMPARE(f.server.requests().value(0).target, ServicePath + "?address=Annecy");

        // Choosing a place moves the converter there and asks for its map.
        list->scrollToItem(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(shown(w), QStringLiteral("-45.5000 -3.2500 45 30.0000 3 15.0000 45 30 0.000 3 15 0.000 S W S W"));
        QCOMPARE(w->mapBuilds(), 2);
        // Unlike a dropped marker, a choice keeps the list open, so another place can be picked.
        QVERIFY(!list->isHidden());
        QCOMPARE(list->currentRow(), 1);

        // Nothing found: the field says so, the list stays as it was. Tab searches and moves on.
        f.server.route(ServicePath, places({}));
        w->tx_Recherche()->setFocus();
        QTest::keyClick(w->tx_Recherche(), Qt::Key_Tab);
        // The focus moves on at once, before the answer has come.
        QCOMPARE(QApplication::focusWidget(), w->PushButton1());
        QTRY_COMPARE(w->tx_Recherche()->text(), QStringLiteral("No answer"));
        QCOMPARE(list->count(), 2);
        QVERIFY(!list->isHidden());

        // Blanks only: the service is asked for an empty name.
        w->tx_Recherche()->setText(QStringLiteral("   "));
        w->PushButton1()->click();
        // The earlier two searches and this one make three requests, so blanks are sent as an
        // empty address rather than held back.
        QTRY_COMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.server.requests().value(2).target, ServicePath + "?address=");
    }

    void aSilentServiceEndsTheSearchWithNoAnswer()
    {
        FinderFixture f;
        // Has to come after the fixture, whose constructor sets the longer wait.
        W_HTMLFinder::searchWait = {300, 300};
        f.server.route(ServicePath, {200, places({{"Annecy", 45.9, 6.1}}), "application/json", FakeHttpServer::Mode::Silent});
        W_HTMLFinder *w = f.open();
        w->tx_Recherche()->setText(QStringLiteral("Annecy"));
        w->PushButton1()->click();
        // Right after the click the typed name is still there; it is replaced only when the wait
        // runs out.
        QCOMPARE(w->tx_Recherche()->text(), QStringLiteral("Annecy"));
        QTRY_COMPARE_WITH_TIMEOUT(w->tx_Recherche()->text(), QStringLiteral("No answer"), 3000);
        QVERIFY(w->Lst_Communes()->isHidden());
    }

    void aMarkerDropWhileSearchingDropsTheAnswer()
    {
        FinderFixture f;
        f.server.route(ServicePath, {200, places({{"Annecy", 45.9, 6.1}}), "application/json",
                                     FakeHttpServer::Mode::Delayed, 300});
        W_HTMLFinder *w = f.open();
        w->tx_Recherche()->setText(QStringLiteral("Annecy"));
        w->PushButton1()->click();
        // The drop comes while the answer is still on its way, and from then on that answer
        // belongs to an outdated search.
        emit w->HTMLViewer1()->titleChanged(QStringLiteral("45.0000%6.0000"));
        // A fixed wait is needed because the test proves that nothing happens: the delayed answer
        // must have had time to arrive and be ignored.
        QTest::qWait(800);
        QVERIFY(w->Lst_Communes()->isHidden());
        QVERIFY(w->tx_Recherche()->text().isEmpty());
    }

    void closingPutsTheSixLinesOnTheClipboard_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("close box") << false;
        QTest::newRow("close button") << true;
    }
    void closingPutsTheSixLinesOnTheClipboard()
    {
        QFETCH(bool, button);
        FinderFixture f;
        // A known text beforehand shows that closing really replaced the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        W_HTMLFinder *w = f.open();
        // close() returns a bool and click() nothing; the cast gives both branches the same type.
        button ? w->bv_Close()->click() : (void)w->close();
        // The decimal form has no hemisphere letters since its sign tells the side. The headings
        // use the curved quote U+2019, the values a straight apostrophe.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("DD degrees.decimal°\n"
                                "    Latitude=45.8630   Longitude=6.1725\n"
                                "DM degrees° minute.decimal\u2019\n"
                                "    Latitude=45°51.7800'N   Longitude=6°10.3500'E\n"
                                "DMS degrees°minute\u2019seconds''\n"
                                "    Latitude=45°51'46.800''N   Longitude=6°10'21.000''E\n"));
        // The closed window is deleted by a deferred event, which is delivered here explicitly
        // because no event loop is running to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_HTMLFinder::ifOpen());
    }

    void helpItemsOpenTheFindersPages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("column"); // German readers get the English pages
        QTest::newRow("German") << 0 << 1;
        QTest::newRow("English") << 1 << 1;
        QTest::newRow("French") << 2 << 2;
    }
    void helpItemsOpenTheFindersPages()
    {
        QFETCH(int, language);
        QFETCH(int, column);
        FinderFixture f;
        f.app().urlSite = QStringLiteral("https://www.vantil.org");
        f.app().Ini_Aide();
        W_HTMLFinder *w = f.open();
        // Set after the window was opened, so the page has to follow the language at the time of
        // the command.
        f.app().Lang = language;
        MenuBar1 &bar = MenuBar1::instance();
        QVERIFY(bar.dispatch(QStringLiteral("AideIndexgénéral"), w));
        QVERIFY(bar.dispatch(QStringLiteral("Demarrer"), w));
        // The test's opener records the addresses instead of showing them, in the order of the
        // commands: page 9 for the index item, then page 1.
        QCOMPARE(f.t.urlOpener->opened,
                 (QList<QUrl>{QUrl(f.app().HelpRef(9, column)), QUrl(f.app().HelpRef(1, column))}));
        // The expected addresses above come from HelpRef itself, so this fixed piece of text makes
        // sure that entry 9 really is the finder's page.
        QVERIFY(f.app().HelpRef(9, column).contains(QStringLiteral("map-finder")));
    }
};

// The widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestMapFinder)
#include "test_map_finder.moc"

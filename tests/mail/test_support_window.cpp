/*
 * Drives the real support window against a local fake web server and a test application, from
 * opening to sending. Fixture prepares the settings and the server address, window() opens the
 * form, and filled() enters a request that the checks accept. The tests then press the buttons or
 * keys and look at error signs, recorded dialog messages, the stored pilot address and what the
 * server received. An empty page with a good status is the answer that closes the window; the
 * other answers tried here leave it open with its entries.
 */
#include "app/MenuBar1.h"
#include "common/ErrorProvider.h"
#include "mail/SupportForm.h"
#include "mail/W_Support.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QTcpServer>
#include <QFontMetrics>
#include <QtTest>

// The support window: its set-up from the settings, the checks in their order, the form as the
// support page decodes it, and the page's answers, including those that must not pass for a
// request taken.
class TestSupportWindow : public QObject
{
    Q_OBJECT

    static inline const QByteArray page = "/vantil_contact/support.php";

    // The server is declared before the application, so it is built first and destroyed last. The
    // constructor can therefore ask it for its address.
    struct Fixture
    {
        Fixture()
        {
            // The languages are loaded before a window asks for its captions. Language 1 gives the
            // English texts expected below; the tests for French and German change it before
            // opening the window.
            App &a = t.app;
            a.Ini_Langues();
            a.Lang = 1;
            a.Wpath = t.home.path(QStringLiteral("work"));
            a.WpathDb = a.Wpath;
            a.db_Name = QStringLiteral("Vantil.db");
            a.GPS_List = QStringList{"Choose", "Flytec 6030", "Syride"};
            // This is an index into GPS_List: 1 selects the second entry, the instrument the
            // window must show.
            a.MonGPS = 1;
            a.SupportPageUrl = server.url(QString::fromLatin1(page)).toString();
        }
        ~Fixture()
        {
            // The destructor body runs before the members are destroyed, so a window left open by
            // a failed test goes while the application it uses still exists. Without an open
            // window this deletes a null pointer, which does nothing.
            delete W_Support::ifOpen();
        }
        W_Support *window()
        {
            // While a window is open instance() returns that same one, so a second call in a test
            // does not create another.
            W_Support *w = W_Support::instance();
            w->Traduction();
            return w;
        }
        // A request that passes every check.
        W_Support *filled()
        {
            // The values contain an accent, blanks and the characters &, + and =, which have a
            // meaning of their own in an encoded form. A missing escape would split a pair or
            // change a value.
            W_Support *w = window();
            w->tx_From()->setText(QStringLiteral("Zoé & Co"));
            w->tx_Admail()->setText(QStringLiteral("a+b@x.org"));
            w->PopSubject()->setCurrentIndex(1);
            w->tx_Body()->setPlainText(QStringLiteral("1+1=2 & more"));
            return w;
        }
        // The pairs of the last request, decoded as a web page decodes a form.
        QHash<QString, QString> sentForm() const
        {
            QHash<QString, QString> form;
            // value(0) gives an empty request when nothing has arrived, so the caller's comparison
            // fails instead of the index going out of range.
            const QByteArray body = server.requests().value(0).body;
            for (QByteArray pair : body.split('&')) {
                pair.replace('+', ' ');
                // Splitting at the first equals sign is enough, because one inside a value arrives
                // as %3D.
                const qsizetype eq = pair.indexOf('=');
                form.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
            }
            return form;
        }
        FakeHttpServer server;
        TestApp t;
    };

private slots:
    void opensFilledFromTheSettings()
    {
        Fixture f;
        // The address must be set before the window opens, since the field is filled from it at
        // that moment.
        f.t.app.MailPilote = QStringLiteral("pilot@club.fr");
        W_Support *w = f.window();
        QCOMPARE(w->size(), QSize(604, 402));
        QCOMPARE(w->lib_From()->text(), QStringLiteral("Pilot Name"));
        QCOMPARE(w->lib_AdMail()->text(), QStringLiteral("Pilot mail"));
        QCOMPARE(w->lib_xGPS()->text(), QStringLiteral("Usual GPS"));
        QCOMPARE(w->pbSend()->text(), QStringLiteral("Send"));
        QCOMPARE(w->pbCancel()->text(), QStringLiteral("Cancel"));
        QCOMPARE(w->tx_Admail()->text(), QStringLiteral("pilot@club.fr"));
        QCOMPARE(w->Tx_GPS()->toPlainText(), QStringLiteral("Flytec 6030"));
        QCOMPARE(w->PopSubject()->count(), 4);
        QCOMPARE(w->PopSubject()->itemText(3), QStringLiteral("Other"));
        // No subject is chosen in advance, so the sender has to pick one; the check for a missing
        // subject depends on this.
        QCOMPARE(w->PopSubject()->currentIndex(), -1);
        QCOMPARE(W_Support::instance(), w);
        // The one-line fields hold a whole line of their 12-point text: the instrument's box
        // shows its line without scrolling, the line edits their text's full height.
        const QFontMetrics gpsText(w->Tx_GPS()->font());
        // The added 8 pixels leave 4 above and 4 below the line of text.
        QVERIFY2(w->Tx_GPS()->viewport()->height() >= gpsText.lineSpacing() + 2 * 4,
                 qPrintable(QString::number(w->Tx_GPS()->viewport()->height())));
        for (QLineEdit *line : {w->tx_From(), w->tx_Admail()})
            QVERIFY(line->contentsRect().height() >= QFontMetrics(line->font()).height());

        // Closed after a failed send and opened again: a fresh window; no usual instrument.
        w->tx_From()->setText(QStringLiteral("Zoé"));
        w->PopSubject()->setCurrentIndex(2);
        // The pointer turns null when the window is destroyed, which shows that Cancel deletes it
        // and does not just hide it. The deletion may wait for the event loop, hence the repeated
        // check.
        QPointer<W_Support> old(w);
        w->pbCancel()->click();
        QTRY_VERIFY(old.isNull());
        // Index 0 is the "Choose" entry and stands for no instrument, so the box must stay empty
        // and not show that word.
        f.t.app.MonGPS = 0;
        w = f.window();
        QVERIFY(w->tx_From()->text().isEmpty());
        QVERIFY(w->Tx_GPS()->toPlainText().isEmpty());
        QCOMPARE(w->PopSubject()->currentIndex(), -1);
        // Still four subjects: opening again does not add the list a second time.
        QCOMPARE(w->PopSubject()->count(), 4);
    }

    void checksStopAtTheFirstRefusal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("gps");
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("field"); // the field with a sign, empty for none
        QTest::addColumn<QString>("message");
        // Name and address are both wrong here, yet the sign belongs to the address, which shows
        // that it is checked first.
        QTest::newRow("address and name empty") << "" << "" << "Syride" << 0 << "text" << "tx_Admail"
                                                << "Sender's address is invalid";
        QTest::newRow("address with a blank inside") << "Zoé" << "a @club.fr" << "Syride" << 0 << "text"
                                                     << "tx_Admail" << "Sender's address is invalid";
        // An empty name is reported beside the instrument field, the same place as an empty
        // instrument.
        QTest::newRow("name empty: sign beside the instrument") << "" << "a@club.fr" << "Syride" << 0 << "text"
                                                                << "Tx_GPS" << "Fields are not complete";
        QTest::newRow("instrument empty") << "Zoé" << "a@club.fr" << "" << 0 << "text" << "Tx_GPS"
                                          << "Fields are not complete";
        // Index -1 means no choice in the list. The refusal then appears as a message box and not
        // as a sign.
        QTest::newRow("no subject: a box, no sign") << "Zoé" << "a@club.fr" << "Syride" << -1 << "text" << ""
                                                    << "Fields are not complete";
        // A single blank passes as name and as instrument, so the checks get as far as the body.
        QTest::newRow("body empty") << " " << "a@club.fr" << " " << 3 << "" << "tx_Body" << "The message is empty";
    }
    void checksStopAtTheFirstRefusal()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, gps);
        QFETCH(int, subject);
        QFETCH(QString, body);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        W_Support *w = f.window();
        w->tx_From()->setText(name);
        w->tx_Admail()->setText(address);
        w->Tx_GPS()->setPlainText(gps);
        w->PopSubject()->setCurrentIndex(subject);
        w->tx_Body()->setPlainText(body);
        w->pbSend()->click();

        QStringList signed_;
        // The controls with a sign are collected and compared as a whole list, so a second sign
        // fails the test as surely as a missing one.
        for (QWidget *control : {static_cast<QWidget *>(w->tx_From()), static_cast<QWidget *>(w->tx_Admail()),
                                 static_cast<QWidget *>(w->Tx_GPS()), static_cast<QWidget *>(w->tx_Body())})
            if (w->ErrorProvider1()->signFor(control))
                signed_ << control->objectName();
        QCOMPARE(signed_, field.isEmpty() ? QStringList() : QStringList{field});
        // The column holds the control's object name, which also serves to find the control again
        // and read its message.
        if (field.isEmpty())
            QCOMPARE(f.t.dialogs->messages(), QStringList{message});
        else
            QCOMPARE(w->ErrorProvider1()->GetMessage(w->findChild<QWidget *>(field)), message);
        // A refused request must leave no trace in the settings: the address is stored only once
        // the checks have passed.
        QVERIFY(f.t.app.MailPilote.isEmpty());
        QVERIFY(!w->socket1()->isPosting());
        // The short wait gives a request started by mistake the time to reach the server before
        // the list is read.
        QTest::qWait(50);
        QVERIFY(f.server.requests().isEmpty());
    }

    void postsTheSixPairsAndClosesWhenTheRequestIsTaken()
    {
        Fixture f;
        // An empty page is how the support page says that it has taken the request.
        f.server.route(page, QByteArray());
        // The window deletes itself after a success, so it is held by a guarded pointer that can
        // be tested afterwards.
        QPointer<W_Support> w = f.filled();
        w->Tx_GPS()->setPlainText(QStringLiteral("Flytec 6030 + Bluetooth"));
        w->pbSend()->click();
        // Control has not returned to the event loop since the click handler ended, so the answer
        // has had no chance to play a part in this.
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("a+b@x.org")); // stored before the answer
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
        QCOMPARE(f.t.dialogs->messages(), QStringList{"Sending is complete"});

        QCOMPARE(f.server.requests().size(), 1);
        const FakeHttpServer::Request request = f.server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, page);
        // The type must match the encoding that sentForm() undoes, or a web page would not read
        // the pairs.
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QHash<QString, QString> form = f.sentForm();
        QCOMPARE(form.size(), 6);
        QCOMPARE(form.value("full_name"), QStringLiteral("Zoé & Co"));
        QCOMPARE(form.value("email"), QStringLiteral("a+b@x.org"));
        // The operating system name travels in the "phone" pair and the instrument in the "city"
        // pair. These names are part of what the page receives and must not be tidied up.
        QCOMPARE(form.value("phone"), QSysInfo::prettyProductName());
        QCOMPARE(form.value("city"), QStringLiteral("Flytec 6030 + Bluetooth"));
        QCOMPARE(form.value("subject"), QStringLiteral("Bug"));
        const QString dashes(72, u'-');
        const QString comments = form.value("comments");
        // The typed message comes first, then the parameter block. The block names the instrument
        // as edited in the window, not as held in the settings.
        QVERIFY2(comments.startsWith("1+1=2 & more\n\n" + dashes + "\nGPS habituel : Flytec 6030 + Bluetooth\n" + dashes),
                 qPrintable(comments));
        QVERIFY(comments.contains(" Dossier Documents : " + QDir(f.t.app.paths.documents).absolutePath() + "\n"));
        QVERIFY(comments.endsWith(dashes + "\n"));
    }

    void answersOtherThanAnEmptyPageKeepTheWindow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("mode"); // FakeHttpServer::Mode; -1: nothing listens
        QTest::addColumn<QString>("detail"); // the box's second line; "*" for any non-empty text
        QTest::newRow("page text") << 200 << QByteArray("oops") << int(FakeHttpServer::Mode::Normal) << "oops";
        // An empty page alone is not enough for success: with status 500 the request counts as not
        // sent.
        QTest::newRow("error status, empty page") << 500 << QByteArray() << int(FakeHttpServer::Mode::Normal) << "*";
        QTest::newRow("connection refused") << 0 << QByteArray() << -1 << "*";
        QTest::newRow("silent page") << 200 << QByteArray() << int(FakeHttpServer::Mode::Silent)
                                     << "The support page did not answer in time.";
    }
    void answersOtherThanAnEmptyPageKeepTheWindow()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, mode);
        QFETCH(QString, detail);
        Fixture f;
        if (mode < 0) {
            // The listener takes a free port and gives it up at the end of this block, so the
            // later connection is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            f.t.app.SupportPageUrl = QStringLiteral("http://127.0.0.1:%1%2").arg(closed.serverPort()).arg(page);
        } else {
            f.server.route(page, FakeHttpServer::Response{status, body, "text/plain", FakeHttpServer::Mode(mode)});
        }
        QPointer<W_Support> w = f.filled();
        // Must be set before the click. It ends the silent row after 300 ms, well inside the 10
        // seconds allowed below.
        w->socket1()->setTimeoutMs(300);
        w->pbSend()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.t.dialogs->messages().size(), 1, 10000);
        // The box has a fixed first line and the cause on the second. The exact cause is compared
        // only where its wording does not depend on the system.
        const QStringList lines = f.t.dialogs->messages().first().split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("The support form could not be sent"));
        if (detail == "*")
            QVERIFY(!lines.value(1).isEmpty());
        else
            QCOMPARE(lines.value(1), detail);
        // The window and its entries survive a failure, so the user can try again without typing
        // the message a second time.
        QVERIFY(!w.isNull());
        QCOMPARE(w->tx_Body()->toPlainText(), QStringLiteral("1+1=2 & more"));
        QCOMPARE(w->PopSubject()->currentIndex(), 1);
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("a+b@x.org")); // stored although the post failed
    }

    void frenchSubjectAndTheStoredAddressStays()
    {
        Fixture f;
        f.server.route(page, QByteArray());
        f.t.app.Lang = 2;
        // The setting already holds an address. Sending must use the edited one but leave the
        // stored one alone; it is filled in only when it was empty, as the earlier tests show.
        f.t.app.MailPilote = QStringLiteral("first@club.fr");
        QPointer<W_Support> w = f.filled();
        QCOMPARE(w->tx_Admail()->text(), QStringLiteral("a+b@x.org"));
        w->tx_Admail()->setText(QStringLiteral("other@club.fr"));
        w->PopSubject()->setCurrentIndex(2);
        w->pbSend()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
        QCOMPARE(f.t.dialogs->messages(), QStringList{QStringLiteral("Envoi terminé")});
        // The subject travels as the text shown in the current language, not as a number or an
        // English key.
        QCOMPARE(f.sentForm().value("subject"), QStringLiteral("Souhait"));
        QCOMPARE(f.sentForm().value("email"), QStringLiteral("other@club.fr"));
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("first@club.fr"));
    }

    void withoutSupportPageNothingIsSent()
    {
        Fixture f;
        // An address made only of blanks counts as none.
        f.t.app.SupportPageUrl = QStringLiteral("  ");
        W_Support *w = f.filled();
        w->pbSend()->click();
        QCOMPARE(f.t.dialogs->messages(), QStringList{"The support page address is not set up, the request cannot be sent."});
        QVERIFY(!w->socket1()->isPosting());
        // The refusal leaves the window open, with the request still in it.
        QVERIFY(W_Support::ifOpen());
    }

    void leavingTheAddressFieldChecksIt()
    {
        Fixture f;
        W_Support *w = f.window();
        w->show();
        // Keyboard focus moves only in an active window, so the key presses below depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Leaving the name checks nothing, so the empty address below can be reached.
        w->tx_From()->setFocus();
        QTest::keyClick(w->tx_From(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w->tx_Admail());
        QVERIFY(!w->ErrorProvider1()->signFor(w->tx_Admail()));

        // An address without a dot after the @ is refused. The focus then has to come back to the
        // field, with the sign beside it.
        QTest::keyClicks(w->tx_Admail(), QStringLiteral("pilot@club"));
        QTest::keyClick(w->tx_Admail(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w->tx_Admail());
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->tx_Admail()), QStringLiteral("Sender's address is invalid"));

        QTest::keyClicks(w->tx_Admail(), QStringLiteral(".fr"));
        QTest::keyClick(w->tx_Admail(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w->Tx_GPS());
        QVERIFY(f.t.dialogs->messages().isEmpty());
    }

    void helpOpensTheExportPageInEnglishForGerman()
    {
        Fixture f;
        // The site address is set before Ini_Aide(), and the expected help address begins with it.
        f.t.app.urlSite = QStringLiteral("https://site.test");
        f.t.app.Ini_Aide();
        // Language 0 is German, for which the help address must ask for the English page.
        f.t.app.Lang = 0;
        W_Support *w = f.window();
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("AideIndexgénéral"), w));
        QCOMPARE(f.t.urlOpener->opened,
                 QList<QUrl>{QUrl(QStringLiteral("https://site.test/index.php?id=export-carnet&lang=en"))});
    }

    void openerShowsAFreshWindowModally()
    {
        Fixture f;
        bool seen = false;
        // The timer is set before the window opens because openSupportWindow() blocks until it is
        // closed. The function runs inside the window's own event loop, and its close() lets the
        // call below return.
        QTimer::singleShot(0, [&] {
            W_Support *w = W_Support::ifOpen();
            QVERIFY(w);
            seen = w->isVisible() && w->isModal() && w->PopSubject()->count() == 4
                   && w->lib_Body()->text() == QStringLiteral("Body");
            w->close();
        });
        openSupportWindow();
        // A failed check inside the timer function leaves only that function, so the flag carries
        // the result out to the test.
        QVERIFY(seen);
        QVERIFY(!W_Support::ifOpen());
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSupportWindow)
#include "test_support_window.moc"

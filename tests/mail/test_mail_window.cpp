/*
 * Drives the separate mail window from its set-up to the end of a sending, with a local relay
 * process standing at the other end. Each test builds its own Fixture, which holds the application
 * state, a scratch logbook and recorded dialogs, then fills the window's fields and presses send.
 * Field checks and the relay set-up check answer within the press itself, while the outcome of a
 * transfer arrives later through the event loop and has to be waited for. A sending that the relay
 * accepts or refuses ends with the window destroyed; a failed connection leaves it open with its
 * text.
 */
#include "common/ErrorProvider.h"
#include "mail/SmtpSender.h"
#include "mail/W_Mail.h"
#include "support/SmtpRelayProcess.h"
#include "support/TestApp.h"
#include "tools/W_Pref.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// The mail window: its set-up by a caller, the checks before sending, a sending through a real
// relay with the file attached, the relay's refusal, a relay that cannot be reached, and the
// support request.
class TestMailWindow : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The logbook is a dummy of 2097152 bytes, that is 2048 times 1024, so the label has to
        // read 2048 KB and the size can be checked again once the attachment has travelled. The
        // folder must exist before the file can be opened for writing.
        Fixture()
        {
            App &a = t.app;
            a.Ini_Langues();
            a.Lang = 1;
            a.Wpath = t.home.path(QStringLiteral("work"));
            a.WpathDb = a.Wpath;
            a.db_Name = QStringLiteral("Vantil.db");
            a.SupportMailbox = QStringLiteral("support@vantil.example.org");
            QDir().mkpath(a.Wpath);
            logbook = QDir(a.Wpath).filePath(a.db_Name);
            QFile f(logbook);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(2097152, 'v'));
        }
        // The window is a single shared instance that would outlive the test. It is deleted in
        // this body because members are destroyed only afterwards, so the application state in t
        // still exists while the window goes. After a completed sending there is nothing left to
        // delete.
        ~Fixture()
        {
            if (W_Mail *w = W_Mail::ifOpen())
                delete w;
        }
        // Plays the part of the caller: the file and the kind of sending are set first, then
        // Traduction builds the texts, since the attachment label is made from Fichier. Calling it
        // again returns the same window while that is open.
        W_Mail *window()
        {
            W_Mail *w = W_Mail::instance();
            w->Fichier = logbook;
            w->Type_Envoi = QStringLiteral("LOG");
            w->Traduction();
            return w;
        }
        void relayAt(int port)
        {
            t.app.MailRelayHost = QStringLiteral("127.0.0.1");
            t.app.MailRelayPort = port;
        }
        // Leaves the copies and the subject alone; tests that need them set them separately.
        static void fill(W_Mail *w, const QString &from, const QString &to, const QString &body)
        {
            w->tx_From()->setText(from);
            w->Tx_To()->setPlainText(to);
            w->tx_Body()->setPlainText(body);
        }
        TestApp t;
        QString logbook;
    };

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, including those that start no
        // relay.
        if (!SmtpRelayProcess::available())
            QSKIP("the system's python3-aiosmtpd is not installed");
    }

    void setUpByTheCaller()
    {
        Fixture f;
        f.t.app.MailPilote = QStringLiteral("pilot@club.fr");
        W_Mail *w = f.window();
        QCOMPARE(w->Lb_PJ()->text(), QStringLiteral("Sending: Vantil.db 2048 KB"));
        QCOMPARE(w->tx_From()->text(), QStringLiteral("pilot@club.fr"));
        QCOMPARE(w->pbSend()->text(), QStringLiteral("Send"));
        QVERIFY(w->ProgressBar1()->isHidden());
        f.t.app.Lang = 2;
        // Changing Lang alone alters nothing on screen; Traduction has to run again to rebuild the
        // label. The numbers used here are 0 for German, 1 for English and 2 for French, and the
        // unit changes with the language, as in Ko.
        w->Traduction();
        QCOMPARE(w->Lb_PJ()->text(), QStringLiteral("Envoi : Vantil.db 2048 Ko"));
        f.t.app.Lang = 0; // German puts no blank before its colon
        w->Traduction();
        QCOMPARE(w->Lb_PJ()->text(), QStringLiteral("Sende: Vantil.db 2048 KB"));
        QCOMPARE(W_Mail::instance(), w); // one window while it is open
    }

    void checksStopAtTheFirstBadField_data()
    {
        // Each row has one faulty field. The field column holds the object name of the widget that
        // must carry the sign, and the message column holds its English text, English being the
        // language the fixture sets.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("sender") << "pilot" << "a@club.fr" << "" << "text" << "tx_From" << "Sender's address is invalid";
        // The recipient field takes a single address and is not split like the copies, so two good
        // addresses with a blank between them are refused.
        QTest::newRow("recipient") << "pilot@club.fr" << "a@club.fr b@club.fr" << "" << "text" << "Tx_To"
                                   << "Recipient address is invalid";
        QTest::newRow("copy with a line break") << "pilot@club.fr" << "a@club.fr" << "b@club.fr\nBcc x@y.fr" << "text"
                                                << "tx_Cc" << "This copy address is invalid: Bcc x@y.fr";
        QTest::newRow("empty text") << "pilot@club.fr" << "a@club.fr" << "" << "" << "tx_Body" << "The message is empty";
    }
    void checksStopAtTheFirstBadField()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, body);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        W_Mail *w = f.window();
        Fixture::fill(w, from, to, body);
        w->tx_Cc()->setPlainText(cc);
        w->pbSend_Action();
        // The widget is looked up by object name, so renaming a field in the window also means
        // changing the rows above.
        QWidget *source = w->findChild<QWidget *>(field);
        QCOMPARE(w->ErrorProvider1()->GetMessage(source), message);
        // A failed check ends the press before the sender is remembered, before the progress bar
        // appears and before the socket starts.
        QVERIFY(f.t.app.MailPilote.isEmpty());
        QVERIFY(w->ProgressBar1()->isHidden());
        QVERIFY(!w->IPCSocket1()->isSending());
    }

    void sendsTheFileAndCloses()
    {
        Fixture f;
        SmtpRelayProcess::Options plain;
        // The test relay speaks plain SMTP here, which spares the test a certificate.
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        f.relayAt(relay.port());
        // The window is destroyed once the sending is over. QPointer turns null at that moment,
        // which is both the signal waited for and the guard against using a dead window.
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("My logbook"));
        w->tx_Cc()->setPlainText(QStringLiteral("a@club.fr, b@club.fr"));
        w->tx_Subject()->setText(QStringLiteral("Logbook"));
        // A sign from an earlier attempt stays where it is.
        w->ErrorProvider1()->ShowError(w->tx_From(), QStringLiteral("old"), true);
        // The old sign on the sender's field must not count as a failed check: the fields are
        // judged afresh and the mail goes out.
        w->pbSend_Action();
        QVERIFY(!w->ProgressBar1()->isHidden());
        // With no sender stored yet, the address typed is kept at the press, before the relay has
        // answered.
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("pilot@club.fr"));
        // The macro keeps the event loop running while it waits, which the transfer needs in order
        // to progress; a plain sleep would stall it.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(), QStringList{"Sending is complete"});
        // Messages are counted from 1. The envelope lists the sender first, then the recipient,
        // then the copies in the order they were typed.
        QCOMPARE(relay.envelope(1), (QStringList{"pilot@club.fr", "friend@club.fr", "a@club.fr", "b@club.fr"}));
        const QJsonObject mail = relay.parsed(1);
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Logbook"));
        // Two blanks follow BY, and an empty line separates the notice from the pilot's own text.
        QVERIFY(mail.value("body").toString().startsWith(QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY  pilot@club.fr\n\nMy logbook")));
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.at(0)["name"].toString(), QStringLiteral("Vantil.db"));
        // The attachment is decoded before it is measured, because base64 text is about a third
        // longer than the bytes it carries.
        QCOMPARE(QByteArray::fromBase64(attachments.at(0)["bytes"].toString().toLatin1()).size(), 2097152);
    }

    void refusalShowsTheRelaysTextThenCloses()
    {
        Fixture f;
        SmtpRelayProcess::Options refusing;
        refusing.tls = false;
        refusing.mode = QStringLiteral("refuse");
        SmtpRelayProcess relay(refusing);
        QVERIFY(relay.started());
        f.relayAt(relay.port());
        f.t.app.MailPilote = QStringLiteral("first@club.fr");
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("other@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        w->pbSend_Action();
        // A refusal closes the window just as a success does; only the dialog differs, showing the
        // reply code in brackets followed by the relay's own words.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(),
                 QStringList{"The outgoing mail server refused the message (554): 5.7.1 Relay says no: message refused "
                             "by policy"});
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("first@club.fr")); // never replaced by a send
    }

    // The relay as the pilot sets it in Preferences (host with a pasted blank, port, STARTTLS
    // when offered) carries the mail; its Date header is one Python's e-mail parser reads, with
    // the instant of the sending.
    void relaySetInPreferencesCarriesTheMail()
    {
        Fixture f;
        SmtpRelayProcess::Options plain;
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        App &a = f.t.app;
        a.FinderLat = QStringLiteral("45.863");
        a.FinderLong = QStringLiteral("6.1725");
        W_Pref *pref = W_Pref::instance();
        pref->Timer1()->stop();
        QVERIFY(pref->controls().tx_MailHost->text().isEmpty());
        pref->controls().tx_MailHost->setText(QStringLiteral("127.0.0.1 "));
        pref->controls().tx_MailPort->setText(QString::number(relay.port()));
        auto *security = pref->controls().Pop_MailSecurity;
        QVERIFY(security);
        // STARTTLS is the choice shown when nothing has been set up yet, and the test leaves it as
        // it is.
        QCOMPARE(security->currentText(), QStringLiteral("STARTTLS"));
        pref->bt_Valid_Action();
        // The preferences window is a shared instance as well, so it is removed here before the
        // mail window comes into play.
        delete W_Pref::ifOpen();
        f.t.dialogs->calls.clear(); // the preferences ask for a logbook; not this test's matter
        QCOMPARE(a.MailRelayHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(a.MailRelayPort, relay.port());
        // STARTTLS is stored as not secure in this flag. The relay offers no TLS, so the mail
        // below also shows that the encryption is not insisted on.
        QVERIFY(!a.MailRelaySecure);

        QPointer<W_Mail> w = f.window();
        // The sender is typed with blanks around it, while the envelope below must hold the bare
        // address.
        Fixture::fill(w, QStringLiteral(" anne@mail.online "), QStringLiteral("o'neil@example.ie"), QStringLiteral("text"));
        w->tx_Cc()->setPlainText(QStringLiteral("jean-luc.dupont-martin@example.fr, bob@club.swiss"));
        // Taken just before the press, so the Date header can be compared with a known instant.
        const QDateTime sentAt = QDateTime::currentDateTimeUtc();
        w->pbSend_Action();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(), QStringList{"Sending is complete"});
        QCOMPARE(relay.envelope(1), (QStringList{"anne@mail.online", "o'neil@example.ie",
                                                 "jean-luc.dupont-martin@example.fr", "bob@club.swiss"}));
        const QJsonObject mail = relay.parsed(1);
        // The offset is a number only if the header could be parsed; otherwise the raw Date text
        // is printed with the failure.
        QVERIFY2(mail.value("date_offset_minutes").isDouble(), qPrintable(mail.value("date").toString()));
        // Qt gives the offset in seconds and the relay in minutes: two hours ahead of UTC is 7200
        // seconds, hence 120. The local offset is expected, not zero.
        QCOMPARE(mail.value("date_offset_minutes").toInt(), QDateTime::currentDateTime().offsetFromUtc() / 60);
        const QDateTime named = QDateTime::fromString(mail.value("date_utc").toString(), Qt::ISODate);
        // Both instants are compared in UTC, with five seconds allowed for the sending and for the
        // header's whole seconds.
        QVERIFY(named.isValid() && qAbs(named.secsTo(sentAt)) <= 5);
    }

    // A recipient refused at RCPT TO: the relay's reason in the sentence, not "221 Bye".
    void refusedRecipientShowsTheRelaysReason()
    {
        Fixture f;
        SmtpRelayProcess::Options refusing;
        refusing.tls = false;
        refusing.mode = QStringLiteral("refuse-rcpt");
        SmtpRelayProcess relay(refusing);
        QVERIFY(relay.started());
        f.relayAt(relay.port());
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("nobody@club.fr"), QStringLiteral("text"));
        w->pbSend_Action();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(),
                 QStringList{"The outgoing mail server refused the message (550): 5.1.1 <nobody@club.fr>: Recipient "
                             "address rejected: User unknown in virtual mailbox table"});
        // The refusal comes before any message content is taken over, so the relay has stored
        // nothing.
        QCOMPARE(relay.messageCount(), 0);
    }

    // Without a relay, or with an account whose password is not known (a restart without a
    // password store), nothing is tried: the pilot is told in his language where to enter it.
    void relayNotReadySaysWhereToSetIt_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no relay, German") << 0 << "" << "Es ist kein Postausgangsserver eingerichtet. Tragen Sie ihn "
                                                        "unter Datei › Geräteeinstellungen auf der Registerkarte „E-Mail“ ein.";
        QTest::newRow("no relay, English") << 1 << "" << "No outgoing mail server is set up. Enter it in File › "
                                                         "Configuration, on the Mail tab.";
        QTest::newRow("no relay, French") << 2 << "" << "Aucun serveur de courrier sortant n’est configuré. Indiquez-le "
                                                        "dans Fichier › Configuration, onglet « Courriel ».";
        QTest::newRow("no password, English") << 1 << "relay@club.fr" << "The password of the outgoing mail server is "
                                                                         "not known. Enter it in File › Configuration, on "
                                                                         "the Mail tab.";
    }
    void relayNotReadySaysWhereToSetIt()
    {
        QFETCH(int, language);
        QFETCH(QString, account);
        QFETCH(QString, expected);
        Fixture f;
        f.t.app.Lang = language;
        // An empty account leaves the relay unset, which gives the first sentence. With an
        // account, host and port are filled in but no password is, which gives the second. Port 1
        // is never contacted, because the press ends before a connection is tried.
        if (!account.isEmpty()) {
            f.relayAt(1);
            f.t.app.MailRelayAccount = account;
        }
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        w->pbSend_Action();
        // Compared straight after the press without waiting, so the notice has to come from the
        // press itself.
        QCOMPARE(f.t.dialogs->messages(), QStringList{expected});
        QVERIFY(!w->IPCSocket1()->isSending());
        QVERIFY(w->ProgressBar1()->isHidden());
        // Unlike after a refusal by the relay, the window stays, so the text is still there once
        // the settings have been entered.
        QVERIFY(!w.isNull());
    }

    // An invalid copy shows its sign at the first press; editing the copies takes it away.
    void copySignShowsAtOnceAndGoesWithAnEdit()
    {
        Fixture f;
        W_Mail *w = f.window();
        // A widget reports itself visible only when its window is shown as well, so the check on
        // the sign needs a window that is really on screen.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        w->tx_Cc()->setPlainText(QStringLiteral("a@club.fr, friends"));
        w->pbSend()->click();
        QLabel *sign = w->ErrorProvider1()->signFor(w->tx_Cc());
        QVERIFY(sign && sign->isVisible());
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->tx_Cc()), QStringLiteral("This copy address is invalid: friends"));
        QVERIFY(!w->IPCSocket1()->isSending());
        // Replacing the text counts as an edit. The sign label itself is gone afterwards, not
        // merely hidden, since signFor returns null.
        w->tx_Cc()->setPlainText(QStringLiteral("a@club.fr, friends@club.fr"));
        QVERIFY(!w->ErrorProvider1()->signFor(w->tx_Cc()));
    }

    void unreachableRelayKeepsTheWindow()
    {
        Fixture f;
        // Listening without a port number lets the system pick a free one. Closing the server
        // again gives a port where a connection is refused quickly.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close(); // nothing listens there now
        f.relayAt(port);
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        // The spy must exist before the press, or an early failure signal would be missed and the
        // wait would run into its limit.
        QSignalSpy failed(w->IPCSocket1(), &SmtpSender::connectionError);
        w->pbSend_Action();
        QVERIFY(failed.wait(15000));
        QVERIFY(!w.isNull());
        QVERIFY(w->ProgressBar1()->isHidden());
        // value(0) yields an empty string when no dialog came, so the test fails cleanly instead
        // of reading past the end of the list.
        QVERIFY(f.t.dialogs->messages().value(0).startsWith(QStringLiteral("Error while sending email")));
        QCOMPARE(w->tx_Body()->toPlainText(), QStringLiteral("text"));
    }

    void supportTurnsTheMessageIntoARequest()
    {
        Fixture f;
        W_Mail *w = f.window();
        w->tx_From()->setText(QStringLiteral("pilot@club.fr"));
        w->tx_Cc()->setPlainText(QStringLiteral("a@club.fr"));
        w->bt_Support()->click();
        // The second press must not add a second block of program details; the count below shows
        // that the file name occurs once.
        w->bt_Support()->click();
        QCOMPARE(w->Tx_To()->toPlainText(), QStringLiteral("support@vantil.example.org"));
        QCOMPARE(w->tx_Subject()->text(), QStringLiteral("Support request"));
        const QString body = w->tx_Body()->toPlainText();
        QCOMPARE(body.count(QStringLiteral("Vantil.prf")), 1);
        QVERIFY(body.endsWith(QStringLiteral("Write up your message here :\n")));
        QCOMPARE(w->tx_From()->text(), QStringLiteral("pilot@club.fr"));
        QCOMPARE(w->tx_Cc()->toPlainText(), QStringLiteral("a@club.fr"));
        // The request keeps the logbook as its file, along with the sender and the copies already
        // entered.
        QCOMPARE(w->Fichier, f.logbook);
    }

    void failedKmlRunOpensASupportMail()
    {
        Fixture f;
        f.t.app.Thread_Bad_Kml = true;
        f.t.app.Thread_Bad_Kml_Msg = QStringLiteral("KML: no track points");
        // The window is opened directly, without the helper, because it has to pick up the two
        // failure values by itself. They must therefore be set before it is created.
        W_Mail *w = W_Mail::instance();
        QCOMPARE(w->tx_Subject()->text(), QStringLiteral("Support request"));
        // The failure text follows the prompt line, in the place where the pilot would start to
        // write.
        QVERIFY(w->tx_Body()->toPlainText().endsWith(QStringLiteral("Write up your message here :\nKML: no track points")));
    }
};

QTEST_MAIN(TestMailWindow)
#include "test_mail_window.moc"

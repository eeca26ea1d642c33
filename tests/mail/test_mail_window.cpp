#include "common/ErrorProvider.h"
#include "mail/SmtpSender.h"
#include "mail/W_Mail.h"
#include "support/SmtpRelayProcess.h"
#include "support/TestApp.h"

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
        ~Fixture()
        {
            if (W_Mail *w = W_Mail::ifOpen())
                delete w;
        }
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
        w->Traduction();
        QCOMPARE(w->Lb_PJ()->text(), QStringLiteral("Envoi : Vantil.db 2048 Ko"));
        f.t.app.Lang = 0; // German puts no blank before its colon
        w->Traduction();
        QCOMPARE(w->Lb_PJ()->text(), QStringLiteral("Sende: Vantil.db 2048 KB"));
        QCOMPARE(W_Mail::instance(), w); // one window while it is open
    }

    void checksStopAtTheFirstBadField_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("sender") << "pilot" << "a@club.fr" << "" << "text" << "tx_From" << "Sender's address is invalid";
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
        QWidget *source = w->findChild<QWidget *>(field);
        QCOMPARE(w->ErrorProvider1()->GetMessage(source), message);
        QVERIFY(f.t.app.MailPilote.isEmpty());
        QVERIFY(w->ProgressBar1()->isHidden());
        QVERIFY(!w->IPCSocket1()->isSending());
    }

    void sendsTheFileAndCloses()
    {
        Fixture f;
        SmtpRelayProcess::Options plain;
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        f.relayAt(relay.port());
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("My logbook"));
        w->tx_Cc()->setPlainText(QStringLiteral("a@club.fr, b@club.fr"));
        w->tx_Subject()->setText(QStringLiteral("Logbook"));
        // A sign from an earlier attempt stays where it is.
        w->ErrorProvider1()->ShowError(w->tx_From(), QStringLiteral("old"), true);
        w->pbSend_Action();
        QVERIFY(!w->ProgressBar1()->isHidden());
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("pilot@club.fr"));
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(), QStringList{"Sending is complete"});
        QCOMPARE(relay.envelope(1), (QStringList{"pilot@club.fr", "friend@club.fr", "a@club.fr", "b@club.fr"}));
        const QJsonObject mail = relay.parsed(1);
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Logbook"));
        QVERIFY(mail.value("body").toString().startsWith(QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY  pilot@club.fr\n\nMy logbook")));
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.at(0)["name"].toString(), QStringLiteral("Vantil.db"));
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
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 15000);
        QCOMPARE(f.t.dialogs->messages(),
                 QStringList{"Error: 5.7.1 Relay says no: message refused by policy"});
        QCOMPARE(f.t.app.MailPilote, QStringLiteral("first@club.fr")); // never replaced by a send
    }

    void unreachableRelayKeepsTheWindow()
    {
        Fixture f;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close(); // nothing listens there now
        f.relayAt(port);
        QPointer<W_Mail> w = f.window();
        Fixture::fill(w, QStringLiteral("pilot@club.fr"), QStringLiteral("friend@club.fr"), QStringLiteral("text"));
        QSignalSpy failed(w->IPCSocket1(), &SmtpSender::connectionError);
        w->pbSend_Action();
        QVERIFY(failed.wait(15000));
        QVERIFY(!w.isNull());
        QVERIFY(w->ProgressBar1()->isHidden());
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
        w->bt_Support()->click();
        QCOMPARE(w->Tx_To()->toPlainText(), QStringLiteral("support@vantil.example.org"));
        QCOMPARE(w->tx_Subject()->text(), QStringLiteral("Support request"));
        const QString body = w->tx_Body()->toPlainText();
        QCOMPARE(body.count(QStringLiteral("Vantil.prf")), 1);
        QVERIFY(body.endsWith(QStringLiteral("Write up your message here :\n")));
        QCOMPARE(w->tx_From()->text(), QStringLiteral("pilot@club.fr"));
        QCOMPARE(w->tx_Cc()->toPlainText(), QStringLiteral("a@club.fr"));
        QCOMPARE(w->Fichier, f.logbook);
    }

    void failedKmlRunOpensASupportMail()
    {
        Fixture f;
        f.t.app.Thread_Bad_Kml = true;
        f.t.app.Thread_Bad_Kml_Msg = QStringLiteral("KML: no track points");
        W_Mail *w = W_Mail::instance();
        QCOMPARE(w->tx_Subject()->text(), QStringLiteral("Support request"));
        QVERIFY(w->tx_Body()->toPlainText().endsWith(QStringLiteral("Write up your message here :\nKML: no track points")));
    }
};

QTEST_MAIN(TestMailWindow)
#include "test_mail_window.moc"

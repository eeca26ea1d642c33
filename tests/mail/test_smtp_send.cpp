/*
 * Sends mail with sendMail() and SmtpSender to a relay process, then compares the outcome with
 * what the relay recorded: envelope, login log, message count and the parsed mail. Each test
 * starts its own relay, whose mode and options decide how it behaves, and checks that it started
 * before relayFor() reads its port. message() supplies the mail, with the attachment that
 * initTestCase() wrote once for the whole run. sendMail() returns the outcome directly, while
 * SmtpSender reports by signals and so needs a running event loop.
 */
#include "mail/SmtpSend.h"
#include "mail/SmtpSender.h"
#include "support/SmtpRelayProcess.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>

// Sending through a real SMTP relay on 127.0.0.1: what arrives, refusals, broken and silent
// relays, TLS before any login, and a window's event loop that keeps running meanwhile.
class TestSmtpSend : public QObject
{
    Q_OBJECT

    QTemporaryDir files;
    // Filled once in initTestCase(); it is both the attachment's content and what the delivered
    // bytes are compared with.
    QByteArray binary;

    // Leaves the account and password unset, so tests that log in add them. The relay's own
    // authority file is given, because its certificate would not be accepted otherwise.
    static SmtpRelay relayFor(const SmtpRelayProcess &server)
    {
        SmtpRelay r;
        r.host = QStringLiteral("127.0.0.1");
        r.port = server.port();
        r.caFile = server.caFile();
        // Kept short for the tests: the 7000 ms bound in
        // brokenAndSilentRelaysEndWithinTheTimeOut() is these 5 seconds plus 2 for slow machines.
        r.timeoutMs = 5000;
        r.silenceMs = 2000;
        return r;
    }

    MailMessage message() const
    {
        MailMessage m;
        m.from = QStringLiteral("pilot@club.fr");
        // The To header is checked for the first recipient; the other two are copies that must
        // turn up in the envelope.
        m.recipients = {QStringLiteral("friend@club.fr"), QStringLiteral("a@club.fr"), QStringLiteral("b@club.fr")};
        // Accents in the subject and body, and a blank in the attachment's name, make the delivery
        // test cover their encoding as well.
        m.subject = QStringLiteral("Vol du 14 août à Annecy");
        m.body = QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY  pilot@club.fr\n\nBeau vol, 3 h.\nÀ bientôt");
        m.attachments = {{files.filePath(QStringLiteral("vol 2024-08-14.igc"))}};
        return m;
    }

    // The tests repeat this user and password in the relay settings; the two must stay the same
    // for a login to succeed.
    static SmtpRelayProcess::Options withLogin(const QString &mode = QStringLiteral("accept"))
    {
        SmtpRelayProcess::Options o;
        o.mode = mode;
        o.user = QStringLiteral("relay@club.fr");
        o.password = QStringLiteral("s3cret pass");
        return o;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so a machine without the Python
        // module reports no failures.
        if (!SmtpRelayProcess::available())
            QSKIP("the system's python3-aiosmtpd is not installed");
        // 7 and 256 share no factor, so each run of 256 steps yields every byte value once: 0, 7,
        // 14 and so on, with i = 37 giving 259 % 256 = 3. The 4096 bytes hold each value 16 times,
        // among them NUL, CR, LF and those above 127.
        for (int i = 0; i < 4096; ++i)
            binary.append(char(i * 7 % 256));
        QFile f(files.filePath(QStringLiteral("vol 2024-08-14.igc")));
        // The file is flushed and closed when f goes out of scope, so the tests find the whole
        // content on disk.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(binary) == binary.size());
    }

    void deliversOverStartTlsWithLogin()
    {
        SmtpRelayProcess server(withLogin());
        QVERIFY(server.started());
        SmtpRelay relay = relayFor(server);
        relay.account = QStringLiteral("relay@club.fr");
        relay.password = QStringLiteral("s3cret pass");

        const SmtpOutcome outcome = sendMail(relay, message());
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::Sent));
        QCOMPARE(server.messageCount(), 1);
        // The sender comes first, then the recipients in the order the message lists them.
        QCOMPARE(server.envelope(1), (QStringList{"pilot@club.fr", "friend@club.fr", "a@club.fr", "b@club.fr"}));
        // One entry means a single login, and it was made with encryption already on.
        QCOMPARE(server.authLog(), QStringList{"tls=True"});

        const QJsonObject mail = server.parsed(1);
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Vol du 14 août à Annecy"));
        QVERIFY(mail.value("from").toString().contains("pilot@club.fr"));
        QVERIFY(mail.value("to").toString().contains("friend@club.fr"));
        QVERIFY(mail.value("cc").isNull()); // copies are recipients, never a header
        const QStringList lines = mail.value("body").toString().split('\n');
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("MESSAGE SENT FROM *** VANTIL *** BY  pilot@club.fr"));
        QCOMPARE(lines.value(2).trimmed(), QStringLiteral("Beau vol, 3 h."));
        QCOMPARE(lines.value(3).trimmed(), QStringLiteral("À bientôt"));
        const QJsonArray attachments = mail.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.at(0)["name"].toString(), QStringLiteral("vol 2024-08-14.igc"));
        // The relay reports the attachment in base64, since JSON text can't hold arbitrary bytes.
        QCOMPARE(QByteArray::fromBase64(attachments.at(0)["bytes"].toString().toLatin1()), binary);
    }

    void neverLogsInWithoutTls()
    {
        SmtpRelayProcess::Options options = withLogin();
        options.tls = false; // the relay offers no STARTTLS
        SmtpRelayProcess server(options);
        QVERIFY(server.started());
        SmtpRelay relay = relayFor(server);
        relay.account = QStringLiteral("relay@club.fr");
        relay.password = QStringLiteral("s3cret pass");
        const SmtpOutcome outcome = sendMail(relay, message());
        // The relay can be reached, but without encryption the attempt counts as a failed
        // connection. The empty login log shows that it ended before any login.
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::ConnectionFailed));
        QVERIFY(server.authLog().isEmpty());
        QCOMPARE(server.messageCount(), 0);
    }

    void refusesAnUntrustedCertificate()
    {
        SmtpRelayProcess server(withLogin());
        QVERIFY(server.started());
        SmtpRelay relay = relayFor(server);
        // The attachment serves here as a file that exists but holds no certificate, so the
        // relay's certificate can't be verified.
        relay.caFile = files.filePath(QStringLiteral("vol 2024-08-14.igc")); // no authority of the relay's
        relay.account = QStringLiteral("relay@club.fr");
        relay.password = QStringLiteral("s3cret pass");
        QCOMPARE(int(sendMail(relay, message()).kind), int(SmtpOutcome::Kind::ConnectionFailed));
        QVERIFY(server.authLog().isEmpty());
    }

    void refusalCarriesTheRelaysText()
    {
        // Only the mode is set; the other options keep their defaults.
        SmtpRelayProcess server(SmtpRelayProcess::Options{QStringLiteral("refuse")});
        QVERIFY(server.started());
        const SmtpOutcome outcome = sendMail(relayFor(server), message());
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::Refused));
        // The code is kept apart from the text, so a caller can use either without parsing.
        QCOMPARE(outcome.code, 554);
        QVERIFY2(outcome.text.contains(QStringLiteral("Relay says no: message refused by policy")), qPrintable(outcome.text));
    }

    // A recipient refused at RCPT TO: the relay's reason, not the "221 Bye" of the QUIT that
    // libcurl sends after it.
    void refusalAtRcptCarriesTheRelaysReason()
    {
        SmtpRelayProcess server(SmtpRelayProcess::Options{QStringLiteral("refuse-rcpt")});
        QVERIFY(server.started());
        MailMessage m = message();
        // One good and one refused address: the refusal of the second must keep the mail from the
        // first as well, as the message count of 0 shows.
        m.recipients = {QStringLiteral("friend@club.fr"), QStringLiteral("nobody@club.fr")};
        const SmtpOutcome outcome = sendMail(relayFor(server), m);
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::Refused));
        QCOMPARE(outcome.code, 550);
        // The reply code 550 is left to outcome.code; the text starts with the enhanced status
        // 5.1.1.
        QCOMPARE(outcome.text, QStringLiteral("5.1.1 <nobody@club.fr>: Recipient address rejected: User unknown in "
                                              "virtual mailbox table"));
        QCOMPARE(server.messageCount(), 0);
    }

    // The Date header as RFC 5322 writes it, read by Python's email.utils: the same instant as
    // the sending and the local offset with its sign, in a zone east and one west of UTC. The
    // zones are POSIX rules with no summer time, so the offsets hold on any day.
    void dateHeaderReadsBackUnderEveryZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("offsetMinutes");
        // In a POSIX zone rule the sign counts westward, opposite to the mail header: IST-5:30
        // lies east of UTC, 5 * 60 + 30 = 330 minutes, and EST5 lies west, -300.
        QTest::newRow("east, half hour") << QByteArray("IST-5:30") << 330;
        QTest::newRow("west") << QByteArray("EST5") << -300;
        QTest::newRow("UTC") << QByteArray("UTC0") << 0;
    }
    void dateHeaderReadsBackUnderEveryZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, offsetMinutes);
        // A null value means the variable was not set, which differs from set but empty; the
        // restore below keeps that difference.
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library reads TZ again only when told to, so both the change and the restore are
        // followed by this call.
        tzset();
        SmtpRelayProcess server(SmtpRelayProcess::Options{});
        QVERIFY(server.started());
        const QDateTime sentAt = QDateTime::currentDateTimeUtc();
        const SmtpOutcome outcome = sendMail(relayFor(server), message());
        // The zone is put back before the outcome is compared, because a failed comparison returns
        // at once and later tests would run in the wrong zone.
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::Sent));
        const QJsonObject mail = server.parsed(1);
        const QString written = mail.value("date").toString();
        // Checked first because toInt() gives 0 for a missing or null value, and the UTC row would
        // then pass without any offset having been read.
        QVERIFY2(mail.value("date_offset_minutes").isDouble(), qPrintable(written));
        QCOMPARE(mail.value("date_offset_minutes").toInt(), offsetMinutes);
        const QDateTime named = QDateTime::fromString(mail.value("date_utc").toString(), Qt::ISODate);
        // The header holds whole seconds and the sending takes some time, so a few seconds of
        // difference are allowed.
        QVERIFY2(named.isValid() && qAbs(named.secsTo(sentAt)) <= 5, qPrintable(written));
        // "+0530" and "-0500": four digits after the sign, as the header's grammar has it.
        const QString sign = offsetMinutes < 0 ? QStringLiteral("-") : QStringLiteral("+");
        // The sign is written apart, so the digits come from the absolute value. 330 gives 5 and
        // 30, hence "+0530"; -300 gives 5 and 0, hence "-0500"; 0 gives "+0000".
        QVERIFY2(written.endsWith(sign + QStringLiteral("%1%2").arg(qAbs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                                                 .arg(qAbs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'))),
                 qPrintable(written));
    }

    void brokenAndSilentRelaysEndWithinTheTimeOut_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("dropped") << "drop";
        QTest::newRow("silent") << "silent";
    }
    void brokenAndSilentRelaysEndWithinTheTimeOut()
    {
        QFETCH(QString, mode);
        SmtpRelayProcess server(SmtpRelayProcess::Options{mode});
        QVERIFY(server.started());
        QElapsedTimer clock;
        clock.start();
        const SmtpOutcome outcome = sendMail(relayFor(server), message());
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::ConnectionFailed));
        // A caller needs something to show, so even a relay that said nothing must leave a text.
        QVERIFY(!outcome.text.isEmpty());
        QVERIFY2(clock.elapsed() < 7000, qPrintable(QString::number(clock.elapsed())));
    }

    void nothingLeavesWithABadAddress_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("copy");
        // A CR LF within an address would end the SMTP command and begin another, and a line feed
        // in the sender could begin a header of its own.
        QTest::newRow("copy with a line break") << "pilot@club.fr" << "a@club.fr\r\nRCPT TO:<x@evil.fr>";
        QTest::newRow("sender with a line break") << "pilot@club.fr\nBcc: x@evil.fr" << "a@club.fr";
        QTest::newRow("copy that is no address") << "pilot@club.fr" << "friends";
    }
    void nothingLeavesWithABadAddress()
    {
        QFETCH(QString, from);
        QFETCH(QString, copy);
        SmtpRelayProcess server(SmtpRelayProcess::Options{});
        QVERIFY(server.started());
        MailMessage m = message();
        m.from = from;
        m.recipients << copy;
        const SmtpOutcome outcome = sendMail(relayFor(server), m);
        // A kind of its own, distinct from a refusal or a failed connection. The one bad copy in
        // the first row stops the whole mail, though its three other recipients are good.
        QCOMPARE(int(outcome.kind), int(SmtpOutcome::Kind::NotSent));
        QCOMPARE(server.messageCount(), 0);
    }

    void senderKeepsTheEventLoopRunning()
    {
        SmtpRelayProcess silent(SmtpRelayProcess::Options{QStringLiteral("silent")});
        QVERIFY(silent.started());
        SmtpSender sender;
        QSignalSpy failed(&sender, &SmtpSender::connectionError);
        QSignalSpy sent(&sender, &SmtpSender::mailSent);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        // send() returns while the transfer is still going on, so isSending() is true straight
        // after it.
        sender.send(relayFor(silent), message());
        QVERIFY(sender.isSending());
        QVERIFY(failed.wait(8000));
        // With a tick each 50 ms, ten ticks stand for half a second of a running loop. A loop
        // blocked until the failure would show hardly any.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(sent.count(), 0);
        QVERIFY(!sender.isSending());
    }

    void queuedMessagesGoOutBeforeMailSent()
    {
        SmtpRelayProcess server(SmtpRelayProcess::Options{});
        QVERIFY(server.started());
        SmtpSender sender;
        QSignalSpy sent(&sender, &SmtpSender::mailSent);
        QSignalSpy refused(&sender, &SmtpSender::serverError);
        sender.send(relayFor(server), message());
        // Handed over while the first is still being sent, so it has to wait its turn.
        sender.send(relayFor(server), message());
        QVERIFY(sent.wait(10000));
        // The signal tells that the queue is empty, not that one mail is out: two messages
        // arrived, yet it came once.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(refused.count(), 0);
        QCOMPARE(server.messageCount(), 2);
    }
};

// Runs with a QCoreApplication, which gives timers and signals their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestSmtpSend)
#include "test_smtp_send.moc"

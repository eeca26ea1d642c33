// The request engine over an in-memory line: the bytes of every request, how answers are
// framed and completed, the packet mode with its replies, and what happens to bytes and
// time-outs that come too late.
#include "FakeLink.h"

#include "instruments/SerialEngine.h"
#include "instruments/SerialRequests.h"

#include <QtTest>

namespace {
// The two marks around a text answer: Dc3 opens it and Dc1 ends it. The engine completes a text
// request on Dc1, not on a line end.
const QByteArray Dc1(1, 17);
const QByteArray Dc3(1, 19);

// The four packets of one short Flymaster flight: header, key fix, deltas, end.
const QByteArray Header = QByteArray::fromHex(
    "a0a03d670002003930000000000000000000000000000000000000000000000000004f5a4f4e4520202020202020202020"
    "52555348203520202020202020202029");
const QByteArray Key = QByteArray::fromHex("a1a1110030f62900c081faffe8031e23fcc2f91cb7");
const QByteArray Deltas = QByteArray::fromHex("a2a20e80060001ff010000fa00000101028f");
const QByteArray End = QByteArray::fromHex("a3a30000");

QByteArray damaged(QByteArray packet)
{
    // Only the last byte changes, so the packet keeps its length and is still taken as complete;
    // it fails on the checksum alone. For Key, 0xB7 becomes 0xB6. The argument is a copy, so the
    // shared constants stay intact.
    packet.back() = char(packet.back() ^ 0x01);
    return packet;
}

// The engine on a fake line, counting its answers.
struct Rig
{
    Rig()
    {
        // The line is opened first because send() refuses a closed one. The slots run directly
        // inside deliver(), so tests can look at the answers right after delivering bytes.
        link.open(QStringLiteral("fake"));
        QObject::connect(&engine, &SerialEngine::answered, [this](const SerialEngine::Answer &a) { answers.append(a); });
        QObject::connect(&engine, &SerialEngine::lineLost, [this](const QString &) { ++losses; });
    }
    // The engine keeps a reference to the link, so the link must be declared first: it is then
    // built before the engine and destroyed after it.
    FakeLink link;
    SerialEngine engine{link};
    QList<SerialEngine::Answer> answers;
    int losses = 0;
};

SerialCommand textCommand(int timeoutMs = 5000)
{
    // The default of five seconds is long enough not to expire in a test. Tests about time-outs
    // pass 40 ms and then wait about twice as long.
    return {QByteArrayLiteral("ASK\r\n"), Framing::Brau, timeoutMs};
}
} // namespace

// Framing is a column type in the download table, and the declaration has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Framing)

class TestSerialEngine : public QObject
{
    Q_OBJECT

private slots:
    void requestBytes_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("6020 identification") << "Test620" << QByteArray("$PBRSNP,*21\r\n") << 500;
        QTest::newRow("6015 identification") << "Test615" << QByteArray("ACT_BD_00\r\n") << 500;
        QTest::newRow("Flymaster identification") << "TestFly" << QByteArray("$PBRSNP,*21\r\n") << 1000;
        QTest::newRow("6020 list") << "lvol620" << QByteArray("$PBRTL,*74\r\n") << 7000;
        QTest::newRow("6015 list") << "lvol615" << QByteArray("ACT_20_00\r\n") << 7000;
        QTest::newRow("Flymaster list") << "lvolFly" << QByteArray("$PFMDNL,LST,*56\r\n") << 7000;
        QTest::newRow("6020 waypoints") << "Rwayp620" << QByteArray("$PBRWPS,*38\r\n") << 7000;
        QTest::newRow("6015 waypoints") << "Rwayp615" << QByteArray("ACT_31_00\r\n") << 7000;
        QTest::newRow("Flymaster waypoints") << "RwaypFly" << QByteArray("$PFMWPL,*3C\r\n") << 7000;
        QTest::newRow("6020 upload starts by asking who") << "Wwayp620" << QByteArray("$PBRSNP,*21\r\n") << 500;
        QTest::newRow("letter case ignored") << "LVOL620" << QByteArray("$PBRTL,*74\r\n") << 7000;
    }
    void requestBytes()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, bytes);
        QFETCH(int, timeoutMs);
        // The result is optional, since a word may have no command. It is tested before use
        // because the comparisons below dereference it.
        const std::optional<SerialCommand> c = requestCommand(request);
        QVERIFY(c);
        QCOMPARE(c->bytes, bytes);
        QCOMPARE(c->framing, Framing::Brau);
        QCOMPARE(c->timeoutMs, timeoutMs);
    }

    void wordsWithoutACommandSendNothing()
    {
        // A download word such as vol620 is in this list as well: it needs a flight reference,
        // which only downloadCommand() takes.
        for (const char *word : {"lvol", "lvolSD", "lvolFlySD", "volUSB", "vol620", "Wwayp615", ""})
            QVERIFY2(!requestCommand(QString::fromLatin1(word)), word);
        QVERIFY(!downloadCommand(QStringLiteral("vol620"), QString(), 83, 1)); // no flight queued
        // The reverse holds too: a list request is no download, even with a valid reference.
        QVERIFY(!downloadCommand(QStringLiteral("lvol620"), QStringLiteral("00"), 83, 1));
    }

    void downloadBytesAndTimeOuts_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("timerLong");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<qint64>("maxBytes"); // 4 MiB, or 256 bytes a second of the listed flight
        const qint64 MiB4 = 4194304;
        // The text-mode rows fit 0.45 s for each minute of flight: 83 minutes give 37.35 s, cut to
        // 37 s. Ten minutes would give 4.5 s and are raised to the floor of 15 s.
        QTest::newRow("6020, 83 minutes") << "vol620" << "07" << 83 << 1 << QByteArray("$PBRTR,07*6D\r\n")
                                          << Framing::Brau << 37000 << MiB4;
        QTest::newRow("6015, short flight raised to 15 s")
            << "vol615" << "0A" << 10 << 1 << QByteArray("ACT_21_0A\r\n") << Framing::Brau << 15000 << MiB4;
        // The packet-mode row fits 1.2 s for each minute, so 80 minutes give 96 s.
        QTest::newRow("Flymaster ends with CR alone, packets")
            << "volFly" << "1234" << 80 << 1 << QByteArray("$PFMDNL,1234,*19\r") << Framing::Fly << 96000 << MiB4;
        // 1200 minutes would need 540 s and are held at 500 s. The byte limit is 1200 x 60 x 256 =
        // 18432000, now above the 4 MiB floor.
        QTest::newRow("20 hours lowered to 500 s") << "vol620" << "00" << 1200 << 1 << QByteArray("$PBRTR,00*6A\r\n")
                                                   << Framing::Brau << 500000 << qint64(18432000);
        QTest::newRow("Flymaster 20 hours too") << "volFly" << "9" << 1200 << 1 << QByteArray("$PFMDNL,9,*24\r")
                                                << Framing::Fly << 500000 << qint64(18432000);
        QTest::newRow("third attempt waits three times as long")
            << "vol620" << "07" << 83 << 3 << QByteArray("$PBRTR,07*6D\r\n") << Framing::Brau << 111000 << MiB4;
        // The attempt number multiplies after the cap: 600 minutes give 270 s, and three times
        // that is 810 s, beyond the 500 s limit of a single attempt. The bytes follow: 600 x 60 x
        // 256 x 3 = 27648000.
        QTest::newRow("third attempt of 10 hours takes three times as much")
            << "vol620" << "07" << 600 << 3 << QByteArray("$PBRTR,07*6D\r\n") << Framing::Brau << 810000
            << qint64(27648000);
    }
    void downloadBytesAndTimeOuts()
    {
        QFETCH(QString, request);
        QFETCH(QString, reference);
        QFETCH(int, minutes);
        QFETCH(int, timerLong);
        QFETCH(QByteArray, bytes);
        QFETCH(Framing, framing);
        QFETCH(int, timeoutMs);
        QFETCH(qint64, maxBytes);
        const std::optional<SerialCommand> c = downloadCommand(request, reference, minutes, timerLong);
        QVERIFY(c);
        QCOMPARE(c->bytes, bytes);
        QCOMPARE(c->framing, framing);
        QCOMPARE(c->timeoutMs, timeoutMs);
        QCOMPARE(c->maxBytes, maxBytes);
    }

    void waypointLines()
    {
        // The expected value uses the same checksum function, so this checks only that the
        // checksum and the line end are added. The checksum itself is checked at the end of this
        // test.
        QCOMPARE(waypointLine620(QStringLiteral("$PBRWPR,4551.000,N,00612.000,E,,BALISE,1000*")).bytes,
                 Ajoute_Checksum(QStringLiteral("$PBRWPR,4551.000,N,00612.000,E,,BALISE,1000*")).toLatin1() + "\r\n");
        const SerialCommand w615 = waypointLine615(QStringLiteral("A;B"));
        // The command and the waypoint go out in one write, each with its own line end.
        QCOMPARE(w615.bytes, QByteArray("ACT_32_00\r\nA;B\r\n"));
        QCOMPARE(w615.timeoutMs, 1000);
        QCOMPARE(waypointLineFly(QStringLiteral("$PFMWPR,X*")).timeoutMs, 2100);
        QCOMPARE(flymasterTransferEnd(), QByteArray(" $PFMSNP,\n\n"));
        // Neither "$" nor "*" counts, wherever the sentence has them or not.
        QCOMPARE(Ajoute_Checksum(QStringLiteral("PBRSNP,")), QStringLiteral("PBRSNP,21"));
    }

    void textAnswerInChunksCompletesOnceAtItsEndMark()
    {
        Rig r;
        QVERIFY(r.engine.send(textCommand()));
        QCOMPARE(r.link.writes, QList<QByteArray>{"ASK\r\n"});
        // The pieces break the sentence at arbitrary places. Even its closing line end does not
        // complete the answer; that waits for Dc1.
        for (const QByteArray &chunk : {Dc3 + "$PB", QByteArray("RSNP,60"), QByteArray("30,SIM,"), QByteArray("1.23*0F\r\n")})
            r.link.deliver(chunk);
        QVERIFY(r.answers.isEmpty());
        r.link.deliver(Dc1 + "late");
        QCOMPARE(r.answers.size(), 1);
        // Both marks stay in the text, but what follows Dc1 in the same chunk is cut off.
        QCOMPARE(r.answers[0].text, Dc3 + "$PBRSNP,6030,SIM,1.23*0F\r\n" + Dc1);
        QVERIFY(!r.answers[0].timedOut);
        QVERIFY(!r.engine.waiting());
        // Its time-out is disarmed: no second answer.
        QTest::qWait(50);
        // With no request waiting, another end mark must not produce an answer.
        r.link.deliver(Dc1);
        QCOMPARE(r.answers.size(), 1);
    }

    void timeOutCompletesWithThePartialText()
    {
        Rig r;
        r.engine.send(textCommand(40));
        r.link.deliver(Dc3 + "half an ans");
        // The time-out gives the text received so far and sets the flag, so the caller can tell it
        // from a finished answer.
        QTRY_COMPARE(r.answers.size(), 1);
        QCOMPARE(r.answers[0].text, Dc3 + "half an ans");
        QVERIFY(r.answers[0].timedOut);
        // Waiting two further periods shows that the timer fires once and does not repeat.
        QTest::qWait(80);
        QCOMPARE(r.answers.size(), 1);
    }

    void aLateByteDoesNotCompleteTheNextRequest()
    {
        Rig r;
        r.engine.send(textCommand(40));
        QTRY_COMPARE(r.answers.size(), 1); // timed out
        // The instrument's answer comes after all, end mark and all.
        r.link.deliver("slow answer" + Dc1);
        QCOMPARE(r.answers.size(), 1);
        // Bytes still on the way when the next request goes are cleared with the buffers.
        r.link.incoming = "stale" + Dc1;
        const int clearsBefore = r.link.clears;
        r.engine.send(textCommand());
        QCOMPARE(r.link.clears, clearsBefore + 1);
        QCOMPARE(r.answers.size(), 1);
        r.link.deliver("fresh" + Dc1);
        QCOMPARE(r.answers.size(), 2);
        // The text holds only the fresh bytes, so neither the slow answer nor the stale one has
        // leaked into it.
        QCOMPARE(r.answers[1].text, "fresh" + Dc1);
    }

    void aNewRequestDropsTheOneWaiting()
    {
        Rig r;
        r.engine.send(textCommand(40));
        r.engine.send(textCommand(5000));
        // The first request's 40 ms pass here. If its timer had survived the second send, an
        // answer would show up; a replaced request ends without any.
        QTest::qWait(80);
        QVERIFY(r.answers.isEmpty());
        // cancel() is just as quiet, and the end mark that arrives afterwards finds nobody
        // waiting.
        r.engine.cancel();
        r.link.deliver("x" + Dc1);
        QVERIFY(r.answers.isEmpty());
    }

    void nothingIsSentOnAClosedLine()
    {
        Rig r;
        r.link.close();
        QVERIFY(!r.engine.send(textCommand()));
        QVERIFY(r.link.writes.isEmpty());
        // A failed send must not leave the engine waiting, or a time-out would later answer a
        // request that was never sent.
        QVERIFY(!r.engine.waiting());
    }

    void packetsAreAcknowledgedAndABadOneAskedAgain()
    {
        for (const QByteArray &p : {Header, Key, Deltas, End})
            QVERIFY(Flym_Checksum(p));
        QVERIFY(!Flym_Checksum(damaged(Key)));
        QVERIFY(!Flym_Checksum(Key.left(Key.size() - 1))); // shorter than its length says
        // Two bytes end before the length byte, so the check has to refuse them without reading
        // further.
        QVERIFY(!Flym_Checksum(QByteArray::fromHex("a1a1")));

        Rig r;
        r.engine.send(*downloadCommand(QStringLiteral("volFly"), QStringLiteral("1234"), 80, 1));
        // The request itself is dropped from the record, so that only the engine's replies are
        // left to compare.
        r.link.writes.clear();
        // The header in three pieces, the key damaged then sound, the deltas and the end
        // packet in one chunk.
        r.link.deliver(Header.left(1));
        r.link.deliver(Header.mid(1, 10));
        // Eleven bytes have arrived in two pieces; no reply may go out before the packet is whole.
        QVERIFY(r.link.writes.isEmpty());
        r.link.deliver(Header.mid(11));
        r.link.deliver(damaged(Key));
        r.link.deliver(Key);
        QVERIFY(r.answers.isEmpty());
        r.link.deliver(Deltas + End);
        // 0xB1 accepts a packet and 0xB2 asks for it again: header accepted, damaged key refused,
        // sound key accepted, deltas accepted. The end packet gets no reply, so five packets cause
        // four writes.
        QCOMPARE(r.link.writes, (QList<QByteArray>{"\xB1", "\xB2", "\xB1", "\xB1"}));
        QCOMPARE(r.answers.size(), 1);
        // The damaged key and the end packet are not handed over; the end packet only completes
        // the answer.
        QCOMPARE(r.answers[0].packets, (QList<QByteArray>{Header, Key, Deltas}));
        QVERIFY(!r.answers[0].timedOut);
        QCOMPARE(r.engine.packetId(), QStringLiteral("A3A3"));
        QCOMPARE(r.engine.timeoutMs(), 96000);
    }

    void packetTimeOutKeepsThePacketsSoFar()
    {
        Rig r;
        SerialCommand c = *downloadCommand(QStringLiteral("volFly"), QStringLiteral("1"), 1, 1);
        // The command's own time-out is far too long for a test, so it is shortened before
        // sending.
        c.timeoutMs = 40;
        r.engine.send(c);
        // The first 5 of the key's 21 bytes arrive. The broken packet is left out of the answer,
        // but the header received before it is kept.
        r.link.deliver(Header + Key.left(5));
        QTRY_COMPARE(r.answers.size(), 1);
        QVERIFY(r.answers[0].timedOut);
        QCOMPARE(r.answers[0].packets, QList<QByteArray>{Header});
    }

    void aLostLineDropsTheRequest()
    {
        Rig r;
        r.engine.send(textCommand(40));
        r.link.dropLine();
        QCOMPARE(r.losses, 1);
        QVERIFY(!r.engine.waiting());
        // The wait goes past the 40 ms, proving that the loss also stopped the timer. The caller
        // hears of it through lineLost alone and gets no answer.
        QTest::qWait(80);
        QVERIFY(r.answers.isEmpty());
    }
};

// No widgets are used, so an application without a display is enough. It still provides the event
// loop that the time-outs need.
QTEST_GUILESS_MAIN(TestSerialEngine)
#include "test_serial_engine.moc"

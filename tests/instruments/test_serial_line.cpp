// The request engine over a real serial port, whose far end is a simulated instrument on a
// pseudo-terminal: every model answers its identification, the end mark DC1 reaches the
// answer (no flow control swallows it), flights come as text or as acknowledged packets with a
// damaged one sent again, a silent instrument times out and an unplugged one ends the line.
#include "instruments/SerialEngine.h"
#include "instruments/SerialLink.h"
#include "support/SimulatedInstrument.h"

#include <QtTest>

namespace {
using Model = SimulatedInstrument::Model;

// Member order matters here: the engine is built on the link, so the link must be declared before
// it, and destruction runs the other way, engine first and simulated instrument last.
struct Line
{
    explicit Line(Model model) : instrument(model)
    {
        QObject::connect(&engine, &SerialEngine::answered, [this](const SerialEngine::Answer &a) { answers.append(a); });
        QObject::connect(&engine, &SerialEngine::lineLost, [this](const QString &) { ++losses; });
    }
    // The instrument is asked first, so that a pseudo-terminal that could not be made fails the
    // test before its port path is used.
    bool open() { return instrument.isOpen() && link.open(instrument.portPath()); }

    SimulatedInstrument instrument;
    SerialPortLink link;
    SerialEngine engine{link};
    QList<SerialEngine::Answer> answers;
    int losses = 0;
};

// Builds a packet as the identifier twice, one length byte, the payload and a checksum, the XOR of
// the length and the payload bytes; the identifier is left out of it. For 61 times 'h' the odd
// count leaves 0x68, and 0x3D ^ 0x68 gives 0x55, in a packet of 65 bytes. One length byte limits a
// payload to 255.
QByteArray packet(unsigned char id, const QByteArray &payload)
{
    QByteArray p;
    p += char(id);
    p += char(id);
    p += char(payload.size());
    p += payload;
    unsigned char sum = static_cast<unsigned char>(payload.size());
    for (char c : payload)
        sum ^= static_cast<unsigned char>(c);
    p += char(sum);
    return p;
}
} // namespace

Q_DECLARE_METATYPE(SimulatedInstrument::Model)

class TestSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void eachModelIsIdentified_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("expected");
        // The row is named after the model number in the answer, 6030, and not after the
        // enumerator that produces it.
        QTest::newRow("6030") << Model::Flytec6020 << "Test620" << QByteArray("$PBRSNP,6030,");
        QTest::newRow("6015") << Model::Flytec6015 << "Test615" << QByteArray("Flytec 6015");
        QTest::newRow("IQ-Basic") << Model::IqBasic << "Test615" << QByteArray("IQ-Basic");
        QTest::newRow("older Flymaster") << Model::FlymasterOld << "TestFly" << QByteArray("$PFMSNP,B1 NAV,");
    }
    void eachModelIsIdentified()
    {
        QFETCH(Model, model);
        QFETCH(QString, request);
        QFETCH(QByteArray, expected);
        Line l(model);
        QVERIFY(l.open());
        QVERIFY(l.engine.send(*requestCommand(request)));
        // The wait keeps the event loop running, without which the answer could not arrive and the
        // lambda in Line would not count it.
        QTRY_COMPARE_WITH_TIMEOUT(l.answers.size(), 1, 2000);
        const SerialEngine::Answer &a = l.answers[0];
        // Completed by its end mark, which is in the answer, well before the time-out.
        QVERIFY(!a.timedOut);
        // Bytes 19 and 17 are XOFF and XON: a port left with software flow control would take them
        // out of the stream, and both would be missing here.
        QVERIFY(a.text.startsWith(char(19)));
        QVERIFY(a.text.endsWith(char(17)));
        QVERIFY2(a.text.contains(expected), a.text.constData());
        QCOMPARE(l.instrument.received, requestCommand(request)->bytes);
    }

    void aFlightComesAsText()
    {
        Line l(Model::Flytec6020);
        const QByteArray igc = "AXXX\r\nHFDTE140715\r\nB1000004550000N00600000EA0100001000\r\nG0123\r\n";
        // Only the eighth flight holds the IGC text, so asking for "07" proves that flights are
        // numbered from zero; a neighbour would answer "x".
        for (int i = 0; i < 8; ++i)
            l.instrument.flights.append({QDateTime(QDate(2015, 7, 14), QTime(10, 0)), 600, i == 7 ? igc : "x", {}});
        QVERIFY(l.open());
        l.engine.send(*downloadCommand(QStringLiteral("vol620"), QStringLiteral("07"), 10, 1));
        QTRY_COMPARE_WITH_TIMEOUT(l.answers.size(), 1, 2000);
        QCOMPARE(l.answers[0].text, char(19) + igc + char(17));
        // The two digits after the star are the XOR of the characters between '$' and '*':
        // "PBRTR,07" gives 6D.
        QCOMPARE(l.instrument.commands, QStringList{"$PBRTR,07*6D"});
    }

    void packetsComeWithADamagedOneSentAgain()
    {
        Line l(Model::FlymasterOld);
        // Two packets share the identifier 0xA2, so the engine must keep packets in order of
        // arrival and not by identifier.
        const QList<QByteArray> packets = {packet(0xA0, QByteArray(61, 'h')), packet(0xA1, QByteArray(17, 'k')),
                                           packet(0xA2, QByteArray(12, 'd')), packet(0xA2, QByteArray(6, 'e'))};
        l.instrument.flights.append({QDateTime(QDate(2015, 5, 28), QTime(12, 13, 48)), 5025, {}, packets});
        l.instrument.damagedPackets = {2};
        QVERIFY(l.open());
        l.engine.send(*downloadCommand(QStringLiteral("volFly"), QStringLiteral("1000"), 83, 1));
        QTRY_COMPARE_WITH_TIMEOUT(l.answers.size(), 1, 2000);
        QVERIFY(!l.answers[0].timedOut);
        // Packets are kept whole, with header and checksum, and the damaged copy leaves no trace.
        // Five transmissions make this answer: one refused and four acknowledged.
        QCOMPARE(l.answers[0].packets, packets);
        QCOMPARE(l.instrument.naks, 1);
        QCOMPARE(l.instrument.acks, 4);
        QCOMPARE(l.instrument.commands, QStringList{"$PFMDNL,1000,*1C"});
    }

    void silentOrCutAnswersEndByTheTimeOut_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("cut");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("silent") << true << -1 << QByteArray();
        // Nine bytes are the opening 0x13 and the eight characters of "$PBRSNP,"; what came before
        // the cut is still handed over.
        QTest::newRow("cut before its end mark") << false << 9 << QByteArray("\x13$PBRSNP,");
    }
    void silentOrCutAnswersEndByTheTimeOut()
    {
        QFETCH(bool, silent);
        QFETCH(int, cut);
        QFETCH(QByteArray, text);
        Line l(Model::Flytec6020);
        l.instrument.silent = silent;
        l.instrument.truncateAfter = cut;
        QVERIFY(l.open());
        QElapsedTimer clock;
        clock.start();
        l.engine.send(*requestCommand(QStringLiteral("Test620")));
        QTRY_COMPARE_WITH_TIMEOUT(l.answers.size(), 1, 2000);
        QVERIFY(l.answers[0].timedOut);
        QCOMPARE(l.answers[0].text, text);
        // The lower bound shows that the engine really waited before giving up; the clock starts
        // before the request is sent, so the whole wait is counted.
        QVERIFY(clock.elapsed() >= 450);
    }

    void anUnpluggedInstrumentEndsTheLine()
    {
        Line l(Model::Flytec6020);
        l.instrument.silent = true;
        QVERIFY(l.open());
        l.engine.send(*requestCommand(QStringLiteral("lvol620")));
        // The instrument must have the command before it hangs up, so that the line is cut while a
        // request is still waiting for its answer. That request then ends as a lost line, with no
        // timed-out answer beside it.
        QTRY_VERIFY(!l.instrument.commands.isEmpty());
        l.instrument.hangUp();
        QTRY_COMPARE_WITH_TIMEOUT(l.losses, 1, 2000);
        QVERIFY(!l.link.isOpen());
        QVERIFY(l.answers.isEmpty());
    }

    void aPortThatDoesNotExistIsRefused()
    {
        SerialPortLink link;
        QVERIFY(!link.open(QStringLiteral("/dev/no-such-port")));
        QVERIFY(link.errorCode() != 0);
        QVERIFY(!link.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSerialLine)
#include "test_serial_line.moc"

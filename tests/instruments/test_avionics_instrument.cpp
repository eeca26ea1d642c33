// Our companion program `avionics` run by the download window's runner against a simulated
// Flymaster on a pseudo-terminal: the list, two flights downloaded into the logbook, the
// waypoints read and written, and a silent instrument.
#include "instruments/AvionicsFiles.h"
#include "instruments/AvionicsRunner.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "support/SimulatedInstrument.h"
#include "track/TraceIGC.h"

#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Model = SimulatedInstrument::Model;

// Builds one packet: the id twice, the payload length, the payload and a checksum byte. For id A1
// and payload 01 02 03 the bytes are A1 A1 03 01 02 03 03.
QByteArray packet(unsigned char id, const QByteArray &payload)
{
    QByteArray p;
    // The length is one byte, so a payload may not exceed 255 bytes; the largest built here has
    // 61.
    p.append(char(id)).append(char(id)).append(char(payload.size())).append(payload);
    // The checksum starts from the length and takes in the payload, but not the two id bytes: 03 ^
    // 01 ^ 02 ^ 03 = 03 in the example.
    unsigned char sum = static_cast<unsigned char>(payload.size());
    for (char c : payload)
        sum ^= static_cast<unsigned char>(c);
    return p.append(char(sum));
}

// A flight of 14 July 2015 from `start` (seconds after midnight UTC): a header, a key position
// and 30 packets of 10 one-second fixes climbing 1 m a second and drifting north.
SimulatedInstrument::Flight packetFlight(int start)
{
    SimulatedInstrument::Flight f;
    // The key packet counts its time in seconds from this moment.
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime at = QDateTime(QDate(2015, 7, 14), QTime(0, 0), Qt::UTC).addSecs(start);
    // Rebuilt from date and time, this keeps the clock reading and drops the UTC mark. 13:20 stays
    // 13:20 in any time zone, where a conversion to local time would shift it.
    f.start = QDateTime(at.date(), at.time());
    // 30 packets of 10 fixes, one second each, make 300 seconds.
    f.seconds = 300;
    // Fields are written at fixed offsets into a zeroed block. Each replace() below swaps as many
    // bytes as it puts in, which keeps the header at 61 bytes and the later offsets in place.
    QByteArray header(61, '\0');
    qToLittleEndian<qint16>(103, header.data());
    qToLittleEndian<qint32>(9876, header.data() + 4);
    header.replace(16, 4, "ANNE");
    header.replace(31, 5, "OZONE");
    f.packets << packet(0xA0, header);
    QByteArray key(17, '\0');
    // The numbers sit at odd offsets, which qToLittleEndian can write to without alignment, and
    // their byte order does not depend on the machine.
    qToLittleEndian<qint32>(2750000, key.data() + 1);
    qToLittleEndian<qint32>(-360000, key.data() + 5);
    qToLittleEndian<qint16>(1000, key.data() + 9);
    qToLittleEndian<qint16>(8990, key.data() + 11);
    qToLittleEndian<qint32>(qint32(base.secsTo(at)), key.data() + 13);
    // The key has to come before the A2 packets, whose groups are steps from its position.
    f.packets << packet(0xA1, key);
    for (int p = 0; p < 30; ++p) {
        // Ten groups of six bytes make a payload of 60.
        QByteArray deltas;
        for (int g = 0; g < 10; ++g)
            deltas += QByteArray::fromHex("800300010001");
        f.packets << packet(0xA2, deltas);
    }
    return f;
}

// Members are built in the order they are declared, so the logbook fixture exists before the
// instrument and the runner and goes away after them.
struct Rig
{
    // The runner looks in the build's own folder, and gets 20 s because a whole flight has to pass
    // over the line.
    Rig() : instrument(Model::FlymasterOld), runner({QStringLiteral(VANTIL_LIBRARY_DIR)}, 20000)
    {
        exchange = work.filePath(QStringLiteral("work folder/flymaster.txt"));
        // The folder must exist before the program writes its file there. Its name has a space, as
        // in the argument test.
        QDir().mkpath(QFileInfo(exchange).absolutePath());
    }
    // Each call uses the same exchange file and the same `output`, so a result has to be read
    // before the next run replaces it.
    int run(const QString &op) { return runner.run(instrument.portPath(), op, exchange, output); }

    LogbookFixture f;
    SimulatedInstrument instrument;
    AvionicsRunner runner;
    QTemporaryDir work;
    QString exchange;
    QString output;
};

} // namespace

class TestAvionicsInstrument : public QObject
{
    Q_OBJECT

private slots:
    void listsAndDownloadsTwoFlightsIntoTheLogbook()
    {
        Rig r;
        r.instrument.flights = {packetFlight(9 * 3600), packetFlight(13 * 3600 + 20 * 60)};
        // One packet is damaged in each download, which gives the two refusals counted at the end.
        r.instrument.damagedPackets = {3};
        // Checked first, so that a program that was not built fails here and not as an odd exit
        // code later.
        QVERIFY(!r.runner.program().isEmpty());
        QCOMPARE(r.run(QStringLiteral("0")), 0);
        QCOMPARE(r.output, QStringLiteral("B1 NAV;9876;1.05"));
        // The list is parsed into memory before the loop, as the first download overwrites the
        // exchange file it came from.
        const QList<AvionicsFlight> flights = parseAvionicsList(readExchangeLines(r.exchange));
        QCOMPARE(flights.size(), 2);
        QCOMPARE(flights[1].tag, QStringLiteral("1001"));
        // 13 x 3600 + 20 x 60 seconds after midnight is 13:20, listed without any zone shift.
        QCOMPARE(flights[1].start, QDateTime(QDate(2015, 7, 14), QTime(13, 20)));

        for (const AvionicsFlight &flight : flights) {
            // The tag from the list is the operation that asks for that flight.
            QCOMPARE(r.run(flight.tag), 0);
            const QString igc = Avionics_Flight(r.output, flight.dateLine, r.exchange, QStringLiteral("JEAN"),
                                                QStringLiteral("ALPHA 6"), {1, 2, 3}, QDateTime::currentDateTime());
            // One fix from the key packet and 30 x 10 from the steps make 301; a lost or doubled
            // packet would change the count.
            QCOMPARE(igc.count(QStringLiteral("\r\nB")), 301);
            TraceIGC t;
            t.ficIGC = igc;
            t.Decode_IGC(true);
            QVERIFY(t.Decodage);
            t.sEngin = t.sVoile;
            QCOMPARE(Insere_Vol(t), InsertResult::Inserted);
        }
        QCOMPARE(r.f.rows(QStringLiteral("SELECT V_Engin FROM Vol")).size(), 2);
        // The damaged packet was asked again each time.
        QCOMPARE(r.instrument.naks, 2);
        // The prefix covers the request of either flight. Two matches mean that the damaged packet
        // was repeated without sending a whole request again.
        QCOMPARE(r.instrument.commands.filter(QStringLiteral("$PFMDNL,100")).size(), 2);

        // A flight the instrument does not hold.
        QCOMPARE(r.run(QStringLiteral("1007")), 4);
    }

    void readsAndWritesWaypoints()
    {
        Rig r;
        r.instrument.waypoints = {"$PFMWPL,4553.000,N,00612.000,E,1000,ONE*", "$PFMWPL,4554.000,N,00613.000,E,1200,TWO*"};
        QCOMPARE(r.run(QStringLiteral("wr")), 0);
        // Each sentence kept ends with a line feed, so counting them counts the waypoints.
        const QString read = readWaypointSentences(r.exchange);
        QCOMPARE(read.count(u'\n'), 2);
        QVERIFY(read.startsWith(QStringLiteral("$PFMWPL,4553.000,N,00612.000,E,1000,ONE*")));

        // The sentences written have another field order than those read: the name comes before
        // the altitude, ONE,1000 and not 1000,ONE.
        QVERIFY(writeWaypointSentences(r.exchange, {"$PFMWPR,4553.000,N,00612.000,E,ONE,1000*",
                                                    "$PFMWPR,4554.000,N,00613.000,E,TWO,1200*"}));
        QCOMPARE(r.run(QStringLiteral("ww")), 0);
        QCOMPARE(r.instrument.commands.filter(QStringLiteral("$PFMWPR,")).size(), 2);
        // The raw bytes are checked here for how the exchange closes: a space, the bare $PFMSNP,
        // sentence and two line feeds.
        QVERIFY(r.instrument.received.endsWith(" $PFMSNP,\n\n"));
    }

    void aSilentInstrumentIsNoConnection()
    {
        Rig r;
        r.instrument.silent = true;
        r.output = QStringLiteral("kept");
        // 1 is the program's own exit code. The program gave up by itself before the runner's 20 s
        // ran out, which would have returned TimedOut.
        QCOMPARE(r.run(QStringLiteral("0")), 1);
        QCOMPARE(r.output, QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestAvionicsInstrument)
#include "test_avionics_instrument.moc"

// The serial instruments' flight lists: reading the three list answers in the instrument's
// order, the NEW and OLD test against the logbook, the identifiers and durations queued for a
// download, the completeness rule of a downloaded track and the rows' colours.
#include "instruments/InstrumentFlights.h"
#include "logbook/LogbookFixture.h"

#include <QtTest>

namespace {
// Puts list text between byte 19 and byte 17, the ASCII control codes DC3 and DC1, so that
// parseFlightList gets each answer with the marks around it and has to drop them itself.
QByteArray framed(const QByteArray &text)
{
    return char(19) + text + char(17);
}
} // namespace

// QTest carries data columns as meta-type values, so the enum is declared here, at global scope
// and ahead of the first addColumn and QFETCH that name it.
Q_DECLARE_METATYPE(SerialFamily)

class TestInstrumentFlights : public QObject
{
    Q_OBJECT

private slots:
    // Each row must describe the same two flights, since the test function compares the first
    // flight's start and duration with fixed values and also reads a second one.
    void listAnswersAreReadInTheInstrumentsOrder_data()
    {
        QTest::addColumn<SerialFamily>("family");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("tag");
        QTest::newRow("6020") << SerialFamily::Flytec6020
                              << framed("$PBRTL,02,00,28.05.15,12:13:48,01:23:45*3A\r\n"
                                        "$PBRTL,02,01,29.05.15,09:00:00,00:10:00*3B\r\n")
                              << QStringList{"00", "01"} << QString();
        // Of the three families only this one yields a tag, equal to the flight number; the other
        // rows expect an empty one.
        QTest::newRow("older Flymaster") << SerialFamily::Flymaster
                                         << framed("$PFMLST,2,1000,28.05.15,12:13:48,01:23:45*11\r\n"
                                                   "$PFMLST,2,1001,29.05.15,09:00:00,00:10:00*10\r\n")
                                         << QStringList{"1000", "1001"} << QStringLiteral("1000");
        // Here fields are split by semicolons, there is no sentence name or checksum, and
        // numbering begins at 01 instead of 00.
        QTest::newRow("6015") << SerialFamily::Flytec6015
                              << framed("01;28.05.15;12:13:48;01:23:45\r\n02;29.05.15;09:00:00;00:10:00\r\n")
                              << QStringList{"01", "02"} << QString();
        // The sentence without fields and the blank line are skipped without taking a row, and the
        // last flight is read although no line end follows it.
        QTest::newRow("an echo and blank lines are no flights")
            << SerialFamily::Flytec6020
            << framed("$PBRTL,*74\r\n\r\n$PBRTL,02,00,28.05.15,12:13:48,01:23:45*3A\r\n"
                      "$PBRTL,02,01,29.05.15,09:00:00,00:10:00*3B")
            << QStringList{"00", "01"} << QString();
    }
    void listAnswersAreReadInTheInstrumentsOrder()
    {
        QFETCH(SerialFamily, family);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, numbers);
        QFETCH(QString, tag);
        const QList<InstrumentFlight> flights = parseFlightList(family, answer);
        QStringList got;
        for (const InstrumentFlight &f : flights)
            got << f.number;
        // Comparing the numbers first ends the test on a wrong count, before flights[0] and
        // flights[1] are indexed.
        QCOMPARE(got, numbers);
        QCOMPARE(flights[0].start, QDateTime(QDate(2015, 5, 28), QTime(12, 13, 48)));
        QCOMPARE(flights[0].duration, QStringLiteral("01:23:45"));
        // 01:23:45 is 3600 + 1380 + 45 = 5025 seconds.
        QCOMPARE(flights[0].durationSeconds(), 5025);
        QCOMPARE(flights[0].tag, tag);
        QVERIFY(flights[1].readable());
    }

    void anUnreadableLineKeepsItsRow()
    {
        // The flights are asked for by their place in the list: a damaged line must not move
        // the ones after it.
        const QList<InstrumentFlight> flights = parseFlightList(
            SerialFamily::Flytec6020, framed("$PBRTL,03,00,28.05.15,12:13:48,01:23:45*3A\r\n"
                                             "$PBRTL,03,01,2#.05.15,1\r\n"
                                             "$PBRTL,03,02,29.05.15,09:00:00,00:10:00*3B\r\n"));
        QCOMPARE(flights.size(), 3);
        QVERIFY(!flights[1].readable());
        // With no start to show, startText falls back to the raw line, without its line end.
        QCOMPARE(startText(flights[1]), QStringLiteral("$PBRTL,03,01,2#.05.15,1"));
        QVERIFY(flights[2].readable());
        // An answer made of the two marks alone gives an empty list, not one unreadable row.
        QCOMPARE(parseFlightList(SerialFamily::Flytec6020, framed("")).size(), 0);
    }

    void storedFlightsAreOld()
    {
        LogbookFixture f;
        f.addFlight(QStringLiteral("2015-05-28 14:15:00"), 5025); // local time: two hours on, minute near
        const auto flight = [](const QString &start, const QString &duration) {
            InstrumentFlight fl;
            fl.start = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            fl.duration = duration;
            return fl;
        };
        // 12:13 against the stored 14:15 is a shift of two hours and two minutes, and 01:23:45
        // equals the stored 5025 seconds, so the flight counts as known.
        QVERIFY(isStored(f.db(), SerialFamily::Flytec6020, flight("2015-05-28 12:13:48", "01:23:45")));
        QVERIFY(isStored(f.db(), SerialFamily::Flymaster, flight("2015-05-28 12:13:48", "01:23:45")));
        // 01:25:45 is 5145 seconds, 120 more than stored: a matching start alone does not make a
        // flight old.
        QVERIFY(!isStored(f.db(), SerialFamily::Flytec6020, flight("2015-05-28 12:13:48", "01:25:45")));
        QVERIFY(!isStored(f.db(), SerialFamily::Flytec6020, flight("2015-05-29 12:13:48", "01:23:45")));
        // The 6015's duration is lengthened by the shift of the start minute (two here).
        QVERIFY(isStored(f.db(), SerialFamily::Flytec6015, flight("2015-05-28 12:13:48", "01:21:45")));
        // 01:21:45 is 4905 seconds. The 6015 adds the two minutes and reaches 5025; the 6020
        // compares the duration as it is and misses.
        QVERIFY(!isStored(f.db(), SerialFamily::Flytec6020, flight("2015-05-28 12:13:48", "01:21:45")));
        // A flight without start or duration matches nothing, so a damaged row is never taken for
        // a stored one.
        InstrumentFlight unreadable;
        QVERIFY(!isStored(f.db(), SerialFamily::Flytec6020, unreadable));
    }

    // The 6020 is asked by a decimal place padded to two digits, the 6015 by an upper-case
    // hexadecimal one of at least two digits (300 = 256 + 2 * 16 + 12 gives 12C), and Flymaster by
    // the tag, whatever the place.
    void queuedIdentifiersAndDurations()
    {
        QCOMPARE(Ref_Vol(SerialFamily::Flytec6020, 7, QString()), QStringLiteral("07"));
        QCOMPARE(Ref_Vol(SerialFamily::Flytec6020, 12, QString()), QStringLiteral("12"));
        QCOMPARE(Ref_Vol(SerialFamily::Flytec6015, 3, QString()), QStringLiteral("03"));
        QCOMPARE(Ref_Vol(SerialFamily::Flytec6015, 10, QString()), QStringLiteral("0A"));
        QCOMPARE(Ref_Vol(SerialFamily::Flytec6015, 300, QString()), QStringLiteral("12C"));
        QCOMPARE(Ref_Vol(SerialFamily::Flymaster, 3, QStringLiteral("1003")), QStringLiteral("1003"));
        // Whole minutes only: 60 + 23 = 83, and the seconds are dropped, not rounded, as 00:10:59
        // shows.
        QCOMPARE(Duree_Min(QStringLiteral("01:23:45")), 83);
        QCOMPARE(Duree_Min(QStringLiteral("00:10:59")), 10);
        QCOMPARE(Duree_Min(QStringLiteral("20:00:00")), 1200);
    }

    // The rows fit one rule: split the text at its line ends, counting the piece after the last
    // one, and a piece starting with G must be second or third from the end.
    void completeTracks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");
        QTest::newRow("four lines, no final line feed, G last") << "A\nB\nB\nG" << false;
        // Five pieces, the last empty, put G second from the end. Without the final line feed, as
        // in the row above, G is last itself and the track is refused.
        QTest::newRow("four lines each ended, G fourth") << "A\nB\nB\nG\n" << true;
        QTest::newRow("A, three B, G, all ended") << "A\nB\nB\nB\nG\n" << true;
        QTest::newRow("one empty line after G") << "A\nB\nB\nB\nG\n\n" << true;
        QTest::newRow("two empty lines after G") << "A\nB\nB\nB\nG\n\n\n" << false;
        QTest::newRow("an L line after G") << "A\nB\nB\nG\nL\n" << true;
        QTest::newRow("two lines after G, ended") << "A\nB\nB\nG\nL\nL\n" << false;
        QTest::newRow("two lines after G, not ended") << "A\nB\nB\nG\nL\nL" << true;
        // Carriage returns separate lines only where the text has no line feed; a single line
        // feed, two rows below, leaves just two pieces.
        QTest::newRow("carriage returns only") << "A\rB\rB\rG\r" << true;
        QTest::newRow("CR LF pairs") << "A\r\nB\r\nB\r\nG\r\n" << true;
        QTest::newRow("one line feed among carriage returns") << "A\rB\nB\rB\rG\r" << false;
        QTest::newRow("lower-case g") << "A\nB\nB\ng\n" << true;
        QTest::newRow("empty") << "" << false;
        // The end mark forms the last piece, so G1 is second from the end. The literal is split
        // after \x13 because A is a hexadecimal digit and would be read into the escape.
        QTest::newRow("an instrument's answer, end mark last") << "\x13" "A\r\nB\r\nB\r\nG1\r\n\x11" << true;
    }
    void completeTracks()
    {
        QFETCH(QString, text);
        QFETCH(bool, complete);
        QCOMPARE(Valid_Trace(text), complete);
    }

    void rowsAreColouredByTheirMark()
    {
        QCOMPARE(markColour(MarkNew, false), QColor(51, 51, 255));
        QCOMPARE(markColour(MarkOld, false), QColor(0, 102, 0));
        QCOMPARE(markColour(MarkOld, true), QColor(255, 255, 255));
        QCOMPARE(markColour(MarkNew, true), QColor(255, 255, 255));
        // An empty or unknown mark yields no colour at all, even with the second argument true,
        // which otherwise gives white for both marks.
        QVERIFY(!markColour(QString(), false));
        QVERIFY(!markColour(QStringLiteral("?"), true));
    }
};

// Runs under QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestInstrumentFlights)
#include "test_instrument_flights.moc"

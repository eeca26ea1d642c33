// The companion program of the newer Flymaster: finding it, its argument lists, its exit codes
// and time-out, and the exchange file it leaves: the flight list, one flight's IGC text and
// the waypoint sentences. A small shell script stands in for the program and records how it
// was called.
#include "instruments/AvionicsFiles.h"
#include "instruments/AvionicsRunner.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both values are fixed because they show up in the text that flightTextGolden compares, Version
// as 1.2.3 and Now as 01/06/2024 10:20.
const ProgramVersion Version{1, 2, 3};
const QDateTime Now(QDate(2024, 6, 1), QTime(10, 20));

// A stand-in that writes its arguments, one a line, into `log`, prints `output` and exits with
// `status` (or sleeps when `status` is negative).
QString standIn(const QString &folder, const QString &name, const QString &log, const QString &output, int status)
{
    const QString path = QDir(folder).filePath(QStringLiteral("avionics"));
    // The single `>` empties the log at each run, so it holds the last call only. "$@" in quotes
    // keeps an argument with spaces on one line, which lets a test see where arguments begin and
    // end. The log path stands in single quotes and so must not contain one itself.
    QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n";
    // The name goes after the arguments, as the last line of the log, and tells which copy ran.
    script += "echo " + name.toUtf8() + " >> '" + log.toUtf8() + "'\n";
    script += "printf '%s' '" + output.toUtf8() + "'\n";
    // exec turns the shell itself into sleep, so killing the started process ends the sleep too.
    // Without it a child could live on and hold the output pipe open.
    script += status < 0 ? QByteArray("exec sleep 30\n") : "exit " + QByteArray::number(status) + "\n";
    writeFile(path, script);
    // Without the execute permission the runner does not take the file for a program, as
    // aMissingProgramRunsNothing checks.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestAvionics : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the test slots. A fixed default locale keeps locale-dependent
    // text the same on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void argumentsAreSeparateAndNeverQuoted()
    {
        TestApp t;
        QTemporaryDir dir;
        // Nothing is written in this folder at first, so the runner has to go on to the second one
        // in its list.
        const QString installed = dir.filePath(QStringLiteral("installed"));
        const QString beside = dir.filePath(QStringLiteral("beside"));
        const QString log = dir.filePath(QStringLiteral("args.log"));
        standIn(beside, QStringLiteral("beside"), log, {}, 0);
        const AvionicsRunner runner({installed, beside});
        // The space in the folder name is deliberate: a path split at the space or wrapped in
        // quotes would change the logged lines.
        const QString file = dir.filePath(QStringLiteral("work folder/flymaster.txt"));
        // Starts non-empty, so that the check below shows a successful run clearing it when the
        // program prints nothing.
        QString output = QStringLiteral("kept");
        QCOMPARE(runner.run(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("0"), file, output), 0);
        QCOMPARE(QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"-d", "/dev/ttyUSB0", "-f", "0", "-o", file, "beside"}));
        QCOMPARE(output, QString()); // printed nothing

        // The installed program wins over ours.
        standIn(installed, QStringLiteral("installed"), log, {}, 0);
        // The same runner now picks the copy written after the runner was built, so the folders
        // are searched at the run and not once in the constructor.
        QCOMPARE(runner.run(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("wr"), file, output), 0);
        QCOMPARE(QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"-d", "/dev/ttyUSB0", "-wr", "-o", file, "installed"}));
        // A lettered operation becomes a single switch, ww giving -ww, while a number such as 12
        // is passed as the value of -f.
        QCOMPARE(avionicsArguments(QStringLiteral("/dev/x"), QStringLiteral("ww"), file),
                 (QStringList{"-d", "/dev/x", "-ww", "-o", file}));
        QCOMPARE(avionicsArguments(QStringLiteral("/dev/x"), QStringLiteral("12"), file),
                 (QStringList{"-d", "/dev/x", "-f", "12", "-o", file}));
        // A bare port name gets /dev/ in front; a path that already has it is left as it is.
        QCOMPARE(companionDevicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(companionDevicePath(QStringLiteral("/dev/pts/4")), QStringLiteral("/dev/pts/4"));
    }

    void exitCodesAndTheirMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << 0 << 0 << QString();
        // Codes 1 to 7 take their message from text rows 651 to 657: code 3 gives 650 + 3, row
        // 653.
        for (int c = 1; c <= 7; ++c)
            QTest::newRow(qPrintable(QStringLiteral("instrument code %1").arg(c))) << c << c << QStringLiteral("row %1").arg(650 + c);
        // A code outside 1 to 7 has no text row, so the message carries the number itself.
        QTest::newRow("beyond the instrument's codes") << 12 << 12 << QStringLiteral("Flymaster error 12");
        QTest::newRow("hung, killed at the time-out") << -1 << int(AvionicsRunner::TimedOut)
                                                      << QStringLiteral("The companion program avionics did not answer and was stopped.");
    }
    void exitCodesAndTheirMessages()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestApp t;
        t.app.Lang = 1;
        // Known texts are put into the language column selected by Lang, so the messages can be
        // traced back to their rows whatever the real wording is.
        for (int row = 651; row <= 657; ++row)
            t.app.LangRef(row, 1) = QStringLiteral("row %1").arg(row);
        QTemporaryDir dir;
        // The same identification is printed in each row, failing ones included. That is what
        // shows the output of a failed run being dropped.
        standIn(dir.path(), QStringLiteral("x"), dir.filePath(QStringLiteral("log")), QStringLiteral("GpsSD;12345;1.05\n"), status);
        const AvionicsRunner runner({dir.path()}, 1500);
        QString output = QStringLiteral("earlier");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runner.run(QStringLiteral("/dev/x"), QStringLiteral("3"), dir.filePath(QStringLiteral("f")), output), code);
        // The bound lies between the 1.5 s time-out and the 30 s sleep: the hung row passes only
        // if the program was stopped and not waited for.
        QVERIFY(clock.elapsed() < 10000);
        // Only a success replaces the identification kept from before.
        QCOMPARE(output, code == 0 ? QStringLiteral("GpsSD;12345;1.05\n") : QStringLiteral("earlier"));
        if (code != 0)
            QCOMPARE(avionicsMessage(code), message);
    }

    void aMissingProgramRunsNothing()
    {
        TestApp t;
        t.app.Lang = 1;
        QTemporaryDir dir;
        // Not executable: not a program.
        writeFile(dir.filePath(QStringLiteral("avionics")), "#!/bin/sh\nexit 0\n");
        // The first folder does not exist and the second holds a file that cannot be executed, so
        // the search goes through both and finds nothing.
        const AvionicsRunner runner({dir.filePath(QStringLiteral("none")), dir.path()});
        QString output = QStringLiteral("kept");
        QCOMPARE(runner.run(QStringLiteral("/dev/x"), QStringLiteral("0"), dir.filePath(QStringLiteral("f")), output),
                 int(AvionicsRunner::NotFound));
        QCOMPARE(output, QStringLiteral("kept"));
        // No arguments are recorded, since no program was started.
        QVERIFY(runner.lastArguments().isEmpty());
        QCOMPARE(avionicsMessage(AvionicsRunner::NotFound), QStringLiteral("The companion program avionics was not found."));
    }

    void flightListLines()
    {
        // Two of the seven lines are kept: 003, and the one with noise before the sentence and no
        // checksum. The $PFMSNP line is another sentence, 004 lacks its duration, and the last
        // three have durations that are refused.
        const QList<AvionicsFlight> flights = parseAvionicsList(
            {"$PFMSNP,junk", "$PFMLST,xx,003,28.05.15,12:13:48,01:23:45*3C", "$PFMLST,xx,004,28.05.15,12:13:48",
             "noise $PFMLST,2,0,01.06.24,09:05:00,00:10:00",
             // durations beyond any flight (3600 x INT_MAX once overflowed): unreadable lines
             "$PFMLST,xx,005,28.05.15,12:13:48,9e99:00:00", "$PFMLST,xx,006,28.05.15,12:13:48,99999999",
             "$PFMLST,xx,007,28.05.15,12:13:48,00:9e9:00"});
        QCOMPARE(flights.size(), 2);
        QCOMPARE(flights[0].number, QStringLiteral("003"));
        // The tag is the number without its leading zeros, in the form run() takes as an
        // operation: "003" gives "3". Nothing is left of "0", hence the empty tag of the second
        // flight.
        QCOMPARE(flights[0].tag, QStringLiteral("3"));
        // The date is day, month and two-digit year, and 15 is read as 2015.
        QCOMPARE(flights[0].start, QDateTime(QDate(2015, 5, 28), QTime(12, 13, 48)));
        QCOMPARE(flights[0].startTime, QStringLiteral("12:13:48"));
        QCOMPARE(flights[0].duration, QStringLiteral("01:23:45"));
        // 1 x 3600 + 23 x 60 + 45 = 5025.
        QCOMPARE(flights[0].durationSeconds, 5025);
        QCOMPARE(flights[0].dateLine, QStringLiteral("HFDTE280515"));
        QCOMPARE(flights[1].tag, QString()); // flight "0" has no number to ask for
        // The three fields between semicolons are model, serial number and firmware. The final
        // line break is dropped, and with one field short the result is empty.
        QCOMPARE(avionicsIdentification(QStringLiteral("GpsSD;12345;1.05\n")), QStringLiteral("FLYMASTER GpsSD S/N 12345 Firmware 1.05"));
        QCOMPARE(avionicsIdentification(QStringLiteral("GpsSD;12345")), QString());
    }

    void flightTextGolden()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("flymaster.txt"));
        // The date and the L line in the file are there to be left out: the result takes its date
        // from the argument, 280515 and not 010203, and keeps just the B lines of the file.
        writeFile(file, "HFDTE010203\r\nB1213484550000N00600000EA0099700997\r\nLXXX logger\r\n"
                        "B1213494550006N00600000EA0099800998\r\n");
        const QString text = Avionics_Flight(QStringLiteral("GpsSD;12345;1.05\n"), QStringLiteral("HFDTE280515"), file,
                                             QStringLiteral("JEAN"), QStringLiteral("ALPHA 6"), Version, Now);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 8), (QStringList{"AXQV GpsSD S/N 12345", "HFDTE280515", "HFPLTPILOT:JEAN",
                                               "HFGTYGLIDERTYPE:ALPHA 6", "HPCIDCOMPETITIONID: ",
                                               "HFRFWFIRMWAREVERSION: 1.05", "B1213484550000N00600000EA0099700997",
                                               "B1213494550006N00600000EA0099800998"}));
        // The whole remainder is compared, so the text has to end right after the G line. A final
        // line break would add an empty string to the list.
        QCOMPARE(lines.mid(8), (QStringList{"LXQV Vantil version 1.2.3", "LXQV Downloaded 01/06/2024 10:20",
                                            "G1c96a3bf25c2a754e96a4bcff788cc784340f348"}));

        // With an identification of two fields the first line falls back to FLYMASTER and the
        // hardware version to unknown. An empty pilot still gets its header line.
        const QString unknown = Avionics_Flight(QStringLiteral("GpsSD;12345"), QStringLiteral("HFDTE280515"), file,
                                                QString(), QString(), Version, Now);
        QVERIFY(unknown.startsWith(QStringLiteral("AXQV FLYMASTER\r\nHFDTE280515\r\nHFPLTPILOT:\r\n")));
        QVERIFY(unknown.contains(QStringLiteral("\r\nHFRHWHARDWAREVERSION: unknown\r\n")));

        // A file without a single B line gives an empty text, and so does a file that does not
        // exist, checked next.
        writeFile(file, "HFDTE010203\r\nLXXX only\r\n");
        QVERIFY(Avionics_Flight({}, QStringLiteral("HFDTE280515"), file, {}, {}, Version, Now).isEmpty());
        QVERIFY(Avionics_Flight({}, QStringLiteral("HFDTE280515"), file + "x", {}, {}, Version, Now).isEmpty());
    }

    void waypointSentences()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("flymaster.txt"));
        // A line is kept whole when the sentence stands anywhere in it, so the xx in front
        // survives. The noise line goes, and CR LF becomes a plain LF.
        writeFile(file, "$PFMWPL,4553.000,N,00612.000,E,1000,ONE*00\r\nnoise\r\nxx$PFMWPL,2*00\r\n");
        QCOMPARE(readWaypointSentences(file), QStringLiteral("$PFMWPL,4553.000,N,00612.000,E,1000,ONE*00\nxx$PFMWPL,2*00\n"));
        QCOMPARE(readWaypointSentences(file + "x"), QString());
        // The file is replaced, one checksummed line per sentence.
        QVERIFY(writeWaypointSentences(file, {"$PFMWPR,A*", "$PFMWPR,B*"}));
        // The two digits are the XOR, in hexadecimal, of the characters between $ and *. "PFMWPR,"
        // gives 22; with A (41) that makes 63, with B (42) it makes 60.
        QCOMPARE(readFile(file), QByteArray("$PFMWPR,A*63\n$PFMWPR,B*60\n"));
        // An empty list counts as a success and empties the file, so no sentence of an earlier
        // exchange stays behind.
        QVERIFY(writeWaypointSentences(file, {}));
        QCOMPARE(readFile(file), QByteArray());
    }
};

// No widgets are used here, so the test runs without a display. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAvionics)
#include "test_avionics.moc"

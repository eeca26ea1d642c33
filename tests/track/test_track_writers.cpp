/*
 * Checks what a track looks like once written: the exact IGC and GPX text, the names and places of
 * the files, and the errors when a value is missing or a file cannot be written. Most tests start
 * from canonicalTrack, change the fields they are about, call a writer and compare the text in
 * ficIGC or read back from disk. Encode_IGC builds ficIGC from the points, and the IGC file
 * exports write ficIGC as it stands, whereas the GPX exports work from the points directly. The
 * last test has gpsbabel read the files.
 */
#include "TrackFixtures.h"

#include "app/App.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The IGC and GPX writers and the files a track is exported to.
namespace {
// Three points stored in local time at UTC+2 just after local midnight, so their UTC times
// fall on the day before: a south-west point with a negative altitude and a point at 0/0.
std::shared_ptr<TraceIGC> canonicalTrack()
{
    auto t = trackWithEnv();
    // The outer blanks are deliberate: the IGC header and the GPX track name keep them, while the
    // GPX author and the suggested file name drop them.
    t->sPilote = QStringLiteral(" Ann Lee ");
    t->sVoile = QStringLiteral("Alpha 6");
    // Minutes ahead of UTC. 00:30 on 5 July less 120 minutes is 22:30 on 4 July, hence HFDTE040714
    // and B2230.
    t->GMTOffset = 120;
    t->Date_Vol = CivilTime::fromFields(2014, 7, 5, 0, 30, 0);
    // The date is held twice, as a time and as text, and the suggested name is built from the
    // text, so both have to be set together.
    t->Date_Vol_SQL = t->Date_Vol->sqlDateTime();
    // The barometric and GPS altitudes differ in each point, so a writer that mixes them up is
    // caught.
    const auto point = [](int second, double lat, double lon, int baro, int gps) {
        auto p = std::make_shared<PointIGC>();
        p->dHeure = CivilTime::fromFields(2014, 7, 5, 0, 30, second);
        p->Latitude = lat;
        p->Longitude = lon;
        p->AltiBaro = baro;
        p->AltiGPS = gps;
        return p;
    };
    // The second longitude has more digits than IGC can hold: 0.123456789 * 60 = 7.407407 minutes,
    // written as 00607407W. GPX keeps the whole number.
    t->Tb_Good_Points = {point(0, 45.5, 6.25, 1200, 1234), point(5, -45.5, -6.123456789, 0, -12), point(10, 0, 0, 5, 0)};
    return t;
}

QString readText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty string, which then fails the caller's
    // comparison with the expected text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text of the first element of that name in a GPX document, read by Qt's XML reader;
// the reader's error instead when the document is not well-formed.
QString firstElementText(const QString &document, const QString &name, int skip = 0)
{
    QXmlStreamReader r(document);
    QString found;
    while (!r.atEnd()) {
        r.readNext();
        // The order of the conditions matters: skip counts down only on a start tag of the wanted
        // name. With skip = 1 the first match lowers it to 0 and the second one is read.
        if (r.isStartElement() && r.name() == name && found.isNull() && skip-- == 0)
            found = r.readElementText();
    }
    // The loop runs to the end of the document even after a match, so an error behind the wanted
    // element is reported too.
    return r.hasError() ? QStringLiteral("error: ") + r.errorString() : found;
}
} // namespace

class TestTrackWriters : public QObject
{
    Q_OBJECT

private slots:
    void igcText()
    {
        auto t = canonicalTrack();
        t->Encode_IGC();
        // A B record holds the UTC time, latitude, longitude, the letter A and two altitudes of
        // five characters. The first altitude is 00000 in each record, even where AltiBaro is
        // 1200; the second is AltiGPS, with the minus sign taking one of the five places (-0012).
        // Zero coordinates get N and E. Lines are joined by CR LF, with none after the last.
        QCOMPARE(t->ficIGC, QStringLiteral("AXQV\r\n"
                                           "HFDTE040714\r\n"
                                           "HFPLTPILOT: Ann Lee \r\n"
                                           "HFGTYGLIDERTYPE:Alpha 6\r\n"
                                           "HFGIDGLIDERID:\r\n"
                                           "HODTM100GPSDATUM: WGS-84\r\n"
                                           "HOCIDCOMPETITIONID:\r\n"
                                           "HOCCLCOMPETITION CLASS:\r\n"
                                           "HOSITSite:\r\n"
                                           "B2230004530000N00615000EA0000001234\r\n"
                                           "B2230054530000S00607407WA00000-0012\r\n"
                                           "B2230100000000N00000000EA0000000000\r\n"
                                           "LXQV Vantil version 4.5.6\r\n"
                                           "LXQV Downloaded 2015-07-14 13:05"));

        // No point: the header and the two comments. The date is still the UTC one.
        t->Tb_Good_Points.clear();
        // An empty pilot name leaves the header line in place with nothing after the colon.
        t->sPilote.clear();
        t->Encode_IGC();
        // Without points the header date comes from Date_Vol, moved to UTC. The second call
        // replaces the earlier text and does not add to it.
        QCOMPARE(t->ficIGC, QStringLiteral("AXQV\r\nHFDTE040714\r\nHFPLTPILOT:\r\nHFGTYGLIDERTYPE:Alpha 6\r\nHFGIDGLIDERID:\r\n"
                                           "HODTM100GPSDATUM: WGS-84\r\nHOCIDCOMPETITIONID:\r\nHOCCLCOMPETITION CLASS:\r\n"
                                           "HOSITSite:\r\nLXQV Vantil version 4.5.6\r\nLXQV Downloaded 2015-07-14 13:05"));
    }

    void igcTimesInUtc_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("record");
        QTest::newRow("+120") << 120 << "2014-07-05 14:05:09" << "HFDTE050714 B120509";
        // A negative offset is added back: 23:30 + 5 h = 04:30 on the next day, so the header date
        // moves forward as well.
        QTest::newRow("-300, next day in UTC") << -300 << "2014-07-05 23:30:00" << "HFDTE060714 B043000";
        // An offset that is not a whole number of hours: 05:00 less 5 h 45 min is 23:15 on the day
        // before, here also in the previous month and year.
        QTest::newRow("+345") << 345 << "2014-01-01 05:00:00" << "HFDTE311213 B231500";
    }

    void igcTimesInUtc()
    {
        QFETCH(int, offset);
        QFETCH(QString, local);
        QFETCH(QString, record);
        auto t = canonicalTrack();
        t->GMTOffset = offset;
        const QDateTime when = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        t->Tb_Good_Points.resize(1);
        // Date_Vol keeps its value from canonicalTrack. As the expected header dates follow this
        // point, the first point decides the header date when there is one.
        t->Tb_Good_Points[0]->dHeure = CivilTime::fromFields(when.date().year(), when.date().month(), when.date().day(),
                                                             when.time().hour(), when.time().minute(), when.time().second());
        t->Encode_IGC();
        const QStringList lines = t->ficIGC.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[1] + QLatin1Char(' ') + lines[9].left(7), record);
    }

    void missingValuesLeaveTheTextAlone()
    {
        auto t = canonicalTrack();
        t->ficIGC = QStringLiteral("earlier");
        // The time is missing from the second point, so the failure comes after the first one
        // could be written. ficIGC still has to hold the earlier text, not half a track.
        t->Tb_Good_Points[1]->dHeure.reset();
        QVERIFY_THROWS_EXCEPTION(MissingObject, t->Encode_IGC());
        QCOMPARE(t->ficIGC, QStringLiteral("earlier"));
        // A fresh track, so that the missing flight date is the sole cause of the next exception.
        t = canonicalTrack();
        t->Date_Vol.reset();
        QVERIFY_THROWS_EXCEPTION(MissingObject, t->Encode_IGC());
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(MissingObject, t->Export_GPX(dir.filePath(QStringLiteral("x.gpx")), false));
        // The failed export must leave no file behind, not even an empty one.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.gpx"))));
    }

    void gpxDocument_data()
    {
        QTest::addColumn<bool>("baro");
        QTest::addColumn<QStringList>("elevations");
        // The flag picks the altitude for the elevations: false takes AltiGPS, true takes
        // AltiBaro. The rest of the document is the same in both rows.
        QTest::newRow("GPS") << false << QStringList{"1234", "-12", "0"};
        QTest::newRow("barometric") << true << QStringList{"1200", "0", "5"};
    }

    void gpxDocument()
    {
        QFETCH(bool, baro);
        QFETCH(QStringList, elevations);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.gpx"));
        canonicalTrack()->Export_GPX(path, baro);
        // Point times are in UTC, but the file name in the metadata and the track name keep the
        // local date and time. The track name is the untrimmed pilot, a blank and the date, hence
        // two blanks after Lee. Numbers have no padding zeros, and the version and creation time
        // must be fixed values for this text to match.
        const QString want = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
            "     creator=\"Vantil4.5.6\"\n"
            "     version=\"1.1\"\n"
            "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
            "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
            "     <metadata>\n"
            "          <name>Ann_Lee_2014_07_05_00_30_00.gpx</name>\n"
            "          <author><name>Ann Lee</name></author>\n"
            "          <time>2015-07-14T13:05:22Z</time>\n"
            "     </metadata>\n"
            "     <trk>\n"
            "          <name> Ann Lee  2014-07-05 00:30</name>\n"
            "          <trkseg>\n"
            "               <trkpt lat=\"45.5\" lon=\"6.25\">\n"
            "                    <ele>%1</ele>\n"
            "                    <time>2014-07-04T22:30:00Z</time>\n"
            "               </trkpt>\n"
            "               <trkpt lat=\"-45.5\" lon=\"-6.123456789\">\n"
            "                    <ele>%2</ele>\n"
            "                    <time>2014-07-04T22:30:05Z</time>\n"
            "               </trkpt>\n"
            "               <trkpt lat=\"0\" lon=\"0\">\n"
            "                    <ele>%3</ele>\n"
            "                    <time>2014-07-04T22:30:10Z</time>\n"
            "               </trkpt>\n"
            "          </trkseg>\n"
            "     </trk>\n"
            "</gpx>\n")
                                 .arg(elevations[0], elevations[1], elevations[2]);
        QCOMPARE(readText(path), want);
    }

    void numbersIgnoreTheLocale()
    {
        const QLocale before;
        // French writes a decimal comma, so a writer that used the default locale would give
        // 12,345 here.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        auto t = canonicalTrack();
        t->Tb_Good_Points[0]->Latitude = 1234.5e-2;
        // Small enough for common number formatting to switch to an exponent; the document must
        // show plain digits.
        t->Tb_Good_Points[0]->Longitude = -1e-7;
        QTemporaryDir dir;
        t->Export_GPX(dir.filePath(QStringLiteral("t.gpx")), false);
        // Restored before the check, because a failing QVERIFY returns at once and would leave
        // French as the default for the tests that follow.
        QLocale::setDefault(before);
        QVERIFY(readText(dir.filePath(QStringLiteral("t.gpx"))).contains(QLatin1String("<trkpt lat=\"12.345\" lon=\"-0.0000001\">")));
    }

    // Names from the pilot or a downloaded file go into the document as text, whatever they hold.
    void hostileNames()
    {
        auto t = canonicalTrack();
        // Holds the characters that have a meaning in XML, the CDATA end mark and the control
        // character U+0001. The blank after \x01 also ends the escape, which would otherwise take
        // in any hex digits after it.
        const QString pilot = QStringLiteral("Tom & \"Jerry\" <b>'O'</b></script>\x01 ]]>");
        t->sPilote = pilot;
        t->Date_Vol_SQL = QStringLiteral("2014-07-05 00:30:00");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.gpx"));
        t->Export_GPX(path, false);
        const QString doc = readText(path);
        QString clean = pilot;
        // XML 1.0 does not allow U+0001 even as a character reference, so the writer has to drop
        // it; the other characters come back unchanged.
        clean.remove(QChar(1));
        // The first name element is the file name in the metadata, the second the author and the
        // third the track, so skip is 1 here and 2 below.
        QCOMPARE(firstElementText(doc, QStringLiteral("name"), 1), clean.trimmed()); // the author
        QCOMPARE(firstElementText(doc, QStringLiteral("name"), 2), clean + QStringLiteral(" 2014-07-05 00:30"));

        // The document also has to pass through the program's own reader, which must still find
        // the three points.
        auto back = trackWithEnv();
        back->ficGPX = doc;
        back->Decode_GPX(true);
        QCOMPARE(back->Tb_Tot_Points.size(), std::size_t(3));
    }

    void temporaryCopiesStayInTheRunFolder()
    {
        auto t = canonicalTrack();
        t->ficIGC = QStringLiteral("AXQV\r\nHFPLTPILOT:Zoë");
        const QString first = t->Export_Temp();
        // Longer text for the second export, which goes to the same path: the file must be
        // replaced, and the ë must come back from UTF-8.
        t->ficIGC += QStringLiteral("\r\nLXQV");
        const QString second = t->Export_Temp();
        QCOMPARE(second, first);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("trace.igc"));
        QCOMPARE(readText(first), t->ficIGC);

        const QString folder = runTempFolder();
        QCOMPARE(QFileInfo(first).absolutePath(), folder);
        QVERIFY(QDir(folder) != QDir(QDir::tempPath()));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The folder must give no rights to the group or to others, as tracks and pilot names are
        // kept in it.
        QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());

        const QString gpx = t->Export_Temp_GPX(true);
        QCOMPARE(gpx, QDir(folder).filePath(QStringLiteral("trace.gpx")));
        QVERIFY(readText(gpx).contains(QLatin1String("<ele>1200</ele>")));

        const QString upload = t->Export_Visu();
        QCOMPARE(QFileInfo(upload).absolutePath(), folder);
        // The name is the fixed clock's date and time, 14 digits, followed by a number from 0 to
        // 1000 without leading zeros, such as 201507141305227.igc.
        const QRegularExpression uploadName(QStringLiteral("^20150714130522(0|[1-9][0-9]{0,2}|1000)\\.igc$"));
        QVERIFY2(uploadName.match(QFileInfo(upload).fileName()).hasMatch(), qPrintable(upload));
        QCOMPARE(readText(upload), t->ficIGC);
    }

    void savedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kind");
        // A known extension wins over the chosen type, so GPX in the type column does not change
        // what is written here.
        QTest::newRow("igc") << "a.igc" << "GPX" << "a.igc" << "igc";
        QTest::newRow("upper-case IGC") << "a.IGC" << "GPX" << "a.IGC" << "igc";
        QTest::newRow("gpx") << "a.gpx" << "IGC" << "a.gpx" << "gpx";
        // Without an extension the type decides the format and is added to the name in lower case.
        QTest::newRow("no extension, IGC chosen") << "flight" << "IGC" << "flight.igc" << "igc";
        QTest::newRow("no extension, GPX chosen") << "flight" << "GPX" << "flight.gpx" << "gpx";
        // The ending is matched without its dot, so this name counts as IGC, gets no extension and
        // overrides the GPX type.
        QTest::newRow("ends in igc without a dot") << "flightigc" << "GPX" << "flightigc" << "igc";
        // An extension that is neither format is refused even with a type chosen: no file is
        // written and the returned path is empty.
        QTest::newRow("other extension") << "a.txt" << "IGC" << "" << "";
        QTest::newRow("no extension, no type") << "flight" << "" << "" << "";
    }

    void savedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, written);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        auto t = canonicalTrack();
        t->ficIGC = QStringLiteral("AXQV\r\nB1");
        const QString path = t->saveTrackFile(dir.filePath(name), type, false);
        // Compares the whole folder listing, so a stray file or a second copy under another name
        // fails as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
        if (written.isEmpty()) {
            QVERIFY(path.isEmpty());
            return;
        }
        QCOMPARE(path, dir.filePath(written));
        if (kind == QLatin1String("igc"))
            QCOMPARE(readText(path), t->ficIGC);
        else
            QVERIFY(readText(path).startsWith(QLatin1String("<?xml")));
    }

    void unwritableFileThrows()
    {
        QTemporaryDir dir;
        auto t = canonicalTrack();
        // The parent folders do not exist and are not created; the failure reaches the caller as
        // an exception, not as an empty path.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.igc"));
        QVERIFY_THROWS_EXCEPTION(FileWriteError, t->saveTrackFile(missing, QStringLiteral("IGC"), false));
        QVERIFY_THROWS_EXCEPTION(FileWriteError, t->Export_GPX(dir.filePath(QStringLiteral("no/a.gpx")), false));
    }

    // gpsbabel, an independent reader of both formats, finds the same fixes in UTC.
    void gpsbabelReadsTheSameFixes_data()
    {
        QTest::addColumn<QString>("format");
        // The word serves as the file extension and as gpsbabel's name for the input format.
        QTest::newRow("gpx") << "gpx";
        QTest::newRow("igc") << "igc";
    }

    void gpsbabelReadsTheSameFixes()
    {
        QFETCH(QString, format);
        const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
        if (gpsbabel.isEmpty())
            QSKIP("gpsbabel is not installed");
        auto t = canonicalTrack();
        t->sPilote = QStringLiteral("Tom & <Jerry>");
        t->Tb_Good_Points[1]->Longitude = -6.25;       // IGC keeps thousandths of a minute
        // 02:00:01 local time is 00:00:01 UTC on 5 July. The IGC header is dated 4 July, so a
        // reader has to move to the next day when the time jumps back from 22:30:05.
        t->Tb_Good_Points[2]->dHeure = CivilTime::fromFields(2014, 7, 5, 2, 0, 1); // past midnight UTC
        t->Tb_Good_Points[2]->AltiGPS = 87;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.") + format);
        if (format == QLatin1String("gpx")) {
            t->Export_GPX(path, false);
        } else {
            // saveTrackFile writes ficIGC without building it, so the text must be encoded first.
            // The empty type does no harm, as the path ends in igc.
            t->Encode_IGC();
            t->saveTrackFile(path, QString(), false);
        }
        QProcess p;
        // Reads the tracks (-t) and prints them as CSV with times in UTC to standard output, which
        // the last dash stands for. Arguments passed as a list need no shell quoting.
        p.start(gpsbabel, {QStringLiteral("-t"), QStringLiteral("-i"), format, QStringLiteral("-f"), path, QStringLiteral("-o"),
                           QStringLiteral("unicsv,utc=0"), QStringLiteral("-F"), QStringLiteral("-")});
        // Also fails when the program did not start, or has not ended within 30 seconds.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // Accepts both kinds of line ending and drops the empty part after the last one, which
        // would otherwise count as an extra line.
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"No,Latitude,Longitude,Altitude,Date,Time",
                                     "1,45.500000,6.250000,1234.0,2014/07/04,22:30:00",
                                     "2,-45.500000,-6.250000,-12.0,2014/07/04,22:30:05",
                                     "3,0.000000,0.000000,87.0,2014/07/05,00:00:01"}));
    }
};

QTEST_GUILESS_MAIN(TestTrackWriters)
#include "test_track_writers.moc"

/*
 * Checks the KML writer by setting the fields of a Kml object over a hand-made or decoded track,
 * then calling one section method or the whole run, mMakeKml. Section tests compare the returned
 * string; run tests read the KMZ archive back or look at ClipboardText, ViewerFile and Legendes
 * left in the writer. Language, the failure flag and the message pass through the application
 * state reached as a.t.app, so a KmlApp has to exist before the writer is used. Expected values
 * are worked out here from the track points or from a separate reading of the IGC file, not taken
 * from the writer's own output.
 */
#include "KmlFixtures.h"

#include "app/OwnTexts.h"
#include "common/RunTempFolder.h"
#include "kml/KmlLegendImage.h"
#include "support/KmzArchive.h"
#include "support/OutsideTool.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <limits>

namespace {
// Gives a writer with every option at its default, so a test states only the options it is about.
// The tests that call mMakeKml get their writer here; those that call single sections mostly put a
// Kml on the stack.
std::shared_ptr<Kml> writerFor(std::shared_ptr<TraceIGC> t)
{
    auto k = std::make_shared<Kml>();
    k->KmlTrace = std::move(t);
    return k;
}

// The B records of an IGC file as the file states them: UTC time (with the HFDTE day), latitude
// and longitude in decimal degrees.
struct IgcFix
{
    // Built from the record's own digits with no zone offset added, unlike the dHeure of a decoded
    // point.
    QDateTime utc;
    // South and west are negative.
    double lat, lon;
};

// A second, minimal reader of the same file, so that the expected fixes do not depend on
// Decode_IGC. It keeps every long enough B record without looking at the validity letter, which is
// why callers search this list and do not match it index by index. A file that cannot be opened
// gives an empty list, and the caller's size check turns that into a failure.
QList<IgcFix> igcFixes(const QString &file)
{
    QFile f(testDataPath(QStringLiteral("igc/") + file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QDate day;
    QList<IgcFix> fixes;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        // Trimming also drops the carriage return that splitting on the line feed leaves behind.
        const QString l = QString::fromLatin1(raw).trimmed();
        if (l.startsWith(QLatin1String("HFDTE"))) {
            // Takes the first six digits wherever they stand, so both HFDTE140715 and
            // HFDTEDATE:140715 are read. The digits are day, month, year: 140715 becomes 14 July
            // 2015.
            const QString digits = l.mid(l.indexOf(QRegularExpression(QStringLiteral("\\d{6}"))), 6);
            day = QDate(2000 + digits.mid(4, 2).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
        } else if (l.startsWith(QLatin1Char('B')) && l.size() >= 35) {
            // The columns are fixed, and the length test of 35 characters (1 letter, 6 for time, 8
            // for latitude, 9 for longitude, 1 for validity, two altitudes of 5) keeps the direct
            // indexing below inside the string.
            const QTime time(l.mid(1, 2).toInt(), l.mid(3, 2).toInt(), l.mid(5, 2).toInt());
            // The five digits after the degrees are thousandths of a minute, hence 60000 to the
            // degree: 4530000 is 45 + 30000 / 60000 = 45.5.
            double lat = l.mid(7, 2).toInt() + l.mid(9, 5).toInt() / 60000.0;
            double lon = l.mid(15, 3).toInt() + l.mid(18, 5).toInt() / 60000.0;
            // The sign is applied to the finished sum, as the minutes count away from the equator
            // just as the degrees do.
            if (l[14] == QLatin1Char('S'))
                lat = -lat;
            if (l[23] == QLatin1Char('W'))
                lon = -lon;
            fixes.append({QDateTime(day, time, Qt::UTC), lat, lon});
        }
    }
    return fixes;
}

// The coloured segments of a graded folder: each placemark's name, its last coordinate's
// altitude and its colour (RRGGBB, from KML's aabbggrr).
struct Segment
{
    // Time, value and unit separated by blanks, such as "12:00 21.50 km/h"; the legend test takes
    // the value from the second word.
    QString name;
    int endAltitude;
    QColor colour;
};

// Picks up a name only when a LineString directly follows it, so names followed by anything else
// are passed over. Segments come out in document order, which the speed sampling relies on when it
// looks at the following segment.
QList<Segment> segmentsOf(const QString &folder)
{
    QList<Segment> segments;
    // The lazy gaps stop at the first coordinates and the first colour after the name, so one
    // match cannot run into a later placemark's values. The dot has to match line ends because a
    // placemark spans many lines.
    static const QRegularExpression placemark(QStringLiteral(
        "<name>([^<]*)</name>\\s*<LineString>.*?<coordinates>([^<]*)</coordinates>.*?<color>FF(..)(..)(..)</color>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto m = placemark.globalMatch(folder); m.hasNext();) {
        const auto match = m.next();
        const QStringList tuples = match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A tuple is longitude,latitude,altitude, so field 2 of the last tuple is the height at
        // which the segment ends.
        const int altitude = tuples.last().section(QLatin1Char(','), 2, 2).toInt();
        // KML writes blue, green, red after the opacity, so the groups are read backwards:
        // FF0000FF gives blue 00, green 00, red FF, which is pure red.
        const QColor colour(match.captured(5).toInt(nullptr, 16), match.captured(4).toInt(nullptr, 16),
                            match.captured(3).toInt(nullptr, 16));
        segments.append({match.captured(1), altitude, colour});
    }
    return segments;
}
} // namespace

// The document's sections, each on hand-made tracks, and whole runs of the writer.
class TestKmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void stylesAreTheFixedBlock()
    {
        KmlApp a;
        Kml k;
        const QString block = k.kml_B_Style();
        // The stored text pins every character; the counts after it pin the number of lines,
        // styles and style maps separately.
        QCOMPARE(block, golden(QStringLiteral("styles.kml"), block));
        QCOMPARE(linesOf(block).size(), 143);
        QCOMPARE(countOf(block, QStringLiteral("<Style id=")), 12);
        QCOMPARE(countOf(block, QStringLiteral("<StyleMap id=")), 2);
        // Whatever the flight, options or language.
        a.t.app.Lang = 2;
        Kml other;
        // The language, altitude source and track all differ from the first writer's, so a
        // dependence on one of them would change the block.
        other.GraphAltiBaro = true;
        other.KmlTrace = handTrack(3);
        QCOMPARE(other.kml_B_Style(), block);
    }

    void smallTrackDocumentIsTheGoldenOne()
    {
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(handTrack(4, 5, {1.0, -0.5}));
        // Kml_Rec makes the run save to Kml_Path.
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("small.kmz"));
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        // The comparison is on the document taken out of the archive, not on the archive's own
        // bytes.
        QCOMPARE(kmzDocument(k->Kml_Path), golden(QStringLiteral("small_track.kml"), kmzDocument(k->Kml_Path)));
    }

    void headName_data()
    {
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("cell");
        // The placeholder depends on the name being empty before it is trimmed. An empty name
        // gives "Pilot X", while three blanks count as a name and trim down to nothing. The table
        // cell never shows the placeholder.
        QTest::newRow("no pilot") << "" << "     <name>Pilot X</name>" << "<td></td>";
        QTest::newRow("blanks only") << "   " << "     <name></name>" << "<td></td>";
        QTest::newRow("trimmed") << "  Jo Pilot " << "     <name>Jo Pilot</name>" << "<td>Jo Pilot</td>";
        // The table sits in a CDATA section, which a raw "]]>" in the pilot's name would end
        // early, so the closing bracket has to be escaped there as well.
        QTest::newRow("markup") << "A&B <x> \"q\" ]]>" << "     <name>A&amp;B &lt;x&gt; &quot;q&quot; ]]&gt;</name>"
                                << "<td>A&amp;B &lt;x&gt; &quot;q&quot; ]]&gt;</td>";
    }
    void headName()
    {
        QFETCH(QString, pilot);
        QFETCH(QString, nameLine);
        QFETCH(QString, cell);
        KmlApp a;
        auto t = handTrack(3);
        t->sPilote = pilot;
        // The blanks around the wing's name are expected back unchanged: the pilot is trimmed, the
        // glider is not.
        t->sVoile = QStringLiteral(" Wing ");
        Kml k;
        k.KmlTrace = t;
        const QString head = k.kml_A_Header_Deb();
        const QStringList lines = linesOf(head);
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[5], nameLine);
        QVERIFY(lines[6].contains(QStringLiteral("Pilot Name</th>") + cell));
        QVERIFY(lines[6].contains(QStringLiteral("Glider Type</th><td> Wing </td>")));
        // The head leaves its outer elements open, so it parses only once the foot has closed
        // them.
        QCOMPARE(xmlError(head + k.kml_Z_Header_Fin()), QString());
    }

    void headRowsFollowTheAltitudeChoiceAndLanguage()
    {
        // Language 2 is French, as the link's lang=fr confirms further down.
        KmlApp a(2);
        auto t = handTrack(3);
        // An extreme climb that is not a number has to be shown as 0.00 m/s and must not put "nan"
        // in the table.
        t->Vario_Max->Vario = std::numeric_limits<double>::quiet_NaN();
        Kml k;
        k.KmlTrace = t;
        k.GraphAltiBaro = true;
        QString head = k.kml_A_Header_Deb();
        const QString baro = a.t.app.T(25);
        // The hand-made track starts at 1000 m barometric and 1010 m GPS, so the figure in a row
        // tells which source was used.
        QVERIFY(head.contains(QStringLiteral("<tr bgcolor=\"#dddddd\"><th align=\"right\">") + baro + QStringLiteral("</th><td>1000 m</td></tr>")));
        QVERIFY(head.contains(a.t.app.T(27) + QStringLiteral("</th><td>1002 m</td>")));
        QVERIFY(head.contains(a.t.app.T(19) + QStringLiteral("</th><td>0.00 m/s</td>")));
        QVERIFY(head.contains(QStringLiteral("&lang=fr' target='_blank'>") + a.t.app.T(363) + QStringLiteral("</a>]]></description>")));
        QVERIFY(head.contains(QStringLiteral("<br><br><a href='https://site.test/index.php?id=google-earth-utilisation")));
        QVERIFY(head.endsWith(QStringLiteral("     <Snippet maxLines=\"1\"> 2015-07-14  12:00 12:00</Snippet>\n")));
        // The same writer is asked again after the switch: the head has to be built from the
        // current options at each call, and the barometric label must be gone.
        k.GraphAltiBaro = false;
        head = k.kml_A_Header_Deb();
        QVERIFY(head.contains(a.t.app.T(14) + QStringLiteral("</th><td>1010 m</td>")));
        QVERIFY(head.contains(a.t.app.T(16) + QStringLiteral("</th><td>1010 m</td>")));
        QVERIFY(!head.contains(baro));
        // The language is read when the head is built, not when the writer is made. Language 0
        // leaves the lang parameter empty, 1 gives en and 2 gives fr.
        a.t.app.Lang = 0;
        QVERIFY(k.kml_A_Header_Deb().contains(QStringLiteral("&lang=' target")));
        a.t.app.Lang = 1;
        QVERIFY(k.kml_A_Header_Deb().contains(QStringLiteral("&lang=en' target")));
        QCOMPARE(k.kml_Z_Header_Fin(), QStringLiteral("</Document>\n</kml>\n"));
    }

    // Which good points give the track's entries: time and position from one, climb from the
    // next (the last point's own); the last good point always closes the track.
    void simpleTrackEntries_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("thinned");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("none") << 0 << 1 << true << QList<int>{};
        QTest::newRow("one") << 1 << 1 << true << QList<int>{0};
        QTest::newRow("two") << 2 << 1 << true << QList<int>{0, 1};
        // With 10 points and a step of 3 the last point, 9, falls on the step and must appear
        // once, not be added a second time.
        QTest::newRow("ten by 3") << 10 << 3 << true << QList<int>{0, 3, 6, 9};
        // The steps give 0, 5 and 10; the last point, 11, lies off the step and is added to close
        // the track.
        QTest::newRow("twelve by 5, last off the step") << 12 << 5 << true << QList<int>{0, 5, 10, 11};
        // Without Appli_Reduc the step of 5 is ignored and all six points are written.
        QTest::newRow("not thinned") << 6 << 5 << false << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void simpleTrackEntries()
    {
        QFETCH(int, points);
        QFETCH(int, step);
        QFETCH(bool, thinned);
        QFETCH(QList<int>, positions);
        KmlApp a;
        // Twelve different climbs from 0.0 to 1.1, so a climb taken from the wrong neighbour shows
        // up as a different text.
        QList<double> climbs;
        for (int i = 0; i < 12; ++i)
            climbs << i / 10.0;
        Kml k;
        k.KmlTrace = handTrack(points, 1, climbs);
        k.Kml_Reduc = step;
        k.Appli_Reduc = thinned;
        k.GraphAltiBaro = true;
        const QString folder = k.kml_C_Track_Simple(false);
        QStringList when, coord, value;
        for (int i : positions) {
            const PointIGC &p = *k.KmlTrace->Tb_Good_Points[size_t(i)];
            // An entry needs the date and time joined by a T, where sqlDateTime puts a blank.
            when << QStringLiteral("<when>%1Z</when>").arg(p.dHeure->sqlDateTime().replace(QLatin1Char(' '), QLatin1Char('T')));
            coord << QStringLiteral("<gx:coord>%1 %2 %3</gx:coord>").arg(kmlNumberOf(p.Longitude), kmlNumberOf(p.Latitude)).arg(p.AltiBaro);
            // The climb comes from the next good point, not from the next entry: for ten points by
            // 3, the entry at point 3 takes the climb of point 4. At point 9 the minimum keeps the
            // index on the last point, which then gives its own climb.
            const int climbFrom = qMin(i + 1, points - 1);
            value << QStringLiteral("<gx:value>%1</gx:value>").arg(k.mValeur_Verifiee(k.KmlTrace->Tb_Good_Points[size_t(climbFrom)]->Vario, "C"));
        }
        // Sorting the lines by tag into three lists compares the order within each kind without
        // fixing how the kinds follow one another in the document.
        QStringList gotWhen, gotCoord, gotValue;
        for (const QString &l : linesOf(folder)) {
            const QString s = l.trimmed();
            if (s.startsWith(QLatin1String("<when>")))
                gotWhen << s;
            else if (s.startsWith(QLatin1String("<gx:coord>")))
                gotCoord << s;
            else if (s.startsWith(QLatin1String("<gx:value>")))
                gotValue << s;
        }
        QCOMPARE(gotWhen, when);
        QCOMPARE(gotCoord, coord);
        QCOMPARE(gotValue, value);
        // These checks also run for the row without points, so the folder's frame has to be
        // complete even when the track has no entry.
        QVERIFY(folder.startsWith(QStringLiteral("          <Folder>\n               <name>Track with profile</name>\n")));
        QVERIFY(folder.contains(QStringLiteral("<gx:SimpleArrayData name=\"Climb\">")));
        QVERIFY(folder.endsWith(QStringLiteral("                    </gx:Track>\n               </Placemark>\n          </Folder>\n")));
    }

    void simpleTrackDetails()
    {
        KmlApp a;
        auto t = handTrack(3);
        // A height below sea level has to keep its sign in both the coordinate and the model.
        t->Tb_Good_Points[0]->AltiGPS = -12;
        // Set on point 1 because the entry of point 0 takes its climb from there; it has to come
        // out as 0.00.
        t->Tb_Good_Points[1]->Vario = std::numeric_limits<double>::quiet_NaN();
        // A fix shifted past midnight keeps the shifted day.
        t->Tb_Good_Points[0]->dHeure = CivilTime::fromFields(2015, 7, 14, 23, 30).addSecs(120 * 60);
        Kml k;
        k.KmlTrace = t;
        const QString plain = k.kml_C_Track_Simple(false);
        QVERIFY(plain.contains(QStringLiteral("<when>2015-07-15T01:30:00Z</when>")));
        QVERIFY(plain.contains(QStringLiteral("<gx:coord>6 45 -12</gx:coord>")));
        QVERIFY(plain.contains(QStringLiteral("<gx:value>0.00</gx:value>")));
        // A gx:Track pairs times, positions and values by their place in the lists, so a missing
        // or extra one would shift every pair after it.
        QCOMPARE(countOf(plain, "<when>"), countOf(plain, "<gx:coord>"));
        QCOMPARE(countOf(plain, "<when>"), countOf(plain, "<gx:value>"));
        // The model stands between the last position and the extended data: 22 lines.
        const QStringList lines = linesOf(k.kml_C_Track_Simple(true));
        // Both start at -1. The data index is compared with the last coordinate, so the loop keeps
        // overwriting lastCoord until the final position has been seen.
        int lastCoord = -1, data = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String("<gx:coord>")))
                lastCoord = i;
            if (lines[i].contains(QLatin1String("<ExtendedData>")))
                data = i;
        }
        // Counts the lines strictly between the two, which are the model's.
        QCOMPARE(data - lastCoord - 1, 22);
        QCOMPARE(lines[lastCoord + 1], QString(25, ' ') + "<Model id=\"model_4\">");
        // The model stands at the height of the track's first point, here the GPS value of -12 set
        // above.
        QCOMPARE(lines[lastCoord + 5], QString(31, ' ') + "<altitude>-12</altitude>");
        // The model follows the altitude choice too: the same first point now gives its barometric
        // 1000.
        k.GraphAltiBaro = true;
        QVERIFY(k.kml_C_Model().contains(QStringLiteral("<altitude>1000</altitude>")));
    }

    // The track's time stamps are the IGC file's own fixes, which are UTC, whatever the flight's
    // zone (here two hours ahead): each entry carries the time of the B record at its place, and
    // the last good point, the landing, closes the track, thinned or not.
    void trackTimesAreTheIgcFixesInUtc_data()
    {
        QTest::addColumn<QString>("file");
        // Minutes ahead of UTC; the negative row checks that the shift is undone in the right
        // direction.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("step");
        QTest::newRow("tri, UTC+2, every point") << "tri.igc" << 120 << 1;
        QTest::newRow("tri, UTC+2, every fourth") << "tri.igc" << 120 << 4;
        QTest::newRow("line, UTC-3, every third") << "line.igc" << -180 << 3;
    }
    void trackTimesAreTheIgcFixesInUtc()
    {
        QFETCH(QString, file);
        QFETCH(int, offset);
        QFETCH(int, step);
        KmlApp a;
        auto env = std::make_shared<FakeTrackEnv>();
        // The offset has to be in place before Decode_IGC, which takes it over into GMTOffset.
        env->setOffset(offset);
        QFile f(testDataPath(QStringLiteral("igc/") + file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto t = trackWithEnv(env);
        t->ficIGC = QString::fromLatin1(f.readAll());
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);
        QCOMPARE(t->GMTOffset, offset);
        Kml k;
        // From here the writer sees only decoded points, whose times carry the zone's offset; the
        // stamps it writes must have it taken off again.
        k.KmlTrace = t;
        k.Kml_Reduc = step;
        const QString folder = k.kml_C_Track_Simple(false);

        QStringList when;
        QList<QPair<double, double>> places;
        for (const QString &l : linesOf(folder)) {
            const QString s = l.trimmed();
            if (s.startsWith(QLatin1String("<when>")))
                when << s.mid(6, s.size() - 13);
            else if (s.startsWith(QLatin1String("<gx:coord>"))) {
                // Likewise 10 and 11 characters make 21. The coordinate is written longitude
                // first, while the pairs here hold latitude first.
                const QStringList v = s.mid(10, s.size() - 21).split(QLatin1Char(' '));
                places.append({v[1].toDouble(), v[0].toDouble()});
            }
        }
        QCOMPARE(when.size(), places.size());
        const QList<IgcFix> fixes = igcFixes(file);
        // Makes sure the fixes were read at all before entries are looked up in them.
        QVERIFY(fixes.size() > 100);
        // Moves past each match, so no B record can serve two entries and the entries have to
        // follow the file's order.
        qsizetype from = 0;
        const auto utcText = [](const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")); };
        for (qsizetype i = 0; i < when.size(); ++i) {
            // The B record of this place and time, searched forward as the track runs.
            qsizetype j = from;
            // The time is compared as well as the place, since a glider standing still repeats its
            // position. The tolerance of 1e-7 degrees is far below the file's own step of 1/60000
            // degree, about 1.7e-5, so neighbouring positions are not confused.
            while (j < fixes.size()
                   && (qAbs(fixes[j].lat - places[i].first) > 1e-7 || qAbs(fixes[j].lon - places[i].second) > 1e-7
                       || utcText(fixes[j].utc) != when[i]))
                ++j;
            QVERIFY2(j < fixes.size(), qPrintable(QStringLiteral("entry %1 (%2) is no fix of the file").arg(i).arg(when[i])));
            from = j + 1;
        }
        // The track ends at the last good point, the landing.
        const PointIGC &last = *t->Tb_Good_Points.back();
        // An exact comparison works because the coordinates are written with as many digits as it
        // takes to read back the same number.
        QCOMPARE(places.last(), qMakePair(last.Latitude, last.Longitude));
        // dHeure holds the shifted time, so the offset is subtracted: 7200 seconds off for UTC+2,
        // and 10800 seconds added for UTC-3.
        QCOMPARE(when.last(), utcText(QDateTime::fromSecsSinceEpoch(last.dHeure->seconds(), Qt::UTC).addSecs(-offset * 60)));
    }

    // The legend pictures show, at each label, the colour the track has at that value: the
    // segments of a real flight are sampled against the picture at the label's height.
    void legendsShowTheTracksColours_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("speed");
        QTest::newRow("altitude, tri") << "tri.igc" << false;
        QTest::newRow("altitude, flat") << "flat-ffvl-26.37.igc" << false;
        QTest::newRow("speed, tri") << "tri.igc" << true;
    }
    void legendsShowTheTracksColours()
    {
        QFETCH(QString, file);
        QFETCH(bool, speed);
        KmlApp a;
        auto t = realTrack(file);
        QVERIFY(t);
        Kml k;
        k.KmlTrace = t;
        const QString folder = speed ? k.kml_G_Track_Speed() : k.kml_F_Track_Alti();
        // Building one coloured folder adds one legend.
        QCOMPARE(k.Legendes.size(), size_t(1));
        // A reference into the writer's list, good only as long as no further folder is built on
        // this writer, since that would append another legend.
        const KmlLegend &legend = k.Legendes[0];
        const QImage picture = legendImage(legend);
        const QList<Segment> segments = segmentsOf(folder);
        // Also ensures that the first sample read further down exists.
        QVERIFY(segments.size() > 50);
        // A segment's colour is its end point's value: the altitude of its last coordinate, or the
        // speed the next segment is named by.
        QList<QPair<double, QColor>> samples;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            // The speed is the second word of the following segment's name, rounded down: "12:00
            // 21.50 km/h" counts as 21. The last segment has no follower and gives no sample.
            if (!speed)
                samples.append({double(segments[i].endAltitude), segments[i].colour});
            else if (i + 1 < segments.size())
                samples.append({std::floor(segments[i + 1].name.section(QLatin1Char(' '), 1, 1).toDouble()), segments[i].colour});
        }
        double low = samples[0].first, high = samples[0].first;
        for (const auto &s : samples) {
            low = qMin(low, s.first);
            high = qMax(high, s.first);
        }
        // Counts the labels really compared, because the two skips below could otherwise let the
        // test pass without looking at a single colour.
        int compared = 0;
        for (int i = 0; i < 6; ++i) {
            const double wanted = legend.labels[i].toDouble();
            if (wanted < low || wanted > high)
                continue; // beyond the values the track shows
            const QPair<double, QColor> *nearest = nullptr;
            for (const auto &s : samples) {
                if (!nearest || qAbs(s.first - wanted) < qAbs(nearest->first - wanted))
                    nearest = &s;
            }
            // Half a percent of the range: over 1000 m, a sample has to lie within 5 m of the
            // label. A sample farther off would differ in colour for a good reason.
            if (qAbs(nearest->first - wanted) > (high - low) / 200)
                continue; // no segment close enough to this value
            // Label 0 stands at the bottom of the bar and label 5 at the top, the others in equal
            // fifths between. The product is formed before the division, so whole-number rounding
            // costs less than one pixel.
            const int y = LegendBottomY - (LegendBottomY - LegendTopY) * i / 5;
            // Sampled in the middle of the bar's width, away from its edges.
            const QColor shown = picture.pixelColor(LegendBarLeft + LegendBarWidth / 2, y);
            // Out of 255 levels in each channel, to allow for the steps between picture rows and
            // between samples.
            const int tolerance = 10;
            QVERIFY2(qAbs(shown.red() - nearest->second.red()) <= tolerance
                         && qAbs(shown.green() - nearest->second.green()) <= tolerance
                         && qAbs(shown.blue() - nearest->second.blue()) <= tolerance,
                     qPrintable(QStringLiteral("label %1: legend %2, track %3 at %4")
                                    .arg(legend.labels[i], shown.name(), nearest->second.name())
                                    .arg(nearest->first)));
            ++compared;
        }
        QVERIFY(compared >= 3);
    }

    // The document travels as one KMZ archive: the document first, each picture it links inside
    // it once, read back by GDAL (ogrinfo the document, gdalinfo each picture inside the archive).
    void kmzCarriesTheDocumentAndItsPictures()
    {
        const QString ogrinfo = outsideTool("ogrinfo");
        const QString gdalinfo = outsideTool("gdalinfo");
        // Decided before anything is written, so a machine without the tools reports a skip and
        // not a failure.
        if (ogrinfo.isEmpty() || gdalinfo.isEmpty())
            QSKIP("GDAL is not installed");
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(realTrack(QStringLiteral("tri.igc")));
        QVERIFY(k->KmlTrace);
        k->Kml_Rec = true;
        // The blank in the name also has to survive being handed to the outside tools.
        k->Kml_Path = dir.filePath(QStringLiteral("tri flight.kmz"));
        // Turns on the sources of both kinds of picture: the three colourings give the legends,
        // the replay gives the gauges.
        k->T_Deg_Alti = k->T_Deg_Speed = k->T_Deg_Vario = k->T_Replay = true;
        k->camStep = 10;
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        // Nothing may be left beside the archive, neither a loose picture nor a working file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"tri flight.kmz"});
        // Google Earth opens the first KML file it finds in an archive, so the order of the
        // entries matters.
        QCOMPARE(kmzFirstEntry(k->Kml_Path), QStringLiteral("doc.kml"));
        const QMap<QString, QByteArray> entries = kmzEntries(k->Kml_Path);
        const QString document = QString::fromUtf8(entries.value(QStringLiteral("doc.kml")));
        QCOMPARE(xmlError(document), QString());

        // Every picture the document links is in the archive, and nothing else is.
        static const QRegularExpression href(QStringLiteral("<href><!\\[CDATA\\[([^\\]]*)\\]\\]></href>"));
        QSet<QString> linked;
        // Counts every link, while the set keeps each picture once; the difference between them
        // shows that pictures are shared.
        int overlays = 0;
        for (auto m = href.globalMatch(document); m.hasNext(); ++overlays)
            linked.insert(m.next().captured(1));
        QSet<QString> pictures(entries.keyBegin(), entries.keyEnd());
        pictures.remove(QStringLiteral("doc.kml"));
        QCOMPARE(linked, pictures);
        // Together with the set comparison above, this shows that each legend and each gauge has
        // an entry name of its own.
        QCOMPARE(size_t(pictures.size()), k->Legendes.size() + k->Gauges.size());
        // Counters that show the same speed and altitude share one picture.
        QSet<QString> distinct;
        // The slash keeps pairs apart that would run together when simply joined, such as 1 and 23
        // against 12 and 3.
        for (const KmlGauge &g : k->Gauges)
            distinct.insert(g.speed + QLatin1Char('/') + g.altitude);
        QCOMPARE(size_t(distinct.size()), k->Gauges.size());
        // With a picture for each link the two numbers would be equal, so this fails if counters
        // stop sharing.
        QVERIFY(overlays > pictures.size());

        // Read only, summary only, all layers; ogrinfo is given the archive itself and has to find
        // the document inside.
        const ToolRun ogr = runOutsideTool(ogrinfo, {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), k->Kml_Path});
        QVERIFY2(ogr.code == 0, qPrintable(ogr.out));
        // An exit code of zero alone would not show that a layer was read.
        QVERIFY2(ogr.out.contains(QStringLiteral("Feature Count:")), qPrintable(ogr.out));
        // One picture of each kind is opened. The /vsizip/ prefix lets GDAL read it in place
        // without unpacking the archive.
        for (const QString &picture : {k->Legendes.front().href, k->Gauges.front().href}) {
            const ToolRun png = runOutsideTool(gdalinfo, {QStringLiteral("/vsizip/") + k->Kml_Path + QLatin1Char('/') + picture});
            QVERIFY2(png.code == 0, qPrintable(png.out));
            QVERIFY2(png.out.contains(QStringLiteral("Driver: PNG/")), qPrintable(png.out));
        }
        const ToolRun legend = runOutsideTool(gdalinfo, {QStringLiteral("/vsizip/") + k->Kml_Path + QStringLiteral("/") + k->Legendes.front().href});
        QVERIFY2(legend.out.contains(QStringLiteral("Size is 70, 200")), qPrintable(legend.out));
    }

    void runReports()
    {
        KmlApp a;
        Kml k;
        // Called without a run: the report is put together from the option fields alone, so it
        // works on a writer that has no track.
        k.mEnvoi_Probleme();
        QVERIFY(a.t.app.Thread_Bad_Kml);
        const QString head = QStringLiteral("Une erreur est survenue pendant la génération du fichier Google Earth.\n"
                                            "Merci de bien nous faire parvenir ce message...\n"
                                            "Indiquer votre adresse mail et cliquer sur Envoyer.\n")
                             + QString(52, '-') + '\n';
        // Options that are off leave no line. Only the altitude source is always named, because
        // one of the two is in use either way.
        QCOMPARE(a.t.app.Thread_Bad_Kml_Msg, head + QStringLiteral("  - Altitude GPS sélectionnée\n"));
        // The camera settings appear as indented lines only when the replay is on. camDessus is
        // changed so that one of them differs from its default; the other four show theirs.
        k.GraphAltiBaro = k.T_Deg_Alti = k.T_Deg_Vario = k.T_Deg_Speed = k.T_CFD = k.T_Thermique = k.T_Replay = k.Kml_Rec =
            k.Kml_GE_Launch = true;
        k.camDessus = 50;
        k.Kml_Path = QStringLiteral("/home/jo/vol.kml");
        // The second report has to replace the first, not follow it.
        k.mEnvoi_Probleme();
        QCOMPARE(a.t.app.Thread_Bad_Kml_Msg,
                 head
                     + QStringLiteral("  - Altitude Baro sélectionnée\n  - Trace colorée par altitude\n"
                                      "  - Trace colorée par vario\n  - Trace colorée par vitesse\n  - Scoring CFD\n"
                                      "  - Analyse thermique\n  - Replay\n      ->camDessus = 50\n      ->camTimer = 10\n"
                                      "      ->camRecul = 100\n      ->camIncli = 80\n      ->camStep = 10\n"
                                      "  - Rec : /home/jo/vol.kml\n  - Lancement GE demandé\n"));
        // The mail body of a made document speaks the pilot's language.
        a.t.app.Lang = 1;
        // Clears the failure flag set by the report above and overwrites its message.
        k.mEnvoi_Normal();
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        QCOMPARE(a.t.app.Thread_Bad_Kml_Msg, QString(52, '-') + QStringLiteral("\n                        Track to open with Google Earth\n")
                                                 + QString(52, '-') + QStringLiteral("\nAdd to the message below if you wish\n"));
        a.t.app.Lang = 0;
        k.mEnvoi_Normal();
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(QStringLiteral("Track zum Öffnen mit Google Earth")));
        a.t.app.Lang = 2;
        k.mEnvoi_Normal();
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(QStringLiteral("Trace à lire avec Google Earth")));
    }

    // Points taken: 0, 1, 1 + R, ... and the last; a placemark per run of equal value texts.
    void gradedSegments_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<double>>("climbs");
        QTest::addColumn<QList<QList<int>>>("placemarks");
        // A line needs two positions, so a single point is written twice.
        QTest::newRow("one point") << 1 << 1 << QList<double>{1} << QList<QList<int>>{{0, 0}};
        QTest::newRow("two points") << 2 << 1 << QList<double>{1, 2} << QList<QList<int>>{{0, 1}};
        QTest::newRow("all equal") << 5 << 1 << QList<double>{1} << QList<QList<int>>{{0, 1, 2, 3, 4}};
        QTest::newRow("all different") << 4 << 1 << QList<double>{1, 2, 3, 4} << QList<QList<int>>{{0, 1}, {1, 2}, {2, 3}};
        // After point 1 the step applies: 1, 4, 7, 10, where 10 is also the last point.
        QTest::newRow("step 3") << 11 << 3 << QList<double>{1} << QList<QList<int>>{{0, 1, 4, 7, 10}};
        // 1.204 and 1.196 both print as 1.20, so points 0 and 1 form one run. The run is closed by
        // point 2, whose text differs; being the last point it starts no placemark of its own.
        QTest::newRow("same text") << 3 << 1 << QList<double>{1.204, 1.196, 5} << QList<QList<int>>{{0, 1, 2}};
        // 1.20 and 1.21 differ in print, so point 1 ends the first placemark and also starts the
        // second. This shared point keeps the coloured line free of gaps.
        QTest::newRow("different text") << 3 << 1 << QList<double>{1.20, 1.21, 1.21} << QList<QList<int>>{{0, 1}, {1, 2}};
    }
    void gradedSegments()
    {
        QFETCH(int, points);
        QFETCH(int, step);
        QFETCH(QList<double>, climbs);
        QFETCH(QList<QList<int>>, placemarks);
        KmlApp a;
        Kml k;
        k.KmlTrace = handTrack(points, 1, climbs);
        k.Kml_Reduc = step;
        // The first argument picks the value that colours the track: 1 altitude, 2 climb, 3 speed.
        // The second picks the height mode: 0 absolute, 1 relative to the ground, 2 clamped to it.
        const QString text = k.mGen_Trace_Degradee(2, 0);
        const auto tuple = [&](int i) {
            const PointIGC &p = *k.KmlTrace->Tb_Good_Points[size_t(i)];
            return kmlNumberOf(p.Longitude) + ',' + kmlNumberOf(p.Latitude) + ',' + QString::number(p.AltiGPS);
        };
        QStringList want;
        // The colour scale runs between the track's stored extremes, not between the values of the
        // points that were taken.
        const double lo = k.KmlTrace->Vario_Mini->Vario, hi = k.KmlTrace->Vario_Max->Vario;
        for (const QList<int> &pm : placemarks) {
            // A placemark takes its name, both time and value, from its first point but its colour
            // from its last, so the two can show different values.
            const PointIGC &first = *k.KmlTrace->Tb_Good_Points[size_t(pm.first())];
            const PointIGC &end = *k.KmlTrace->Tb_Good_Points[size_t(pm.last())];
            QStringList tuples;
            for (int i : pm)
                tuples << tuple(i);
            want << QString(25, ' ') + "<Placemark>"
                 << QString(30, ' ') + "<name>" + first.dHeure->sqlDateTime().mid(11, 5) + ' ' + k.mValeur_Verifiee(first.Vario, "C") + " m/s</name>"
                 << QString(30, ' ') + "<LineString>" << QString(35, ' ') + "<altitudeMode>absolute</altitudeMode>"
                 << QString(35, ' ') + "<coordinates>" + tuples.join(' ') + "</coordinates>" << QString(30, ' ') + "</LineString>"
                 << QString(30, ' ') + "<Style>" << QString(35, ' ') + "<LineStyle>"
                 << QString(40, ' ') + "<color>FF" + k.mCouleur_Point(end.Vario, lo, hi) + "</color>"
                 << QString(40, ' ') + "<width>3</width>" << QString(35, ' ') + "</LineStyle>" << QString(30, ' ') + "</Style>"
                 << QString(25, ' ') + "</Placemark>";
        }
        // Compares whole lines, indentation included.
        QCOMPARE(linesOf(text), want);
    }

    void gradedSegmentsByAltitudeAndSpeed()
    {
        KmlApp a;
        Kml k;
        k.KmlTrace = handTrack(3);
        k.GraphAltiBaro = true;
        QString text = k.mGen_Trace_Degradee(1, 1);
        QCOMPARE(countOf(text, "<altitudeMode>relativeToGround</altitudeMode>"), 2);
        QVERIFY(text.contains(QStringLiteral("<name>12:00 1000 m</name>")));
        QVERIFY(text.contains(QStringLiteral("6,45,1000 6.0005,45.001,1001</coordinates>")));
        // The speed folder reads the averaged speed of a point. Setting it on the middle point
        // makes the texts differ, which gives the two placemarks counted below.
        k.KmlTrace->Tb_Good_Points[1]->VitesseMoy = 21.5;
        text = k.mGen_Trace_Degradee(3, 2);
        QVERIFY(text.contains(QStringLiteral("<name>12:00 21.50 km/h</name>")));
        QCOMPARE(countOf(text, "clampedToGround"), 2);
        // A track without points is an error and not an empty text; mMakeKml turns such a failure
        // into the report.
        Kml none;
        none.KmlTrace = trackWithEnv();
        QVERIFY_THROWS_EXCEPTION(KmlRunError, none.mGen_Trace_Degradee(2, 0));
    }

    void colouredFolders()
    {
        KmlApp a(2);
        // Holds the default locale as it was; the default is shared by the whole process and has
        // to be put back for the tests that follow.
        const QLocale before;
        // French uses a decimal comma, which shows which numbers follow the locale: the speed
        // markers do, while the climbs and the minimum speed in the description keep the point.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        auto t = handTrack(4, 1, {-2.5, 1.0, 3.25, 0.5});
        t->Vit_Mini->Vitesse = 3.5;
        // 45.126 has to be rounded to 45,13, not cut to 45,12.
        t->Vit_Max->Vitesse = 45.126;
        Kml k;
        k.KmlTrace = t;
        k.GraphAltiBaro = false;
        const QString climb = k.kml_E_Track_Climb();
        QStringList lines = linesOf(climb);
        QCOMPARE(lines[0], QString(10, ' ') + "<Folder>");
        QCOMPARE(lines[1], QString(15, ' ') + "<styleUrl>#Liste_Coche</styleUrl>");
        QCOMPARE(lines[2], QString(15, ' ') + "<name>Selon le vario</name>");
        QCOMPARE(lines[4], QString(15, ' ') + "<description><![CDATA[<b><span style=\" color:#0000FF\">-2.50m/s   </span>"
                                              "<span style=\"color:#FF0000\">+3.25m/s</span></b>]]></description>");
        QVERIFY(climb.contains(QStringLiteral("<name>Min :-2.50m/s</name>")));
        QVERIFY(climb.contains(QStringLiteral("<name>Max : +3.25m/s</name>")));
        // The height is the GPS one, as the barometric choice is off for this folder.
        QVERIFY(climb.contains(QStringLiteral("<coordinates>6,45,1010</coordinates>")));
        QVERIFY(climb.endsWith(QString(10, ' ') + "</Folder>\n"));
        QCOMPARE(k.Legendes.size(), size_t(1));
        // The overlay has to link the very name under which the legend was recorded.
        QVERIFY(climb.contains(QString(32, ' ') + "<href><![CDATA[" + k.Legendes[0].href + "]]></href>\n"));

        const QString alti = k.kml_F_Track_Alti();
        QCOMPARE(linesOf(alti)[2], QString(15, ' ') + "<name>Selon l'altitude</name>");
        QVERIFY(alti.contains(QStringLiteral("\">1010m    </span><span style=\"color:#FF0000\">1013m</span>")));
        QVERIFY(alti.contains(QStringLiteral("<name>Min : 1010m</name>")) && alti.contains(QStringLiteral("<name>Max : 1013m</name>")));
        k.GraphAltiBaro = true;
        QVERIFY(k.kml_F_Track_Alti().contains(QStringLiteral("<name>Max : 1003m</name>")));
        // Each folder appends its legend, so the one just built is the last in the list. Its first
        // label is the lowest value of the scale.
        QCOMPARE(k.Legendes.back().labels.first(), QStringLiteral("1000"));

        const QString speed = k.kml_G_Track_Speed();
        QVERIFY(speed.contains(QStringLiteral("\">3.5km/h    </span><span style=\"color:#FF0000\">45,13km/h</span>")));
        QVERIFY(speed.contains(QStringLiteral("<name>Min : 3,50km/h</name>")));
        QVERIFY(speed.contains(QStringLiteral("<name>Max :45,13km/h</name>")));
        QVERIFY(speed.contains(QStringLiteral("<coordinates>6,45,1000</coordinates>")));
        QLocale::setDefault(before);
    }

    void sectionOrderFollowsTheOptions_data()
    {
        QTest::addColumn<bool>("vario");
        QTest::addColumn<bool>("alti");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("none") << false << false << false << QStringList{"Track with profile"};
        // The parent folder appears as soon as one colouring is asked for and is absent when none
        // is.
        QTest::newRow("speed only") << false << false << true << QStringList{"Track with profile", "Colored tracks", "By speed"};
        QTest::newRow("all three") << true << true << true
                                   << QStringList{"Track with profile", "Colored tracks", "By climb", "By altitude", "By speed"};
    }
    void sectionOrderFollowsTheOptions()
    {
        QFETCH(bool, vario);
        QFETCH(bool, alti);
        QFETCH(bool, speed);
        QFETCH(QStringList, folders);
        KmlApp a;
        auto k = writerFor(handTrack(20, 2, {1, -1, 2}));
        k->T_Deg_Vario = vario;
        k->T_Deg_Alti = alti;
        k->T_Deg_Speed = speed;
        // Debug mode leaves the document's text in ClipboardText, so the test need not open an
        // archive.
        k->Kml_Debug = true;
        k->mMakeKml();
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        // The writer stays usable after the run. The check for the plain document builds the
        // sections again from it, with the thinning the run left in place.
        const QString doc = k->ClipboardText;
        QCOMPARE(xmlError(doc), QString());
        QStringList names;
        // Holds the names of the open elements. A name counts only when its direct parent is a
        // Folder, so placemark names are passed over.
        QStringList stack;
        QXmlStreamReader r(doc);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                // Reading the text consumes the end of the name element, so the name must not be
                // put on the stack: no end would come to take it off again, and later parents
                // would be wrong.
                if (r.name() == QLatin1String("name") && !stack.isEmpty() && stack.last() == QLatin1String("Folder"))
                    names << r.readElementText(); // leaves the reader on the name's end
                else
                    stack << r.name().toString();
            } else if (r.isEndElement()) {
                stack.removeLast();
            }
        }
        QCOMPARE(names, folders);
        // Without colouring the document is head, styles, simple track and foot.
        if (!vario && !alti && !speed)
            QCOMPARE(doc, k->kml_A_Header_Deb() + k->kml_B_Style() + k->kml_C_Track_Simple(false) + k->kml_Z_Header_Fin());
    }

    void runWritesTheTemporaryFileAndHandsItOver()
    {
        KmlApp a;
        const QString temp = QDir(runTempFolder()).filePath(QStringLiteral("tempi.kmz"));
        {
            // The inner block closes and flushes the old file before the run has to replace it.
            QFile old(temp);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old document, longer than nothing");
        }
        // Three ways of handing over are asked for at once: mail fills Thread_Kml_Fic and the
        // message, debug the clipboard text, and launch ViewerFile.
        a.t.app.Thread_Kml_Mail = true;
        auto k = writerFor(handTrack(30, 1, {1, 2}));
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        k->T_Deg_Vario = k->T_Deg_Alti = true;
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        // No step was set here: the run picks it itself, and for these 30 points it is 5.
        QCOMPARE(k->Kml_Reduc, 5);
        QCOMPARE(kmzDocument(temp), k->ClipboardText);
        QCOMPARE(a.t.app.Thread_Kml_Fic, temp);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(a.t.app.T(OwnText::kmlMailTitle)));
        QCOMPARE(k->ViewerFile, temp);
        // The legend pictures travel inside the archive, where the overlays point.
        QCOMPARE(k->Legendes.size(), size_t(2));
        const QMap<QString, QByteArray> entries = kmzEntries(temp);
        for (const KmlLegend &l : k->Legendes) {
            QVERIFY(k->ClipboardText.contains("<href><![CDATA[" + l.href + "]]></href>"));
            QImage picture;
            // An entry missing from the archive gives an empty byte array, which fails to load, so
            // this also checks that the picture is there.
            QVERIFY2(picture.loadFromData(entries.value(l.href), "PNG"), qPrintable(l.href));
        }
        // The folder in which the legends were prepared is gone once they are in the archive.
        QVERIFY(!QFileInfo::exists(QDir(runTempFolder()).filePath(k->sLegendFolder)));
    }

    void runReplacesTheChosenFile()
    {
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(handTrack(5));
        k->Kml_Rec = true;
        // The ampersand and blanks belong to the file name only and must not be escaped in it.
        k->Kml_Path = dir.filePath(QStringLiteral("my & flight.kmz"));
        {
            QFile old(k->Kml_Path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Much longer than the new archive, so writing over it without cutting it short would
            // leave old bytes at the end.
            old.write(QByteArray(100000, 'x'));
        }
        k->T_Deg_Speed = true;
        k->mMakeKml();
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        // With neither a failure nor a mail to report, the message stays empty.
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.isEmpty());
        const QString written = kmzDocument(k->Kml_Path);
        QVERIFY(written.startsWith(QStringLiteral("<?xml")));
        QVERIFY(written.endsWith(QStringLiteral("</kml>\n")));
        QVERIFY(k->ClipboardText.isEmpty() && k->ViewerFile.isEmpty());
        // One colouring gives one legend. The map returns its keys sorted, so this list says
        // nothing about the order inside the archive.
        QCOMPARE(kmzEntries(k->Kml_Path).keys(), (QList<QString>{"doc.kml", "files/legend1.png"}));
        // Replacing the file must not leave a working copy or a backup beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }

    void failuresEndWithTheReport_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no track") << "no track";
        QTest::newRow("no good point") << "no point";
        QTest::newRow("no extremes") << "no extremes";
        QTest::newRow("score without route") << "contest";
        QTest::newRow("unwritable file") << "unwritable";
        QTest::newRow("no file chosen") << "no path";
    }
    void failuresEndWithTheReport()
    {
        QFETCH(QString, failure);
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(handTrack(10));
        // Saving, debug, launch and mail are all on, so each empty result at the end shows that
        // the failure held that output back.
        k->Kml_Rec = true;
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        k->Kml_Path = dir.filePath(QStringLiteral("out.kmz"));
        k->T_Deg_Vario = true;
        a.t.app.Thread_Kml_Mail = true;
        // Each branch breaks one thing in an otherwise complete setup, so the failure has a single
        // cause.
        if (failure == "no track")
            k->KmlTrace.reset();
        else if (failure == "no point")
            k->KmlTrace->Tb_Good_Points.clear();
        else if (failure == "no extremes")
            k->KmlTrace->Vario_Max.reset();
        else if (failure == "contest")
            k->T_CFD = true;
        else if (failure == "unwritable") {
            // A plain file takes the place of the folder in the path, so no file can be created
            // under it, whatever rights the user running the test has.
            QFile notAFolder(dir.filePath(QStringLiteral("file")));
            QVERIFY(notAFolder.open(QIODevice::WriteOnly));
            k->Kml_Path = dir.filePath(QStringLiteral("file/out.kmz"));
        }
        else
            k->Kml_Path.clear();
        k->mMakeKml();
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.startsWith(QStringLiteral("Une erreur est survenue")));
        // The report lists the options of the failed run, here the one colouring that was on.
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(QStringLiteral("  - Trace colorée par vario\n")));
        QVERIFY(!QFileInfo::exists(k->Kml_Path));
        // In the unwritable row the track itself is complete, and still nothing is passed on: the
        // results are handed over only once the file has been written.
        QVERIFY(k->ClipboardText.isEmpty() && k->ViewerFile.isEmpty());
        QVERIFY(a.t.app.Thread_Kml_Fic.isEmpty());
    }

private:
    // Writes the fewest digits that read back as the same number, without an exponent: 45.0
    // becomes 45 and 6.0005 stays as it is.
    static QString kmlNumberOf(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included after it.
QTEST_MAIN(TestKmlDocument)
#include "test_kml_document.moc"

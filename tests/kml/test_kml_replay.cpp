#include "KmlFixtures.h"
#include "support/KmzArchive.h"
#include "support/OutsideTool.h"


#include <QDir>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The replay tours: which points the camera visits, the exact lines of a step, the counters,
// the plain, aircraft and segment forms, and the aircraft document.
namespace {

// 11 good points (last index 10), one every 30 s: east along the equator to point 4, north to
// point 7, east again to point 10. Baro 1000 + 10 i, GPS 1100 + 10 i, speed 30 + 1.4 i.
std::shared_ptr<TraceIGC> turnTrack()
{
    static const double lon[] = {6.000, 6.001, 6.002, 6.003, 6.004, 6.004, 6.004, 6.004, 6.005, 6.006, 6.007};
    static const double lat[] = {0, 0, 0, 0, 0, 0.001, 0.002, 0.003, 0.003, 0.003, 0.003};
    auto t = handTrack(0);
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < 11; ++i)
        t->Tb_Good_Points.push_back(fix(start.addSecs(i * 30), lat[i], lon[i], 1000 + 10 * i, 1100 + 10 * i, 0, 30 + 1.4 * i));
    t->Duree_Vol = 300;
    // The extreme points and dates the document's other sections read.
    const auto &first = t->Tb_Good_Points.front();
    const auto &last = t->Tb_Good_Points.back();
    t->Alt_Mini_Baro = t->Alt_Mini_GPS = t->Vit_Mini = t->Vario_Mini = first;
    t->Alt_Maxi_Baro = t->Alt_Maxi_GPS = t->Vit_Max = t->Vario_Max = last;
    t->DT_Deco = start;
    t->DT_Attero = start.addSecs(300);
    t->Date_Vol = start;
    return t;
}

std::shared_ptr<Kml> writerFor(std::shared_ptr<TraceIGC> t)
{
    auto k = std::make_shared<Kml>();
    k->KmlTrace = std::move(t);
    return k;
}

// The lines of a text with the plain-real headings (opening and closing flights, 25 spaces)
// replaced by "H", their values appended to `headings`.
QStringList withoutRealHeadings(const QString &text, QList<double> *headings)
{
    QStringList out;
    static const QRegularExpression heading(QStringLiteral("^ {25}<heading>([^<]*)</heading>$"));
    for (const QString &l : linesOf(text)) {
        const auto m = heading.match(l);
        if (m.hasMatch()) {
            headings->append(m.captured(1).toDouble());
            out << QStringLiteral("H");
        } else {
            out << l;
        }
    }
    return out;
}


} // namespace

class TestKmlReplay : public QObject
{
    Q_OBJECT

private slots:
    // L = 10, 300 s, step 100 s: N = 3, S = 3, steps for 1, 4, 7, 10. The whole counter
    // section line for line, the opening and closing headings by value.
    void counterTourOnTheTenPointFixture()
    {
        KmlApp a(1);
        auto k = writerFor(turnTrack());
        k->camStep = 100;
        k->camDessus = 50;
        k->camIncli = 70;
        k->camRecul = 120;
        k->camTimer = 5;
        k->GraphAltiBaro = true;
        QList<double> headings;
        const QStringList got = withoutRealHeadings(k->kml_L_Anim_Compteur(), &headings);

        QStringList want;
        want << sp(10) + "<gx:Tour>" << sp(13) + "<visibility>0</visibility>" << sp(13) + "<name>Replay the flight</name>"
             << sp(13) + "<gx:Playlist>";
        const auto wide = [&](const QString &lon, const QString &lat, int alt, const QString &tilt, const QString &range) {
            want << sp(16) + "<gx:FlyTo>" << sp(19) + "<gx:duration>5</gx:duration>"
                 << sp(22) + "<!-- bounce is the default flyToMode -->" << sp(22) + "<LookAt>"
                 << sp(25) + "<longitude>" + lon + "</longitude>" << sp(25) + "<latitude>" + lat + "</latitude>"
                 << sp(25) + "<altitude>" + QString::number(alt) + "</altitude>" << QStringLiteral("H")
                 << sp(25) + "<tilt>" + tilt + "</tilt>" << sp(25) + "<range>" + range + "</range>"
                 << sp(25) + "<altitudeMode>absolute</altitudeMode>" << sp(22) + "</LookAt>" << sp(19) + "</gx:FlyTo>";
        };
        wide("6", "0", 1050, "70", "120");
        struct Step
        {
            int i;
            const char *lon, *lat;
            const char *heading;
        };
        // Headings: 1 -> 4 east, 4 -> 7 north (written "0", never empty), then kept: 7 + 3
        // is not below 10, and neither is 10 + 3.
        const Step steps[] = {{1, "6.001", "0", "90"}, {4, "6.004", "0", "0"}, {7, "6.004", "0.003", "0"}, {10, "6.007", "0.003", "0"}};
        for (const Step &s : steps) {
            want << sp(16) + "<gx:AnimatedUpdate>" << sp(19) + "<Update>" << sp(25) + "<targetHref/>" << sp(25) + "<Change>"
                 << sp(29) + "<ScreenOverlay targetId=\"Ov" + QString::number(s.i) + "\">" << sp(34) + "<visibility>1</visibility>"
                 << sp(29) + "</ScreenOverlay>" << sp(25) + "</Change>" << sp(19) + "</Update>" << sp(16) + "</gx:AnimatedUpdate>";
            want << sp(16) + "<gx:FlyTo>" << sp(19) + "<gx:duration>5</gx:duration>" << sp(19) + "<gx:flyToMode>smooth</gx:flyToMode>"
                 << sp(19) + "<LookAt>" << sp(22) + "<longitude>" + s.lon + "</longitude>"
                 << sp(22) + "<latitude>" + s.lat + "</latitude>"
                 << sp(22) + "<altitude>" + QString::number(1000 + 10 * s.i + 50) + "</altitude>"
                 << sp(22) + "<heading>" + s.heading + "</heading>" << sp(22) + "<tilt>70</tilt>" << sp(22) + "<range>120</range>"
                 << sp(22) + "<altitudeMode>absolute</altitudeMode>" << sp(19) + "</LookAt>" << sp(16) + "</gx:FlyTo>";
        }
        // The closing flight: point 10 again, its own altitude, tilt 90, range 8.
        wide("6.007", "0.003", 1100, "90", "8");
        want << sp(13) + "</gx:Playlist>" << sp(12) + "</gx:Tour>";
        want << sp(12) + "<Folder>" << sp(19) + "<styleUrl>#Liste_Coche</styleUrl>" << sp(19) + "<name>Compteurs</name>";
        int gauge = 0; // each step shows another speed: a picture of its own each
        for (const Step &s : steps) {
            const QString v = QString::number(qRound(30 + 1.4 * s.i));
            want << sp(19) + "<ScreenOverlay id=\"Ov" + QString::number(s.i) + "\">" << sp(24) + "<Icon>"
                 << sp(29) + "<href><![CDATA[legends/gauge" + QString::number(++gauge) + ".png]]></href>"
                 << sp(24) + "</Icon>"
                 << sp(24) + "<overlayXY y=\"1\" x=\"0.5\" xunits=\"fraction\" yunits=\"fraction\"/>"
                 << sp(24) + "<screenXY y=\"1\" x=\"0.5\" xunits=\"fraction\" yunits=\"fraction\"/>"
                 << sp(24) + "<size y=\"0\" x=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>"
                 << sp(24) + "<visibility>0</visibility>" << sp(19) + "</ScreenOverlay>";
        }
        want << sp(12) + "</Folder>";

        for (int l = 0; l < qMin(got.size(), want.size()); ++l)
            QVERIFY2(got[l] == want[l], qPrintable(QStringLiteral("line %1:\n got  [%2]\n want [%3]").arg(l).arg(got[l], want[l])));
        QCOMPARE(got.size(), want.size());
        // Opening: 0 -> 1 east; closing: the last step's heading, north.
        QCOMPARE(headings.size(), 2);
        QVERIFY(qAbs(headings[0] - 90) < 0.01);
        QVERIFY(qAbs(headings[1]) < 0.01 || qAbs(headings[1] - 360) < 0.01);

        // The plain tour is the same without the switches and the folder.
        QStringList plain = want;
        for (int l = plain.size() - 1; l >= 0; --l)
            if (plain[l].contains("AnimatedUpdate") || plain[l].contains("<Update>") || plain[l].contains("</Update>")
                || plain[l].contains("targetHref") || plain[l].contains("Change>") || plain[l].contains("ScreenOverlay")
                || plain[l].startsWith(sp(34)))
                plain.removeAt(l);
        plain = plain.mid(0, plain.indexOf(sp(12) + "</gx:Tour>") + 1);
        QList<double> plainHeadings;
        QCOMPARE(withoutRealHeadings(k->kml_L_Anim(), &plainHeadings), plain);
    }

    // The step count and stride rules, including the degenerate ones, which must end.
    void sampling_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("camStep");
        QTest::addColumn<QList<int>>("sampled");
        QTest::newRow("stride 3") << 11 << 300 << 100 << QList<int>{1, 4, 7, 10};
        QTest::newRow("95 s / 10 gives 9 steps, stride 1") << 11 << 95 << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("two points, one step") << 2 << 15 << 10 << QList<int>{1};
        QTest::newRow("more steps than points: stride 1") << 4 << 300 << 10 << QList<int>{1, 2, 3};
        QTest::newRow("step of 0: no step") << 11 << 300 << 0 << QList<int>{};
        QTest::newRow("negative step: no step") << 11 << 300 << -10 << QList<int>{};
        QTest::newRow("shorter than one step: no step") << 11 << 5 << 10 << QList<int>{};
    }
    void sampling()
    {
        QFETCH(int, points);
        QFETCH(int, duration);
        QFETCH(int, camStep);
        QFETCH(QList<int>, sampled);
        KmlApp a(1);
        auto t = handTrack(points, 30);
        t->Duree_Vol = duration;
        auto k = writerFor(t);
        k->camStep = camStep;
        const QString text = k->kml_L_Anim_Compteur();
        QList<int> switched;
        QList<int> overlays;
        static const QRegularExpression sw(QStringLiteral("targetId=\"Ov(\\d+)\""));
        static const QRegularExpression ov(QStringLiteral("ScreenOverlay id=\"Ov(\\d+)\""));
        for (auto m = sw.globalMatch(text); m.hasNext();)
            switched << m.next().captured(1).toInt();
        for (auto m = ov.globalMatch(text); m.hasNext();)
            overlays << m.next().captured(1).toInt();
        QCOMPARE(switched, sampled);
        QCOMPARE(overlays, sampled);
        // Opening and closing flights always, one step flight per sampled point.
        QCOMPARE(countOf(text, "<gx:FlyTo>"), sampled.size() + 2);
        QCOMPARE(countOf(k->kml_L_Anim(), "<gx:FlyTo>"), sampled.size() + 2);
    }

    // Fewer than two good points, or no track: every tour fails, and a document run asked for
    // the replay ends with the report and writes no file.
    void tooFewPointsFail()
    {
        KmlApp a(1);
        for (int n : {0, 1}) {
            auto k = writerFor(handTrack(n));
            QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_L_Anim_Compteur());
            QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_L_Anim());
            QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_L_Anim_Cessna());
        }
        QVERIFY_THROWS_EXCEPTION(KmlRunError, Kml().kml_L_Anim_Compteur());

        QTemporaryDir dir;
        auto k = writerFor(handTrack(1));
        k->T_Replay = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("one.kmz"));
        k->mMakeKml();
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(!QFileInfo::exists(k->Kml_Path));
    }

    // A real flight: one switch and one overlay per sampled point, ids in the same increasing
    // order, every overlay hidden at first; the whole document is well-formed and GDAL reads it.
    void realFlight()
    {
        KmlApp a(2);
        QTemporaryDir dir;
        auto k = writerFor(realTrack(QStringLiteral("tri.igc")));
        QVERIFY(k->KmlTrace);
        k->T_Replay = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("replay.kmz"));
        const int L = static_cast<int>(k->KmlTrace->Tb_Good_Points.size()) - 1;
        const int N = k->KmlTrace->Duree_Vol / k->camStep;
        const int S = qMax(1, L / N);
        const int expected = (L - 1) / S + 1;
        QVERIFY(expected > 50);

        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        const QMap<QString, QByteArray> archive = kmzEntries(k->Kml_Path);
        const QString document = QString::fromUtf8(archive.value(QStringLiteral("doc.kml")));
        QList<int> switched;
        QList<int> overlays;
        static const QRegularExpression sw(QStringLiteral("targetId=\"Ov(\\d+)\""));
        static const QRegularExpression ov(QStringLiteral("ScreenOverlay id=\"Ov(\\d+)\""));
        for (auto m = sw.globalMatch(document); m.hasNext();)
            switched << m.next().captured(1).toInt();
        for (auto m = ov.globalMatch(document); m.hasNext();)
            overlays << m.next().captured(1).toInt();
        QCOMPARE(switched.size(), expected);
        QCOMPARE(overlays, switched);
        for (int j = 0; j < switched.size(); ++j)
            QCOMPARE(switched[j], 1 + j * S);
        QCOMPARE(countOf(document, "<gx:AnimatedUpdate>"), expected);
        // Every counter starts hidden.
        const QString counters = document.mid(document.indexOf("<name>Compteurs</name>"));
        QCOMPARE(countOf(counters, sp(24) + "<visibility>0</visibility>"), expected);
        // Each counter's gauge is a picture inside the archive, at the speed and altitude of its
        // point; counters that show the same share it, each picture drawn once.
        static const QRegularExpression href(QStringLiteral("<href><!\\[CDATA\\[(files/gauge(\\d+)\\.png)\\]\\]></href>"));
        QList<int> gauges;
        for (auto m = href.globalMatch(document); m.hasNext();) {
            const auto match = m.next();
            gauges << match.captured(2).toInt();
            QImage picture;
            QVERIFY(picture.loadFromData(archive.value(match.captured(1)), "PNG"));
            QCOMPARE(picture.size(), QSize(140, 90));
        }
        QCOMPARE(gauges.size(), switched.size());
        const int pictures = int(QSet<int>(gauges.cbegin(), gauges.cend()).size());
        QCOMPARE(size_t(pictures), k->Gauges.size());
        QCOMPARE(archive.size(), 1 + pictures);
        for (int j = 0; j < switched.size(); ++j) {
            const PointIGC &p = *k->KmlTrace->Tb_Good_Points[size_t(switched[j])];
            const KmlGauge &g = k->Gauges[size_t(gauges[j] - 1)];
            QCOMPARE(g.speed, QString::number(qRound(p.Vitesse)));
            QCOMPARE(g.altitude, QString::number(p.AltiGPS));
        }
        // The tour and the counters stand last, before the footer.
        QVERIFY(document.indexOf("<gx:Tour>") > document.lastIndexOf("</Placemark>"));
        QVERIFY(document.trimmed().endsWith("</kml>"));

        if (outsideTool("xmllint").isEmpty() || outsideTool("ogrinfo").isEmpty())
            QSKIP("xmllint and ogrinfo are needed (scripts/deps.sh installs them)");
        const QString kml = dir.filePath(QStringLiteral("doc.kml"));
        {
            QFile out(kml);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(archive.value(QStringLiteral("doc.kml")));
        }
        ToolRun run = runOutsideTool(outsideTool("xmllint"), {QStringLiteral("--noout"), kml});
        QVERIFY2(run.code == 0, qPrintable(run.out));
        run = runOutsideTool(outsideTool("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), kml});
        QVERIFY2(run.code == 0, qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Layer name: Compteurs")), qPrintable(run.out));
    }

    // The aircraft tour: camera views behind point i - 1, time spans from point 0 to the point
    // ahead in UTC as the track's own times (the flight two hours ahead of UTC), no LookAt, no
    // closing flight, no counters.
    void aircraftTour()
    {
        KmlApp a(1);
        auto k = writerFor(turnTrack());
        k->KmlTrace->GMTOffset = 120;
        k->camStep = 100;
        k->camRecul = 100;
        k->camDessus = 20;
        const QString text = k->kml_L_Anim_Cessna();
        const QStringList lines = linesOf(text);
        QCOMPARE(lines.first(), sp(10) + "<gx:Tour>");
        QCOMPARE(lines.last(), sp(12) + "</gx:Tour>");
        for (const char *absent : {"<LookAt>", "<range>", "gx:AnimatedUpdate", "<Folder>", "<!--"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
        QCOMPARE(countOf(text, "<gx:FlyTo>"), 5);
        QCOMPARE(countOf(text, sp(29) + "<begin>2015-07-14T10:00:00Z</begin>"), 5);
        // Opening, then the steps for 1, 4, 7, 10 end at points 0, 4, 7, 7, 10.
        QStringList ends;
        static const QRegularExpression end(QStringLiteral("<end>([^<]*)</end>"));
        for (auto m = end.globalMatch(text); m.hasNext();)
            ends << m.next().captured(1);
        QCOMPARE(ends, (QStringList{"2015-07-14T10:00:00Z", "2015-07-14T10:02:00Z", "2015-07-14T10:03:30Z",
                                    "2015-07-14T10:03:30Z", "2015-07-14T10:05:00Z"}));
        // The opening camera stands 100 m west of point 0 (heading east); the step for 1 too
        // (behind point 0); the step for 4 stands 100 m south of point 3 (heading north).
        QList<double> lon, lat;
        static const QRegularExpression lonRe(QStringLiteral("<longitude>([^<]*)</longitude>"));
        static const QRegularExpression latRe(QStringLiteral("<latitude>([^<]*)</latitude>"));
        for (auto m = lonRe.globalMatch(text); m.hasNext();)
            lon << m.next().captured(1).toDouble();
        for (auto m = latRe.globalMatch(text); m.hasNext();)
            lat << m.next().captured(1).toDouble();
        QCOMPARE(lon.size(), 5);
        // A metre is 1/111320 of a degree of longitude on the equator, 1/110574 of latitude.
        QVERIFY(qAbs(lon[0] - (6.0 - 100 / 111320.0)) < 1e-6 && qAbs(lat[0]) < 1e-6);
        QVERIFY(qAbs(lon[1] - lon[0]) < 1e-9 && qAbs(lat[1] - lat[0]) < 1e-9);
        QVERIFY(qAbs(lon[2] - 6.003) < 1e-6 && qAbs(lat[2] + 100 / 110574.0) < 1e-6);
        // Altitudes of the sampled points plus camDessus; step headings by the mask.
        QVERIFY(text.contains(sp(25) + "<altitude>1120</altitude>"));
        QVERIFY(text.contains(sp(22) + "<altitude>1130</altitude>")); // point 1: GPS 1110 + 20
    }

    // The segment tour: "Play me!", an opening flight of "5.0" to the end of segment 0 at its
    // bare altitude, steps of 8 s at +10 m, camTimer left at 8; no segment fails before any
    // change.
    void segmentTour()
    {
        KmlApp a(1);
        auto t = turnTrack();
        auto k = writerFor(t);
        k->camTimer = 10;
        k->camDessus = 500;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_L_Anim_Th());
        QCOMPARE(k->camTimer, 10);

        for (int end : {4, 7, 10}) {
            Thermique s;
            s.NumPoint = end;
            t->Tb_Thermique.push_back(s);
        }
        const QString text = k->kml_L_Anim_Th();
        QCOMPARE(k->camTimer, 8);
        const QStringList lines = linesOf(text);
        QCOMPARE(lines[2], sp(13) + "<name>Play me!</name>");
        QCOMPARE(lines[5], sp(19) + "<gx:duration>5.0</gx:duration>");
        QCOMPARE(lines[10], sp(25) + "<altitude>1140</altitude>"); // GPS of point 4, nothing added
        QCOMPARE(countOf(text, sp(19) + "<gx:duration>8</gx:duration>"), 2);
        QVERIFY(text.contains(sp(22) + "<altitude>1180</altitude>")); // point 7 + 10
        QVERIFY(text.contains(sp(22) + "<altitude>1210</altitude>")); // point 10 + 10
        // Step to 7 faces the end of segment 2 (north-east), the last step keeps it.
        QStringList stepHeadings;
        static const QRegularExpression h(QStringLiteral("^ {22}<heading>([^<]*)</heading>$"), QRegularExpression::MultilineOption);
        for (auto m = h.globalMatch(text); m.hasNext();)
            stepHeadings << m.next().captured(1);
        const QString towardTen = QString::number(qRound(k->mCalc_Bearing(7, 10)));
        QCOMPARE(stepHeadings, (QStringList{towardTen, towardTen}));
        QCOMPARE(lines.last(), sp(12) + "</gx:Tour>");
        QCOMPARE(lines[lines.size() - 2], sp(13) + "</gx:Playlist>");
        QVERIFY(!text.contains("<tilt>90</tilt>"));
    }

    // Every tour, and the aircraft document, stands in a well-formed document that GDAL reads.
    void everyTourIsReadByOutsideReaders()
    {
        if (outsideTool("xmllint").isEmpty() || outsideTool("ogrinfo").isEmpty())
            QSKIP("xmllint and ogrinfo are needed (scripts/deps.sh installs them)");
        KmlApp a(2);
        QTemporaryDir dir;
        auto t = realTrack(QStringLiteral("fai.igc"));
        QVERIFY(t);
        QVERIFY(t->Tb_Thermique.size() > 2);
        auto k = writerFor(t);
        const QList<std::pair<QString, std::function<QString()>>> tours{
            {"counter", [&] { return k->kml_L_Anim_Compteur(); }},
            {"plain", [&] { return k->kml_L_Anim(); }},
            {"aircraft", [&] { return k->kml_L_Anim_Cessna(); }},
            {"segments", [&] { return k->kml_L_Anim_Th(); }}};
        QStringList files;
        for (const auto &[name, tour] : tours) {
            const QString file = dir.filePath(name + QStringLiteral(".kml"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((k->kml_A_Header_Deb() + k->kml_B_Style() + tour() + k->kml_Z_Header_Fin()).toUtf8());
            files << file;
        }
        k->T_Replay = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("aircraft-document.kml"));
        k->mMakeCessna();
        QCOMPARE(a.t.dialogs->messages(), QStringList{QString::fromUtf8("Génération du fichier terminée")});
        files << k->Kml_Path;
        for (const QString &file : files) {
            ToolRun run = runOutsideTool(outsideTool("xmllint"), {QStringLiteral("--noout"), file});
            QVERIFY2(run.code == 0, qPrintable(file + run.out));
            run = runOutsideTool(outsideTool("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), file});
            QVERIFY2(run.code == 0, qPrintable(file + run.out));
        }
    }

    // The aircraft document: its thinning step, its sections, and how it ends.
    void aircraftDocument_data()
    {
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("step");
        QTest::newRow("1000") << 1000 << 1;
        QTest::newRow("1001") << 1001 << 1;
        QTest::newRow("2400") << 2400 << 2;
        QTest::newRow("10000") << 10000 << 10;
    }
    void aircraftDocument()
    {
        QFETCH(int, upper);
        QFETCH(int, step);
        QCOMPARE(Kml::aircraftReductionStep(upper), step);
    }
    void aircraftDocumentRun()
    {
        KmlApp a(2);
        RecordingDialogs &dialogs = *a.t.dialogs;
        QTemporaryDir dir;
        auto k = writerFor(turnTrack());
        k->T_Replay = true;
        k->T_CFD = k->T_Thermique = k->T_Deg_Alti = k->T_Deg_Speed = k->T_Deg_Vario = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("cessna.kml"));
        k->mMakeCessna();
        QCOMPARE(dialogs.messages(), QStringList{QString::fromUtf8("Génération du fichier terminée")});
        QFile f(k->Kml_Path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString document = QString::fromUtf8(f.readAll());
        QVERIFY(document.contains("model2/untitled.dae"));
        QVERIFY(document.contains("<Camera>"));
        QVERIFY(!document.contains("<LookAt>"));
        QVERIFY(!document.contains("Compteurs"));
        QVERIFY(document.indexOf("<gx:Tour>") > document.indexOf("</Placemark>"));

        // With the viewer: the file goes to it, no message.
        dialogs.calls.clear();
        k->Kml_GE_Launch = true;
        k->mMakeCessna();
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(a.t.urlOpener->opened, QList<QUrl>{QUrl::fromLocalFile(k->Kml_Path)});

        // One good point: the fixed message, and the file already there is left as it was.
        k->KmlTrace = handTrack(1);
        k->mMakeCessna();
        QCOMPARE(dialogs.messages(), QStringList{QString::fromUtf8("Problème d'élaboration du fichier kml")});
        QVERIFY(f.seek(0));
        QCOMPARE(QString::fromUtf8(f.readAll()), document);
    }
};

QTEST_MAIN(TestKmlReplay)
#include "test_kml_replay.moc"

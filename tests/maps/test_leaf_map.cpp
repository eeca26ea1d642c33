/*
 * Checks, as plain text, the pages and script fragments that LeafMap produces; no browser takes
 * part. The tests build their own LeafMap from the fixture settings, fill Tb_Coord or LeafTrace,
 * and call a Data_ method that turns the points into script lines in public strings such as
 * jstabPoints. An Html_ or js method then sets those strings, or the points themselves, into a
 * template, and the result is compared with exact expected text. A LeafMap keeps its strings
 * between calls, so a Data_ call has to come before the Html_ call that shows its lists. Expected
 * numbers follow from straightTrack, where the point with index i lies at 45 + i/10000, 6 +
 * i/10000.
 */
#include "MapFixtures.h"

#include "maps/PageText.h"
#include "photos/GeoPhoto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// The page builder at text level: base layer, point lists and their thinning, the overlays and
// the data that reach the pages' script.
class TestLeafMap : public QObject
{
    Q_OBJECT

    static LeafMap builder() { return LeafMap(testMapSettings()); }

    static LeafMap trackBuilder(int count)
    {
        // Default_Map stays at -1 here, so the base layer of a page made from this builder depends
        // on a position. Index 9 of the track, for instance, is [45.0009,6.0009] at 09:05:12 with
        // AltiGPS 1009.
        LeafMap m = builder();
        m.LeafTrace = straightTrack(count);
        return m;
    }

    // Placeholders left in a page, apart from the score markers of the flight view page.
    static QStringList leftPlaceholders(const QString &page)
    {
        // Only letters may stand between the two percent signs, so URL escapes in photo addresses,
        // such as %20%22, are not taken for placeholders.
        static const QRegularExpression placeholder(QStringLiteral("%[A-Za-z]+%"));
        QStringList left;
        for (auto it = placeholder.globalMatch(page); it.hasNext();) {
            const QString p = it.next().captured();
            if (!QStringList{"%ScoreBalises%", "%ScoreLines%", "%ScoreOptions%", "%AddScoreMarkers%"}.contains(p))
                left << p;
        }
        return left;
    }

    static QString score(const char *json) { return QString::fromUtf8(json); }

private slots:
    void defaultLayer_data()
    {
        // Rows without a position leave Tb_Coord empty and make the settings texts decide. Rows
        // with a position carry an empty finderLat, so reading the settings by mistake would turn
        // the expected topo layer of "inside" into the osm one.
        QTest::addColumn<int>("defaultMap");
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("finderLat");
        QTest::addColumn<QString>("expected");
        const QString osm = QStringLiteral("    osmlayer.addTo(map);");
        const QString topo = QStringLiteral("    OpenTopoMap.addTo(map);");
        QTest::newRow("settings position in the box") << -1 << false << 0.0 << 0.0 << "45.863" << topo;
        QTest::newRow("settings text not a number") << -1 << false << 0.0 << 0.0 << "north" << osm;
        QTest::newRow("inside") << -1 << true << 45.0 << 6.0 << "" << topo;
        // The box runs from latitude 35 to 71 and from longitude -10 to 50, with all four borders
        // outside it. These four rows each put one coordinate exactly on a border while the other
        // one stays inside, so a comparison that lets equality through fails in the row that names
        // it.
        QTest::newRow("latitude 35") << -1 << true << 35.0 << 6.0 << "" << osm;
        QTest::newRow("latitude 71") << -1 << true << 71.0 << 6.0 << "" << osm;
        QTest::newRow("longitude -10") << -1 << true << 45.0 << -10.0 << "" << osm;
        QTest::newRow("longitude 50") << -1 << true << 45.0 << 50.0 << "" << osm;
        QTest::newRow("just inside") << -1 << true << 35.0001 << -9.9999 << "" << topo;
        QTest::newRow("setting 0") << 0 << true << 45.0 << 6.0 << "" << osm;
        // Latitude -20 is far outside the box, yet the topo layer is expected: a setting from 0 to
        // 3 picks its layer without looking at the position.
        QTest::newRow("setting 1") << 1 << true << -20.0 << 6.0 << "" << topo;
        QTest::newRow("setting 2") << 2 << true << 45.0 << 6.0 << "" << QStringLiteral("    mtklayer.addTo(map);");
        QTest::newRow("setting 3") << 3 << true << 45.0 << 6.0 << "" << QStringLiteral("    fouryoulayer.addTo(map);");
        // A number above the known layers is treated like -1, so the position 45, 6 decides and
        // gives the topo layer.
        QTest::newRow("setting 4: position decides") << 4 << true << 45.0 << 6.0 << "" << topo;
    }
    void defaultLayer()
    {
        QFETCH(int, defaultMap);
        QFETCH(bool, hasPosition);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, finderLat);
        LeafMap m = builder();
        m.settings.Default_Map = defaultMap;
        m.settings.FinderLat = finderLat;
        // Without this point DefaultLayer has only FinderLat and the fixture's FinderLong, 6.1725,
        // to go by.
        if (hasPosition)
            m.Tb_Coord.push_back(mapPoint(lat, lon));
        QTEST(m.DefaultLayer(), "expected");
    }

    void trackPageThinning_data()
    {
        // With n = points - 1, the indices written are 0, step, 2 * step and so on below n, so the
        // last point of the track is left out. The step is n / 200 cut to a whole number and at
        // least 1: 401 points give n = 400, step 2, indices 0 to 398 and 200 lines.
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("thin");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lastIndex");
        QTest::newRow("201, n = 200: step 1") << 201 << true << 200 << 199;
        QTest::newRow("401: step 2") << 401 << true << 200 << 398;
        QTest::newRow("401 unthinned") << 401 << false << 400 << 399;
        QTest::newRow("1001: step 5") << 1001 << true << 200 << 995;
        // 35999 / 200 is 179.995 and is cut to 179, not rounded to 180. Lines are written while
        // the index is below 35999, which makes 202 of them, the last at 201 * 179 = 35979.
        // Thinning can therefore give slightly more than 200 lines.
        QTest::newRow("36000: step 179") << 36000 << true << 202 << 35979;
        // One point makes n = 0: no line is written, but the point still goes into Tb_Coord. The
        // -1 tells the test that there is no last line to compare.
        QTest::newRow("one point") << 1 << true << 0 << -1;
    }
    void trackPageThinning()
    {
        QFETCH(int, points);
        QFETCH(bool, thin);
        QFETCH(int, lines);
        QFETCH(int, lastIndex);
        LeafMap m = trackBuilder(points);
        m.Data_PM(thin);
        QCOMPARE(m.jstabPoints.count(QStringLiteral("tabPoints.push")), lines);
        QCOMPARE(m.Tb_Coord.size(), size_t(1));
        QCOMPARE(m.Tb_Coord.front(), m.LeafTrace->Tb_Good_Points.front()); // the same point, not a copy
        // The guard also keeps -1 from being converted to a huge size_t index.
        if (lastIndex >= 0) {
            const PointIGC &last = *m.LeafTrace->Tb_Good_Points[size_t(lastIndex)];
            QVERIFY(m.jstabPoints.endsWith(QStringLiteral("      tabPoints.push(new L.LatLng(") + plainNumber(last.Latitude)
                                           + QLatin1Char(',') + plainNumber(last.Longitude) + QStringLiteral(")); \n")));
        }
    }

    void viewThinning_data()
    {
        // The flight view aims at 1500 lines and rounds n / 1500 to the nearest whole step, unlike
        // the track page, which cuts. 2249 / 1500 = 1.4993 stays at step 1, while 2251 / 1500 =
        // 1.5007 becomes step 2 and gives 1126 lines. 9999 / 1500 = 6.67 becomes 7 and gives 1429.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("lines");
        QTest::newRow("1501, n = 1500: step 1") << 1501 << 1500;
        QTest::newRow("1502, n = 1501: step 1") << 1502 << 1501;
        QTest::newRow("2250, n = 2249: step 1") << 2250 << 2249;
        QTest::newRow("2252, n = 2251: step 2") << 2252 << 1126;
        QTest::newRow("10000: step 7") << 10000 << 1429;
        QTest::newRow("one point") << 1 << 0;
    }
    void viewThinning()
    {
        QFETCH(int, points);
        QFETCH(int, lines);
        LeafMap visu = trackBuilder(points);
        visu.Data_Visu();
        QCOMPARE(visu.jstabPoints.count(QStringLiteral("tabPoints.push")), lines);
        // The page script reads these lists by the same index as tabPoints, so they must have
        // equal lengths. Entries are counted by their commas plus one; an empty string needs its
        // own case, as it would otherwise count as one entry.
        for (const QString *array : {&visu.jsaltiLg, &visu.jsaltiVal, &visu.jsVario, &visu.jsSpeed, &visu.jsHeure})
            QCOMPARE(array->isEmpty() ? 0 : array->count(QLatin1Char(',')) + 1, lines);
        // The thermal and photo data must thin the track exactly as the flight view does, so their
        // point lists are compared as whole texts and not just by length.
        LeafMap therm = trackBuilder(points);
        therm.Data_Therm();
        QCOMPARE(therm.jstabPoints, visu.jstabPoints);
        LeafMap photos = trackBuilder(points);
        photos.Data_Photos(std::vector<std::shared_ptr<GeoPhoto>>{});
        QCOMPARE(photos.jstabPoints, visu.jstabPoints);
    }

    void tbCalculLinesAreAppended()
    {
        LeafMap m = trackBuilder(5);
        // Like the track lists, Tb_Calcul is written without its last point: three points give two
        // lines, and (5,6) does not appear. Calling Data_TbCalcul twice shows that it adds to
        // jstabPoints instead of starting it again, hence 4 + 2 + 2.
        m.LeafTrace->Tb_Calcul = {mapPoint(1, 2), mapPoint(3, 4), mapPoint(5, 6)};
        m.Data_PM(true);
        m.Data_TbCalcul();
        m.Data_TbCalcul();
        QCOMPARE(m.jstabPoints.count(QStringLiteral("tabPoints.push")), 4 + 2 + 2);
        QVERIFY(m.jstabPoints.endsWith(QStringLiteral("(1,2)); \n      tabPoints.push(new L.LatLng(3,4)); \n")));
    }

    void trackWithoutGoodPoints()
    {
        // A track object without points is a valid input. The Data_ calls must leave the lists
        // empty instead of reading a first point, and the pages are still built, with the base
        // layer taken from the settings position.
        LeafMap m = trackBuilder(0);
        m.Data_PM(true);
        m.Data_Visu();
        QVERIFY(m.Tb_Coord.empty());
        QVERIFY(m.jstabPoints.isEmpty());
        QCOMPARE(m.jsThermiques(), QString());
        QVERIFY(leftPlaceholders(m.Html_FullVisu()).isEmpty());
        QVERIFY(m.Html_PM().contains(QStringLiteral("    OpenTopoMap.addTo(map);"))); // settings position
    }

    void flightViewData()
    {
        LeafMap m = trackBuilder(3);
        auto &pts = m.LeafTrace->Tb_Good_Points;
        // Three points give two entries per list, so only the values of points 0 and 1 can show
        // up. The French locale and the NaN speed are set because a decimal comma or the word nan
        // would spoil the script arrays.
        pts[0]->Vario = 0.5;
        pts[1]->Vario = -0.25;
        pts[1]->Vitesse = std::numeric_limits<double>::quiet_NaN();
        m.settings.locale = QLocale(QLocale::French, QLocale::France);
        m.Data_Visu();
        // Vario values are written without the zero before the decimal point, .50 and -.25, while
        // speeds keep it: 36.456 is rounded to 36.46 and NaN is written as 0.00.
        QCOMPARE(m.jsVario, QStringLiteral(".50,-.25"));
        QCOMPARE(m.jsSpeed, QStringLiteral("36.46,0.00"));
        QCOMPARE(m.jsaltiVal, QStringLiteral("1000,1001"));
        QCOMPARE(m.jsHeure, QStringLiteral("'9h5mn3s','9h5mn4s'"));
        QCOMPARE(m.jsaltiLg, QStringLiteral("'09:05','09:05'"));
        QCOMPARE(m.jstabPoints, QStringLiteral("      tabPoints.push(new L.LatLng(45,6)); \n"
                                               "      tabPoints.push(new L.LatLng(45.0001,6.0001)); \n"));
        m.GraphAltiBaro = true;
        // The second call must replace the lists, not extend them: jsaltiVal then holds just the
        // two AltiBaro values.
        m.Data_Visu();
        QCOMPARE(m.jsaltiVal, QStringLiteral("990,991"));

        const QString page = m.Html_FullVisu();
        QCOMPARE(page, m.BuiltPage);
        QVERIFY(page.contains(QStringLiteral("var Vario = [.50,-.25];")));
        // These four markers have to survive in the finished page, once each, because
        // Html_Add_Score replaces them later. Their leading // makes them script comments, so the
        // page also runs when no score is added.
        for (const char *marker : {"//%ScoreBalises%", "//%ScoreLines%", "//%ScoreOptions%", "//%AddScoreMarkers%"})
            QCOMPARE(page.count(QLatin1String(marker)), 1);
        QVERIFY(leftPlaceholders(page).isEmpty());
    }

    void thermalOverlay()
    {
        LeafMap m = trackBuilder(20);
        TraceIGC &t = *m.LeafTrace;
        t.Tb_Good_Points[9]->AltiGPS = 1523;
        // In each segment the first number is the gain, the fourth the climb rate and the last the
        // index of its point in Tb_Good_Points. A marker needs a gain strictly above a tenth of
        // BestGain, so 101 passes and 100 does not.
        t.Tb_Thermique = {{100, 0, 0, 1.0, 4}, {-50, 0, 0, -1.0, 6}, {101, 0, 0, 2.4, 9}, {812, 0, 0, -0.35, 12}};
        t.BestGain = 1000;
        t.BestGainIndice2 = 12;
        t.BestTransIndice1 = 0;
        t.BestTransIndice2 = 12;
        const QString s = m.jsThermiques();
        QVERIFY(!s.contains(QStringLiteral("var TH0marker"))); // 100 is not above 1000 / 10
        QVERIFY(!s.contains(QStringLiteral("var TH1marker"))); // a glide
        // Markers keep the number of their segment, so the first one written is TH2. Its index 9
        // gives the position 45.0009, 6.0009 and the altitude 1523 set above.
        QVERIFY(s.contains(QStringLiteral("var TH2marker = new L.marker([45.0009,6.0009],{icon: L.AwesomeMarkers.icon({icon: 'fa-cloud-upload', markerColor: 'blue'")));
        QVERIFY(s.contains(QStringLiteral(".bindPopup(\"09:05 Alt. 1523m  \\r\\nGain : 101 m  +2.4 m/s\");\n")));
        // Index 12 equals BestGainIndice2, which selects the thumbs-up icon; the other marker
        // keeps the cloud. The negative climb rate of this segment does not matter, since its gain
        // of 812 makes it a climb.
        QVERIFY(s.contains(QStringLiteral("var TH3marker = new L.marker([45.0012,6.0012],{icon: L.AwesomeMarkers.icon({icon: 'fa-thumbs-up', markerColor: 'darkblue'")));
        QCOMPARE(s.count(QStringLiteral("fa-thumbs-up")), 1);
        const QString distance = patternNumber(m.mCalc_Dist(12, 0), 2, true, false);
        QVERIFY(s.endsWith(QStringLiteral("        .bindPopup(\"Best Transition : ") + distance + QStringLiteral(" km \");\n")));
        QVERIFY(s.contains(QStringLiteral("\n   var tabBT = [\n    new L.LatLng(45,6),\n    new L.LatLng(45.0012,6.0012)\n      ];\n")));

        // One segment: no marker, the best transition all the same; none: a zero transition.
        t.Tb_Thermique.resize(1);
        QVERIFY(!m.jsThermiques().contains(QStringLiteral("var TH")));
        t.Tb_Thermique.clear();
        t.BestTransIndice2 = 0;
        QVERIFY(m.jsThermiques().startsWith(QStringLiteral("\n   var tabBT = [")));
        QVERIFY(m.jsThermiques().endsWith(QStringLiteral(": .00 km \");\n")));
        // An analysis whose indices are not in the point list writes nothing for them.
        t.Tb_Thermique = {{300, 0, 0, 1.0, 50}, {400, 0, 0, 1.0, 4}};
        t.BestTransIndice2 = 99;
        // With 20 points, index 50 and index 99 have no point behind them. The segment and the
        // transition that use them are dropped, while the segment at index 4 still gets its
        // marker.
        const QString stale = m.jsThermiques();
        QVERIFY(!stale.contains(QStringLiteral("TH0marker")));
        QVERIFY(stale.contains(QStringLiteral("TH1marker")));
        QVERIFY(!stale.contains(QStringLiteral("tabBT")));
        // Index 20 is the first one past the end. A direct call throws there, whereas jsThermiques
        // above just leaves the transition out.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.mCalc_Dist(0, 20));
    }

    void markerPages()
    {
        LeafMap empty = builder();
        // The old text is there to show that a page without points also clears BuiltPage, so a
        // caller cannot show the previous page by mistake.
        empty.BuiltPage = QStringLiteral("old");
        QCOMPARE(empty.Html_Marker(), QString());
        QCOMPARE(empty.BuiltPage, QString());
        QCOMPARE(empty.Html_Find_Coord(), QString());
        QCOMPARE(empty.Html_Finder(), QString());

        LeafMap m = builder();
        // The comment contains what would break a quoted script string: an apostrophe becomes a
        // space, the angle brackets become entities and the line feed becomes <br>. The second
        // point must not reach this page, which uses the front of Tb_Coord alone.
        m.Tb_Coord = {mapPoint(46.5, 7.25, QStringLiteral(" Col de l'Arpette</script>\n ")), mapPoint(-1, -2)};
        const QString page = m.Html_Marker();
        QCOMPARE(page.count(QStringLiteral("[46.5,7.25]")), 2);
        QVERIFY(page.contains(QStringLiteral("            .bindPopup(' Col de l Arpette&lt;/script&gt;<br> ')\n")));
        QVERIFY(!page.contains(QStringLiteral("-1,-2")));
        QVERIFY(leftPlaceholders(page).isEmpty());

        // A comment of blanks gives no popup on the single marker page. Data_X_Markers still
        // writes it, and an empty entry for the second point, so that infoPoints and tabPoints
        // stay paired by index.
        m.Tb_Coord.front()->Comment = QStringLiteral("   ");
        QVERIFY(!m.Html_Marker().contains(QStringLiteral(".bindPopup")));
        m.Data_X_Markers();
        QCOMPARE(m.jsInfo, QStringLiteral("    infoPoints.push('   '); \n    infoPoints.push(''); \n"));
        QCOMPARE(m.jstabPoints, QStringLiteral("    tabPoints.push(new L.latLng(46.5,7.25)); \n    tabPoints.push(new L.latLng(-1,-2)); \n"));
        QVERIFY(leftPlaceholders(m.Html_X_Markers()).isEmpty());

        // Both position pages fill every coordinate placeholder, whatever its letter case.
        for (const QString &p : {m.Html_Find_Coord(), m.Html_Finder()}) {
            QCOMPARE(p.count(QStringLiteral("[46.5,7.25]")), 2);
            QVERIFY(leftPlaceholders(p).isEmpty());
        }
    }

    void waypointPage()
    {
        LeafMap m = builder();
        // Only the number at the start of a settings text is used: this one gives 45.5, and the
        // rest never enters the script. A text without a number gives 0, which makes the view
        // [45.5,0].
        m.settings.FinderLat = QStringLiteral("45.5], 12); alert(1); //");
        m.settings.FinderLong = QStringLiteral("abc");
        const QString none = m.Html_Wayp();
        QVERIFY(none.contains(QStringLiteral("map.setView([45.5,0], 12);")));
        QVERIFY(!none.contains(QStringLiteral("alert(1)")));

        m.Tb_Coord = {mapPoint(45, 6, QStringLiteral("A'B<BR>Alt. : 1200 m")), mapPoint(45.1, 6.1), mapPoint(45.2, -0.5)};
        const QString page = m.Html_Wayp();
        QVERIFY(page.contains(QStringLiteral("tabPoints.push(new L.latLng(45,6)); \ntabPoints.push(new L.latLng(45.1,6.1)); \n"
                                             "tabPoints.push(new L.latLng(45.2,-0.5)); \n")));
        // The break written as <BR> is kept as a real line break in lower case, while the
        // apostrophe becomes a space.
        QVERIFY(page.contains(QStringLiteral("      infoPoints.push('A B<br>Alt. : 1200 m'); \n")));
        QVERIFY(leftPlaceholders(page).isEmpty());
    }

    void photoItems()
    {
        LeafMap m = trackBuilder(3);
        auto photo = [](const QString &path, double lat) {
            auto p = std::make_shared<GeoPhoto>();
            p->sPath = path;
            p->Latitude = lat;
            p->Longitude = 6.5;
            p->dDate = QDateTime(QDate(2021, 7, 14), QTime(14, 5, 9));
            return p;
        };
        // The paths hold quotes, #, % and ?, which have a meaning in JSON or in a URL, and
        // </script>, which would end the script block early. Turning src back into a local file
        // must return the exact path.
        m.Data_Photos({photo(QStringLiteral("/photos/a \"b\" #1 100%?.jpg"), 45.25), photo(QStringLiteral("/p/</script>.jpg"), -1)});
        QCOMPARE(m.Tb_Coord.size(), size_t(1));
        const QStringList items = m.jsPhotos.split(QStringLiteral(",\n"));
        QCOMPARE(items.size(), 2);
        QVERIFY(!m.jsPhotos.contains(QStringLiteral("</")));
        const QJsonObject first = QJsonDocument::fromJson(items[0].trimmed().toUtf8()).object();
        QCOMPARE(first.keys().size(), 5);
        QCOMPARE(QUrl(first.value(QStringLiteral("src")).toString()).toLocalFile(), QStringLiteral("/photos/a \"b\" #1 100%?.jpg"));
        QCOMPARE(first.value(QStringLiteral("latLng")).toArray().at(0).toDouble(), 45.25);
        QVERIFY(first.value(QStringLiteral("title")).toString().startsWith(QStringLiteral("14:05:09")));
        // The raw text is compared as well, because QJsonObject sorts its keys and so cannot show
        // the order in which they were written.
        QVERIFY(items[0].startsWith(QString(18, QLatin1Char(' ')) + QStringLiteral("{\"src\":\"file:///photos/a%20%22b%22%20%231%20100%25%3F.jpg\",\"sizepm\":[\"250\",\"188\"],\"latLng\":[45.25,6.5],\"sizegm\":[\"750\",\"564\"],\"title\":")));
        QCOMPARE(QUrl(QJsonDocument::fromJson(items[1].trimmed().toUtf8()).object().value(QStringLiteral("src")).toString()).toLocalFile(),
                 QStringLiteral("/p/</script>.jpg"));
        QVERIFY(leftPlaceholders(m.Html_Photos()).isEmpty());
    }

    void scoreMarkers()
    {
        LeafMap m = trackBuilder(3);
        TraceIGC &t = *m.LeafTrace;
        // Score indices refer to Tb_Calcul, not to the track. Point i has the time 12:30 plus i
        // minutes and the altitude 2000 + i, so a popup text tells which index was looked up.
        for (int i = 0; i < 4; ++i) {
            auto p = mapPoint(45 + i, 6);
            p->dHeure = CivilTime::fromFields(2021, 7, 14, 12, 30 + i);
            p->AltiGPS = 2000 + i;
            p->Vitesse = 5.678;
            p->Vario = -0.35;
            t.Tb_Calcul.push_back(p);
        }
        // Start, three turnpoints (the second out of range, the third on the last point), end.
        t.ScoreJSON = score("{\"drawScore\":{\"scoreShape\":\"FAI Triangle\"}," "\"drawPoints\":[[45.5,6.25,0],[45.6,6.3,1],[45.7,6.4,9],[45.8,6.5,3],[45.9,6.6,-1]]," "\"drawLines\":[[[45.5,6.25],[45.6,6.3]],[[45.6,6.3]],[[45.6,6.3],[45.7,6.4]]]}");
        // The template has the lines marker twice on purpose: the first is replaced and the second
        // must stay as it is, which the last page check below confirms.
        const QString page = m.Html_Add_Score(QStringLiteral("a\n//%ScoreBalises%\n//%ScoreLines%\n,\n//%ScoreOptions%\n}\n  //%AddScoreMarkers%\n//%ScoreLines%"));
        QCOMPARE(page, m.BuiltPage);
        QVERIFY(page.contains(QStringLiteral("    var SPIcon = L.Icon.Default.extend({\n        options: {\n        iconUrl: 'https://maps.google.com/mapfiles/kml/pal4/icon20.png',\n")));
        QVERIFY(page.contains(QStringLiteral("    var markerBal = new L.marker(new L.LatLng(45.5,6.25), {icon: StartIcon})\n"
                                             "                    .bindPopup(\"<b>SP</b><br/>12:30<br/>Alt GPS : 2000<br/>5.68km/h<br/>-.35m/s\");\n"
                                             "    LayerBal.addLayer(markerBal);\n")));
        // The icon file number is 7 + k, so turnpoints 1 to 3 use icon8 to icon10. B2 gets its
        // icon too, although its index 9 leaves it without a popup.
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(page.contains(QStringLiteral("    var StylIcon%1 = L.Icon.Default.extend({\n        options: {\niconUrl: 'https://maps.google.com/mapfiles/kml/pal3/icon%2.png',\n").arg(k).arg(7 + k)));
            QVERIFY(page.contains(QStringLiteral("    var Icon%1 = new StylIcon%1();\n").arg(k)));
        }
        QVERIFY(page.contains(QStringLiteral("<b>B1</b><br/>12:31")));
        QVERIFY(!page.contains(QStringLiteral("<b>B2</b>")));               // index 9 is outside Tb_Calcul
        QVERIFY(page.contains(QStringLiteral("<b>B3</b><br/>12:33")));     // the last point of Tb_Calcul counts
        QVERIFY(page.contains(QStringLiteral("), {icon: EndIcon})\n    LayerBal.addLayer(markerBal);\n"))); // no popup for -1
        // Legs: Line0 solid, no Line1 (one point), Line2 the dashed closing leg.
        QVERIFY(page.contains(QStringLiteral("var Line0 = L.polyline([new L.LatLng(45.5,6.25),\n                   new L.LatLng(45.6,6.3)],\n                      {color: '#FFFF00',weight: 3,opacity: 1 });\nLine0.addTo(ScoreMarkers);\n")));
        // A line needs two points to be drawn. The numbering still counts the one that is skipped,
        // so the closing leg is Line2 and not Line1.
        QVERIFY(!page.contains(QStringLiteral("Line1")));
        QVERIFY(page.contains(QStringLiteral("var Line2 = L.polyline([new L.LatLng(45.6,6.3),\n                  new L.LatLng(45.7,6.4)],\n                     {color: '#848484',weight: 3, dashArray: '10,5', opacity: 1 });\n")));
        QVERIFY(page.contains(QStringLiteral("LabelInfo = (new L.LatLng(45.5,6.25).distanceTo(new L.LatLng(45.6,6.3)) / 1000).toFixed(2) + ' km';\n")));
        QVERIFY(page.contains(QStringLiteral(",\n\"Score\" : ScoreMarkers,\n\"Balises\" : LayerBal\n}\n      map.addLayer(ScoreMarkers);\n//%ScoreLines%")));

        // A triangle whose last line has three points has no dashed leg.
        t.ScoreJSON = score("{\"drawScore\":{\"scoreShape\":\"Flat Triangle\"},\"drawPoints\":[]," "\"drawLines\":[[[1,2],[3,4]],[[3,4],[5,6],[1,2]]]}");
        const QString flat = m.jsVisuScore(QStringLiteral("//%ScoreLines%"));
        QVERIFY(flat.contains(QStringLiteral("Line0")));
        QVERIFY(!flat.contains(QStringLiteral("dashArray")));
        QCOMPARE(m.jsVisuBal(QStringLiteral("//%ScoreBalises%")).count(QLatin1Char('\n')), 8); // the start icon block alone
    }

    void hostileScoreTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("not JSON") << "Error : unable to run points" << true;
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("lines inside drawScore") << "{\"drawScore\":{\"drawLines\":[]},\"drawPoints\":[]}" << true;
        // A coordinate that is text raises ScoreTextError for the whole score. The line row below
        // fails as well, although the template used asks only for the turnpoints, so the lines are
        // checked even when they are not written.
        QTest::newRow("coordinate as text") << "{\"drawScore\":{},\"drawLines\":[],\"drawPoints\":[[\"45</script><script>alert(1)//\",6,0]]}" << true;
        QTest::newRow("line point as text") << "{\"drawScore\":{},\"drawPoints\":[],\"drawLines\":[[[\"1);alert(1);//\",2],[3,4]]]}" << true;
        // An index that cannot be used is no error, only a marker without popup. Tb_Calcul has one
        // point, so reading the text "0);alert(1" as 0 would find it and show a popup; 1e300 does
        // not fit an int.
        QTest::newRow("index as text") << "{\"drawScore\":{\"scoreShape\":\"</script>Triangle\"},\"drawPoints\":[[1,2,\"0);alert(1\"],[3,4,1e300]],\"drawLines\":[]}" << false;
    }
    void hostileScoreTexts()
    {
        QFETCH(QString, json);
        QFETCH(bool, fails);
        LeafMap m = trackBuilder(3);
        m.LeafTrace->Tb_Calcul = {mapPoint(1, 2)};
        m.LeafTrace->ScoreJSON = json;
        m.BuiltPage = QStringLiteral("kept");
        if (fails) {
            // BuiltPage must keep its former text when the score cannot be read, so the page
            // already on display is not lost.
            QVERIFY_THROWS_EXCEPTION(ScoreTextError, m.Html_Add_Score(QStringLiteral("//%ScoreBalises%")));
            QCOMPARE(m.BuiltPage, QStringLiteral("kept"));
        } else {
            const QString page = m.Html_Add_Score(QStringLiteral("//%ScoreBalises%"));
            QVERIFY(!page.contains(QStringLiteral("alert")));
            QVERIFY(!page.contains(QStringLiteral("</script>")));
            QVERIFY(!page.contains(QStringLiteral(".bindPopup")));
        }
    }

    void scoreTwins()
    {
        LeafMap m = trackBuilder(3);
        // Entries of drawTexts are a text followed by its position. The last one, [1,2], has no
        // text; it must not stop the two before it from being written.
        m.LeafTrace->ScoreJSON = score("{\"drawScore\":{\"scoreShape\":\"FAI Triangle\"}," "\"drawPoints\":[[1,2,0],[3,4,0],[5,6,0]]," "\"drawTexts\":[[\"12.34 km\",1.5,2.5],[\"</script>\",3,4],[1,2]]," "\"drawLines\":[[[1,2],[3,4]],[[3,4],[1,2]]]}");
        const QString page = m.jsScoreBal(QStringLiteral("S:%StartBal%|B:%Balises%|E:%EndBal%|D:%Distances%"));
        QVERIFY(page.contains(QStringLiteral("S:    var markerBal = new L.marker(new L.LatLng(1,2), {icon: StartIcon})\n|")));
        // The last point takes StartIcon here, whereas the flight view gives it EndIcon. Tb_Calcul
        // is empty, so index 0 finds no point and neither marker has a popup.
        QVERIFY(page.contains(QStringLiteral("E:    var markerBal = new L.marker(new L.LatLng(5,6), {icon: StartIcon})\n|")));
        QVERIFY(page.contains(QStringLiteral("D:tabDist.push(new L.LatLng(1.5,2.5));\nInfoDist.push(\"12.34 km\");\n"
                                             "tabDist.push(new L.LatLng(3,4));\nInfoDist.push(\"&lt;/script&gt;\");\n")));
        const QString lines = m.jsScoreTrace(QStringLiteral("%Lines%"));
        QVERIFY(lines.contains(QStringLiteral("map.addLayer(Line0);labelDist = new L.Label();\n")));
        QVERIFY(lines.contains(QStringLiteral("    new L.LatLng(1,2)],\n        {color: '#848484',weight: 3, dashArray: '10,5', opacity: 1 });\n")));
        QVERIFY(lines.contains(QStringLiteral("LayerDist.addLayer(labelDist);\n")));
    }

    // Names and texts reach popups as text: markup in them is shown, never run, on every page.
    void popupTextsAreEscaped()
    {
        const QString hostile = QStringLiteral("x<img src=x onerror=\"alert(1)\">&\\");
        LeafMap m = trackBuilder(20);
        // Every label row returns the same markup, so the labels put into popups are tested along
        // with the point comments.
        m.settings.text = [&](int) { return hostile; };
        m.Tb_Coord = {mapPoint(45, 6, hostile + QStringLiteral("<BR>1200 m"))};
        TraceIGC &t = *m.LeafTrace;
        // Two segments are needed, since a single one writes no marker. Both gains exceed 100 /
        // 10, so the Gain label reaches a popup.
        t.Tb_Thermique = {{500, 0, 0, 1.0, 4}, {600, 0, 0, 1.0, 9}};
        t.BestGain = 100;
        t.BestTransIndice2 = 9;
        t.Tb_Calcul = {mapPoint(45, 6)};
        t.ScoreJSON = score("{\"drawScore\":{},\"drawLines\":[],\"drawPoints\":[[45,6,0],[45.1,6,0]],"
                            "\"drawTexts\":[[\"x<img src=x onerror=alert(1)>\",45,6],[[\"<b>\"],45,6]]}");
        // Html_X_Markers takes its texts from jsInfo, so this call has to come before the list of
        // pages is built.
        m.Data_X_Markers();
        const QStringList pages = {m.Html_Marker(), m.Html_X_Markers(), m.Html_Wayp(), m.jsThermiques(),
                                   m.jsVisuBal(QStringLiteral("//%ScoreBalises%")),
                                   m.jsScoreBal(QStringLiteral("%StartBal%%EndBal%%Distances%"))};
        for (const QString &page : pages) {
            QVERIFY2(!page.contains(QStringLiteral("<img")) && !page.contains(QStringLiteral("<b>\"")), qPrintable(page.right(300)));
            QVERIFY2(page.contains(QStringLiteral("x&lt;img src=x onerror=")), qPrintable(page.right(300)));
        }
        QVERIFY(pages[0].contains(QStringLiteral("&amp;\\\\<br>1200 m")));          // the break of the windows stays one
        QVERIFY(pages[3].contains(QStringLiteral(".bindPopup(\"x&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&amp;\\\\ ")));
        QVERIFY(pages[4].contains(QStringLiteral(".bindPopup(\"<b>x&lt;img")));  // the score marker's own markup stays
    }

    void numbersIgnoreTheLocale()
    {
        // German numbers use a decimal comma: 45,8631 would be read by the script as two array
        // elements. The default locale belongs to the whole process, which is why it is set to C
        // again for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        LeafMap m = builder();
        m.Tb_Coord = {mapPoint(45.8631, -0.5)};
        QVERIFY(m.Html_Finder().contains(QStringLiteral("setView([45.8631,-0.5], 14)")));
        QLocale::setDefault(QLocale::c());
    }

    void assetAddressesAreSettings()
    {
        LeafMap m = builder();
        // localSet replaces the public addresses by ones under the given root; the two values set
        // after it would otherwise be overwritten.
        m.settings.assets = MapAssets::localSet(m.settings.assets, QStringLiteral("vantil://assets/"));
        m.settings.assets.osmTiles = QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?a='b'&c");
        m.settings.assets.bingKey = QStringLiteral("key\"'</script>");
        m.Tb_Coord = {mapPoint(45, 6)};
        const QString page = m.Html_Wayp();
        QVERIFY(page.contains(QStringLiteral("<script src=\"vantil://assets/leaflet/dist/leaflet.js\"></script>")));
        // The tile address sits in a single-quoted script string, so apostrophes become spaces,
        // but & stays as it is because no HTML decoding happens there. In the key below, </ is
        // written as <\/ so that it cannot close the script block.
        QVERIFY(page.contains(QStringLiteral("new L.TileLayer('https://tiles.example/{z}/{x}/{y}.png?a= b &c'")));
        QVERIFY(page.contains(QStringLiteral("new L.BingLayer('key\" <\\/script>'")));
        QVERIFY(!page.contains(QStringLiteral("@@")));
    }
};

// A core application without a GUI is enough, as the pages are only compared as text. The moc file
// is included at the end because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestLeafMap)
#include "test_leaf_map.moc"

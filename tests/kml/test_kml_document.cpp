#include "KmlFixtures.h"

#include "common/RunTempFolder.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <limits>

namespace {
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

std::shared_ptr<Kml> writerFor(std::shared_ptr<TraceIGC> t)
{
    auto k = std::make_shared<Kml>();
    k->KmlTrace = std::move(t);
    return k;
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
        QCOMPARE(block, golden(QStringLiteral("styles.kml"), block));
        QCOMPARE(linesOf(block).size(), 143);
        QCOMPARE(countOf(block, QStringLiteral("<Style id=")), 12);
        QCOMPARE(countOf(block, QStringLiteral("<StyleMap id=")), 2);
        // Whatever the flight, options or language.
        a.t.app.Lang = 2;
        Kml other;
        other.GraphAltiBaro = true;
        other.KmlTrace = handTrack(3);
        QCOMPARE(other.kml_B_Style(), block);
    }

    void smallTrackDocumentIsTheGoldenOne()
    {
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(handTrack(4, 5, {1.0, -0.5}));
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("small.kml"));
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        QCOMPARE(fileText(k->Kml_Path), golden(QStringLiteral("small_track.kml"), fileText(k->Kml_Path)));
    }

    void headName_data()
    {
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("cell");
        QTest::newRow("no pilot") << "" << "     <name>Pilot X</name>" << "<td></td>";
        QTest::newRow("blanks only") << "   " << "     <name></name>" << "<td></td>";
        QTest::newRow("trimmed") << "  Jo Pilot " << "     <name>Jo Pilot</name>" << "<td>Jo Pilot</td>";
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
        t->sVoile = QStringLiteral(" Wing ");
        Kml k;
        k.KmlTrace = t;
        const QString head = k.kml_A_Header_Deb();
        const QStringList lines = linesOf(head);
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[5], nameLine);
        QVERIFY(lines[6].contains(QStringLiteral("Pilot Name</th>") + cell));
        QVERIFY(lines[6].contains(QStringLiteral("Glider Type</th><td> Wing </td>")));
        QCOMPARE(xmlError(head + k.kml_Z_Header_Fin()), QString());
    }

    void headRowsFollowTheAltitudeChoiceAndLanguage()
    {
        KmlApp a(2);
        auto t = handTrack(3);
        t->Vario_Max->Vario = std::numeric_limits<double>::quiet_NaN();
        Kml k;
        k.KmlTrace = t;
        k.GraphAltiBaro = true;
        QString head = k.kml_A_Header_Deb();
        const QString baro = a.t.app.T(25);
        QVERIFY(head.contains(QStringLiteral("<tr bgcolor=\"#dddddd\"><th align=\"right\">") + baro + QStringLiteral("</th><td>1000 m</td></tr>")));
        QVERIFY(head.contains(a.t.app.T(27) + QStringLiteral("</th><td>1002 m</td>")));
        QVERIFY(head.contains(a.t.app.T(19) + QStringLiteral("</th><td>0.00 m/s</td>")));
        QVERIFY(head.contains(QStringLiteral("&lang=fr' target='_blank'>") + a.t.app.T(363) + QStringLiteral("</a>]]></description>")));
        QVERIFY(head.contains(QStringLiteral("<br><br><a href='https://site.test/index.php?id=google-earth-utilisation")));
        QVERIFY(head.endsWith(QStringLiteral("     <Snippet maxLines=\"1\"> 2015-07-14  12:00 12:00</Snippet>\n")));
        k.GraphAltiBaro = false;
        head = k.kml_A_Header_Deb();
        QVERIFY(head.contains(a.t.app.T(14) + QStringLiteral("</th><td>1010 m</td>")));
        QVERIFY(head.contains(a.t.app.T(16) + QStringLiteral("</th><td>1010 m</td>")));
        QVERIFY(!head.contains(baro));
        a.t.app.Lang = 0;
        QVERIFY(k.kml_A_Header_Deb().contains(QStringLiteral("&lang=' target")));
        a.t.app.Lang = 1;
        QVERIFY(k.kml_A_Header_Deb().contains(QStringLiteral("&lang=en' target")));
        QCOMPARE(k.kml_Z_Header_Fin(), QStringLiteral("</Document>\n</kml>\n"));
    }

    // Which good points give the track's entries: time and position from one, climb from the next.
    void simpleTrackEntries_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("thinned");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("none") << 0 << 1 << true << QList<int>{};
        QTest::newRow("one") << 1 << 1 << true << QList<int>{};
        QTest::newRow("two") << 2 << 1 << true << QList<int>{0};
        QTest::newRow("ten by 3") << 10 << 3 << true << QList<int>{0, 3, 6};
        QTest::newRow("eleven by 5") << 11 << 5 << true << QList<int>{0, 5};
        QTest::newRow("not thinned") << 6 << 5 << false << QList<int>{0, 1, 2, 3, 4};
    }
    void simpleTrackEntries()
    {
        QFETCH(int, points);
        QFETCH(int, step);
        QFETCH(bool, thinned);
        QFETCH(QList<int>, positions);
        KmlApp a;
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
            when << QStringLiteral("<when>%1Z</when>").arg(p.dHeure->sqlDateTime().replace(QLatin1Char(' '), QLatin1Char('T')));
            coord << QStringLiteral("<gx:coord>%1 %2 %3</gx:coord>").arg(kmlNumberOf(p.Longitude), kmlNumberOf(p.Latitude)).arg(p.AltiBaro);
            value << QStringLiteral("<gx:value>%1</gx:value>").arg(k.mValeur_Verifiee(k.KmlTrace->Tb_Good_Points[size_t(i + 1)]->Vario, "C"));
        }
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
        QVERIFY(folder.startsWith(QStringLiteral("          <Folder>\n               <name>Track with profile</name>\n")));
        QVERIFY(folder.contains(QStringLiteral("<gx:SimpleArrayData name=\"Climb\">")));
        QVERIFY(folder.endsWith(QStringLiteral("                    </gx:Track>\n               </Placemark>\n          </Folder>\n")));
    }

    void simpleTrackDetails()
    {
        KmlApp a;
        auto t = handTrack(3);
        t->Tb_Good_Points[0]->AltiGPS = -12;
        t->Tb_Good_Points[1]->Vario = std::numeric_limits<double>::quiet_NaN();
        // A fix shifted past midnight keeps the shifted day.
        t->Tb_Good_Points[0]->dHeure = CivilTime::fromFields(2015, 7, 14, 23, 30).addSecs(120 * 60);
        Kml k;
        k.KmlTrace = t;
        const QString plain = k.kml_C_Track_Simple(false);
        QVERIFY(plain.contains(QStringLiteral("<when>2015-07-15T01:30:00Z</when>")));
        QVERIFY(plain.contains(QStringLiteral("<gx:coord>6 45 -12</gx:coord>")));
        QVERIFY(plain.contains(QStringLiteral("<gx:value>0.00</gx:value>")));
        QCOMPARE(countOf(plain, "<when>"), countOf(plain, "<gx:coord>"));
        QCOMPARE(countOf(plain, "<when>"), countOf(plain, "<gx:value>"));
        // The model stands between the last position and the extended data: 22 lines.
        const QStringList lines = linesOf(k.kml_C_Track_Simple(true));
        int lastCoord = -1, data = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String("<gx:coord>")))
                lastCoord = i;
            if (lines[i].contains(QLatin1String("<ExtendedData>")))
                data = i;
        }
        QCOMPARE(data - lastCoord - 1, 22);
        QCOMPARE(lines[lastCoord + 1], QString(25, ' ') + "<Model id=\"model_4\">");
        QCOMPARE(lines[lastCoord + 5], QString(31, ' ') + "<altitude>-12</altitude>");
        k.GraphAltiBaro = true;
        QVERIFY(k.kml_C_Model().contains(QStringLiteral("<altitude>1000</altitude>")));
    }

    void runReports()
    {
        KmlApp a;
        Kml k;
        k.mEnvoi_Probleme();
        QVERIFY(a.t.app.Thread_Bad_Kml);
        const QString head = QStringLiteral("Une erreur est survenue pendant la génération du fichier Google Earth.\n"
                                            "Merci de bien nous faire parvenir ce message...\n"
                                            "Indiquer votre adresse mail et cliquer sur Envoyer.\n")
                             + QString(52, '-') + '\n';
        QCOMPARE(a.t.app.Thread_Bad_Kml_Msg, head + QStringLiteral("  - Altitude GPS sélectionnée\n"));
        k.GraphAltiBaro = k.T_Deg_Alti = k.T_Deg_Vario = k.T_Deg_Speed = k.T_CFD = k.T_Thermique = k.T_Replay = k.Kml_Rec =
            k.Kml_GE_Launch = true;
        k.camDessus = 50;
        k.Kml_Path = QStringLiteral("/home/jo/vol.kml");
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
        QTest::newRow("one point") << 1 << 1 << QList<double>{1} << QList<QList<int>>{{0, 0}};
        QTest::newRow("two points") << 2 << 1 << QList<double>{1, 2} << QList<QList<int>>{{0, 1}};
        QTest::newRow("all equal") << 5 << 1 << QList<double>{1} << QList<QList<int>>{{0, 1, 2, 3, 4}};
        QTest::newRow("all different") << 4 << 1 << QList<double>{1, 2, 3, 4} << QList<QList<int>>{{0, 1}, {1, 2}, {2, 3}};
        QTest::newRow("step 3") << 11 << 3 << QList<double>{1} << QList<QList<int>>{{0, 1, 4, 7, 10}};
        QTest::newRow("same text") << 3 << 1 << QList<double>{1.204, 1.196, 5} << QList<QList<int>>{{0, 1, 2}};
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
        const QString text = k.mGen_Trace_Degradee(2, 0);
        const auto tuple = [&](int i) {
            const PointIGC &p = *k.KmlTrace->Tb_Good_Points[size_t(i)];
            return kmlNumberOf(p.Longitude) + ',' + kmlNumberOf(p.Latitude) + ',' + QString::number(p.AltiGPS);
        };
        QStringList want;
        const double lo = k.KmlTrace->Vario_Mini->Vario, hi = k.KmlTrace->Vario_Max->Vario;
        for (const QList<int> &pm : placemarks) {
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
        k.KmlTrace->Tb_Good_Points[1]->VitesseMoy = 21.5;
        text = k.mGen_Trace_Degradee(3, 2);
        QVERIFY(text.contains(QStringLiteral("<name>12:00 21.50 km/h</name>")));
        QCOMPARE(countOf(text, "clampedToGround"), 2);
        Kml none;
        none.KmlTrace = trackWithEnv();
        QVERIFY_THROWS_EXCEPTION(KmlRunError, none.mGen_Trace_Degradee(2, 0));
    }

    void colouredFolders()
    {
        KmlApp a(2);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        auto t = handTrack(4, 1, {-2.5, 1.0, 3.25, 0.5});
        t->Vit_Mini->Vitesse = 3.5;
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
        QVERIFY(climb.contains(QStringLiteral("<coordinates>6,45,1010</coordinates>")));
        QVERIFY(climb.endsWith(QString(10, ' ') + "</Folder>\n"));
        QCOMPARE(k.Legendes.size(), size_t(1));
        QVERIFY(climb.contains(QString(32, ' ') + "<href><![CDATA[" + k.Legendes[0].href + "]]></href>\n"));

        const QString alti = k.kml_F_Track_Alti();
        QCOMPARE(linesOf(alti)[2], QString(15, ' ') + "<name>Selon l'altitude</name>");
        QVERIFY(alti.contains(QStringLiteral("\">1010m    </span><span style=\"color:#FF0000\">1013m</span>")));
        QVERIFY(alti.contains(QStringLiteral("<name>Min : 1010m</name>")) && alti.contains(QStringLiteral("<name>Max : 1013m</name>")));
        k.GraphAltiBaro = true;
        QVERIFY(k.kml_F_Track_Alti().contains(QStringLiteral("<name>Max : 1003m</name>")));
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
        k->Kml_Debug = true;
        k->mMakeKml();
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        const QString doc = k->ClipboardText;
        QCOMPARE(xmlError(doc), QString());
        QStringList names;
        QStringList stack;
        QXmlStreamReader r(doc);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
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
        const QString temp = QDir(runTempFolder()).filePath(QStringLiteral("tempi.kml"));
        {
            QFile old(temp);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old document, longer than nothing");
        }
        a.t.app.Thread_Kml_Mail = true;
        auto k = writerFor(handTrack(30, 1, {1, 2}));
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        k->T_Deg_Vario = k->T_Deg_Alti = true;
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        QCOMPARE(k->Kml_Reduc, 5);
        QCOMPARE(fileText(temp), k->ClipboardText);
        QCOMPARE(a.t.app.Thread_Kml_Fic, temp);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(a.t.app.T(OwnText::kmlMailTitle)));
        QCOMPARE(k->ViewerFile, temp);
        // The legend pictures lie beside the document, where its overlays point.
        QCOMPARE(k->Legendes.size(), size_t(2));
        for (const KmlLegend &l : k->Legendes) {
            QVERIFY(k->ClipboardText.contains("<href><![CDATA[" + l.href + "]]></href>"));
            QImage picture(QFileInfo(temp).absoluteDir().filePath(l.href));
            QVERIFY2(!picture.isNull(), qPrintable(l.href));
        }
    }

    void runReplacesTheChosenFile()
    {
        KmlApp a;
        QTemporaryDir dir;
        auto k = writerFor(handTrack(5));
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("my & flight.kml"));
        {
            QFile old(k->Kml_Path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100000, 'x'));
        }
        k->T_Deg_Speed = true;
        k->mMakeKml();
        QVERIFY(!a.t.app.Thread_Bad_Kml);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.isEmpty());
        const QString written = fileText(k->Kml_Path);
        QVERIFY(written.startsWith(QStringLiteral("<?xml")));
        QVERIFY(written.endsWith(QStringLiteral("</kml>\n")));
        QVERIFY(k->ClipboardText.isEmpty() && k->ViewerFile.isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("my___flight_legends/legend1.png"))));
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
        k->Kml_Rec = true;
        k->Kml_Debug = true;
        k->Kml_GE_Launch = true;
        k->Kml_Path = dir.filePath(QStringLiteral("out.kml"));
        k->T_Deg_Vario = true;
        a.t.app.Thread_Kml_Mail = true;
        if (failure == "no track")
            k->KmlTrace.reset();
        else if (failure == "no point")
            k->KmlTrace->Tb_Good_Points.clear();
        else if (failure == "no extremes")
            k->KmlTrace->Vario_Max.reset();
        else if (failure == "contest")
            k->T_CFD = true;
        else if (failure == "unwritable") {
            QFile notAFolder(dir.filePath(QStringLiteral("file")));
            QVERIFY(notAFolder.open(QIODevice::WriteOnly));
            k->Kml_Path = dir.filePath(QStringLiteral("file/out.kml"));
        }
        else
            k->Kml_Path.clear();
        k->mMakeKml();
        QVERIFY(a.t.app.Thread_Bad_Kml);
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.startsWith(QStringLiteral("Une erreur est survenue")));
        QVERIFY(a.t.app.Thread_Bad_Kml_Msg.contains(QStringLiteral("  - Trace colorée par vario\n")));
        QVERIFY(!QFileInfo::exists(k->Kml_Path));
        QVERIFY(k->ClipboardText.isEmpty() && k->ViewerFile.isEmpty());
        QVERIFY(a.t.app.Thread_Kml_Fic.isEmpty());
    }

private:
    static QString kmlNumberOf(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }
};

QTEST_MAIN(TestKmlDocument)
#include "test_kml_document.moc"

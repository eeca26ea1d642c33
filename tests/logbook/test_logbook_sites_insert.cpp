/*
 * Checks how a recorded flight gets its take-off site and is stored in the logbook. Cherche_Site
 * looks for a take-off site within 0.01 degree and creates one if there is none; it answers
 * "name*country" for a site found and the bare name for one created. splitSiteAnswer takes such an
 * answer apart, and Insere_Vol stores name and country with the track. Site_Existe uses a box half
 * as large, and both it and Nom_Site_Proche also accept landing sites.
 */
#include "LogbookFixture.h"

#include "logbook/FlightInsert.h"
#include "logbook/Sites.h"
#include "track/TraceIGC.h"

#include <QtTest>

namespace {
// "name|type|lat|lon|country"; "null" for no value.
void addSites(LogbookFixture &f, const QStringList &sites)
{
    // Only the word "null" becomes a database NULL. An empty part stays an empty string, which
    // lets the rows tell a site without a type from one with an empty type.
    const auto v = [](const QString &s) { return s == QLatin1String("null") ? QVariant() : QVariant(s); };
    for (const QString &line : sites) {
        const QStringList p = line.split(QLatin1Char('|'));
        f.addSite(p[0], v(p[1]), v(p[2]), v(p[3]), p[4] == QLatin1String("null") ? QString() : p[4]);
    }
}

// Builds a flight whose take-off fields differ slightly from its first good point (altitude 1250
// against 1240), so the stored row shows which of them was used. The spaces around the sEngin text
// are there to be trimmed.
TraceIGC track(const QString &date)
{
    TraceIGC t;
    t.Date_Vol_SQL = date;
    t.Duree_Vol = 3725;
    t.sDuree_Vol = QStringLiteral("1h2mn");
    t.LatDeco = 45.5001;
    t.LongDeco = 6.2502;
    t.Alt_Deco_GPS = 1250;
    t.ficIGC = QStringLiteral("AXXX\r\nB1305224530000N00615000EA0125001250\r\n");
    t.GMTOffset = -150;
    t.sEngin = QStringLiteral("  Rush 4 ");
    PointIGC first;
    first.Latitude = 45.5;
    first.Longitude = 6.25;
    first.AltiGPS = 1240;
    t.Tb_Good_Points.push_back(std::make_shared<PointIGC>(first));
    return t;
}
} // namespace

class TestLogbookSitesInsert : public QObject
{
    Q_OBJECT

private slots:
    void takeOffSiteSearch_data()
    {
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QString>("answer");
        // The landing site lies only 0.0001 degree away, yet the take-off site at 0.009 is chosen,
        // because type A is not a candidate.
        QTest::newRow("one take-off, a landing site nearer")
            << QStringList{"Deco|D|45.509|6.25|France", "Atterro|A|45.5001|6.25|France"} << "Deco*France";
        QTest::newRow("two take-offs, a landing site nearer than both")
            << QStringList{"Far|D|45.508|6.25|FR", "Near|D|45.503|6.25|FR", "Atterro|A|45.5|6.25|FR"} << "Near*FR";
        QTest::newRow("a site without coordinates never wins")
            << QStringList{"Nowhere|D|null|null|null", "A1|D|45.506|6.25|null", "A2|D|45.502|6.25|X"} << "A2*X";
        // Distance is measured on the ground, not in degrees. At this latitude a degree of
        // longitude is about 0.70 of a degree of latitude, so Other is some 620 m away and Inside
        // some 890 m, though both differ by 0.008. Outside, at about 790 m, would beat Inside but
        // lies 0.0101 degree east.
        QTest::newRow("nearest outside the box does not count")
            << QStringList{"Inside|D|45.508|6.25|null", "Other|D|45.5|6.258|null", "Outside|D|45.5|6.2601|null"}
            << "Other*";
        QTest::newRow("equal distance goes to the first site")
            << QStringList{"First|D|45.503|6.25|null", "Second|D|45.503|6.25|null"} << "First*";
        // In SQL a comparison with NULL is never true, while an empty string does differ from 'A'.
        QTest::newRow("no type is not a candidate, an empty type is")
            << QStringList{"NoType|null|45.5|6.25|null", "Empty||45.505|6.25|null"} << "Empty*";
        // The limits themselves are excluded: 45.51 is 45.5 + 0.01 and 6.24 is 6.25 - 0.01. With
        // no candidate left, a new site is created and named.
        QTest::newRow("a site on the border is outside")
            << QStringList{"Border|D|45.51|6.25|null", "West|D|45.5|6.24|null"} << "Site No 1  (To rename)";
        QTest::newRow("landing sites only") << QStringList{"Atterro|A|45.5|6.25|null"} << "Site No 1  (To rename)";
    }
    void takeOffSiteSearch()
    {
        QFETCH(QStringList, sites);
        QFETCH(QString, answer);
        LogbookFixture f;
        addSites(f, sites);
        QCOMPARE(Cherche_Site(45.5, 6.25, 1000), answer);
    }

    void createdTakeOffSite()
    {
        LogbookFixture f;
        // The third argument is the altitude given to a created site; it returns as S_Alti below.
        QCOMPARE(Cherche_Site(45.5, 6.25, 1234), QStringLiteral("Site No 1  (To rename)"));
        const auto rows = f.rows(QStringLiteral(
            "SELECT S_Nom, S_CP, S_Type, S_Alti, S_Latitude, S_Longitude, S_Maj, S_Pays, S_Localite FROM Site"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 7), (QVariantList{"Site No 1  (To rename)", "***", "D", "1234", 45.5, 6.25, "2015-07-14"}));
        QVERIFY(rows[0][7].isNull() && rows[0][8].isNull());

        // Names that merely begin like the created ones count too.
        f.addSite(QStringLiteral("Site Nord"), QStringLiteral("D"), 10.0, 10.0);
        // "Site No 1  (To rename)" and "Site Nord" both begin with "Site No", so the number is 2 +
        // 1 = 3. The number comes from a count of names, not from the highest number in use.
        QCOMPARE(Cherche_Site(-33.9, 18.4, 10), QStringLiteral("Site No 3  (To rename)"));
        // The created site is found next time.
        QCOMPARE(Cherche_Site(-33.9, 18.4, 10), QStringLiteral("Site No 3  (To rename)*"));
    }

    // The box reaches 0.005 degree each way, with the limits excluded, so 45.505 and 45.495 do not
    // count for a position at 45.5.
    void siteWithinHalfTheBox_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("siteLat");
        QTest::addColumn<double>("siteLon");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same place") << 45.5 << 6.25 << 45.5 << 6.25 << true;
        QTest::newRow("inside") << 45.5 << 6.25 << 45.504 << 6.246 << true;
        QTest::newRow("north border") << 45.5 << 6.25 << 45.505 << 6.25 << false;
        QTest::newRow("south border") << 45.5 << 6.25 << 45.495 << 6.25 << false;
        QTest::newRow("east border") << 45.5 << 6.25 << 45.5 << 6.255 << false;
        QTest::newRow("west border") << 45.5 << 6.25 << 45.5 << 6.245 << false;
        // The box is centred on the position rounded up, so it reaches further north and east.
        QTest::newRow("rounded up, north") << 45.4991 << 6.25 << 45.5045 << 6.25 << true;
        // 45.4991 is taken as 45.5, so the box starts at 45.495. This site is outside although
        // only 0.0046 degree away, while the one in the row above is inside at 0.0054.
        QTest::newRow("rounded up, south") << 45.4991 << 6.25 << 45.4945 << 6.25 << false;
        // Rounding up moves a negative longitude east. The site at -6.1672 is inside although
        // 0.0053 degree away, and -6.1775 is outside at 0.005.
        QTest::newRow("negative rounds toward zero, east") << 45.5 << -6.1725 << 45.5 << -6.1672 << true;
        QTest::newRow("negative rounds toward zero, west") << 45.5 << -6.1725 << 45.5 << -6.1775 << false;
        // NaN stands for a missing coordinate and is stored as NULL. The position 0, 0 is chosen
        // because a NULL read as zero would match it.
        QTest::newRow("no coordinates") << 0.0 << 0.0 << qQNaN() << qQNaN() << false;
    }
    void siteWithinHalfTheBox()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, siteLat);
        QFETCH(double, siteLon);
        QFETCH(bool, exists);
        LogbookFixture f;
        QVERIFY(!Site_Existe(lat, lon));
        const auto value = [](double d) { return qIsNaN(d) ? QVariant() : QVariant(d); };
        // The site has type A: landing sites count here, unlike in Cherche_Site.
        f.addSite(QStringLiteral("S"), QStringLiteral("A"), value(siteLat), value(siteLon));
        QCOMPARE(Site_Existe(lat, lon), exists);
    }

    void nearestSiteName()
    {
        LogbookFixture f;
        QCOMPARE(Nom_Site_Proche(45.5, 6.25), QString());
        f.addSite(QStringLiteral("Deco"), QStringLiteral("D"), 45.505, 6.25);
        QCOMPARE(Nom_Site_Proche(45.5, 6.25), QStringLiteral("Deco")); // the only one, however far in the box
        f.addSite(QStringLiteral("Atterro"), QStringLiteral("A"), 45.5, 6.252);
        f.addSite(QStringLiteral("Nowhere"), QStringLiteral("D"), QVariant(), QVariant());
        QCOMPARE(Nom_Site_Proche(45.5, 6.25), QStringLiteral("Atterro")); // about 156 m against 556 m
        // Atterro at 6.252 is 0.0101 degree away and Deco is further still, so both fall outside
        // the box and the name is empty.
        QCOMPARE(Nom_Site_Proche(45.5, 6.2621), QString());
    }

    void siteAnswerSplit_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::newRow("name and country") << "Planfait*France" << "Planfait" << "France";
        QTest::newRow("lone star") << "Planfait*" << "Planfait" << "";
        QTest::newRow("created") << "Site No 1  (To rename)" << "Site No 1  (To rename)" << "";
        // The text after the second star is dropped.
        QTest::newRow("second star ends the country") << "A*B*C" << "A" << "B";
        QTest::newRow("empty") << "" << "" << "";
    }
    void siteAnswerSplit()
    {
        QFETCH(QString, answer);
        const SiteAnswer s = splitSiteAnswer(answer);
        QTEST(s.country, "country");
        QTEST(s.name, "name");
    }

    void insertionStoresTheTrack()
    {
        LogbookFixture f;
        f.addSite(QStringLiteral("Planfait"), QStringLiteral("D"), 45.503, 6.251, QStringLiteral("France"));
        // Planfait is 0.003 degree north of the first good point, so it is found and no site is
        // created.
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:22"))), InsertResult::Inserted);
        // The four columns that an insertion leaves NULL are listed last, so that the loop below
        // can check positions 12 to 15. V_Commentaire is not among them: it is stored as an empty
        // string.
        const auto rows = f.rows(QStringLiteral(
            "SELECT V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays, V_Commentaire, "
            "V_IGC, UTC, V_Engin, V_Photos, V_CFD, V_League, V_Score FROM Vol"));
        QCOMPARE(rows.size(), 1);
        const TraceIGC t = track(QString());
        QCOMPARE(rows[0].mid(0, 12), (QVariantList{"2015-07-14 13:05:22", 3725, "1h2mn", 45.5001, 6.2502, 1250, "Planfait",
                                                  "France", "", t.ficIGC, -150, "Rush 4"}));
        for (int i = 12; i < 16; ++i)
            QVERIFY(rows[0][i].isNull());
        QCOMPARE(f.messages(), QStringList());
    }

    // The take-off time decides what a duplicate is: the same track one second later is accepted.
    // That flight finds the site created for the first one, so both carry the same name and an
    // empty country.
    void sameTakeOffSecondIsRefused()
    {
        LogbookFixture f;
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:22"))), InsertResult::Inserted);
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:22"))), InsertResult::Duplicate);
        QCOMPARE(f.messages(), QStringList{f.app().T(203)});
        QCOMPARE(Compte_Vols(), 1);
        QCOMPARE(f.rows(QStringLiteral("SELECT S_Nom FROM Site")).size(), 1); // no second site either
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:23"))), InsertResult::Inserted);
        QCOMPARE(Compte_Vols(), 2);
        QCOMPARE(f.rows(QStringLiteral("SELECT V_Site, V_Pays FROM Vol")),
                 (QList<QVariantList>{{"Site No 1  (To rename)", ""}, {"Site No 1  (To rename)", ""}}));
    }

    void trackWithoutGoodPointsIsNamedFromItsTakeOff()
    {
        LogbookFixture f;
        f.addSite(QStringLiteral("Far"), QStringLiteral("D"), 10.0, 10.0, QStringLiteral("X"));
        f.addSite(QStringLiteral("Planfait"), QStringLiteral("D"), 45.9, 6.2, QStringLiteral("France"));
        TraceIGC t = track(QStringLiteral("2015-07-14 13:05:22"));
        // Without good points the site search falls back on LatDeco and LongDeco, here 0.001
        // degree from Planfait in both directions.
        t.Tb_Good_Points.clear();
        t.LatDeco = 45.901;
        t.LongDeco = 6.201;
        QCOMPARE(Insere_Vol(t), InsertResult::Inserted);
        QCOMPARE(f.rows(QStringLiteral("SELECT V_Site, V_Pays FROM Vol")), (QList<QVariantList>{{"Planfait", "France"}}));
    }

    void refusedInsertKeepsNothing()
    {
        LogbookFixture f;
        // The trigger makes the database refuse an otherwise valid row, which brings the insertion
        // to its failure path.
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vol BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:22"))), InsertResult::Failed);
        QCOMPARE(f.messages().size(), 1);
        // Row 2, SQLite's constraint code (extended: raised by a trigger), the database's text.
        QCOMPARE(f.messages()[0], f.app().T(2) + QStringLiteral("1811\n\nrefused"));
        QCOMPARE(Compte_Vols(), 0);
        // The logbook takes the next change normally: no transaction was left open.
        f.exec(QStringLiteral("DROP TRIGGER refuse"));
        QCOMPARE(Insere_Vol(track(QStringLiteral("2015-07-14 13:05:22"))), InsertResult::Inserted);
    }
};

QTEST_GUILESS_MAIN(TestLogbookSitesInsert)
#include "test_logbook_sites_insert.moc"

// The site list's queries and the files and waypoints made from it, over a small logbook.
#include "SiteFixture.h"

#include "imports/SiteFileImport.h"
#include "sites/SiteIndex.h"
#include "sites/SiteListFile.h"
#include "sites/SiteQueries.h"
#include "sites/SiteWaypoints.h"

#include <QtTest>

// Lets the filter travel through the data table, whose cells are QVariants.
Q_DECLARE_METATYPE(SiteFilter)

class TestSiteLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<SiteFixture> f;

    // The names in the order the query gives them. A failed statement yields "<failed>", so that a
    // test expecting no rows cannot pass on a broken query.
    QStringList names(const SiteQuery &q)
    {
        QStringList out;
        const auto rows = runSiteQuery(f->db(), q);
        if (!rows)
            return {QStringLiteral("<failed>")};
        for (const SiteListRow &r : *rows)
            out << r.name;
        return out;
    }

private slots:
    void init()
    {
        // Six sites chosen so that the filters overlap: two names begin with SE in different case,
        // three localities with CHA, and the types cover D, A, X, NULL and empty. Tests that count
        // rows rely on the six.
        f = std::make_unique<SiteFixture>();
        f->site(QStringLiteral("SEMNOZ"), "D", 45.8, 6.1, QStringLiteral("QUINTAL"), QStringLiteral("74600"),
                QStringLiteral("FRANCE"), QStringLiteral("1650"), QStringLiteral("NO"));
        f->site(QStringLiteral("seythenex"), "A", 45.7, 6.2, QStringLiteral("CHAMONIX"), QStringLiteral("74210"),
                QStringLiteral("FRANCE"));
        f->site(QStringLiteral("ANNECY"), "A", 45.9, 6.1, QStringLiteral("CHAVANOD"), QStringLiteral("74650"),
                QStringLiteral("FRANCE"));
        f->site(QStringLiteral("L'ARGENTIÈRE"), "X", 44.8, 6.5, QStringLiteral("CHAMPCELLA"), QStringLiteral("05310"),
                QStringLiteral("FRANCE"));
        // The type is NULL here and an empty text in the next site; the filter for neither
        // take-off nor landing tells the two apart. The name holds a quote and a percent sign to
        // try them as plain text.
        f->site(QStringLiteral("A\"B%C"), QVariant(), 46.0, 7.0, {}, QStringLiteral("1950"), QStringLiteral("SUISSE"));
        f->site(QStringLiteral("AXBYC"), "", 46.1, 7.1);
    }
    void cleanup() { f.reset(); }

    void filters_data()
    {
        QTest::addColumn<SiteFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        // Goes through UTF-8 for the accented capital in L'ARGENTIÈRE.
        const auto list = [](std::initializer_list<const char *> n) {
            QStringList l;
            for (const char *s : n)
                l << QString::fromUtf8(s);
            return l;
        };
        // Names in the database's byte order: capitals before small letters.
        QTest::newRow("nothing: whole table") << SiteFilter{} << list({"A\"B%C", "ANNECY", "AXBYC", "L'ARGENTIÈRE", "SEMNOZ", "seythenex"});
        // Taken as a prefix, two blanks would match no name at all, so blank fields have to be
        // dropped.
        QTest::newRow("blank fields add nothing") << SiteFilter{"  ", " ", "", "", 0}
                                                  << list({"A\"B%C", "ANNECY", "AXBYC", "L'ARGENTIÈRE", "SEMNOZ", "seythenex"});
        QTest::newRow("name prefix, any case") << SiteFilter{"SE"} << list({"SEMNOZ", "seythenex"});
        // The conditions add up: CHA alone also finds CHAMPCELLA, whose postcode 05310 does not
        // begin with 74.
        QTest::newRow("locality and postcode") << SiteFilter{"", "CHA", "74"} << list({"ANNECY", "seythenex"});
        QTest::newRow("country") << SiteFilter{"", "", "", "suis"} << list({"A\"B%C"});
        QTest::newRow("take-offs") << SiteFilter{{}, {}, {}, {}, 1} << list({"SEMNOZ"});
        QTest::newRow("landings") << SiteFilter{{}, {}, {}, {}, 2} << list({"ANNECY", "seythenex"});
        // In SQL a comparison with NULL is never true, so A"B%C drops out, while the empty type of
        // AXBYC counts as a value.
        QTest::newRow("neither, NULL left out") << SiteFilter{{}, {}, {}, {}, 3} << list({"AXBYC", "L'ARGENTIÈRE"});
        QTest::newRow("apostrophe is text") << SiteFilter{"L'A"} << list({"L'ARGENTIÈRE"});
        QTest::newRow("quote is text") << SiteFilter{"A\"B"} << list({"A\"B%C"});
        // The typed text is a prefix, so A%C also finds ANNECY through its first five letters.
        QTest::newRow("percent stays a wildcard") << SiteFilter{"A%C"} << list({"A\"B%C", "ANNECY", "AXBYC"});
        // The underscore stands for exactly one character: the quote in A"B%C, the X in AXBYC.
        // ANNECY fails on its third letter.
        QTest::newRow("underscore stays a wildcard") << SiteFilter{"A_B"} << list({"A\"B%C", "AXBYC"});
        QTest::newRow("no match") << SiteFilter{"ZZ"} << QStringList{};
    }
    void filters()
    {
        QFETCH(SiteFilter, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(names(siteFilterQuery(filter)), expected);
    }

    void typedTextNeverReachesTheStatement()
    {
        // The four texts must travel as bound values, one for each field; type 0 adds neither a
        // condition nor a value.
        const SiteQuery q = siteFilterQuery({"X'); DROP TABLE Site; --", "A\"", "%", "_", 0});
        QVERIFY(!q.sql.contains(u"DROP"));
        QCOMPARE(q.values.size(), 4);
        QCOMPARE(names(q), QStringList{});
        // All six sites of init() are still there after the query has run.
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 6);
    }

    void failedStatementIsNoResult()
    {
        // A failure comes back as an empty optional, distinct from a result without rows.
        QVERIFY(!runSiteQuery(f->db(), {QStringLiteral("SELECT nothing FROM Nowhere"), {}}));
    }

    void simpleSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // The row is an index into the names in list order, and -1 means no match. An empty text
        // is a prefix of everything, so it gives row 0.
        QTest::newRow("empty: first row") << "" << 0;
        QTest::newRow("case ignored") << "SEY" << 2;
        QTest::newRow("first of several") << "SE" << 1;
        QTest::newRow("not trimmed") << " SE" << -1;
        // Unlike in the filter, the percent sign is an ordinary character here.
        QTest::newRow("no wildcard") << "S%" << -1;
    }
    void simpleSearch()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QCOMPARE(firstRowStartingWith({QStringLiteral("ANNECY"), QStringLiteral("SEMNOZ"), QStringLiteral("seythenex")}, text), row);
    }

    void duplicateBoxes()
    {
        // The coordinate is raised to the next thousandth, then 0.01 is taken off and added:
        // 45.8631 becomes 45.864, giving 45.854 to 45.874, and 6.1725 becomes 6.173, giving 6.163
        // to 6.183.
        const DuplicateBox a = duplicateBox(45.8631, 6.1725);
        QCOMPARE(a.latMin, 45.854);
        QCOMPARE(a.latMax, 45.874);
        QCOMPARE(a.lonMin, 6.163);
        QCOMPARE(a.lonMax, 6.183);
        // Raised toward positive infinity, also below zero.
        const DuplicateBox b = duplicateBox(-1.2345, -1.2345);
        // Raising -1.2345 gives -1.234, not -1.235, hence -1.244 and -1.224.
        QCOMPARE(b.lonMin, -1.244);
        QCOMPARE(b.lonMax, -1.224);
        // A value on a thousandth stays there.
        QCOMPARE(duplicateBox(45.864, 0).latMax, 45.874);
        // Also where the product by 1000 lands a hair above the whole thousandth (2.007 gives
        // 2007.0000000000002, -1.001 gives -1000.9999999999999).
        QCOMPARE(duplicateBox(2.007, 0).latMax, 2.017);
        // Likewise -1000.9999999999999 would become -1000 and give -1.01.
        QCOMPARE(duplicateBox(0, -1.001).lonMin, -1.011);

        f->site(QStringLiteral("NEAR"), "D", 45.8631, 6.1725);
        // Lies 0.0001 within the upper latitude and the lower longitude.
        f->site(QStringLiteral("INSIDE"), "D", 45.8739, 6.1631);
        // Sits exactly on the upper latitude, which no longer belongs to the box. FAR is out by
        // its longitude, 6.19 against a limit of 6.183.
        f->site(QStringLiteral("EDGE"), "D", 45.874, 6.1725);
        f->site(QStringLiteral("FAR"), "D", 45.8631, 6.19);
        QCOMPARE(names(duplicatesQuery(a)), (QStringList{QStringLiteral("INSIDE"), QStringLiteral("NEAR")}));
    }

    void recordsReadAsTheDatabaseWritesThem()
    {
        const qint64 id = f->site(QStringLiteral("PLANFAIT"), "D", 45.0, 6.25, {}, {}, {}, {});
        const std::optional<SiteRecord> s = readSiteRecord(f->db(), id);
        QVERIFY(s);
        // The text keeps the ".0" that SQLite writes for a real number; QString::number(45.0)
        // would give "45".
        QCOMPARE(s->latitude, QStringLiteral("45.0"));
        QCOMPARE(s->longitude, QStringLiteral("6.25"));
        // Empty country and altitude: the hand-back ends with "%".
        QCOMPARE(siteHandBack(*s), QStringLiteral("PLANFAIT%%45.0%6.25%"));
        // An unknown key gives no record, rather than one with empty fields.
        QVERIFY(!readSiteRecord(f->db(), 9999));
    }

    void siteListLines()
    {
        SiteRecord s;
        s.name = QStringLiteral("MONTMIN");
        s.latitude = QStringLiteral("45.8");
        s.longitude = QStringLiteral("6.25");
        s.altitude = QStringLiteral("1250");
        s.type = QStringLiteral("d");
        s.orientation = QStringLiteral("NO");
        s.postcode = QStringLiteral("74210");
        s.locality = QStringLiteral("MONTMIN");
        s.country = QStringLiteral("FRANCE");
        s.comment = QStringLiteral("ok");
        // The type letter is read in either case and written out as a word.
        QCOMPARE(siteListLine(s), QStringLiteral(";MONTMIN;45.8;6.25;1250;Décollage;;NO;;;74210;MONTMIN;FRANCE;;;;ok"));
        // An empty record still has its 16 separators, and its missing type becomes a word of its
        // own.
        QCOMPARE(siteListLine(SiteRecord{}), QStringLiteral(";;;;;Inconnu;;;;;;;;;;;"));
        s.type = QStringLiteral("A");
        // A semicolon or line end inside the comment would break the line into more fields or
        // lines. Each such character becomes one blank, so "\r\n" leaves two.
        s.comment = QStringLiteral("a;b\r\nc");
        QCOMPARE(siteListLine(s).split(u';').size(), 17);
        QVERIFY(siteListLine(s).endsWith(u"Atterrissage;;NO;;;74210;MONTMIN;FRANCE;;;;a b  c"));
    }

    void exportedFileImportsBack()
    {
        QList<qint64> ids;
        for (const QVariantList &row : f->rows(QStringLiteral("SELECT S_ID FROM Site ORDER BY S_ID")))
            ids << row.first().toLongLong();
        // The unknown key 9999 is passed over: six sites give six line ends.
        const QByteArray bytes = siteListFile(f->db(), ids + QList<qint64>{9999});
        QCOMPARE(bytes.count('\n'), 6);
        const QString path = QDir(f->app().Wpath).filePath(QStringLiteral("sites.csv"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        // Closing writes out what is still buffered, before the import opens the same path.
        out.close();

        // Into the same logbook: every site is found at its place.
        QCOMPARE(importSiteFile(f->db(), path, QDate(2025, 3, 5)).stored, 0);

        // Into an empty one: names in capitals, the accented type words understood.
        f->exec(QStringLiteral("DELETE FROM Site"));
        // With the table empty no place is taken any more, so all six lines are stored.
        QCOMPARE(importSiteFile(f->db(), path, QDate(2025, 3, 5)).stored, 6);
        // AXBYC went out with the word for an unknown type and comes back with an empty one;
        // seythenex comes back in capitals.
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom, S_Type FROM Site WHERE S_Nom IN ('SEYTHENEX', 'SEMNOZ', 'AXBYC')"
                                        " ORDER BY S_Nom")),
                 (QList<QVariantList>{{QStringLiteral("AXBYC"), QString()},
                                      {QStringLiteral("SEMNOZ"), QStringLiteral("D")},
                                      {QStringLiteral("SEYTHENEX"), QStringLiteral("A")}}));
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("expected");
        // Type letter, two letters of the name, then the altitude in tens of metres with at least
        // three digits: 1250 gives 125.
        QTest::newRow("take-off") << "D" << "Montagne" << "1250" << "DMo125";
        QTest::newRow("landing, small letter") << "a" << "Lac" << "450" << "ALa045";
        // Without a take-off or landing letter the name fills the space with three letters.
        QTest::newRow("other") << "" << "Col du Pré" << "1700" << "Col170";
        QTest::newRow("short name") << "D" << "X" << "800" << "DX080";
        // An altitude below zero counts as 000, as does one that is no number.
        QTest::newRow("negative") << "D" << "Mer" << "-20" << "DMe000";
        // 1255 / 10 is cut to 125, not rounded to 126.
        QTest::newRow("fraction dropped") << "X" << "Abc" << "1255" << "Abc125";
        QTest::newRow("no number") << "A" << "Pre" << "haut" << "APr000";
        // Only the leading number of "10500 m" is read, and three digits are a minimum: 1050 keeps
        // its fourth.
        QTest::newRow("four digits") << "D" << "Everest" << "10500 m" << "DEv1050";
    }
    void shortNames()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, alt);
        QFETCH(QString, expected);
        QCOMPARE(siteShortName(type, name, alt), expected);
    }

    void waypointsInListOrder()
    {
        const qint64 a = f->site(QStringLiteral("Montagne"), "D", 45.5, 6.0, {}, {}, {}, QStringLiteral("1250"));
        const qint64 b = f->site(QStringLiteral("Lac"), "A", -1.25, -70.5, {}, {}, {}, QStringLiteral("450"));
        // The keys are given against their order in the table, with an unknown one between: the
        // rows follow the given list and the unknown key leaves no gap.
        const WaypointRows rows = siteWaypoints(f->db(), {b, 9999, a});
        QCOMPARE(rows, (WaypointRows{{QStringLiteral("ALa045"), QStringLiteral("450"), QStringLiteral("Lac"),
                                      QStringLiteral("-1.25"), QStringLiteral("-70.5")},
                                     {QStringLiteral("DMo125"), QStringLiteral("1250"), QStringLiteral("Montagne"),
                                      QStringLiteral("45.5"), QStringLiteral("6.0")}}));
    }

    void indexAcceptance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // This body has 35 characters, so the first two rows add 15 and 16 to stand on either side
        // of the limit: 50 is refused, 51 accepted.
        const QString body = QStringLiteral("France*Alpes*France FFVL*alpes.csv\n");
        QTest::newRow("50 characters") << body + QString(50 - body.size(), u'x') << false;
        QTest::newRow("51 characters") << body + QString(51 - body.size(), u'x') << true;
        // At 61 characters and with a good body, only the tag can be the reason for the refusal.
        QTest::newRow("capital HTML") << body + QStringLiteral("<HTML>") + QString(20, u'x') << false;
        QTest::newRow("marker in capitals") << body.toUpper() + QString(30, u'x') << true;
        // Long enough by far, so length alone does not make an index.
        QTest::newRow("no marker") << QString(80, u'x') << false;
    }
    void indexAcceptance()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(acceptSiteIndex(text), accepted);
    }

    void indexRows()
    {
        // Without any line end there are no rows, even though the line itself is complete.
        QCOMPARE(parseSiteIndex(QStringLiteral("France*Alpes*FFVL*alpes.csv")).size(), 0);
        // The second line lacks origin and file, which come back empty; the text after the final
        // line end makes the third, empty row.
        const QList<SiteIndexRow> lf = parseSiteIndex(QStringLiteral("France*Alpes*FFVL*alpes.csv\nSuisse*Valais\n"));
        QCOMPARE(lf.size(), 3);
        QCOMPARE(lf[0].file, QStringLiteral("alpes.csv"));
        QCOMPARE(lf[1].origin, QString());
        QCOMPARE(lf[1].file, QString());
        QCOMPARE(lf[2].country, QString());
        // The carriage return must not stay on the file name, and fields beyond the fourth are
        // ignored.
        const QList<SiteIndexRow> crlf = parseSiteIndex(QStringLiteral("France*A*B*a.csv\r\nItalia*C*D*i/b.csv*x*y\r\n"));
        QCOMPARE(crlf[0].file, QStringLiteral("a.csv"));
        QCOMPARE(crlf[1].file, QStringLiteral("i/b.csv"));
        // A lone carriage return also parts rows. With none at the end there is no empty last row,
        // so two remain.
        const QList<SiteIndexRow> cr = parseSiteIndex(QStringLiteral("France*A*B*a.csv\rItalia*C*D*b.csv"));
        QCOMPARE(cr.size(), 2);
        QCOMPARE(cr[1].country, QStringLiteral("Italia"));
    }

    void downloadTargets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("local");
        // An empty url column means that the name must be refused. Otherwise the local name is the
        // last part of the path.
        QTest::newRow("plain") << "alpes.csv" << "http://h/download/sites/alpes.csv" << "alpes.csv";
        QTest::newRow("folder part") << "fr/alpes.csv" << "http://h/download/sites/fr/alpes.csv" << "alpes.csv";
        // Blanks and the line end around the name are cut off; the inner blank is encoded in the
        // address but kept in the local name.
        QTest::newRow("blank encoded") << " mes sites.csv\r" << "http://h/download/sites/mes%20sites.csv" << "mes sites.csv";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("dot dot") << "../x.csv" << "" << "";
        // Nothing follows the last slash, so there would be no name to store the file under.
        QTest::newRow("ends in folder") << "fr/" << "" << "";
        QTest::newRow("backslash") << "a\\b.csv" << "" << "";
        QTest::newRow("control character") << "a\tb.csv" << "" << "";
    }
    void downloadTargets()
    {
        QFETCH(QString, file);
        QFETCH(QString, url);
        QFETCH(QString, local);
        // The base comes without a final slash, as urlSite does in the download tests.
        const std::optional<SiteListDownload> d = siteListDownload(QStringLiteral("http://h"), file);
        QCOMPARE(d.has_value(), !url.isEmpty());
        if (d) {
            // Compared fully encoded, since the default form of toString() may show %20 as a
            // blank.
            QCOMPARE(d->url.toString(QUrl::FullyEncoded), url);
            QCOMPARE(d->localName, local);
        }
    }
};

// Queries, files and texts need no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSiteLists)
#include "test_site_lists.moc"

/*
 * Checks how a scorer's JSON text becomes the score panel, the route lines and the report, and how
 * that text is stored with its flight. decode hands over the text, the track's fixes and the panel
 * shown so far; that panel is the starting point, so a value the text does not give can stay as it
 * was. Each route point carries an index into the fixes, from which the average speed takes its
 * times. A text without the three expected parts throws ScoreTextError. Storing needs an open
 * database and returns an error message, empty on success.
 */
#include "flight/ScoreDisplay.h"
#include "logbook/LogbookSchema.h"
#include "maps/LeafMap.h"
#include "support/TestApp.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

// The score panel, route lines and report worked out from the scorer's text, and the score kept
// in the logbook.

namespace {
// The text table's rows by their number, so a test sees which row a text came from.
QString row(int r)
{
    return QStringLiteral("row") + QString::number(r);
}

// Fixes a second apart from 10:00:00, at the times given (seconds after 10:00:00).
PointList table(const QList<int> &seconds)
{
    // The time is the one field set, as the route points bring their own coordinates and use the
    // fixes for the speed.
    PointList list;
    for (int s : seconds) {
        auto p = std::make_shared<PointIGC>();
        p->dHeure = CivilTime::fromFields(2021, 7, 14, 10, 0, 0).addSecs(s);
        list.push_back(p);
    }
    return list;
}

ScoreDecoding decode(const QString &json, const PointList &calc = {}, const ScorePanel &shown = {})
{
    // The English locale fixes the decimal point in the expected texts; the French case calls
    // decodeScore itself.
    return decodeScore(json, calc, shown, row, QLocale(QLocale::English, QLocale::UnitedKingdom));
}

QString score(const QString &drawScore, const QString &points = QStringLiteral("[]"),
              const QString &texts = QStringLiteral("[]"))
{
    // drawScore takes bare members without braces, while points and texts are whole JSON arrays.
    // The defaults make a valid score with no route and no labels.
    return QStringLiteral("{\"drawScore\":{") + drawScore + QStringLiteral("},\"drawPoints\":") + points
           + QStringLiteral(",\"drawTexts\":") + texts + QStringLiteral("}");
}
} // namespace

class TestScoreDisplay : public QObject
{
    Q_OBJECT

private slots:
    void leagueAndShape_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("league");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("triangle");
        // The pictures travel as int, since a test data column needs a type known to Qt's
        // meta-type system.
        const auto P = [](ScorePicture p) { return static_cast<int>(p); };
        QTest::newRow("FR FAI") << "\"scoreLeague\":\"FR\",\"scoreShape\":\"FAI Triangle\"" << "row575"
                                << P(ScorePicture::France) << "FR" << "row580" << P(ScorePicture::FaiTriangle) << true;
        QTest::newRow("CH flat") << "\"scoreLeague\":\"CH\",\"scoreShape\":\"Flat Triangle\"" << "row576"
                                 << P(ScorePicture::Switzerland) << "CH" << "row579" << P(ScorePicture::FlatTriangle)
                                 << true;
        // The XC league name is fixed text, while FR and CH take theirs from rows 575 and 576 of
        // the text table.
        QTest::newRow("XC 2 wpt") << "\"scoreLeague\":\"XC\",\"scoreShape\":\"Free flight 2 wpt\""
                                  << "World XContest" << P(ScorePicture::XContest) << "XC" << "row577"
                                  << P(ScorePicture::Distance) << false;
        // Another code shows itself under the XContest flag and is the league drawn.
        QTest::newRow("SK 1 wpt") << "\"scoreLeague\":\"SK\",\"scoreShape\":\"Free flight 1 wpt\"" << "SK"
                                  << P(ScorePicture::XContest) << "SK" << "row581" << P(ScorePicture::Distance) << false;
        // A shape of no known kind leaves the panel's shape as it was.
        QTest::newRow("unknown shape") << "\"scoreShape\":\"Free flight 4 wpt\"" << "before" << P(ScorePicture::None)
                                       << "" << "shape before" << P(ScorePicture::None) << false;
    }
    void leagueAndShape()
    {
        QFETCH(QString, members);
        QFETCH(QString, league);
        QFETCH(int, flag);
        QFETCH(QString, code);
        QFETCH(QString, shape);
        QFETCH(int, icon);
        QFETCH(bool, triangle);
        // The panel starts with texts that can be recognised, so a value that was kept can be told
        // from one that was cleared or replaced.
        ScorePanel before;
        before.league = QStringLiteral("before");
        before.shape = QStringLiteral("shape before");
        const ScoreDecoding d = decode(score(members), {}, before);
        QCOMPARE(d.panel.league, league);
        QCOMPARE(static_cast<int>(d.panel.leagueFlag), flag);
        // A league that is absent compares as an empty string, as in the row without scoreLeague.
        QCOMPARE(d.league.value_or(QString()), code);
        QCOMPARE(d.panel.shape, shape);
        QCOMPARE(static_cast<int>(d.panel.shapeIcon), icon);
        QCOMPARE(d.triangle, triangle);
    }

    void figuresAndAverageSpeed()
    {
        // 85.23 km between fixes 14272 s apart; the route ends on the table's last fix.
        const PointList calc = table({0, 100, 14372});
        const ScoreDecoding d = decode(score(QStringLiteral("\"scoreDistance\":85.23,\"scorePoints\":119.322"),
                                             QStringLiteral("[[45.5,6.25,1],[45.123456,-6.1,2]]")),
                                       calc);
        QCOMPARE(d.panel.distance, QStringLiteral("85.23 km"));
        QCOMPARE(d.panel.points, QStringLiteral("119.32 pts"));
        // The route uses fixes 1 and 2, at 100 s and 14372 s: 85.23 * 3600 / 14272 = 21.4986,
        // shown as 21.50. Counting from fix 0 would give 21.35.
        QCOMPARE(d.panel.speed, QStringLiteral("21.50"));
        QCOMPARE(d.startLine, QStringLiteral("BD : 45.5 6.25"));
        // Coordinates have at most six significant digits and no trailing zeros: 45.123456 becomes
        // 45.1235 and -6.1 stays as it is.
        QCOMPARE(d.endLine, QStringLiteral("BA : 45.1235 -6.1"));

        // A comma locale writes its own decimal mark.
        const ScoreDecoding fr = decodeScore(score(QStringLiteral("\"scoreDistance\":85.23")), {}, {}, row,
                                             QLocale(QLocale::French, QLocale::France));
        QCOMPARE(fr.panel.distance, QStringLiteral("85,23 km"));
    }

    void noSpeedWithoutAUsableRoute_data()
    {
        QTest::addColumn<QString>("points");
        // The table has three fixes, so valid indexes run from 0 to 2; -1 and 3 lie just outside
        // at either end.
        QTest::newRow("start -1") << "[[45,6,-1],[45,6,2]]";
        QTest::newRow("end beyond the table") << "[[45,6,0],[45,6,3]]";
        // Both ends on the same fix leave zero seconds to divide by.
        QTest::newRow("equal times") << "[[45,6,1],[45,6,1]]";
        QTest::newRow("one point") << "[[45,6,1]]";
        QTest::newRow("none") << "[]";
    }
    void noSpeedWithoutAUsableRoute()
    {
        QFETCH(QString, points);
        // The panel shown before carries 16.8, so the test fails if the old speed is left standing
        // when no new one can be worked out.
        const ScoreDecoding d = decode(score(QStringLiteral("\"scoreDistance\":20"), points), table({0, 10, 20}),
                                       ScorePanel{{}, {}, {}, {}, {}, {}, QStringLiteral("16.8")});
        QVERIFY(d.panel.speed.isEmpty());
        // The report keeps its speed line, with nothing between the colon and the unit.
        QVERIFY(d.report.contains(QStringLiteral("row582 :  km/h\n")));
    }

    void legLines_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("legs");
        // A triangle's first three labels go round its turnpoints and the fourth is the gap from
        // start to end. In a free flight the same four labels run from the start through the
        // turnpoints to the end.
        QTest::newRow("triangle") << "FAI Triangle"
                                  << "B1 ->  B2 : 10.1 km\nB2 ->  B3 : 11.2 km\nB3 ->  B1 : 12.3 km\nBD -> BA : 1.4 km\n";
        QTest::newRow("free flight") << "Free flight 3 wpt"
                                     << "BD ->  B1 : 10.1 km\nB1 ->  B2 : 11.2 km\nB2 ->  B3 : 12.3 km\nB3 ->  BA : 1.4 km\n";
    }
    void legLines()
    {
        QFETCH(QString, shape);
        QFETCH(QString, legs);
        const QString texts = QStringLiteral(
            "[[\"10.1 km\",45,6],[\"11.2 km\",45,6],[\"12.3 km\",45,6],[\"1.4 km\",45,6]]");
        // The first point is the start BD and the last is the end BA, so five points leave the
        // three turnpoints B1 to B3, whatever the shape.
        const ScoreDecoding d = decode(score(QStringLiteral("\"scoreShape\":\"") + shape + QStringLiteral("\""),
                                             QStringLiteral("[[45,6,0],[45.1,6,1],[45.2,6,2],[45.3,6,3],[45,6.1,4]]"),
                                             texts));
        QCOMPARE(d.legLines, legs);
        QCOMPARE(d.turnpointLines, QStringLiteral("B1 : 45.1 6\nB2 : 45.2 6\nB3 : 45.3 6\n"));
    }

    void labelsAreReadAsTheirText()
    {
        // The first "-" goes, quotes never show, a comma cuts the label, and an element of four
        // members gives no line while the next keeps its number.
        const ScoreDecoding d = decode(score(QStringLiteral("\"scoreShape\":\"Free flight 3 wpt\""), QStringLiteral("[]"),
                                             QStringLiteral("[[\"-a-b\",45,6],[\"x\",45,6,1],[\"c,d\",45,6],"
                                                            "[\"say \\\"hi\\\"\",45,6]]")));
        // The second label has four members, so its leg B1 to B2 is missing while the third label
        // still belongs to the third leg. In the last label the quotes go but the backslashes that
        // escaped them in the JSON text stay.
        QCOMPARE(d.legLines, QStringLiteral("BD ->  B1 : a-b\nB2 ->  B3 : c\nB3 ->  BA : say \\hi\\\n"));
    }

    void reportBlockReadsThePanel()
    {
        const QString dashes(30, QChar(0x2014));
        const ScoreDecoding d = decode(score(QStringLiteral("\"scoreLeague\":\"XC\",\"scoreShape\":\"Free flight 1 wpt\","
                                                            "\"scoreDistance\":12.5,\"scorePoints\":15"),
                                             QStringLiteral("[[45,6,0],[45.5,6,1],[46,6,2]]"),
                                             QStringLiteral("[[\"a\",1,1],[\"b\",1,1]]")),
                                       table({0, 1800, 3600}));
        // 12.5 km in 3600 s is 12.50 km/h. The speed keeps two decimals, while distance and points
        // drop trailing zeros, as 12.5 and 15 show. Two dash lines frame the route: its points, an
        // empty line, then its legs.
        QCOMPARE(d.report, QStringLiteral("World XContest\nrow581 12.5 km row184 : 15 pts\nrow582 : 12.50 km/h\n") + dashes
                               + QStringLiteral("\nBD : 45 6\nB1 : 45.5 6\nBA : 46 6\n\nBD ->  B1 : a\nB1 ->  BA : b\n")
                               + dashes + QStringLiteral("\n"));
    }

    void textsThatAreNoScoreAreRefused_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("not JSON") << "Error : points ended with 3";
        QTest::newRow("an array") << "[1,2]";
        QTest::newRow("no drawScore") << "{\"drawPoints\":[],\"drawTexts\":[]}";
        // drawScore may be empty, but each of the three parts has to be there.
        QTest::newRow("no drawTexts") << "{\"drawScore\":{},\"drawPoints\":[]}";
        QTest::newRow("drawPoints an object") << "{\"drawScore\":{},\"drawPoints\":{},\"drawTexts\":[]}";
        // The entries are checked too: one bare number in drawPoints refuses the whole text.
        QTest::newRow("an entry not an array") << "{\"drawScore\":{},\"drawPoints\":[5],\"drawTexts\":[]}";
    }
    void textsThatAreNoScoreAreRefused()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ScoreTextError, decode(json));
    }

    void scoreIsStoredAsBoundValues()
    {
        TestApp t;
        // A named connection keeps this database apart from the default one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("score"));
        {
            // The file lies in the test's own home folder. The query lives in this inner block so
            // that it is gone before the connection is removed.
            db.setDatabaseName(t.home.path(QStringLiteral("Vantil.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateVolFull)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2021-07-14 10:00:00')")));
            const qint64 id = q.lastInsertId().toLongLong();
            // The apostrophe would end a quoted SQL literal, so a statement put together from
            // strings would break on it; a bound value brings it back unchanged.
            const QString json = QStringLiteral("{\"drawScore\":{\"scoreShape\":\"l'aller\"}}");
            QVERIFY(storeFlightScore(db, id, 14, json).isEmpty());
            QVERIFY(q.exec(QStringLiteral("SELECT V_League, V_Score FROM Vol WHERE V_ID = ") + QString::number(id)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 14);
            QCOMPARE(q.value(1).toString(), json);
            db.close();
            // A closed logbook gives the database's message.
            QVERIFY(!storeFlightScore(db, id, 1, json).isEmpty());
        }
        // Qt wants no database or query object left on a connection that is removed. The query
        // ended with the block, and this drops the last handle.
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("score"));
    }
};

QTEST_GUILESS_MAIN(TestScoreDisplay)
#include "test_score_display.moc"

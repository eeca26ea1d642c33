/*
 * Exercises the logbook's record-level functions with no window: listing, sorting, repairs, site
 * assignment, merging and the check on the online viewer's servers. A database test builds its own
 * FlightFixture, stores rows, calls the function on the fixture's database and reads single
 * columns back, so it depends on no other test's rows. Where a track is decoded, a fake
 * environment supplies the time zone, which fixes the local times expected. The one setting shared
 * between tests is the default locale, put back before each of them.
 */
#include "FlightFixture.h"

#include "main/FlightList.h"
#include "main/FlightMerge.h"
#include "main/FlightRepairs.h"
#include "main/FlightSites.h"
#include "main/OnlineViewer.h"
#include "main/SelectedFlight.h"
#include "stats/Totals.h"
#include "support/FakeHttpServer.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QLocale>

namespace {
// The texts returned are the entries' dates, not their numbers. The fixture rows compared this way
// have different dates, so one list comparison checks both which flights were read and their
// order.
QStringList idsOf(const QList<FlightListEntry> &entries)
{
    QStringList out;
    for (const FlightListEntry &e : entries)
        out << e.date;
    return out;
}

// Only CR LF pairs are replaced, so the input has to use that ending throughout; a lone LF or CR
// would pass through unchanged.
QString withLineEnds(const QString &crlfText, const QString &end)
{
    QString t = crlfText;
    t.replace(QStringLiteral("\r\n"), end);
    return t;
}

// The offset is in minutes, so 120 puts local time two hours ahead: a track starting at 09:00 UTC
// takes off at 11:00.
std::shared_ptr<FakeTrackEnv> envWithOffset(int minutes)
{
    auto env = std::make_shared<FakeTrackEnv>();
    env->setOffset(minutes);
    return env;
}
} // namespace

// Qt Test runs the private slots as tests, except init, which runs before each one, and the slots
// ending in _data, which supply the rows for the test of the same name.
class TestFlightRecords : public QObject
{
    Q_OBJECT

private slots:
    // Expected date and time texts are built with QLocale(), as short forms, so a locale left over
    // from the machine or another test would change them.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The rows sit on both sides of each year boundary. 00:00:30 on 1 January and 23:59:30 on 31
    // December belong to 2015, while 2014-12-31 23:59:59 and 2016-01-01 00:00:00 must stay out.
    void yearsIncludeTheirFirstAndLastMinute()
    {
        FlightFixture f;
        f.addRow(QStringLiteral("2015-01-01 00:00:30"));
        f.addRow(QStringLiteral("2015-12-31 23:59:30"));
        f.addRow(QStringLiteral("2015-07-14 11:00:00"));
        f.addRow(QStringLiteral("2014-12-31 23:59:59"));
        f.addRow(QStringLiteral("2016-01-01 00:00:00"));
        // The rows were not stored in date order, so this also proves that the list comes back
        // newest first.
        QCOMPARE(idsOf(*readFlightList(f.db(), QStringLiteral("2015"))),
                 QStringList({"2015-12-31 23:59:30", "2015-07-14 11:00:00", "2015-01-01 00:00:30"}));
        QCOMPARE(idsOf(*readFlightList(f.db(), QStringLiteral("2014"))), QStringList({"2014-12-31 23:59:59"}));
        // An empty year text means no year filter, so the five rows come back, still newest first.
        QCOMPARE(readFlightList(f.db(), QString())->size(), 5);
        QCOMPARE(readFlightList(f.db(), QString())->first().date, QStringLiteral("2016-01-01 00:00:00"));
        // Without the table the query fails, and the reader then returns an empty optional rather
        // than an empty list, so callers can tell an error from a year without flights. This has
        // to be the last step, as the fixture is unusable afterwards.
        f.exec(QStringLiteral("DROP TABLE Vol"));
        QVERIFY(!readFlightList(f.db(), QString()));
    }

    void rowsCarryTheirTagsMarksAndTooltips()
    {
        FlightFixture f;
        // The comment holds only blanks. It has to count as no comment, giving neither a mark nor
        // a tooltip further down.
        const qint64 manual = f.addRow(QStringLiteral("2015-03-02 09:07:41"), {}, 5400, QStringLiteral("1h30mn"),
                                       QStringLiteral("   "));
        // Comment and photo text carry surrounding blanks on purpose: the tooltip must come out
        // trimmed, and the photo column must still be recognised as filled.
        const qint64 photo = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600), 3725,
                                      QStringLiteral("1h2mn"), QStringLiteral("  l'orage \n"), QStringLiteral(" /9j/ "));
        // Newest first puts the July flight at index 0, although it was stored second.
        const QList<FlightListEntry> entries = *readFlightList(f.db(), QStringLiteral("2015"));
        const FlightListRow top = flightListRow(entries[0], entries[0].durationText);
        QCOMPARE(top.id, photo);
        QCOMPARE(top.dateTag, QStringLiteral("2015-07-14 11:00:00"));
        QCOMPARE(top.durationTag, 3725);
        QCOMPARE(top.photoTag, QStringLiteral("Photo"));
        QCOMPARE(top.tooltip, QStringLiteral("l'orage"));
        // Site, altitude and glider were not passed to addRow, so these are the fixture's
        // defaults. The asterisk in the sixth cell marks a flight with a comment.
        QCOMPARE(top.texts, QStringList({QLocale().toString(QDate(2015, 7, 14), QLocale::ShortFormat),
                                         QLocale().toString(QTime(11, 0), QLocale::ShortFormat), "1h2mn", "Planfait",
                                         "1350", "  *", "ALPHA"}));
        const FlightListRow hand = flightListRow(entries[1], entries[1].durationText);
        QCOMPARE(hand.id, manual);
        QCOMPARE(hand.dateTag, QStringLiteral("2015-03-02 09:07:00")); // seconds always 00
        QCOMPARE(hand.texts[5], QStringLiteral("   "));
        QVERIFY(hand.tooltip.isEmpty());
        QVERIFY(hand.photoTag.isEmpty());
        QCOMPARE(flightListHeadings(), QStringList({"Date", "Time", "Duration", "Site", "Alt Tk Off", "Com", "Glider Type"}));
        // Names differing only in case count as one glider, and the spelling met first is kept:
        // ALPHA, ALPHA, alpha and Beta give ALPHA and Beta.
        QCOMPARE(gliderNames({entries[0], entries[1], FlightListEntry{.glider = QStringLiteral("alpha")},
                              FlightListEntry{.glider = QStringLiteral("Beta")}}),
                 QStringList({"ALPHA", "Beta"}));
    }

    // One rule for a flight's time: the list cuts it to the whole minute as the totals beside it
    // do, so 1 h 36 min 59 s reads 1h36 in both; a flight without seconds keeps its stored text.
    void listDurationCutsToTheMinuteLikeTheTotals_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("total");
        // 5819 s is 3600 + 36 × 60 + 59, so cutting gives 1h36 although the stored text says 1h37.
        // The list must work from the seconds, not from that text.
        QTest::newRow("59 s short of 1h37") << 5819 << "1h37mn" << "1h36mn" << "1:36";
        QTest::newRow("a whole hour") << 3600 << "1h0mn" << "1h0mn" << "1:00";
        // Any seconds above zero replace the stored text, even when they cut to 0h0mn. The total
        // shows nothing at all for less than a minute.
        QTest::newRow("half a minute") << 30 << "0h1mn" << "0h0mn" << "";
        // 36059 s is ten hours and 59 s, so the minutes cut to 0 although the stored text says 1.
        QTest::newRow("over ten hours") << 36059 << "10h1mn" << "10h0mn" << "10:00";
        // Zero seconds means that no duration was stored as a number. The list then falls back on
        // the stored text, while the total stays blank.
        QTest::newRow("no seconds stored") << 0 << "1h30mn" << "1h30mn" << "";
    }
    void listDurationCutsToTheMinuteLikeTheTotals()
    {
        QFETCH(int, seconds);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QFETCH(QString, total);
        const FlightListEntry e{.durationText = stored, .duration = seconds};
        QCOMPARE(listDuration(e), listed);
        QCOMPARE(Calc_Duree_Vol(seconds), total);
    }

    // An invalid QVariant stands for a column the comparison leaves undecided, to be ordered by
    // its text. A number is the result expected when a is compared with b: 1 puts a after b, -1
    // before it.
    void sortRules_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        // a: 2015-12-01 08:00, 600 s; b: 2015-02-01 18:00, 7200 s.
        QTest::newRow("date by tag, not by its text") << 0 << QVariant(1);
        // 600 s against 7200 s gives -1.
        QTest::newRow("duration by seconds") << 2 << QVariant(-1);
        QTest::newRow("site by text") << 3 << QVariant();
        QTest::newRow("glider by text") << 6 << QVariant();
    }
    void sortRules()
    {
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        FlightListRow a, b;
        a.dateTag = QStringLiteral("2015-12-01 08:00:00");
        b.dateTag = QStringLiteral("2015-02-01 18:00:00");
        a.durationTag = 600;
        b.durationTag = 7200;
        // Only the tags are filled in; the texts of both rows stay empty. A comparison that looked
        // at the texts for date or duration would therefore find no difference.
        const std::optional<int> c = compareFlightRows(column, a, b);
        QCOMPARE(c.has_value(), expected.isValid());
        if (c)
            QCOMPARE(*c, expected.toInt());
        // This holds for the undecided columns too: having no comparison by tag does not stop a
        // heading from sorting.
        QCOMPARE(headingSorts(column), true);
    }

    // In the order of flightListHeadings, these are the time, the take-off altitude and the
    // comment mark.
    void headingsThatDoNotSort()
    {
        for (int column : {1, 4, 5})
            QVERIFY(!headingSorts(column));
    }

    // The repair needs two things, a negative number of seconds and a track to measure again. One
    // flight has both, and each of the other two lacks one.
    void negativeDurationRepair()
    {
        FlightFixture f;
        const qint64 tracked = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600), -60,
                                        QStringLiteral("-0h1mn"));
        const qint64 manual = f.addRow(QStringLiteral("2015-07-15 11:00:00"), {}, -60, QStringLiteral("-0h1mn"));
        // The text is negative but the seconds are not, which shows that the number decides, not
        // the text.
        const qint64 positive = f.addRow(QStringLiteral("2015-07-16 11:00:00"), FlightFixture::track(9 * 3600), 60,
                                         QStringLiteral("-0h1mn"));
        const auto env = envWithOffset(120);
        // The return value is the new duration text for the list, or an empty one when nothing was
        // changed.
        const QString repaired = Corrige_Negatif(f.db(), QString::number(tracked), env);
        // The expected duration is not written out but taken from decoding the same track in the
        // same environment, so the test checks that the repair stores what the decoder measures.
        TraceIGC decoded;
        decoded.env = env;
        decoded.ficIGC = FlightFixture::track(9 * 3600);
        decoded.Decode_IGC(true);
        QVERIFY(decoded.Decodage);
        QCOMPARE(repaired, decoded.sDuree_Vol);
        QCOMPARE(f.value("V_Duree", tracked).toInt(), decoded.Duree_Vol);
        QCOMPARE(f.value("V_sDuree", tracked).toString(), decoded.sDuree_Vol);
        QCOMPARE(Corrige_Negatif(f.db(), QString::number(manual), env), QString());
        QCOMPARE(f.value("V_Duree", manual).toInt(), -60);
        QCOMPARE(Corrige_Negatif(f.db(), QString::number(positive), env), QString());
        QCOMPARE(f.value("V_Duree", positive).toInt(), 60);
        QVERIFY(f.messages().isEmpty());
    }

    void deletionQuestion()
    {
        FlightFixture f;
        QCOMPARE(deleteQuestion(QStringLiteral("14/07/2015"), QStringLiteral("1h0mn")),
                 QStringLiteral("Deleting flight 14/07/2015 Duration : 1h0mn ?"));
    }

    void loadedFlightWithoutTrackComesFromItsRow()
    {
        FlightFixture f;
        // The last three arguments are the offset in minutes, the latitude and the longitude. A
        // latitude of 95 is out of range on purpose.
        const qint64 id = f.addRow(QStringLiteral("2015-03-02 09:07:41"), {}, 5400, QStringLiteral("1h30mn"), {}, {},
                                   QStringLiteral("ALPHA"), 120, 95, 7);
        const std::optional<StoredFlight> stored = readStoredFlight(f.db(), QString::number(id));
        QVERIFY(stored);
        const auto track = trackOfStoredFlight(QString::number(id), *stored);
        QVERIFY(!track->Decodage);
        // The stored seconds survive here, unlike in the list's date tag, which sets them to 00.
        QCOMPARE(track->DT_Deco->sqlDateTime(), QStringLiteral("2015-03-02 09:07:41"));
        // Without fixes the landing is worked out as take-off plus duration: 09:07:41 plus 5400 s
        // is 10:37:41.
        QCOMPARE(track->DT_Attero->sqlDateTime(), QStringLiteral("2015-03-02 10:37:41"));
        QCOMPARE(track->Alt_Deco_GPS, 1350);
        const auto marker = takeoffMarker(*track);
        QCOMPARE(marker->Latitude, 0.0); // 95 is off the globe
        // Each coordinate is judged by itself, so the bad latitude becomes 0 while the longitude
        // is kept.
        QCOMPARE(marker->Longitude, 7.0);
        QCOMPARE(marker->Comment, QStringLiteral("Planfait<BR>Elevation : 1350 m"));
        QVERIFY(!readStoredFlight(f.db(), QStringLiteral("999")));
    }

    // The limits are exclusive: an offset needs checking while it is less than an hour from UTC
    // either way, so 59 does and 60 does not.
    void offsetCheckBounds()
    {
        for (int utc : {-59, 0, 59})
            QVERIFY(offsetNeedsCheck(utc));
        for (int utc : {-60, 60, 120})
            QVERIFY(!offsetNeedsCheck(utc));
    }

    void offsetRewriteOnLoad_data()
    {
        QTest::addColumn<bool>("zoneFound");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("utc");
        QTest::addColumn<QString>("date");
        // The track starts at 09:00 UTC and the zone gives 11:00 local. The listed 09:00
        // disagrees, so both the offset and the date are rewritten.
        QTest::newRow("time changed") << true << "09:00" << 120 << "2015-07-14 11:00:00";
        // The listed time already equals the decoded 11:00, so only the offset is written. The
        // stored date stays at 09:00, which shows that the date column was left alone.
        QTest::newRow("time the same") << true << "11:00" << 120 << "2015-07-14 09:00:00";
        // Without a zone the decoded time proves nothing about local time, so neither column
        // changes even though the stored offset is 0.
        QTest::newRow("zone not found") << false << "09:00" << 0 << "2015-07-14 09:00:00";
    }
    void offsetRewriteOnLoad()
    {
        QFETCH(bool, zoneFound);
        QFETCH(QString, listed);
        QFETCH(int, utc);
        QFETCH(QString, date);
        FlightFixture f;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const qint64 id = f.addRow(QStringLiteral("2015-07-14 09:00:00"), FlightFixture::track(9 * 3600), 3600,
                                   QStringLiteral("1h0mn"), {}, {}, QStringLiteral("ALPHA"), 0);
        auto env = envWithOffset(120);
        if (!zoneFound)
            env->zone = {Outils_UTC::NotOpened, 0, QString(), QString()};
        const auto track = trackOfStoredFlight(QString::number(id), *readStoredFlight(f.db(), QString::number(id)), env);
        QVERIFY(track->Decodage);
        // Deciding and writing are separate steps: the first compares the decoded track with the
        // time shown in the list, the second stores the outcome and returns an error text, empty
        // on success.
        const OffsetRewrite what = offsetRewriteFor(*track, listed);
        QCOMPARE(writeOffsetRewrite(f.db(), QString::number(id), *track, what), QString());
        QCOMPARE(f.value("UTC", id).toInt(), utc);
        QCOMPARE(f.value("V_Date", id).toString(), date);
    }

    void siteAssignmentNamesAndReusesSites()
    {
        FlightFixture f;
        // The site's name and country contain * and %, so a step that split or formatted joined
        // texts on these characters would damage them.
        f.addSite(QStringLiteral("Col*du%Lac"), QStringLiteral("D"), 46.5, 7.5, QStringLiteral("Suisse*CH"));
        // Both flights take off from the same point, far from the stored site. The first makes a
        // new site and the second has to find it again instead of making another.
        const qint64 far1 = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600, 1, 44.1, 5.1));
        const qint64 far2 = f.addRow(QStringLiteral("2015-07-15 11:00:00"), FlightFixture::track(9 * 3600, 1, 44.1, 5.1));
        const qint64 known = f.addRow(QStringLiteral("2015-07-16 11:00:00"), FlightFixture::track(9 * 3600, 1, 46.5, 7.5));
        const qint64 manual = f.addRow(QStringLiteral("2015-07-17 11:00:00"));
        assignSitesFromTracks(f.db(), {far1, far2, known, manual}, envWithOffset(120));
        const QString created = QStringLiteral("Site No 1  (To rename)");
        QCOMPARE(f.value("V_Site", far1).toString(), created);
        QCOMPARE(f.value("V_Site", far2).toString(), created);
        // A site made from a track has a position but no country, so the flight's country is
        // blank.
        QCOMPARE(f.value("V_Pays", far1).toString(), QString());
        QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM Site WHERE S_Nom LIKE 'Site No%'")).first().first().toInt(), 1);
        QCOMPARE(f.value("V_Site", known).toString(), QStringLiteral("Col*du%Lac"));
        QCOMPARE(f.value("V_Pays", known).toString(), QStringLiteral("Suisse*CH"));
        // A flight without a track has no take-off point to look up and keeps the site it had.
        QCOMPARE(f.value("V_Site", manual).toString(), QStringLiteral("Planfait"));
        QVERIFY(f.messages().isEmpty());
    }

    void siteAllocationWritesTheSiteWhole()
    {
        FlightFixture f;
        // The doubled quote is SQL's way of writing one apostrophe. The altitude is stored blank,
        // to see that it reaches the flights as a blank and not as a number.
        f.exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Pays, S_Latitude, S_Longitude, S_Alti) "
                              "VALUES ('Pic%d''Anie*', 'Fr%ance', 42.95, -0.72, '')"));
        const qint64 site = f.rows(QStringLiteral("SELECT max(S_ID) FROM Site")).first().first().toLongLong();
        const qint64 a = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600));
        const qint64 b = f.addRow(QStringLiteral("2015-07-15 11:00:00"));
        const qint64 untouched = f.addRow(QStringLiteral("2015-07-16 11:00:00"));
        const std::optional<SiteChoice> choice = readSiteChoice(f.db(), site);
        QVERIFY(choice);
        allocateSite(f.db(), {a, b}, *choice);
        for (qint64 id : {a, b}) {
            QCOMPARE(f.value("V_Site", id).toString(), QStringLiteral("Pic%d'Anie*"));
            QCOMPARE(f.value("V_Pays", id).toString(), QStringLiteral("Fr%ance"));
            QCOMPARE(f.value("V_LatDeco", id).toDouble(), 42.95);
            QCOMPARE(f.value("V_LongDeco", id).toDouble(), -0.72);
            // The blank altitude replaces the one each flight had before.
            QCOMPARE(f.value("V_AltDeco", id), QVariant(QString()));
        }
        // Only the site's columns are written, so the track is still there.
        QVERIFY(!f.value("V_IGC", a).toString().isEmpty());
        QCOMPARE(f.value("V_Site", untouched).toString(), QStringLiteral("Planfait"));
        // The text handed back is split at %. Four fields are enough and leave the altitude blank;
        // three are refused.
        QCOMPARE(parseSiteHandBack(QStringLiteral("A%B%1%2")).value().altitude, QString());
        QVERIFY(!parseSiteHandBack(QStringLiteral("A%B%1")));
    }

    void offsetRepairCounts()
    {
        FlightFixture f;
        // Stored in UTC+1 while the zone now says UTC+2: the take-off moves from 10:00 to 11:00.
        const qint64 moved = f.addRow(QStringLiteral("2015-07-14 10:00:00"), FlightFixture::track(9 * 3600), 3600,
                                      QStringLiteral("1h0mn"), {}, {}, QStringLiteral("ALPHA"), 60);
        // Its listed 11:00 agrees with the decoded take-off. The stored 59 seconds are there to
        // show that whole minutes are compared and that the date is not rewritten.
        const qint64 same = f.addRow(QStringLiteral("2015-07-15 11:00:59"), FlightFixture::track(9 * 3600), 3600,
                                     QStringLiteral("1h0mn"), {}, {}, QStringLiteral("ALPHA"), 60);
        const qint64 manual = f.addRow(QStringLiteral("2015-07-16 10:00:00"));
        const QString time10 = QLocale().toString(QTime(10, 0), QLocale::ShortFormat);
        const QString time11 = QLocale().toString(QTime(11, 0), QLocale::ShortFormat);
        // Each entry holds the row in the list, the flight's id and the time shown there. The
        // manual flight counts as selected but cannot be updated, having no track.
        const RepairCounts c = repairOffsets(f.db(), {{3, moved, time10}, {5, same, time11}, {7, manual, time10}},
                                             envWithOffset(120));
        QCOMPARE(c.selected, 3);
        QCOMPARE(c.updated, 1);
        QCOMPARE(c.firstRow, 3);
        QCOMPARE(f.value("UTC", moved).toInt(), 120);
        QCOMPARE(f.value("V_Date", moved).toString(), QStringLiteral("2015-07-14 11:00:00"));
        // The zone says 120, but this flight keeps 60: when the times agree, the repair leaves the
        // offset alone as well.
        QCOMPARE(f.value("UTC", same).toInt(), 60);
        QCOMPARE(f.value("V_Date", same).toString(), QStringLiteral("2015-07-15 11:00:59"));
        QCOMPARE(countsMessage(c), QStringLiteral("3 selected  1 updated"));

        // No zone found: the flight keeps its local take-off.
        auto lost = std::make_shared<FakeTrackEnv>();
        lost->zone = {Outils_UTC::NoRow, 0, QString(), QString()};
        // The listed 10:00 is wrong on purpose. With a zone, this difference would cause a
        // rewrite; without one, it must not.
        const RepairCounts none = repairOffsets(f.db(), {{0, same, time10}}, lost);
        QCOMPARE(none.updated, 0);
        QCOMPARE(f.value("V_Date", same).toString(), QStringLiteral("2015-07-15 11:00:59"));
        QCOMPARE(countsMessage(repairOffsets(f.db(), {}, lost)), QStringLiteral("0 selected  0 updated"));
    }

    void gliderChange()
    {
        FlightFixture f;
        const qint64 a = f.addRow(QStringLiteral("2015-07-14 11:00:00"));
        const qint64 b = f.addRow(QStringLiteral("2015-07-15 11:00:00"));
        // The new name is trimmed, but its case and its apostrophe are kept.
        const RepairCounts c = changeGlider(f.db(), {{2, a, {}}, {4, b, {}}}, QStringLiteral("  Mentor 7 d'or  "));
        QCOMPARE(c.selected, 2);
        QCOMPARE(c.updated, 2);
        QCOMPARE(c.firstRow, 2);
        QCOMPARE(f.value("V_Engin", a).toString(), QStringLiteral("Mentor 7 d'or"));
        // An empty name is a valid choice: it clears the glider and counts as an update.
        QCOMPARE(changeGlider(f.db(), {{0, b, {}}}, QString()).updated, 1);
        QCOMPARE(f.value("V_Engin", b), QVariant(QString()));
    }

    void bRecordExtraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString b23 = QStringLiteral("B1100004550000N00620000E"); // 24 characters
        const QString short23 = b23.left(23);
        // Header and L lines are dropped, a lower-case b counts as a fix, and every line kept ends
        // in a single CR whatever the ending of the source.
        QTest::newRow("CR LF") << "AXX\r\nHFDTE140715\r\n" + b23 + "\r\nb" + b23.mid(1) + "\r\nLXX\r\n"
                               << b23 + "\rb" + b23.mid(1) + "\r";
        QTest::newRow("LF") << "AXX\nHFDTE140715\n" + b23 + "\nb" + b23.mid(1) + "\nLXX\n" << b23 + "\rb" + b23.mid(1) + "\r";
        QTest::newRow("CR") << "AXX\rHFDTE140715\r" + b23 + "\rb" + b23.mid(1) + "\rLXX\r" << b23 + "\rb" + b23.mid(1) + "\r";
        // These two rows fix the shortest line accepted: 24 characters pass with each of the three
        // endings, 23 only when CR LF ends the line.
        QTest::newRow("23 characters with LF are dropped") << "A\nH\n" + short23 + "\nL\n" << QString();
        QTest::newRow("23 characters with CR LF are kept") << "A\r\nH\r\n" + short23 + "\r\nL\r\n" << short23 + "\r";
        // The number of lines matters too. Three lines give nothing although two of them are full
        // fixes; the next row has four lines and gives its three fixes.
        QTest::newRow("three lines ended by CR LF") << "A\r\n" + b23 + "\r\n" + b23 + "\r\n" << QString();
        QTest::newRow("four lines ended by LF") << "A\n" + b23 + "\n" + b23 + "\n" + b23 + "\n" << b23 + "\r" + b23 + "\r" + b23 + "\r";
    }
    void bRecordExtraction()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Extract_B_Rec(text), expected);
    }

    void mergeTexts()
    {
        // 5525 s is 1 h 32 min 5 s, and the seconds are cut, not rounded. Minutes are not padded
        // either, so 3900 s reads 1h5mn.
        QCOMPARE(mergedDurationText(5525), QStringLiteral("1h32mn"));
        QCOMPARE(mergedDurationText(3900), QStringLiteral("1h5mn"));
        QCOMPARE(mergedDurationText(59), QStringLiteral("0h0mn"));
        // The header is what comes before the first fix, with each line end turned into CR.
        QCOMPARE(headerRecords(QStringLiteral("AXX\r\nHFDTE140715\r\nB1\r\nB2\r\n")), QStringLiteral("AXX\rHFDTE140715\r"));
    }

    void trackMergeKeepsTheEarliestHeaderAndBothFixLists()
    {
        FlightFixture f;
        const QString early = FlightFixture::track(9 * 3600);
        QString later = FlightFixture::track(13 * 3600);
        // The second track gets another date so that the merged text shows whose header was kept.
        later.replace(QStringLiteral("HFDTE140715"), QStringLiteral("HFDTE150715"));
        const qint64 first = f.addRow(QStringLiteral("2015-07-14 11:00:00"), early, 3725, QStringLiteral("1h2mn"),
                                      QStringLiteral("mine"), QStringLiteral(" P1 "));
        // This track is stored with LF endings and the other with CR LF, so the merge has to bring
        // two forms together.
        const qint64 second = f.addRow(QStringLiteral("2015-07-14 15:00:00"), withLineEnds(later, "\n"), 1800,
                                       QStringLiteral("0h30mn"), {}, QStringLiteral("P2"));
        const QDateTime now(QDate(2016, 1, 1), QTime(0, 0));
        // The list's order does not matter: the later flight is named first here.
        const std::optional<MergePlan> plan = planMerge(f.db(), {second, first}, now, true);
        QVERIFY(plan);
        QCOMPARE(plan->kept, first);
        QCOMPARE(mergeTracks(f.db(), *plan), QString());
        QCOMPARE(f.flightCount(), 1);
        const QString merged = f.value("V_IGC", first).toString();
        QVERIFY(!merged.contains(QLatin1Char('\n')));
        // The kept flight's header comes first, then its fixes, then the other's fixes without
        // their header. Here `later` still has CR LF endings, as the extraction gives the same
        // result for both forms.
        QCOMPARE(merged, headerRecords(early) + Extract_B_Rec(early) + Extract_B_Rec(later));
        QVERIFY(merged.contains(QStringLiteral("HFDTE140715\r")));
        // 3725 s and 1800 s add up to 5525 s. The total comes from the stored durations, so the
        // gap between the flights is not counted.
        QCOMPARE(f.value("V_Duree", first).toInt(), 5525);
        QCOMPARE(f.value("V_sDuree", first).toString(), QStringLiteral("1h32mn"));
        // The merge note replaces the kept flight's own comment, and its photo is stored trimmed.
        QCOMPARE(f.value("V_Commentaire", first).toString(), QStringLiteral("2 flights merged"));
        QCOMPARE(f.value("V_Photos", first).toString(), QStringLiteral("P1"));

        // The merged track reads back with its own date and both flights' fixes.
        TraceIGC t;
        t.env = envWithOffset(120);
        t.ficIGC = merged;
        t.Decode_IGC(true);
        QVERIFY(t.Decodage);
        QCOMPARE(t.Date_Vol_SQL.left(10), QStringLiteral("2015-07-14"));
        TraceIGC one;
        one.env = t.env;
        one.ficIGC = early;
        one.Decode_IGC(true);
        // Comparing with the early track alone shows that the decoder accepts the added fixes and
        // does not stop at the end of the first flight.
        QVERIFY(t.Tb_Tot_Points.size() > one.Tb_Tot_Points.size());
    }

    void mergeRefusals()
    {
        FlightFixture f;
        const qint64 a = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600));
        const qint64 b = f.addRow(QStringLiteral("2015-07-14 15:00:00"), FlightFixture::track(13 * 3600));
        const qint64 manual1 = f.addRow(QStringLiteral("2015-07-13 11:00:00"));
        const qint64 manual2 = f.addRow(QStringLiteral("2015-07-12 11:00:00"));
        const QDateTime now(QDate(2016, 1, 1), QTime(0, 0));
        // A merge needs at least two flights.
        QVERIFY(!planMerge(f.db(), {a}, now, true));
        QVERIFY(!planMerge(f.db(), {a, b}, QDateTime(QDate(2015, 7, 14), QTime(10, 0)), true)); // all ahead of now
        QVERIFY(!planMerge(f.db(), {manual1, manual2}, now, true));                         // no fixes
        // The last argument says whether fixes are required. With false, manual flights can be
        // merged as records.
        QVERIFY(planMerge(f.db(), {manual1, manual2}, now, false));
        // A flight dated ahead of now is merged but never kept.
        const std::optional<MergePlan> p = planMerge(f.db(), {a, b}, QDateTime(QDate(2015, 7, 14), QTime(12, 0)), true);
        // At 12:00 the 11:00 flight is past and the 15:00 one still ahead, so only the first can
        // be kept.
        QCOMPARE(p->kept, a);
        QCOMPARE(p->removed, QList<qint64>({b}));
        // A manual flight's duration counts; the later flight goes, whichever holds the track.
        const std::optional<MergePlan> mixed = planMerge(f.db(), {a, manual1, 999}, now, true);
        // The manual flight is a day older, so it is kept although the track belongs to the other.
        // Id 999 matches no row and is left out, hence a count of 2 and a duration of two default
        // hours.
        QCOMPARE(mixed->kept, manual1);
        QCOMPARE(mixed->count, 2);
        QCOMPARE(mixed->duration, 7200);
    }

    void failedMergesRollBack()
    {
        FlightFixture f;
        const qint64 a = f.addRow(QStringLiteral("2015-07-14 11:00:00"), FlightFixture::track(9 * 3600));
        const qint64 b = f.addRow(QStringLiteral("2015-07-14 15:00:00"), FlightFixture::track(13 * 3600));
        const QDateTime now(QDate(2016, 1, 1), QTime(0, 0));
        // The trigger makes any update of a flight fail, which breaks the merge partway. Had the
        // removal of the second flight been committed by itself, it would be lost.
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Vol BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const std::optional<MergePlan> plan = planMerge(f.db(), {a, b}, now, true);
        // The database's own error text is handed back to the caller.
        QVERIFY(mergeTracks(f.db(), *plan).contains(QStringLiteral("refused")));
        QCOMPARE(f.flightCount(), 2);
        f.exec(QStringLiteral("DROP TRIGGER refuse"));

        // The record merge's window rolls back on any close but OK.
        QVERIFY(beginRecordMerge(f.db(), *planMerge(f.db(), {a, b}, now, false)));
        QCOMPARE(f.flightCount(), 1);
        QVERIFY(f.db().rollback());
        QCOMPARE(f.flightCount(), 2);
    }

    // Values are rounded to two decimals and trailing zeros dropped, so 40.5 stays 40.5. A value
    // that is not finite becomes 0.00, so that no "nan" or "inf" gets into the text.
    void viewerNumbers()
    {
        QCOMPARE(twoDecimalsAtMost(2.456), QStringLiteral("2.46"));
        QCOMPARE(twoDecimalsAtMost(40.5), QStringLiteral("40.5"));
        QCOMPARE(twoDecimalsAtMost(-1.2), QStringLiteral("-1.2"));
        QCOMPARE(twoDecimalsAtMost(std::nan("")), QStringLiteral("0.00"));
        QCOMPARE(twoDecimalsAtMost(INFINITY), QStringLiteral("0.00"));
    }

    // The online viewer is handed the flight only when its folder and then its page answer a
    // page (one with a body tag, whatever its status, as the upload reports its own failures); an
    // empty answer, a text without a body tag or a silent server is a "no", given without
    // holding the event loop and without asking the page after a failed folder.
    void viewerServersAnswer_data()
    {
        using Mode = FakeHttpServer::Mode;
        using R = FakeHttpServer::Response;
        QTest::addColumn<R>("folder");
        QTest::addColumn<R>("page");
        QTest::addColumn<bool>("answer");
        // The number of requests the server should see: 1 when the folder already fails, 2 when
        // the page is asked as well.
        QTest::addColumn<int>("asked");
        const QByteArray html = "<html><body>viewer</body></html>";
        QTest::newRow("both answer") << R{200, html, "text/html"} << R{200, html, "text/html"} << true << 2;
        QTest::newRow("folder refused") << R{503, "", "text/html"} << R{200, html, "text/html"} << false << 1;
        QTest::newRow("folder without body") << R{200, "Version 2", "text/plain"} << R{200, html, "text/html"} << false << 1;
        QTest::newRow("page missing") << R{200, html, "text/html"} << R{404, "", "text/html"} << false << 2;
        // The server accepts the request but sends nothing, so the "no" can only come from a time
        // limit in the check itself.
        QTest::newRow("page silent") << R{200, html, "text/html"} << R{200, html, "text/html", Mode::Silent} << false << 2;
    }
    void viewerServersAnswer()
    {
        QFETCH(FakeHttpServer::Response, folder);
        QFETCH(FakeHttpServer::Response, page);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        FakeHttpServer server;
        server.route("/Visu/", folder);
        server.route("/viewer.html", page);
        QObject context;
        // Empty until the callback runs, so that "no answer yet" is not mistaken for "no".
        std::optional<bool> verdict;
        int calls = 0;
        QElapsedTimer held;
        held.start();
        ::viewerServersAnswer(server.url(QStringLiteral("/Visu/")), server.url(QStringLiteral("/viewer.html")), &context,
                              [&](bool reachable) {
                                  verdict = reachable;
                                  ++calls;
                              });
        QVERIFY(held.elapsed() < 500); // the caller goes on at once
        // The limit has to be longer than the check's own wait on a silent server, or the last row
        // would fail here.
        QTRY_VERIFY_WITH_TIMEOUT(verdict.has_value(), 15000);
        QCOMPARE(*verdict, answer);
        // The event loop runs a little longer so that a second, unwanted call of the callback
        // would show in the count.
        QTest::qWait(50);
        QCOMPARE(calls, 1);
        QCOMPARE(server.requests().size(), asked);
    }
};

// No GUI application is created. The event loop of the core application is enough for the HTTP
// exchange above.
QTEST_GUILESS_MAIN(TestFlightRecords)
#include "test_flight_records.moc"

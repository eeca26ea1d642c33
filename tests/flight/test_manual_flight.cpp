/*
 * Checks the logic of manual flights and of the flight sheet without opening a window. Typed
 * fields go through Verifie_Saisie(), which names the first field to mend, then through
 * manualFlightRow(), which turns them into values, and writeManualFlight(), which stores them;
 * loadManualFlight() is the way back. The tests start from complete(), a flight that passes the
 * checks, and change only what they are about. The last test turns a decoded track into the
 * labelled figures of the sheet.
 */
#include "flight/FlightSheet.h"
#include "flight/ManualFlight.h"
#include "logbook/LogbookFixture.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"

#include <QtTest>

// Test columns and QFETCH carry their values through Qt's meta-type system, so the enum is
// declared to it here, at global scope and before its first use.
Q_DECLARE_METATYPE(ManualField)

namespace {
// The values are chosen to be awkward as well as valid: a minute of one digit, a latitude with a
// comma, a longitude with a point, and a comment with an accent and both kinds of quotes. A change
// that makes this flight invalid would break the tests built on it.
ManualFlightFields complete()
{
    ManualFlightFields m;
    m.date = QDate(2024, 5, 17);
    m.decoH = QStringLiteral("13");
    m.decoMn = QStringLiteral("5");
    m.durH = QStringLiteral("1");
    m.durMn = QStringLiteral("30");
    m.site = QStringLiteral("PLANFAIT");
    m.country = QStringLiteral("FRANCE");
    m.alt = QStringLiteral("1200");
    m.lat = QStringLiteral("45,86");
    m.lon = QStringLiteral("6.25");
    m.comment = QStringLiteral("l'air était \"bon\"");
    m.glider = QStringLiteral("ALPHA 6");
    return m;
}
} // namespace

class TestManualFlight : public QObject
{
    Q_OBJECT

private slots:
    void init() { f = std::make_unique<LogbookFixture>(); }
    void cleanup() { f.reset(); }

    void checksRefuseTheFirstFieldToMend_data()
    {
        // The column holds a function and not a finished flight, so a row shows just how it
        // differs from complete().
        QTest::addColumn<std::function<void(ManualFlightFields &)>>("change");
        QTest::addColumn<ManualField>("refused");
        using F = ManualFlightFields;
        QTest::newRow("complete") << std::function<void(F &)>([](F &) {}) << ManualField::None;
        // Two things are wrong at once, and the date is reported: it is checked before the
        // duration.
        QTest::newRow("no date, no duration") << std::function<void(F &)>([](F &m) {
            m.date.reset();
            m.durH.clear();
            m.durMn.clear();
        }) << ManualField::Calendar;
        // Zero hours and no minutes add up to no duration, which is refused at the hours. An empty
        // hours field alone is no fault, as the next row shows with 45 minutes.
        QTest::newRow("duration 0 and empty") << std::function<void(F &)>([](F &m) {
            m.durH = QStringLiteral("0");
            m.durMn.clear();
        }) << ManualField::DurationHours;
        QTest::newRow("only minutes of duration") << std::function<void(F &)>([](F &m) {
            m.durH.clear();
            m.durMn = QStringLiteral("45");
        }) << ManualField::None;
        // A take-off of 0 and 0 counts as not filled in and is refused at the hours; the spaces
        // around the second zero make no difference.
        QTest::newRow("midnight typed as 0 0") << std::function<void(F &)>([](F &m) {
            m.decoH = QStringLiteral("0");
            m.decoMn = QStringLiteral(" 0 ");
        }) << ManualField::DecoHours;
        QTest::newRow("hour 24") << std::function<void(F &)>([](F &m) { m.decoH = QStringLiteral("24"); })
                                 << ManualField::DecoHours;
        QTest::newRow("minute 60") << std::function<void(F &)>([](F &m) { m.decoMn = QStringLiteral("60"); })
                                   << ManualField::DecoMinutes;
        // Spaces alone count as an empty site.
        QTest::newRow("blank site") << std::function<void(F &)>([](F &m) { m.site = QStringLiteral("   "); })
                                    << ManualField::Site;
        QTest::newRow("latitude 91") << std::function<void(F &)>([](F &m) { m.lat = QStringLiteral("91"); })
                                     << ManualField::Latitude;
        // One comma is read as the decimal sign, as in complete(), but with two of them the text
        // is no number.
        QTest::newRow("latitude 4,5,6") << std::function<void(F &)>([](F &m) { m.lat = QStringLiteral("4,5,6"); })
                                        << ManualField::Latitude;
        QTest::newRow("longitude --6") << std::function<void(F &)>([](F &m) { m.lon = QStringLiteral("--6"); })
                                       << ManualField::Longitude;
        // The limit itself is still a valid longitude.
        QTest::newRow("longitude -180") << std::function<void(F &)>([](F &m) { m.lon = QStringLiteral("-180"); })
                                        << ManualField::None;
        // Position and altitude may be left out, but a value that is given must be valid, as the
        // rows above show.
        QTest::newRow("no position") << std::function<void(F &)>([](F &m) {
            m.lat.clear();
            m.lon.clear();
            m.alt.clear();
        }) << ManualField::None;
    }
    void checksRefuseTheFirstFieldToMend()
    {
        QFETCH(std::function<void(ManualFlightFields &)>, change);
        QFETCH(ManualField, refused);
        // A fresh copy for each row, so one row's change cannot reach the next.
        ManualFlightFields m = complete();
        change(m);
        QCOMPARE(Verifie_Saisie(m), refused);
    }

    void newFlightStoresNumbersAndTextsAsTyped()
    {
        ManualFlightFields m = complete();
        m.decoH = QStringLiteral("9");
        m.decoMn = QStringLiteral("05");
        // An empty minutes field counts as 0, so the duration is 1 hour: 3600 seconds, shown as
        // "1h0mn".
        m.durMn.clear();
        QSqlError error;
        // With 1 and id 0 the row is added as a new flight; the editing test passes 0 and the id
        // of the flight to change.
        QVERIFY(writeManualFlight(f->db(), 1, 0, manualFlightRow(m), error));
        const auto rows = f->rows(QStringLiteral(
            "SELECT V_Date, V_Duree, V_sDuree, V_LatDeco, typeof(V_LatDeco), V_LongDeco, V_AltDeco, V_Site, "
            "V_Commentaire, V_IGC, UTC FROM Vol"));
        QCOMPARE(rows.size(), 1);
        const QVariantList &r = rows.at(0);
        // The hour "9" is padded and the minute "05" taken as it is; the seconds are 0, as there
        // is no field for them.
        QCOMPARE(r.at(0).toString(), QStringLiteral("2024-05-17 09:05:00"));
        QCOMPARE(r.at(1).toInt(), 3600);
        QCOMPARE(r.at(2).toString(), QStringLiteral("1h0mn"));
        QCOMPARE(r.at(3).toDouble(), 45.86);
        // The comma has become a decimal point before storing, so SQLite holds a number and not
        // the text "45,86".
        QCOMPARE(r.at(4).toString(), QStringLiteral("real"));
        QCOMPARE(r.at(5).toDouble(), 6.25);
        QCOMPARE(r.at(6).toInt(), 1200);
        QCOMPARE(r.at(7).toString(), QStringLiteral("PLANFAIT"));
        // Accent, apostrophe and double quotes must come back exactly as typed.
        QCOMPARE(r.at(8).toString(), complete().comment);
        QCOMPARE(r.at(9).toString(), QString(""));
        QCOMPARE(r.at(10).toString(), QString(""));
    }

    void emptyPositionIsStoredWithoutValue()
    {
        ManualFlightFields m = complete();
        m.lat.clear();
        m.alt.clear();
        QSqlError error;
        QVERIFY(writeManualFlight(f->db(), 1, 0, manualFlightRow(m), error));
        // The question is put to the database, because a missing value read as a number would look
        // like 0, which is itself a valid latitude and altitude.
        const auto r = f->rows(QStringLiteral("SELECT V_LatDeco IS NULL, V_AltDeco IS NULL FROM Vol")).at(0);
        QVERIFY(r.at(0).toBool() && r.at(1).toBool());
    }

    void editingShowsTheStoredFlightAndSavesItBack()
    {
        // The values have seconds that the fields cannot hold: 09:05:37, and 5430 seconds, which
        // is 1 h 30 min 30 s.
        f->exec(QStringLiteral("INSERT INTO Vol (V_ID, V_Date, V_Duree, V_Site, V_LatDeco, V_LongDeco, V_Commentaire, "
                               "V_Engin, V_IGC, UTC) VALUES (7, '2015-07-14 09:05:37', 5430, 'SITE', 45.5, 6.5, "
                               "'own comment', 'WING', 'B...', 120)"));
        f->addFlight(QStringLiteral("2015-07-15 10:00:00")); // another flight, left alone

        std::optional<ManualFlightFields> m = loadManualFlight(f->db(), 7, 0, 0, {});
        QVERIFY(m);
        QCOMPARE(*m->date, QDate(2015, 7, 14));
        // Hours and minutes come without a leading zero, as 9 and 5.
        QCOMPARE((QStringList{m->decoH, m->decoMn, m->durH, m->durMn}), (QStringList{"9", "5", "1", "30"}));
        QCOMPARE(m->lat, QStringLiteral("45.5"));
        QCOMPARE(m->comment, QStringLiteral("own comment"));

        QSqlError error;
        // Saved without any change, which shows what loading and writing alone do to a flight.
        QVERIFY(writeManualFlight(f->db(), 0, 7, manualFlightRow(*m), error));
        const auto rows = f->rows(QStringLiteral("SELECT V_ID, V_Date, V_Duree, V_sDuree, V_IGC, UTC FROM Vol ORDER BY V_ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(0).toInt(), 7);
        QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("2015-07-14 09:05:00"));
        // 1 h 30 from the two fields gives 5400, so the odd 30 seconds are lost, like the 37 of
        // the take-off.
        QCOMPARE(rows.at(0).at(2).toInt(), 5400);
        QCOMPARE(rows.at(0).at(3).toString(), QStringLiteral("1h30mn"));
        // Saving by hand empties the stored track text, even when no field was edited.
        QCOMPARE(rows.at(0).at(4).toString(), QString(""));
        // The second flight shows that the update is bound to the id.
        QCOMPARE(rows.at(1).at(1).toString(), QStringLiteral("2015-07-15 10:00:00"));

        // A merge shows the merged duration and comment instead of the row's.
        m = loadManualFlight(f->db(), 7, 2, 3900, QStringLiteral("3 flights merged"));
        // The row now holds 5400 seconds and its own comment, but the 3900 passed in wins and is
        // shown as 1 h 5 min.
        QCOMPARE((QStringList{m->durH, m->durMn, m->comment}), (QStringList{"1", "5", "3 flights merged"}));
    }

    void missingOrUndatedFlightIsNotLoaded()
    {
        f->addFlight(QStringLiteral("not a date"));
        // The row exists, but its date cannot be read, so nothing is loaded; the next line asks
        // for an id that is not there. The caller gets an empty optional in both cases.
        QVERIFY(!loadManualFlight(f->db(), 1, 0, 0, {}));
        QVERIFY(!loadManualFlight(f->db(), 99, 0, 0, {}));
    }

    void sheetShowsSeventeenFiguresOfTheTrack()
    {
        TraceIGC t;
        t.ficIGC = SyntheticFlight().igc();
        t.Decode_IGC(true);
        QVERIFY(t.Decodage);
        // Set after decoding, which would otherwise overwrite it. A negative altitude must keep
        // its sign in the text.
        t.Alt_Deco_GPS = -12;
        const QList<SheetFigure> figures = flightSheetFigures(t);
        QList<int> rows;
        for (const SheetFigure &s : figures)
            rows.append(s.labelRow);
        // The numbers pick the labels and follow the order of display, not their own order. Tests
        // further down use positions in this list, so position 4 is label row 14, the take-off
        // altitude.
        QCOMPARE(rows, (QList<int>{8, 9, 24, 11, 14, 25, 12, 17, 26, 13, 15, 27, 16, 28, 23, 19, 22}));
        QCOMPARE(figures.at(0).value, QStringLiteral("Synthetic Pilot"));
        QCOMPARE(figures.at(4).value, QStringLiteral("-12"));
        QCOMPARE(figures.at(9).value, t.sDuree_Vol);
        QCOMPARE(figures.at(10).value, QString::number(t.Alt_Maxi_GPS->AltiGPS));
        QVERIFY(figures.at(16).value.startsWith(QLatin1Char('-'))); // the strongest sink

        // A track whose decoding set nothing still gives every row, the climb rates as 0.
        const QList<SheetFigure> empty = flightSheetFigures(TraceIGC());
        // The number of figures does not depend on the track, so the table of the sheet keeps its
        // 17 rows even when nothing was decoded.
        QCOMPARE(empty.size(), 17);
        QCOMPARE(empty.at(15).value, QStringLiteral("0"));
        QCOMPARE(empty.at(2).value, QString());
    }

private:
    // Made anew by init() for each test, so ids start again and no flight is left from the test
    // before.
    std::unique_ptr<LogbookFixture> f;
};

// Starts only a core application, which is enough for the database and the decoding; a widget
// could not be created here.
QTEST_GUILESS_MAIN(TestManualFlight)
#include "test_manual_flight.moc"

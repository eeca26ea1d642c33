/*
 * Calls the KML writer's small helpers one at a time and compares each answer with a value fixed
 * in advance, without producing a whole document. A slot ending in _data fills a table, and Qt
 * Test runs the slot of the same name once per row, so the names given to QFETCH must match the
 * table's columns. The tests build their own Kml object, so no writer state passes between them;
 * the default locale is the one process-wide setting changed here. The legend expectations rest on
 * the rounding and colour rules tested before them, so a change to either rule shows up in the
 * legend rows as well.
 */
#include "KmlFixtures.h"

#include "kml/KmlLegendImage.h"
#include "kml/KmlText.h"
#include "maps/PageText.h"

#include <QLocale>
#include <QUrlQuery>
#include <QtTest>

#include <limits>

// The writer's defaults, its number and geodesy helpers, the thinning step, the colour scale
// and the legends.
class TestKmlHelpers : public QObject
{
    Q_OBJECT

private slots:
    void newWriterHoldsTheDefaults()
    {
        Kml k;
        QCOMPARE(k.camDessus, 0);
        QCOMPARE(k.camIncli, 80);
        QCOMPARE(k.camRecul, 100);
        QCOMPARE(k.camStep, 10);
        QCOMPARE(k.camTimer, 10);
        QCOMPARE(k.Kml_Reduc, 1);
        QVERIFY(k.Appli_Reduc);
        QVERIFY(!k.GraphAltiBaro && !k.Kml_Debug && !k.Kml_GE_Launch && !k.Kml_Rec && !k.T_CFD && !k.T_Deg_Alti
                && !k.T_Deg_Speed && !k.T_Deg_Vario && !k.T_Replay && !k.T_Simple && !k.T_Thermique);
        QVERIFY(k.ColorMaxi.isEmpty() && k.ColorMini.isEmpty() && k.Kml_Path.isEmpty() && k.sCoordTrace.isEmpty());
        // A new writer has no track, so a test of the index-based helpers has to assign KmlTrace
        // first; without one they throw KmlRunError.
        QVERIFY(!k.KmlTrace);
    }

    // Kind "C" carries a sign on positive values too, kind "S" only shows digits here, and another
    // kind gives an empty text. A zero before the point is dropped, so -0.456 becomes "-.46" and
    // 0.004 becomes ".00".
    void checkedValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("climb") << 1.234 << "C" << "+1.23";
        QTest::newRow("small sink") << -0.456 << "C" << "-.46";
        QTest::newRow("rounded up") << 12.345678 << "C" << "+12.35";
        QTest::newRow("whole sink") << -3.0 << "C" << "-3.00";
        QTest::newRow("speed") << 36.456 << "S" << "36.46";
        QTest::newRow("big speed") << 1234.5 << "S" << "1234.50";
        QTest::newRow("half") << 0.5 << "S" << ".50";
        QTest::newRow("tiny") << 0.004 << "S" << ".00";
        // Values that are not finite take a fixed "0.00", with neither the sign of kind "C" nor
        // the dropped zero that makes 0.004 ".00".
        QTest::newRow("nan C") << nan << "C" << "0.00";
        QTest::newRow("nan S") << nan << "S" << "0.00";
        QTest::newRow("inf C") << inf << "C" << "0.00";
        QTest::newRow("-inf S") << -inf << "S" << "0.00";
        QTest::newRow("other kind") << 1.0 << "X" << "";
        QTest::newRow("empty kind") << 1.0 << "" << "";
    }
    void checkedValues()
    {
        QFETCH(double, value);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        Kml k;
        QCOMPARE(k.mValeur_Verifiee(value, kind), text);
    }

    // The masks round as the program's other masked numbers: an exact half away from zero, a
    // value just below a half down, carries through every digit.
    void maskedNumbersRoundAsElsewhere()
    {
        // Exact halves such as 21.125 are mixed with decimals that binary cannot hold: 1.005 is
        // stored slightly low and so rounds down to 1.00 at two decimals. 999.9951 carries through
        // every digit to 1000.00.
        QList<double> values{0, 0.005, 1.005, 2.675, 21.125, -21.125, 99.995, 9.995, 0.995, 999.9951, 0.125, 1e-9,
                             -0.004, 123456.785, 0.5, 1.5, 2.5};
        // A repeatable scatter of values from -30 to about 70.3, so both signs are covered and a
        // failure comes back on the next run. The largest product, 1999 * 7919, is about 15.8
        // million and fits an int.
        for (int i = 0; i < 2000; ++i)
            values << (i * 7919 % 100003) / 997.0 - 30;
        for (const double v : values) {
            for (int decimals : {1, 2}) {
                // The expected text comes from patternNumber, not from literals, so this holds the
                // two functions to the same result; changing the rounding of one alone fails here.
                // The flags are tried both on and off, with the point and with the comma.
                QCOMPARE(kmlMasked(v, decimals, true, true, QLatin1Char('.')), patternNumber(v, decimals, true, true));
                QCOMPARE(kmlMasked(v, decimals, false, false, QLatin1Char(',')),
                         patternNumber(v, decimals, false, false, QLatin1Char(',')));
            }
        }
    }

    void checkedValuesKeepAPointInACommaLocale()
    {
        const QLocale before;
        // French writes the decimal separator as a comma, so a helper that formatted through the
        // default locale would return "3,50" here.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Kml k;
        QCOMPARE(k.mValeur_Verifiee(3.5, QStringLiteral("S")), QStringLiteral("3.50"));
        QCOMPARE(k.mValeur_Verifiee(-1.25, QStringLiteral("C")), QStringLiteral("-1.25"));
        // The default locale belongs to the whole process; without this line the tests that follow
        // would run in French.
        QLocale::setDefault(before);
    }

    void timeStampsAndColours()
    {
        Kml k;
        QCOMPARE(k.mDateTime(CivilTime::fromFields(2015, 7, 16, 14, 5, 9)), QStringLiteral("2015-07-16T14:05:09"));
        // Fields left out of the time count as midnight, and the text is still written in full
        // with its zeros.
        QCOMPARE(k.mDateTime(CivilTime::fromFields(2016, 1, 1)), QStringLiteral("2016-01-01T00:00:00"));
        // An absent time has no text form: the helper throws instead of returning an empty string.
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k.mDateTime(std::nullopt));
        // The order is alpha, red, green, blue, with alpha always FF in these rows: 255, 128, 0
        // gives FF, FF, 80, 00. The colour scale's strings differ, having no alpha and blue first.
        QCOMPARE(k.mRGB_To_HTML(QColor(255, 128, 0)), QStringLiteral("FFFF8000"));
        QCOMPARE(k.mRGB_To_HTML(QColor(0, 0, 0)), QStringLiteral("FF000000"));
        QCOMPARE(k.mRGB_To_HTML(QColor(10, 11, 12)), QStringLiteral("FF0A0B0C"));
    }

    void distancesBearingsAndDestinations()
    {
        Kml k;
        k.KmlTrace = trackWithEnv();
        const CivilTime t0 = CivilTime::fromFields(2015, 7, 14, 12);
        // The helpers take indices into this list. Points 0 and 1 lie 0.01° apart on one meridian,
        // a bearing of 0; points 2 and 3 lie 1° apart on the equator, a bearing of 90.
        k.KmlTrace->Tb_Good_Points = {fix(t0, 45.0, 6.0, 0, 0), fix(t0, 45.01, 6.0, 0, 0), fix(t0, 0, 10, 0, 0),
                                      fix(t0, 0, 11, 0, 0)};
        // QCOMPARE's tolerance on doubles is relative, so against 0.0 only an exact zero passes. A
        // distance formula that leaves a rounding residue for identical points would fail here.
        QCOMPARE(k.mCalc_Dist(0, 0), 0.0);
        QCOMPARE(k.mCalc_Bearing(0, 0), 0.0);
        // Distances come back in kilometres: 0.01° of latitude is about 1.112 km.
        // mCalc_Destination below takes its distance in metres, 1112 for the same step.
        QVERIFY(std::fabs(k.mCalc_Dist(0, 1) - 1.112) < 0.001);
        QVERIFY(std::fabs(k.mCalc_Bearing(0, 1)) < 1e-9);
        QVERIFY(std::fabs(k.mCalc_Bearing(2, 3) - 90) < 0.01);
        const PointIGC same = k.mCalc_Destination(0, 123, 0);
        QVERIFY(std::fabs(same.Latitude - 45.0) < 1e-9 && std::fabs(same.Longitude - 6.0) < 1e-9);
        const PointIGC north = k.mCalc_Destination(0, 0, 1112);
        QVERIFY(std::fabs(north.Latitude - 45.01) < 0.0005);
        // A computed destination is a bare position, with zero barometric altitude and no time, so
        // it can't stand in for a recorded fix.
        QVERIFY(north.AltiBaro == 0 && !north.dHeure);
        // Outside the good points, or without a track: the run's failure, never a crash.
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k.mCalc_Dist(0, 4));
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k.mCalc_Bearing(-1, 0));
        Kml empty;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, empty.mCalc_Dist(0, 0));
    }

    // The step is 6 less the whole seconds between points, and no lower than 1: 3600 s over 1800
    // intervals is 2 s, giving 4, while 10 s still gives 1.
    void thinningStep_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::newRow("every second") << 3600 << 3601 << 5;
        QTest::newRow("every 2 s") << 3600 << 1801 << 4;
        QTest::newRow("every 3 s") << 3600 << 1201 << 3;
        QTest::newRow("every 4 s") << 3600 << 901 << 2;
        QTest::newRow("every 5 s") << 3600 << 721 << 1;
        QTest::newRow("every 10 s") << 3600 << 361 << 1;
        // The test passes points - 1, so this row sends -1 intervals and the next sends 0. Neither
        // can be used as a divisor, and both expect the largest step.
        QTest::newRow("no point") << 3600 << 0 << 5;
        QTest::newRow("one point") << 0 << 1 << 5;
    }
    void thinningStep()
    {
        QFETCH(int, duration);
        QFETCH(int, points);
        QFETCH(int, step);
        QCOMPARE(Kml::reductionStep(duration, points - 1), step);
    }

    // The six digits are blue, green, red, the order KML uses after alpha, so "FF0000" is blue and
    // "0000FF" is red.
    void colourScale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("colour");
        // Two-sided: blue, magenta, red, reached at 0.8 of each end.
        QTest::newRow("two-sided bottom") << -4.0 << -4.0 << 5.0 << "FF0000";
        // From -3.2 up to zero red grows while blue stays full; from zero to 4.0 blue falls while
        // red stays full. Beyond those points the colour holds, as the rows above and below the
        // scale show.
        QTest::newRow("two-sided zero") << 0.0 << -4.0 << 5.0 << "FF00FF";
        QTest::newRow("two-sided 0.8 top") << 4.0 << -4.0 << 5.0 << "0000FF";
        QTest::newRow("two-sided above") << 10.0 << -4.0 << 5.0 << "0000FF";
        QTest::newRow("two-sided 0.8 bottom") << -3.2 << -4.0 << 5.0 << "FF0000";
        QTest::newRow("two-sided below") << -9.0 << -4.0 << 5.0 << "FF0000";
        // One-sided: blue, cyan, green, yellow, red.
        QTest::newRow("blue") << 0.0 << 0.0 << 765.0 << "FF0000";
        QTest::newRow("blue to cyan") << 100.0 << 0.0 << 765.0 << "FF6400";
        // With ends 0 and 765 the value is its own place on the scale. Cyan sits at one third,
        // green at half, yellow at two thirds, so the two middle stretches are half as long and
        // their channel moves twice as fast.
        QTest::newRow("cyan") << 255.0 << 0.0 << 765.0 << "FFFF00";
        QTest::newRow("green") << 382.5 << 0.0 << 765.0 << "00FF00";
        QTest::newRow("yellow") << 510.0 << 0.0 << 765.0 << "00FFFF";
        QTest::newRow("red") << 765.0 << 0.0 << 765.0 << "0000FF";
        QTest::newRow("channel 10") << 10.0 << 0.0 << 765.0 << "FF0A00";
        // Zero tells the two scales apart: a two-sided scale would give magenta, FF00FF, so a
        // minimum of exactly 0 must not count as negative.
        QTest::newRow("zero minimum is one-sided") << 0.0 << 0.0 << 3.0 << "FF0000";
        QTest::newRow("both negative is one-sided") << -5.0 << -5.0 << -1.0 << "FF0000";
        QTest::newRow("equal ends") << 500.0 << 500.0 << 500.0 << "FF0000";
        // A one-sided scale does not clamp; the channel keeps its low byte. At -100 green is 256 -
        // 100 = 156, or 9C, and at 900 it is 255 - 390 = -135, which becomes 121, or 79.
        QTest::newRow("below the scale") << -100.0 << 0.0 << 765.0 << "FF9C00";
        QTest::newRow("above the scale") << 900.0 << 0.0 << 765.0 << "0079FF";
    }
    void colourScale()
    {
        QFETCH(double, value);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, colour);
        Kml k;
        QCOMPARE(k.mCouleur_Point(value, minimum, maximum), colour);
        // Each channel has to keep its leading zero, as the 0A in the "channel 10" row, or the
        // string would shrink and its digits shift to other channels.
        QCOMPARE(k.mx2kInt(value, minimum, maximum).size(), 6);
    }

    // Each mode starts from the value cut toward zero to a multiple of the step. Mode 0 stops
    // there, mode 1 always adds a step, and mode 2 adds one only when the remainder is at least
    // 50.
    void roundingToAStep_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("result");
        QTest::newRow("toward zero") << 2345 << 0 << 100 << 2300;
        QTest::newRow("one step up") << 2345 << 1 << 100 << 2400;
        QTest::newRow("multiple moves up") << 2400 << 1 << 100 << 2500;
        QTest::newRow("nearer, half up") << 2350 << 2 << 100 << 2400;
        QTest::newRow("nearer, down") << 2349 << 2 << 100 << 2300;
        QTest::newRow("threshold is 50, not half the step") << 47 << 2 << 10 << 40;
        QTest::newRow("negative toward zero") << -130 << 0 << 100 << -100;
        // Cutting -130 toward zero gives -100, and one step more gives 0.
        QTest::newRow("negative up") << -130 << 1 << 100 << 0;
        QTest::newRow("negative nearer") << -130 << 2 << 100 << -100;
        QTest::newRow("step 0") << 2345 << 1 << 0 << 0;
        QTest::newRow("other mode") << 2345 << 3 << 100 << 0;
    }
    void roundingToAStep()
    {
        QFETCH(int, value);
        QFETCH(int, mode);
        QFETCH(int, step);
        QFETCH(int, result);
        Kml k;
        QCOMPARE(k.mArrondit(value, mode, step), result);
    }

    // The labels' colours are the track's at the labels' values, on the scale from the
    // flight's minimum to its maximum (worked out by hand from the colour scale); a label
    // beyond them takes the extreme's colour.
    void legends_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("colours");
        // Six labels split the range into five equal parts, here 9 / 5 = 1.8. At -2.2 red is 255 *
        // (1 - 2.2 / 3.2) = 79.7, cut to 79, or 4F.
        QTest::newRow("climb") << true << -4.0 << 5.0 << 0 << QStringList{"-4", "-2.2", "-.4", "+1.4", "+3.2", "+5"}
                               << QStringList{"FF0000", "FF004F", "FF00DF", "A500FF", "3200FF", "0000FF"};
        // The lowest label is rounded with mode 0, the highest with mode 1 and the inner ones with
        // mode 2, all from the unrounded ends: 512 + 2 * 366.6 = 1245.2 gives 1200. Starting from
        // the rounded 500 and 2400 would give 1260 and so 1300.
        QTest::newRow("altitude") << false << 512.0 << 2345.0 << 100
                                  << QStringList{"500", "900", "1200", "1600", "2000", "2400"}
                                  << QStringList{"FF0000", "FFA100", "BEFF00", "00FF8F", "008FFF", "0000FF"};
        // With a step of 10 the remainder never reaches 50, so the inner labels are cut down:
        // 24.06 gives 20 and 44.42 gives 40. That leaves a wider gap before the top label, 60.
        QTest::newRow("speed") << false << 3.7 << 54.6 << 10 << QStringList{"0", "10", "20", "30", "40", "60"}
                               << QStringList{"FF0000", "FF5E00", "FFF400", "00FF19", "00DBFF", "0000FF"};
        QTest::newRow("top label above a multiple") << false << 100.0 << 2400.0 << 100
                                                    << QStringList{"100", "600", "1000", "1500", "1900", "2500"}
                                                    << QStringList{"FF0000", "FFA600", "A6FF00", "00FFA6", "00A6FF", "0000FF"};
    }
    void legends()
    {
        QFETCH(bool, decimal);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, step);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, colours);
        Kml k;
        // The marker text lets the last two checks tell a field left alone from one that was
        // cleared or rewritten.
        k.ColorMini = QStringLiteral("untouched");
        k.ColorMaxi = QStringLiteral("untouched");
        const QString href = decimal ? k.mGen_Legende_Double(minimum, maximum) : k.mGen_Legende_Int(minimum, maximum, step);
        QCOMPARE(k.Legendes.size(), size_t(1));
        // The returned href is the key that ties the document's reference to the legend stored in
        // Legendes.
        QCOMPARE(href, k.Legendes[0].href);
        QCOMPARE(k.Legendes[0].labels, labels);
        QCOMPARE(k.Legendes[0].colours, colours);
        // Only the climb legend leaves its ends in the writer.
        QCOMPARE(k.ColorMini, decimal ? colours[0] : QStringLiteral("untouched"));
        QCOMPARE(k.ColorMaxi, decimal ? colours[5] : QStringLiteral("untouched"));
    }

    void legendPictureShowsTheTrackColoursLowestAtTheBottom()
    {
        KmlLegend legend{QStringLiteral("l.png"), {"0", "1", "2", "3", "4", "5"},
                         {"FF0000", "FFFF00", "00FF00", "00FFFF", "0000FF", "0000FF"}};
        const QImage image = legendImage(legend);
        QVERIFY(!image.isNull());
        // Samples near the lower and upper ends of the left side. The first colour, FF0000 in
        // blue-green-red order, must show as blue at the bottom; reading it as red-green-blue
        // would swap the two ends.
        const QColor bottom = image.pixelColor(10, image.height() - 12);
        const QColor top = image.pixelColor(10, 12);
        QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
        QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
        // The top right corner must stay fully transparent, so the picture needs an alpha channel.
        QCOMPARE(image.pixelColor(image.width() - 1, 0).alpha(), 0);
        QImage read;
        QVERIFY(read.loadFromData(legendPng(legend), "PNG"));
        QCOMPARE(read.size(), image.size());
    }
};

// Qt needs a GUI application object before text can be drawn, even into a QImage, and legends
// carry labels. The guiless main would supply only a QCoreApplication.
QTEST_MAIN(TestKmlHelpers)
#include "test_kml_helpers.moc"

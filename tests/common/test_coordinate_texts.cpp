/*
 * Checks the functions that turn coordinates, altitudes, descriptions and dates into file texts
 * and back. Most tests come in pairs: Qt Test runs the slot ending in _data once to fill a table,
 * then calls the slot of the plain name for each row, where QFETCH picks up the columns. The
 * French number formats are set in initTestCase, which runs before the other slots, so a writer
 * that followed the locale would show up as a wrong decimal sign.
 */
#include "FrenchLocale.h"
#include "common/CoordinateTexts.h"

#include <QtTest>

#include <functional>

using Writer = std::function<QString(double)>;
// Lets a test table carry the function under test itself as a column, since QFETCH finds values by
// their registered meta type.
Q_DECLARE_METATYPE(Writer)

class TestCoordinateTexts : public QObject
{
    Q_OBJECT

private slots:
    // Under a French locale a stray QLocale or printf would write "30,000".
    void initTestCase() { useFrenchNumberFormats(); }

    void degreeMinuteWriters_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The functions are converted to Writer here because a table cell must have exactly the
        // type of its column; a bare function pointer would not match.
        const Writer latIgc = Lat_IGC, longIgc = Long_IGC, latCup = Lat_Cup, longCup = Long_Cup;
        // The separator is bound in the lambda, which makes the two-argument functions fit the
        // one-argument Writer.
        const Writer latDdmm = [](double v) { return Lat_DDMM(v, QString()); };
        const Writer latQuote = [](double v) { return Lat_DDMM(v, QStringLiteral("'")); };
        const Writer longDdmm = [](double v) { return Long_DDMM(v, QString()); };

        QTest::newRow("Lat_IGC north") << latIgc << 45.5 << "4530000N";
        QTest::newRow("Lat_IGC south") << latIgc << -45.5 << "4530000S";
        QTest::newRow("Lat_IGC zero") << latIgc << 0.0 << "0000000N";
        // Minus zero is not less than zero, so it counts as north; a check of the sign bit would
        // give S.
        QTest::newRow("Lat_IGC minus zero") << latIgc << -0.0 << "0000000N";
        // In floating point (45.1 - 45) * 60 comes out slightly above 6, and for 6.1 below it
        // slightly under 6. Both must round to 06000; cutting off digits would turn the second
        // into 05999.
        QTest::newRow("Lat_IGC minutes just above 6") << latIgc << 45.1 << "4506000N";
        // 0.9999999 * 60 is 59.999994, which rounds to 60.000 minutes. The writer must carry that
        // into the degrees, giving 46 00.000 and not 45 60.000.
        QTest::newRow("Lat_IGC carry of 60 minutes") << latIgc << 45.9999999 << "4600000N";
        QTest::newRow("Lat_IGC thousandths") << latIgc << 45.12345 << "4507407N";
        QTest::newRow("Long_IGC west") << longIgc << -6.25 << "00615000W";
        QTest::newRow("Long_IGC zero") << longIgc << 0.0 << "00000000E";
        QTest::newRow("Long_IGC minutes just below 6") << longIgc << 6.1 << "00606000E";
        QTest::newRow("Long_IGC carry to 180") << longIgc << -179.9999999 << "18000000W";
        QTest::newRow("Lat_Cup") << latCup << 45.5 << "4530.000N";
        QTest::newRow("Lat_Cup carry") << latCup << 45.9999999 << "4600.000N";
        QTest::newRow("Long_Cup west") << longCup << -6.25 << "00615.000W";
        QTest::newRow("Lat_DDMM") << latDdmm << 45.5 << "4530.000";
        // These writers add no letter, so 45.5 and -45.5 give the same text and the hemisphere has
        // to be written separately.
        QTest::newRow("Lat_DDMM drops the sign") << latDdmm << -45.5 << "4530.000";
        QTest::newRow("Lat_DDMM separator") << latQuote << 45.5 << "45'30.000";
        QTest::newRow("Long_DDMM") << longDdmm << 6.25 << "00615.000";
    }
    void degreeMinuteWriters()
    {
        QFETCH(Writer, writer);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(writer(value), expected);
    }

    void hemispheres()
    {
        QCOMPARE(Hemisphere_Lat(-45.5), QStringLiteral("S"));
        QCOMPARE(Hemisphere_Lat(0), QStringLiteral("N"));
        QCOMPARE(Hemisphere_Lat(-0.0), QStringLiteral("N"));
        QCOMPARE(Hemisphere_Long(-0.1), QStringLiteral("W"));
        QCOMPARE(Hemisphere_Long(6), QStringLiteral("E"));
    }

    void degreeMinuteReaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<QString>("fraction");
        // 30.5 / 60 is 0.508333. The fraction comes back with its point but without a leading
        // zero, ready to be appended to the degrees.
        QTest::newRow("latitude") << "4530.500" << "45" << ".508333";
        QTest::newRow("longitude") << "00630.500" << "006" << ".508333";
        // 0.001 / 60 is 0.0000167, rounded up in the sixth decimal.
        QTest::newRow("rounding to the millionth") << "4500.001" << "45" << ".000017";
        QTest::newRow("60 minutes drop the whole part") << "4560.000" << "45" << ".000000";
        QTest::newRow("no number in the minutes") << "45ab.cde" << "45" << ".000000";
        QTest::newRow("two digits before the point") << "45.5" << "000" << "00.000000";
        // A text of the wrong shape gives "00.000000", which differs from the ".000000" of a
        // well-formed text with zero minutes.
        QTest::newRow("seven characters") << "4530.50" << "45" << "00.000000";
        QTest::newRow("no point") << "4530" << "45" << "00.000000";
        QTest::newRow("empty") << "" << "000" << "00.000000";
    }
    void degreeMinuteReaders()
    {
        QFETCH(QString, text);
        QFETCH(QString, degrees);
        QFETCH(QString, fraction);
        QCOMPARE(Degres_DDMM(text), degrees);
        QCOMPARE(Decimales_DDMM(text), fraction);
    }

    void signs_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("south");
        QTest::addColumn<QString>("west");
        QTest::newRow("S") << "S" << "-" << "";
        QTest::newRow("s") << "s" << "-" << "";
        QTest::newRow("W") << "W" << "" << "-";
        QTest::newRow("w") << "w" << "" << "-";
        QTest::newRow("E") << "E" << "" << "";
        // The whole text has to be the one letter: a text that merely starts with S or ends with W
        // gives no sign.
        QTest::newRow("SW") << "SW" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void signs()
    {
        QFETCH(QString, letter);
        QFETCH(QString, south);
        QFETCH(QString, west);
        QCOMPARE(Signe_S(letter), south);
        QCOMPARE(Signe_W(letter), west);
    }

    void readersJoinIntoASignedNumber()
    {
        // Sign, degrees and fraction are made to be joined in this order without anything between
        // them.
        const QString text = Signe_W(QStringLiteral("W")) + Degres_DDMM(QStringLiteral("00630.500"))
            + Decimales_DDMM(QStringLiteral("00630.500"));
        QCOMPARE(text, QStringLiteral("-006.508333"));
    }

    void pcxFields_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("alti");
        QTest::addColumn<QString>("expectedLat");
        QTest::addColumn<QString>("expectedLon");
        QTest::addColumn<QString>("expectedAlti");
        QTest::newRow("north east") << "N45.1234567" << "E006.1234567" << " 1234" << "45.1234567" << "006.1234567" << "1234";
        // The hemisphere letter becomes a sign and the digits are copied unchanged. An altitude
        // with a minus in it, at the front here or inside as in the next row, is replaced by 0000.
        QTest::newRow("south west") << "S45.1234567" << "W006.1234567" << "-9999" << "-45.1234567" << "-006.1234567" << "0000";
        QTest::newRow("lower-case letters") << "s45.5" << "w006.5" << " 12-4" << "-45.5" << "-006.5" << "0000";
        QTest::newRow("empty") << "" << "" << "" << "" << "" << "";
    }
    void pcxFields()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, alti);
        // QTEST compares with the named column of the current row, so the expected texts need no
        // QFETCH.
        QTEST(PCX_Lat(lat), "expectedLat");
        QTEST(PCX_Long(lon), "expectedLon");
        QTEST(PCX_Alti(alti), "expectedAlti");
    }

    void pcxDescription_data()
    {
        // A record: "W  " then the 6-character name at columns 4 to 9, the description at 61 to 77.
        const QString head =
            QStringLiteral("W  ANNECY N45.8632000 E006.1724700 27-MAR-62 00:00:00").leftJustified(60, QLatin1Char(' '));
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("description") << head + QStringLiteral("  Col de la Forc  1234") << "Col de la Forc";
        // Columns 61 to 77 are 17 characters wide. When they are blank or absent the name stands
        // in, padded to that width: ANNECY and 11 blanks. A real description is trimmed instead.
        QTest::newRow("blank description") << head + QString(17, QLatin1Char(' ')) + QStringLiteral(" 1234")
                                           << "ANNECY           ";
        QTest::newRow("line ends before it") << head.left(40) << "ANNECY           ";
    }
    void pcxDescription()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(PCX_Description(line), expected);
    }

    void waypointDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("March") << QDate(2014, 3, 5) << "05-MAR-14";
        QTest::newRow("December") << QDate(1999, 12, 31) << "31-DEC-99";
        // The default locale is French here, so the English month shows that it is not consulted.
        QTest::newRow("May, not Mai") << QDate(2020, 5, 1) << "01-MAY-20";
        QTest::newRow("invalid") << QDate() << "";
    }
    void waypointDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(Date_Wpt(date), expected);
    }
};

QTEST_GUILESS_MAIN(TestCoordinateTexts)
#include "test_coordinate_texts.moc"

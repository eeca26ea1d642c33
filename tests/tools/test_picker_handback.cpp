/*
 * Checks in three data-driven tests how a page title becomes a position. Titles are parsed first
 * on their own, then together with the step that copies the texts into the application's fields,
 * and last as numbers and compass letters read back from those fields. The three stages build on
 * each other: the photo test first hands a title over and then asks for the position, since the
 * application's fields are what links the two calls. Each test with fields makes its own TestApp,
 * so no row sees what another left behind.
 */
#include "support/TestApp.h"
#include "tools/PickerHandBack.h"

#include <QtTest>

// The position picker's hand-back: which titles carry a position, what reaches the
// application's hand-back fields, and the position the photo window gets.
class TestPickerHandBack : public QObject
{
    Q_OBJECT

private slots:
    // Refused rows leave the last three columns empty, because titles() returns before it fetches
    // them.
    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("position");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("altitude");
        QTest::newRow("three fields") << "45.8630%6.1725%1234" << true << "45.8630" << "6.1725" << "1234";
        QTest::newRow("south west") << "-12.5000%-70.1000%30" << true << "-12.5000" << "-70.1000" << "30";
        // A missing third field becomes the text "not found", while a trailing percent sign, as in
        // the "empty altitude" row, gives an empty text.
        QTest::newRow("two fields") << "45.8630%6.1725" << true << "45.8630" << "6.1725" << "not found";
        // Fields after the third are ignored: "1%2%3%4" yields 1, 2 and 3.
        QTest::newRow("four fields") << "1%2%3%4" << true << "1" << "2" << "3";
        QTest::newRow("empty altitude") << "45.8630%6.1725%" << true << "45.8630" << "6.1725" << "";
        // The third field is handed over as it stands; nothing reads it as markup.
        QTest::newRow("odd altitude") << "45.0000%6.0000%<img src=x onerror=alert(1)>" << true << "45.0000" << "6.0000"
                                      << "<img src=x onerror=alert(1)>";
        // Both limits belong to the range: -90 and 180 pass here, while 90.0001 and -180.0001 are
        // refused in the last two rows.
        QTest::newRow("on the limits") << "-90.0000%180.0000%0" << true << "-90.0000" << "180.0000" << "0";
        QTest::newRow("empty") << "" << false << "" << "" << "";
        QTest::newRow("marker page") << "Leaflet" << false << "" << "" << "";
        QTest::newRow("page address") << "vantil://page/6f1c2d3e-0000-4000-8000-000000000000" << false << "" << ""
                                      << "";
        // The percent signs of the escapes split an address into fields too, so the first field
        // has to be refused for not being a number.
        QTest::newRow("data address") << "data:text/html;charset=UTF-8,%3Chtml%3E%3Cbody%3E45%3C" << false << "" << ""
                                      << "";
        // This one has three fields like a real position; "data:45" as the latitude is what rules
        // it out.
        QTest::newRow("data address of numbers") << "data:45%6%7" << false << "" << "" << "";
        QTest::newRow("empty field") << "45.8630%%1234" << false << "" << "" << "";
        QTest::newRow("comma") << "45,8630%6,1725%1234" << false << "" << "" << "";
        // A general number parser would read 4e1 as 40. Here a coordinate has to be plain digits
        // with an optional minus sign and a decimal point followed by digits.
        QTest::newRow("exponent") << "4e1%6%1" << false << "" << "" << "";
        QTest::newRow("blank before") << " 45.8630%6.1725%1" << false << "" << "" << "";
        QTest::newRow("plus sign") << "+45.8630%6.1725%1" << false << "" << "" << "";
        QTest::newRow("no digit after point") << "45.%6.1725%1" << false << "" << "" << "";
        QTest::newRow("latitude beyond the pole") << "90.0001%6.1725%1" << false << "" << "" << "";
        QTest::newRow("longitude beyond") << "45.8630%-180.0001%1" << false << "" << "" << "";
    }
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(bool, position);
        const std::optional<PickerTexts> picked = parsePickerTitle(title);
        QCOMPARE(picked.has_value(), position);
        // The comparison above has already judged a refused title, and an empty optional must not
        // be dereferenced below.
        if (!picked)
            return;
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, altitude);
        QCOMPARE(picked->latitude, latitude);
        QCOMPARE(picked->longitude, longitude);
        QCOMPARE(picked->altitude, altitude);
    }

    // What the close step leaves in the application's fields, starting from an earlier
    // hand-back that is still there.
    void handBackFields_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("finderRes");
        QTest::addColumn<QString>("fields"); // lat|long|alt afterwards
        // Has to match the three values handBackFields() stores before the call, because it stands
        // for "nothing changed".
        const QString earlier = QStringLiteral("1.0000|2.0000|3");
        QTest::newRow("position") << true << "45.8630%6.1725%1234" << true << "45.8630|6.1725|1234";
        QTest::newRow("two fields") << true << "45.8630%6.1725" << true << "45.8630|6.1725|not found";
        // Without recovery even a good title is not copied, and the flag is cleared.
        QTest::newRow("viewer use") << false << "45.8630%6.1725%1234" << false << earlier;
        QTest::newRow("no title") << true << "" << false << earlier;
        // A title without a position leaves everything as it was.
        QTest::newRow("marker page") << true << "Leaflet" << true << earlier;
        QTest::newRow("page address") << true << "data:text/html,%3Cp%3E" << true << earlier;
    }
    void handBackFields()
    {
        QFETCH(bool, recover);
        QFETCH(QString, title);
        QFETCH(bool, finderRes);
        QFETCH(QString, fields);
        TestApp t;
        App &a = t.app;
        a.FinderResLat = QStringLiteral("1.0000");
        a.FinderResLong = QStringLiteral("2.0000");
        a.FinderResAlt = QStringLiteral("3");
        // Starting from true lets the rows that expect false prove that the flag was cleared.
        a.FinderRes = true;
        const bool handed = handBackPickedPosition(a, recover, title);
        QCOMPARE(a.FinderRes, finderRes);
        // The result and the flag can differ: "Leaflet" returns false, yet FinderRes stays true
        // from the earlier hand-back.
        QCOMPARE(handed, recover && parsePickerTitle(title).has_value());
        QCOMPARE(QStringList({a.FinderResLat, a.FinderResLong, a.FinderResAlt}).join(QLatin1Char('|')), fields);
    }

    void photoPosition_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("hemisphere");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("meridian");
        QTest::addColumn<int>("altitude");
        QTest::newRow("north east") << "45.8630%6.1725%1234" << 45.863 << "N" << 6.1725 << "E" << 1234;
        QTest::newRow("south west, signs kept") << "-12.5000%-70.1000%30" << -12.5 << "S" << -70.1 << "W" << 30;
        // Only values above zero count as north or east, so 0.0 gets S and W.
        QTest::newRow("zero is south and west") << "0.0000%0.0000%5" << 0.0 << "S" << 0.0 << "W" << 5;
        QTest::newRow("no altitude") << "45.8630%6.1725" << 45.863 << "N" << 6.1725 << "E" << 0;
        // Altitudes are rounded to whole metres with halves going away from zero: 1234.6 gives
        // 1235, and -430.5 in the next row gives -431.
        QTest::newRow("fraction of a metre") << "45.8630%6.1725%1234.6" << 45.863 << "N" << 6.1725 << "E" << 1235;
        QTest::newRow("below the sea") << "31.5000%35.5000%-430.5" << 31.5 << "N" << 35.5 << "E" << -431;
        QTest::newRow("altitude out of range") << "1%1%99999999999" << 1.0 << "N" << 1.0 << "E"
                                               << std::numeric_limits<int>::max();
    }
    void photoPosition()
    {
        QFETCH(QString, title);
        TestApp t;
        // Must come first: it fills the application's fields from which the position is then
        // built.
        QVERIFY(handBackPickedPosition(t.app, true, title));
        const Position p = pickedPhotoPosition(t.app);
        QTEST(p.Latitude, "latitude");
        QTEST(p.Hemisphere, "hemisphere");
        QTEST(p.Longitude, "longitude");
        QTEST(p.Meridien, "meridian");
        QTEST(p.Altitude, "altitude");
        // Nothing else of the position is filled.
        QCOMPARE(p.LatDegres, 0);
        QCOMPARE(p.LongMin_mm, 0.0);
    }
};

// No widget is created here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestPickerHandBack)
#include "test_picker_handback.moc"

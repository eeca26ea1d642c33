/*
 * Tests the coordinate converter and the place parsing as plain functions on values. A row is
 * given as field texts and pop-up choices, turned into ConverterFields by fieldsOf(), read into a
 * position by readForm() and written to the fields by fillFields(); shown() then flattens the
 * result into one string, so a single comparison covers twelve fields and four pop-ups. The later
 * tests call the number, key, place and marker functions directly. An application object is made
 * only where texts in several languages are needed.
 */
#include "support/TestApp.h"
#include "tools/CoordinateConverter.h"
#include "tools/FinderPlaces.h"

#include <QKeyEvent>
#include <QtTest>

// The map finder's converter and what its map and search read, without the window: the three
// forms both ways, the hemispheres, minutes and seconds that round to 60, refused texts and
// keys, the clipboard text, the geocoding rows and the marker titles.
namespace {

// A form typed into the fields: texts by field number, and the four pop-ups (N/E = 0, S/W = 1).
struct Typed
{
    // FormDD reads fields 1 and 2, FormDMm 3 to 6 and FormDMS 7 to 12, so the texts should belong
    // to this form.
    int form;
    QList<QPair<int, QString>> texts;
    int pops[4] = {0, 0, 0, 0}; // pop_Hmm, pop_Mmm, pop_Hms, pop_Mms
};

ConverterFields fieldsOf(const Typed &t)
{
    ConverterFields f;
    for (const auto &[n, text] : t.texts)
        f.TextField(n) = text;
    f.pop_Hmm = t.pops[0];
    f.pop_Mmm = t.pops[1];
    f.pop_Hms = t.pops[2];
    f.pop_Mms = t.pops[3];
    return f;
}

// Every field and pop-up as the window shows them: DD | DMm lat | DMm long | DMS lat | DMS long.
QString shown(const ConverterFields &f)
{
    // Takes two arg() calls: the first fills %1 to %9 and the second %10 to %16, so a new column
    // means renumbering both.
    return QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8 | %9 %10 %11 %12 | %13 %14 %15 %16")
        .arg(f.TextField(1), f.TextField(2), f.TextField(3), f.TextField(4), latitudeItem(f.pop_Hmm), f.TextField(5),
             f.TextField(6), longitudeItem(f.pop_Mmm), f.TextField(7))
        .arg(f.TextField(8), f.TextField(9), latitudeItem(f.pop_Hms), f.TextField(10), f.TextField(11),
             f.TextField(12), longitudeItem(f.pop_Mms));
}

// Conversion without the window: read the form, write every field.
ConverterFields converted(const ConverterFields &typed, int form)
{
    const FormReading r = readForm(typed, form);
    // A refused field ends the whole program, as QVERIFY returns without a value and cannot be
    // used in a function that returns one.
    if (r.badField != 0)
        qFatal("field %d refused", r.badField);
    ConverterFields out = typed;
    fillFields(out, r.position);
    return out;
}

QString english(int row)
{
    return app().LangRef(row, 1);
}

} // namespace

// Lets Typed travel in a QVariant, which test columns use; it must stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Typed)

class TestCoordinateConverter : public QObject
{
    Q_OBJECT

private slots:
    // Each expected text has the layout of shown(). In the first row 0.863 degrees is 51.78
    // minutes, whose 0.78 is 46.8 seconds, and 0.1725 degrees is 10.35 minutes, or 10 minutes and
    // 21 seconds.
    void formsConvertBothWays_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QString>("expected");
        // DD to the others.
        QTest::newRow("DD north east") << Typed{FormDD, {{1, "45.863"}, {2, "6.1725"}}}
                                       << "45.8630 6.1725 | 45 51.7800 N | 6 10.3500 E | 45 51 46.800 N | 6 10 21.000 E";
        QTest::newRow("DD south west") << Typed{FormDD, {{1, "-45.5"}, {2, "-3.25"}}}
                                       << "-45.5000 -3.2500 | 45 30.0000 S | 3 15.0000 W | 45 30 0.000 S | 3 15 0.000 W";
        // -0.00001 rounds to 0.0000 without a minus sign, yet its 0.0006 minutes and 0.036 seconds
        // still show as S. All pop-ups start at S or W, so the E for the blank longitude shows
        // that a DD reading sets them.
        QTest::newRow("DD zero is north and east, not negative")
            << Typed{FormDD, {{1, "-0.00001"}, {2, ""}}, {1, 1, 1, 1}}
            << "0.0000 0.0000 | 0 0.0006 S | 0 0.0000 E | 0 0 0.036 S | 0 0 0.000 E";
        QTest::newRow("DD half a degree has a zero whole part")
            << Typed{FormDD, {{1, "0.5"}, {2, "179.99"}}}
            << "0.5000 179.9900 | 0 30.0000 N | 179 59.4000 E | 0 30 0.000 N | 179 59 24.000 E";
        // Minutes or seconds just below 60 that the mask would show as 60 carry upwards.
        QTest::newRow("DD 45.9999999 carries")
            << Typed{FormDD, {{1, "45.9999999"}, {2, "-7.99999999"}}}
            << "46.0000 -8.0000 | 46 0.0000 N | 8 0.0000 W | 46 0 0.000 N | 8 0 0.000 W";
        // 59.9996 would print as 60.000 with three decimals, so it becomes 0 and 30 minutes become
        // 31; in the longitude 59 minutes become 60 and carry again, giving 7 0.
        QTest::newRow("DMS 59.9996 seconds carry into the minutes and degrees")
            << Typed{FormDMS, {{7, "45"}, {8, "30"}, {9, "59.9996"}, {10, "6"}, {11, "59"}, {12, "59.9996"}}}
            << "45.5167 7.0000 | 45 31.0000 N | 7 0.0000 E | 45 31 0.000 N | 7 0 0.000 E";
        // 59.99999 would print as 60.0000 with four decimals and carries, while in DMS its 0.99999
        // minutes are 59.9994 seconds, printed as 59.999 without a carry.
        QTest::newRow("DMm 59.99999 minutes carry into the degrees")
            << Typed{FormDMm, {{3, "45"}, {4, "59.99999"}, {5, "6"}, {6, "10"}}}
            << "46.0000 6.1667 | 46 0.0000 N | 6 10.0000 E | 45 59 59.999 N | 6 10 0.000 E";
        // DMm to the others; the pop-ups give the hemispheres, and both groups follow.
        QTest::newRow("DMm south west from the pop-ups")
            << Typed{FormDMm, {{3, "45"}, {4, "30"}, {5, "70"}, {6, "6"}}, {1, 1, 0, 0}}
            << "-45.5000 -70.1000 | 45 30.0000 S | 70 6.0000 W | 45 30 0.000 S | 70 6 0.000 W";
        // DMS to the others; typed values of 60 and more are converted as typed.
        QTest::newRow("DMS back to DD") << Typed{FormDMS, {{7, "45"}, {8, "51"}, {9, "46.8"}, {10, "6"}, {11, "10"}, {12, "21"}}}
                                        << "45.8630 6.1725 | 45 51.7800 N | 6 10.3500 E | 45 51 46.800 N | 6 10 21.000 E";
        // 75 seconds are 1.25 minutes, so DMm shows 31.25 minutes and DD 45.5208 degrees, while
        // the DMS group keeps 75. The zero longitude stays W because the pop-up, not the value,
        // gives the hemisphere here.
        QTest::newRow("DMS 75 seconds stay as typed")
            << Typed{FormDMS, {{7, "45"}, {8, "30"}, {9, "75"}, {10, "0"}, {11, "0"}, {12, "0"}}, {0, 0, 1, 1}}
            << "-45.5208 0.0000 | 45 31.2500 S | 0 0.0000 W | 45 30 75.000 S | 0 0 0.000 W";
        // Spaces are trimmed, and .5 seconds is 0.0083 minutes or 0.0001 degrees after rounding.
        QTest::newRow("blank fields count as 0")
            << Typed{FormDMS, {{7, " 12 "}, {8, ""}, {9, ""}, {10, "3"}, {11, ""}, {12, ".5"}}}
            << "12.0000 3.0001 | 12 0.0000 N | 3 0.0083 E | 12 0 0.000 N | 3 0 0.500 E";
    }
    void formsConvertBothWays()
    {
        QFETCH(Typed, typed);
        QFETCH(QString, expected);
        const ConverterFields out = converted(fieldsOf(typed), typed.form);
        QCOMPARE(shown(out), expected);
        // Read back from either other form, the position gives the same DD text.
        for (const int form : {FormDD, FormDMm, FormDMS}) {
            // The fields hold rounded texts, but 0.0001 degrees is 0.006 minutes or 0.36 seconds,
            // so the finer DMm and DMS texts still give the same four decimals for these rows. A
            // text written by fillFields() that readForm() refuses would stop the program here.
            const ConverterFields again = converted(out, form);
            QCOMPARE(again.TextField(1), out.TextField(1));
            QCOMPARE(again.TextField(2), out.TextField(2));
        }
    }

    // Degrees typed with a fraction count in full in DD, while the other forms keep the whole
    // degrees: the one case where the three forms do not show one position.
    void fractionalDegreesCountInFull()
    {
        // DD adds 45.5 degrees and 30 minutes to 46.0, while DMm and DMS show the whole 45 and the
        // 30 minutes. The longitude has whole degrees, so its three forms agree.
        const ConverterFields out = converted(fieldsOf({FormDMm, {{3, "45.5"}, {4, "30"}, {5, "6"}, {6, "10.35"}}}), FormDMm);
        QCOMPARE(shown(out), QStringLiteral("46.0000 6.1725 | 45 30.0000 N | 6 10.3500 E | 45 30 0.000 N | 6 10 21.000 E"));
    }

    void fieldsThatHoldNoNumberAreRefused_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<int>("badField");
        QTest::newRow("letters") << Typed{FormDD, {{1, "abc"}, {2, "6"}}} << 1;
        QTest::newRow("a comma") << Typed{FormDD, {{1, "45"}, {2, "6,17"}}} << 2;
        QTest::newRow("two points") << Typed{FormDMm, {{3, "45"}, {4, "1.2.3"}, {5, "6"}, {6, "1"}}} << 4;
        QTest::newRow("a minus sign inside") << Typed{FormDD, {{1, "4-5"}, {2, "6"}}} << 1;
        // Only the DD fields take a sign; in the other forms the pop-ups give the hemisphere.
        QTest::newRow("a sign in an unsigned field") << Typed{FormDMS, {{7, "-45"}, {8, "0"}, {9, "0"}}} << 7;
        // Qt's own number parsing accepts an exponent, so the rule for fields has to be stricter.
        QTest::newRow("an exponent") << Typed{FormDMS, {{7, "45"}, {12, "1e5"}}} << 12;
        QTest::newRow("text after the number") << Typed{FormDMm, {{3, "45 N"}}} << 3;
    }
    void fieldsThatHoldNoNumberAreRefused()
    {
        QFETCH(Typed, typed);
        QFETCH(int, badField);
        // Calls readForm() directly, since converted() would end the program on a refused field.
        QCOMPARE(readForm(fieldsOf(typed), typed.form).badField, badField);
    }

    void numbersOfFields()
    {
        // A blank field is the number 0, while std::nullopt means a text without a valid number;
        // the second argument allows a leading minus.
        QCOMPARE(fieldNumber(QString(), false), 0.0);
        QCOMPARE(fieldNumber(QStringLiteral("  "), true), 0.0);
        QCOMPARE(fieldNumber(QStringLiteral("45."), false), 45.0);
        QCOMPARE(fieldNumber(QStringLiteral(".25"), false), 0.25);
        QCOMPARE(fieldNumber(QStringLiteral("-3.5"), true), -3.5);
        QCOMPARE(fieldNumber(QStringLiteral("-3.5"), false), std::nullopt);
        // A plus sign is refused even where a minus is allowed, and a lone point or minus holds no
        // digit.
        QCOMPARE(fieldNumber(QStringLiteral("+3"), true), std::nullopt);
        QCOMPARE(fieldNumber(QStringLiteral("."), true), std::nullopt);
        QCOMPARE(fieldNumber(QStringLiteral("-"), true), std::nullopt);
    }

    void hemisphereLettersOtherThanTheirsLeaveThePopups()
    {
        ConverterFields f;
        f.pop_Hmm = f.pop_Hms = 1;
        f.pop_Mmm = f.pop_Mms = 1;
        Position p;
        // Neither text is a letter of its axis, so the pop-ups keep S and W while DD stays
        // positive.
        p.SetLatitudeDMm(10, 0, QString());
        p.SetLongitudeDMm(10, 0, QStringLiteral("x"));
        fillFields(f, p);
        QCOMPARE(shown(f), QStringLiteral("10.0000 10.0000 | 10 0.0000 S | 10 0.0000 W | 10 0 0.000 S | 10 0 0.000 W"));
    }

    void clipboardTextHasSixLines()
    {
        TestApp t;
        t.app.Ini_Langues();
        const ConverterFields f = converted(fieldsOf({FormDD, {{1, "45.863"}, {2, "6.1725"}}}), FormDD);
        // The headings use the curly minute mark U+2019 and the values a plain apostrophe, so the
        // two must not be unified.
        QCOMPARE(converterClipboardText(f, english),
                 QStringLiteral("DD degrees.decimal°\n"
                                "    Latitude=45.8630   Longitude=6.1725\n"
                                "DM degrees° minute.decimal\u2019\n"
                                "    Latitude=45°51.7800'N   Longitude=6°10.3500'E\n"
                                "DMS degrees°minute\u2019seconds''\n"
                                "    Latitude=45°51'46.800''N   Longitude=6°10'21.000''E\n"));
        // The headings and row names follow the language.
        for (const int lang : {0, 2}) {
            const QStringList lines =
                converterClipboardText(f, [&](int row) { return t.app.LangRef(row, lang); }).split(u'\n');
            // Six lines that each end in a line break split into seven parts, the last one empty.
            QCOMPARE(lines.size(), 7);
            QCOMPARE(lines[0], t.app.LangRef(146, lang));
            QCOMPARE(lines[2], t.app.LangRef(148, lang));
            QCOMPARE(lines[4], t.app.LangRef(149, lang));
            QVERIFY(lines[5].startsWith(QStringLiteral("    ") + t.app.LangRef(71, lang) + u'='));
            QCOMPARE(lines[6], QString());
        }
    }

    // Types marks keys the field accepts, Converts those that run the conversion and Refused the
    // rest. withSign stands for the DD fields, which take a minus.
    void keysOfTheFields_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<ConverterKey>("expected");
        using K = ConverterKey;
        const int none = Qt::NoModifier;
        QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << false << K::Types;
        QTest::newRow("point") << int(Qt::Key_Period) << none << "." << false << K::Types;
        QTest::newRow("minus in DD") << int(Qt::Key_Minus) << none << "-" << true << K::Types;
        QTest::newRow("minus elsewhere") << int(Qt::Key_Minus) << none << "-" << false << K::Refused;
        QTest::newRow("comma") << int(Qt::Key_Comma) << none << "," << true << K::Refused;
        QTest::newRow("letter") << int(Qt::Key_N) << none << "n" << true << K::Refused;
        QTest::newRow("space") << int(Qt::Key_Space) << none << " " << true << K::Refused;
        QTest::newRow("plus") << int(Qt::Key_Plus) << none << "+" << true << K::Refused;
        QTest::newRow("up") << int(Qt::Key_Up) << none << "" << true << K::Refused;
        QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << true << K::Refused;
        QTest::newRow("home") << int(Qt::Key_Home) << none << "" << true << K::Refused;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << true << K::Refused;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << false << K::Types;
        QTest::newRow("left") << int(Qt::Key_Left) << none << "" << false << K::Types;
        QTest::newRow("right") << int(Qt::Key_Right) << none << "" << false << K::Types;
        QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << false << K::Converts;
        QTest::newRow("enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << false << K::Converts;
        QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << false << K::Converts;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << false << K::Types;
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << false << K::Types;
        // Control shortcuts pass, although a plain letter is refused.
        QTest::newRow("control and a letter") << int(Qt::Key_B) << int(Qt::ControlModifier) << "\x02" << false << K::Types;
    }
    void keysOfTheFields()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, withSign);
        QFETCH(ConverterKey, expected);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(converterKey(event, withSign), expected);
    }

    void keySetsHoldTheirCharacters()
    {
        QCOMPARE(converterKeySet(false).size(), 17);
        QCOMPARE(converterKeySet(true).size(), 18);
        QVERIFY(converterKeySet(true).contains(u'-'));
        QVERIFY(!converterKeySet(false).contains(u'-'));
    }

    void geocodingRowsAndTags()
    {
        // Entries are separated by % and their parts by ;, and a row needs exactly three parts.
        // The tag keeps the coordinate texts as they came, joined by %.
        const QList<FoundPlace> rows =
            foundPlaces(QStringLiteral("Annecy, France;45.89923;6.128885%Forclaz; 74;45.86;6.17%Sud;-33;-70.5%odd"));
        QCOMPARE(rows.size(), 2); // the name holding ";" and the entry without parts give no row
        QCOMPARE(rows[0].name, QStringLiteral("Annecy, France"));
        QCOMPARE(rows[0].tag, QStringLiteral("45.89923%6.128885"));
        QCOMPARE(rows[1].name, QStringLiteral("Sud"));
        QCOMPARE(rows[1].tag, QStringLiteral("-33%-70.5"));
        QVERIFY(foundPlaces(QString()).isEmpty());

        const auto p = tagPosition(rows[1].tag);
        QVERIFY(p);
        QCOMPARE(p->latitude, -33.0);
        QCOMPARE(p->longitude, -70.5);
        QCOMPARE(tagPosition(QStringLiteral("45.5")), std::nullopt);
        // Two parts are required, but a part that is no number counts as 0 instead of refusing the
        // tag.
        QCOMPARE(tagPosition(QStringLiteral("x%2")).value().latitude, 0.0);
    }

    // A title is taken only as two numbers joined by %, strictly inside 90 degrees of latitude and
    // 180 of longitude.
    void markerTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("taken");
        QTest::newRow("dropped marker") << "45.8630%6.1725" << true;
        QTest::newRow("south west") << "-89.9999%-179.9999" << true;
        QTest::newRow("on the north pole") << "90.0000%6.1725" << false;
        QTest::newRow("on the south pole") << "-90.0000%6.1725" << false;
        QTest::newRow("on the date line") << "45.0000%180.0000" << false;
        QTest::newRow("on the date line west") << "45.0000%-180.0000" << false;
        QTest::newRow("a copy of the world") << "45.0000%200.0000" << false;
        QTest::newRow("fresh page") << "" << false;
        QTest::newRow("marker page") << "Leaflet" << false;
        QTest::newRow("picker title") << "45.8630%6.1725%1234" << false;
        // Percent escapes also contain the separator, so a page address splits into several parts
        // without being a position.
        QTest::newRow("page address") << "data:text/html;charset=UTF-8,%3C!DOCTYPE%20html%3E" << false;
    }
    void markerTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, taken);
        const auto p = markerPosition(title);
        QCOMPARE(p.has_value(), taken);
        // A refused title leaves p without a value, so it is read only here. Four decimals must
        // rebuild the title exactly.
        if (taken)
            QCOMPARE(QString::number(p->latitude, 'f', 4) + u'%' + QString::number(p->longitude, 'f', 4), title);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include follows because the class
// with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCoordinateConverter)
#include "test_coordinate_converter.moc"

// The Reversale's yearly logbook file: its bytes, its reading, and the rewrite without one
// flight.
#include "instruments/reversale/AnnTxt.h"
#include "instruments/reversale/LigneCarnet.h"
#include "instruments/reversale/ReverAcces.h"
#include "track/TraceIGC.h"
#include "support/FileSizeLimit.h"
#include "support/TestApp.h"
#include "ReversaleCard.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Everything up to the last semicolon is 94 characters: the 01:29 here and the 00:06 of Line2 add
// up to the 95 minutes used in july2014().
const QString Line1 = QStringLiteral(" 12/07 ; 14:05 ; 01:29 ; 2345 ; 1020 ; 0495 ; +2.5 ; -1.0 ; +20 ; +45.8630 ; N ; +6.1725 ; E ;");
const QString Line2 = QStringLiteral(" 13/07 ; 11:00 ; 00:06 ; 1500 ; 1020 ; 0100 ; +1.5 ; -1.0 ; +20 ; +45.8630 ; N ; +6.1725 ; E ;");
// A longitude of 10 degrees or more makes the line one character wider.
const QString WideLine = QStringLiteral(" 14/07 ; 09:00 ; 00:50 ; 2345 ; 1020 ; 0495 ; +2.5 ; -1.0 ; +20 ; +45.8630 ; N ; +10.1725 ; E ;");

// The totals are fixed at two flights and 95 minutes whatever lines are passed, so a test can tell
// a count read from the headers from a count of the flight lines.
QByteArray july2014(const QList<AnnFlightLine> &lines)
{
    std::array<Month_Total, 12> months{};
    // Months count from 0, so 6 is July. The values are flights, hours, minutes and total minutes:
    // 95 = 1 × 60 + 35.
    months[6] = {2, 1, 35, 95};
    return buildAnnTxt(QStringLiteral("2014"), {2, 1, 35, 95}, months, lines);
}

std::shared_ptr<PointIGC> point(int altitude, double vario)
{
    auto p = std::make_shared<PointIGC>();
    p->AltiGPS = altitude;
    p->Vario = vario;
    return p;
}

// The track whose logbook line is Line1. Its values are chosen to show the rounding: the vario is
// rounded to one decimal (2.46 gives +2.5), while seconds are dropped from the take-off time and
// the duration.
TraceIGC decodedFlight()
{
    TraceIGC t;
    t.Date_Vol_SQL = QStringLiteral("2014-07-12 14:05:33");
    t.DT_Deco = CivilTime::fromFields(2014, 7, 12, 14, 5, 33);
    // 5399 s is 89 min 59 s, which the line must show as 01:29 and not 01:30.
    t.Duree_Vol = 5399;
    t.Alt_Maxi_GPS = point(2345, 0);
    t.Alt_Mini_GPS = point(1020, 0);
    // Gives the sixth column of Line1: 2345 - 1850 = 495, written 0495.
    t.Alt_Deco_GPS = 1850;
    t.Vario_Max = point(0, 2.46);
    t.Vario_Mini = point(0, -1.04);
    t.LatDeco = 45.8630;
    t.LongDeco = 6.1725;
    return t;
}

QByteArray lines(std::initializer_list<const char *> texts)
{
    QByteArray out;
    for (const char *t : texts)
        out += QByteArray(t) + "\r\n";
    return out;
}

} // namespace

// The tests go from the bytes outwards: buildAnnTxt and parseAnnTxt on byte arrays first, then the
// texts of a single line, then Rever_Acces reading and rewriting a year on a card laid out in a
// temporary folder.
class TestReversaleLogbook : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and each data row, also after a failed one, so the
    // volumes mounted by one test do not reach the next.
    void cleanup() { setVolumeProvider(nullptr); }

    // The file is a run of 100-byte records: one for the year, twelve for the months, then one per
    // flight. With one flight that makes 14 × 100 = 1400 bytes; July (index 6) starts at 700 and
    // the first flight at 1300.
    void goldenFile()
    {
        const QByteArray file = july2014({{Line1, u' '}});
        QCOMPARE(file.size(), 1400);
        // 43 characters of text, 55 spaces and the line end make 100. The year's hours take four
        // digits, those of a month three.
        QCOMPARE(file.left(100), QByteArray("CARNET DE VOL DE L'ANNEE 2014 =0002-0001:35") + QByteArray(55, ' ') + "\r\n");
        // A month with flights has a NUL right after its minutes, so one space fewer follows: 23 +
        // 1 + 74 + 2 = 100. January below has no flight and no NUL.
        QCOMPARE(file.mid(700, 100), QByteArray("-JUILLET   =0002-001:35") + QByteArray(1, '\0') + QByteArray(74, ' ') + "\r\n");
        QCOMPARE(file.mid(100, 100), QByteArray("-JANVIER   =0000-000:00") + QByteArray(75, ' ') + "\r\n");
        // The length 6 has to be given, as a QByteArray built from the bare literal would stop at
        // the NUL. The tail is the device column, the NUL, two spaces and the line end: 94 + 6 =
        // 100.
        QCOMPARE(file.mid(1300), Line1.toLatin1() + QByteArray(" \0  \r\n", 6));

        const AnnYear read = parseAnnTxt(file);
        QCOMPARE(read.year.Nb_Vols, 2);
        QCOMPARE(read.year.Total_Minutes, 95);
        QCOMPARE(read.months[6].Heures, 1);
        QCOMPARE(read.months[6].Minutes, 35);
        // A flight line is kept with its tail, NUL included, and loses only the line end. The
        // rewrite needs that tail to give the device digit back.
        QCOMPARE(read.flightLines, QStringList{Line1 + QStringLiteral(" ") + QChar(u'\0') + QStringLiteral("  ")});

        // Zero totals and no flight: no NUL anywhere.
        const QByteArray empty = buildAnnTxt(QStringLiteral("2013"), {}, {}, {});
        QCOMPARE(empty.size(), 1300);
        QVERIFY(!empty.contains('\0'));

        // 98 characters is the full width before the line end, so nothing is added but CR LF. A
        // longer text is not cut: 120 characters become 122.
        QCOMPARE(Comp_Lig_Ann_Txt(QString(98, u'x')), QString(98, u'x') + QStringLiteral("\r\n"));
        QCOMPARE(Comp_Lig_Ann_Txt(QString(120, u'x')).size(), 122);
    }

    // LigneCarnet gives the 94 characters up to the last semicolon; the device column and the rest
    // of the tail are not part of it.
    void lineFromATrack()
    {
        TraceIGC t = decodedFlight();
        QCOMPARE(LigneCarnet(t), Line1);
        QCOMPARE(LigneCarnet(t).size(), 94);
        t.LongDeco = 10.1725;
        QCOMPARE(LigneCarnet(t).size(), 95);

        t = decodedFlight();
        // Under a minute gives 00:00, and 09:05:59 gives 09:05: both are cut to the minute, not
        // rounded.
        t.Duree_Vol = 59;
        t.DT_Deco = CivilTime::fromFields(2014, 7, 12, 9, 5, 59);
        // Exactly 0 takes the sign + but the letter S, so N stands only for latitudes above 0.
        // Below one degree the digit before the point is left out.
        t.LatDeco = 0;
        t.LongDeco = -0.5;
        // The list counts from 0, so f[9] to f[12] are the tenth to thirteenth columns: latitude,
        // its letter, longitude, its letter.
        const QStringList f = LigneCarnet(t).split(u';');
        QCOMPARE(f[1].trimmed(), QStringLiteral("09:05"));
        QCOMPARE(f[2].trimmed(), QStringLiteral("00:00"));
        QCOMPARE(f[9].trimmed(), QStringLiteral("+.0000"));
        QCOMPARE(f[10].trimmed(), QStringLiteral("S"));
        QCOMPARE(f[11].trimmed(), QStringLiteral("-.5000"));
        QCOMPARE(f[12].trimmed(), QStringLiteral("W"));
    }

    // Altitudes are padded to four digits with the minus sign in addition, and a fifth digit is
    // kept. Varios carry a sign even at 0. Positions are rounded to four decimals, so 0.99996
    // carries over to +1.0000 and gets its leading digit back.
    void numberForms()
    {
        QCOMPARE(altitudeText(-12), QStringLiteral("-0012"));
        QCOMPARE(altitudeText(12345), QStringLiteral("12345"));
        QCOMPARE(varioText(0), QStringLiteral("+0.0"));
        QCOMPARE(varioText(2.46), QStringLiteral("+2.5"));
        QCOMPARE(varioText(-1.04), QStringLiteral("-1.0"));
        QCOMPARE(varioText(12.04), QStringLiteral("+12.0"));
        // An infinite vario must still give a short text; it comes out without a decimal.
        QCOMPARE(varioText(-std::numeric_limits<double>::infinity()), QStringLiteral("-0"));
        QCOMPARE(positionText(-45.86304), QStringLiteral("-45.8630"));
        QCOMPARE(positionText(0.99996), QStringLiteral("+1.0000"));
    }

    // Each row gives the bytes and what must be read from them. The counts of the year and of July
    // come from their header lines, while `flights` is the number of flight lines kept, so the two
    // can differ.
    void readerEdges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("yearFlights");
        QTest::addColumn<int>("julyFlights");
        QTest::addColumn<int>("flights");
        QTest::addColumn<int>("yearMinutes");
        QTest::newRow("header and months only") << july2014({}) << 2 << 2 << 0 << 95;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0 << 0;
        // A flight line is recognised by its 13 semicolons, as in Line1. Of these three only the
        // middle one counts.
        QTest::newRow("12, 13 and 14 ;") << july2014({}) + lines({" a;b;c;d;e;f;g;h;i;j;k;l ;", " a;b;c;d;e;f;g;h;i;j;k;l;m ;",
                                                                 " a;b;c;d;e;f;g;h;i;j;k;l;m;n ;"})
                                        << 2 << 2 << 1 << 95;
        // A month line after the flights neither replaces July's 2 with 99 nor passes for a
        // flight.
        QTest::newRow("a stray month line further down") << july2014({}) + lines({"-JUILLET   =0099-099:00"}) << 2 << 2 << 0 << 95;
        // An unreadable count becomes 0 but the hours beside it are still read: 1 × 60 + 35 = 95.
        QTest::newRow("not numbers") << lines({"CARNET DE VOL DE L'ANNEE 2014 =xxxx-0001:35"}) << 0 << 0 << 0 << 95;
        // "9e99" reads as a number far beyond int: such a line is unreadable, not an overflow.
        QByteArray huge = july2014({});
        huge.replace("2014 =0002-0001:35", "2014 =0002-9e99:35");
        huge.replace("-JUILLET   =0002-001:35", "-JUILLET   =0002-9e9:35");
        // Out-of-range hours void the whole line, so its readable count of 2 is dropped too.
        QTest::newRow("hours out of range") << huge << 0 << 0 << 0 << 0;
        QByteArray negative = july2014({});
        negative.replace("-JUILLET   =0002-001:35", "-JUILLET   =-002-001:35");
        // The year's own line is intact and keeps its 2 flights; only July is emptied.
        QTest::newRow("a count below 0") << negative << 2 << 0 << 0 << 95;
        QByteArray lf = july2014({{Line1, u' '}});
        lf.replace("\r\n", "\n");
        // The reader must find the records by their line ends and not by offsets of 100, since
        // each record is now 99 bytes.
        QTest::newRow("LF alone") << lf << 2 << 2 << 1 << 95;
    }
    void readerEdges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, yearFlights);
        QFETCH(int, julyFlights);
        QFETCH(int, flights);
        const AnnYear read = parseAnnTxt(bytes);
        QCOMPARE(read.year.Nb_Vols, yearFlights);
        QCOMPARE(read.months[6].Nb_Vols, julyFlights);
        QCOMPARE(read.flightLines.size(), flights);
        // QTEST looks up the expected value in the column of that name, which is why `yearMinutes`
        // is not fetched above.
        QTEST(read.year.Total_Minutes, "yearMinutes");
        // A month whose line is refused must not keep its minutes without its flights.
        if (julyFlights == 0)
            QCOMPARE(read.months[6].Total_Minutes, 0);
    }

    // Hours may run to four digits: 9999:59 is 599999 minutes. An exponent or a negative part
    // gives no value at all rather than a wrong total.
    void cardDurations()
    {
        QCOMPARE(cardDurationMinutes(QStringLiteral("01:35")), std::optional<int>(95));
        QCOMPARE(cardDurationMinutes(QStringLiteral("9999:59")), std::optional<int>(9999 * 60 + 59));
        QCOMPARE(cardDurationMinutes(QStringLiteral("9e99:00")), std::nullopt);
        QCOMPARE(cardDurationMinutes(QStringLiteral("01:-5")), std::nullopt);
    }

    void readingAYearOfTheCard()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        putFile(card, QStringLiteral("VOLS/ANN2014.TXT"), july2014({{Line1, u' '}, {Line2, u'2'}}));
        putFile(card, QStringLiteral("LOG/14071201.IGC"));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        // Detecte_SD has to come first: it finds the card among the mounted volumes, and Lit_SD
        // then reads it.
        r.Detecte_SD();
        r.Lit_SD();
        QCOMPARE(r.Revers_Ligne.size(), 2);
        QVERIFY(r.Revers_Ligne[0].startsWith(Line2)); // the file's last line first
        // Tb_Temp keeps the order of the file while Revers_Ligne is reversed, so the same index
        // means a different flight in each of them.
        QCOMPARE(r.Tb_Temp.size(), 2);
        QVERIFY(r.Tb_Temp[0].startsWith(Line1));
        QCOMPARE(r.NbLogYear, 1);

        // A year without a file changes nothing, and the tracks are not counted again.
        r.NbLogYear = 7;
        r.Lit_Ann_Txt(QStringLiteral("2013"));
        QCOMPARE(r.Revers_Year.Nb_Vols, 2);
        QCOMPARE(r.NbLogYear, 7);
        // 0 after a year without a file, against -1 below when there is no VOLS folder: callers
        // can tell the two apart.
        QCOMPARE(r.CurrYear, 0);

        // Without the VOLS folder bound the read fails.
        Rever_Acces unbound;
        unbound.Lit_Ann_Txt(QStringLiteral("2014"));
        QCOMPARE(unbound.CurrYear, -1);
    }

    // Ecrit_Ann_Txt takes a row of Revers_Ligne, where the newest flight is row 0, and writes the
    // year's file again without it. The three lines include the wider one, so a rewrite that
    // counted on a fixed line width would show.
    void rewriteWithoutOneFlight()
    {
        TestApp t;
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        const QString path = putFile(card, QStringLiteral("VOLS/ANN2014.TXT"),
                                     july2014({{Line1, u' '}, {WideLine, u' '}, {Line2, u'2'}}));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        r.Detecte_SD();
        r.Lit_SD();
        QCOMPARE(r.Revers_Ligne.size(), 3);

        // Index -1 leaves every line; the instrument's device digit stays in its column.
        const QByteArray before = readBytes(path);
        r.Ecrit_Ann_Txt(-1, QStringLiteral("2014"));
        QCOMPARE(readBytes(path), before);

        // Without the newest flight (row 0 is the file's last line); the wide line survives.
        r.Revers_Year.Nb_Vols = 1;
        r.Ecrit_Ann_Txt(0, QStringLiteral("2014"));
        // Read again so that the checks below see what is on the disk. The count of 1 comes back
        // although two lines remain: the header is written from Revers_Year, not counted from the
        // lines, so a caller has to lower the totals before the rewrite.
        r.Lit_Ann_Txt(QStringLiteral("2014"));
        QCOMPARE(r.Revers_Year.Nb_Vols, 1);
        QCOMPARE(r.Revers_Ligne.size(), 2);
        QVERIFY(r.Revers_Ligne[0].startsWith(WideLine));
        QVERIFY(r.Revers_Ligne[1].startsWith(Line1));
        QVERIFY(t.dialogs->messages().isEmpty());

        // Never creates a year that has no file.
        r.Ecrit_Ann_Txt(-1, QStringLiteral("2012"));
        QVERIFY(!QFileInfo::exists(QDir(r.fRepVols).filePath(QStringLiteral("ANN2012.TXT"))));
        QVERIFY(t.dialogs->messages().isEmpty());

        // Without the VOLS folder: row 287.
        t.app.Ini_Langues();
        Rever_Acces unbound;
        unbound.Ecrit_Ann_Txt(-1, QStringLiteral("2014"));
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(287)});
    }

    // A rewrite that fails halfway must leave the old logbook byte for byte and tell the user
    // which file it was.
    void failedRewriteKeepsTheFile()
    {
        TestApp t;
        t.app.Ini_Langues();
        QTemporaryDir dir;
        const QString card = makeCard(dir.filePath(QStringLiteral("card")));
        const QString path = putFile(card, QStringLiteral("VOLS/ANN2014.TXT"), july2014({{Line1, u' '}, {Line2, u' '}}));
        mountVolumes({{card, CardKB}});
        Rever_Acces r;
        r.Detecte_SD();
        r.Lit_SD();
        const QByteArray before = readBytes(path);
        // Row 1 is Line1, the older flight. The new file would take 1400 bytes, so a limit of 500
        // stops the writing partway; a file overwritten in place would be lost here.
        underFileSizeLimit(500, [&] { r.Ecrit_Ann_Txt(1, QStringLiteral("2014")); });
        QCOMPARE(readBytes(path), before);
        QCOMPARE(t.dialogs->messages().size(), 1);
        QVERIFY(t.dialogs->messages()[0].contains(QStringLiteral("ANN2014.TXT")));
    }
};

QTEST_GUILESS_MAIN(TestReversaleLogbook)
#include "test_reversale_logbook.moc"

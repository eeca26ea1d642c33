// The track file of a line of the Reversale's yearly logbook: where it is looked for, how it is
// checked against the line, and the aircraft it is given.
#include "instruments/reversale/LigneCarnet.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReverTrace.h"
#include "common/Outils_Geo.h"
#include "support/TestApp.h"
#include "track/TraceIGC.h"
#include "track/TrackFixtures.h"
#include "ReversaleCard.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A flight of `fixes` seconds' fixes from 12:00:00 UTC on 12/07/2014 at 45N 6E.
QString flightText(int fixes, double lat0 = 45.0)
{
    return igcText(igcHeader(QStringLiteral("120714")) + climbingFixes(fixes, 12, 0, 0, lat0, 6.0));
}

// The text has to be set before Decode_IGC, which works from it.
std::shared_ptr<TraceIGC> decoded(const QString &igc)
{
    auto t = trackWithEnv();
    t->ficIGC = igc;
    t->Decode_IGC(true);
    return t;
}

// The line of a decoded flight with the device digit in its tail.
QString lineOf(const TraceIGC &t, QChar device = u' ')
{
    // The same four characters as in the file: device column, NUL and two spaces, which take a
    // line of 94 to 98.
    return LigneCarnet(t) + device + QChar(u'\0') + QStringLiteral("  ");
}

// `n` counts from 1, so 2 is the take-off time, 3 the duration and 10 the latitude. What follows
// the last semicolon is a field of its own and keeps the device digit.
QString withField(const QString &line, int n, const QString &value)
{
    QStringList f = line.split(u';');
    f[n - 1] = QStringLiteral(" ") + value + QStringLiteral(" ");
    return f.join(u';');
}

// A mounted card with empty LOG and COMPET folders, already read once by the application's
// Rever_Acces. Each test adds its tracks and asks match() for the search of one logbook line.
struct Card
{
    TestApp t;
    QTemporaryDir dir;
    QString root;
    Card()
    {
        root = makeCard(dir.filePath(QStringLiteral("card")));
        putFolder(root, QStringLiteral("LOG"));
        putFolder(root, QStringLiteral("COMPET"));
        mountVolumes({{root, CardKB}});
        read();
    }
    // A new Rever_Acces lists the folders afresh. Files added after the constructor are missing
    // from its lists until this is called again.
    void read()
    {
        t.app.Thread_Rever = std::make_shared<Rever_Acces>();
        t.app.Thread_Rever->Detecte_SD();
        t.app.Thread_Rever->Lit_SD();
    }
    // `day` is the flight's number within its day: 3 with a line of 12/07 looks for 14071203
    // first. The environment must be set before Trace_Locate, which decodes the files it tries.
    std::unique_ptr<Rever_Trace> match(int day, const QString &line)
    {
        // cardGone() drops the Rever_Acces, hence the test for null.
        const int volume = t.app.Thread_Rever ? t.app.Thread_Rever->No_Volume : 0;
        auto m = std::make_unique<Rever_Trace>(0, day, QStringLiteral("2014"), line, volume);
        m->Trace->env = std::make_shared<FakeTrackEnv>();
        return m;
    }
};

} // namespace

class TestReversaleTrackMatch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setVolumeProvider(nullptr); }

    // The same flight lies in both folders, so either file would satisfy the line and only the
    // order of the search decides: LOG before COMPET.
    void candidateOrder()
    {
        Card c;
        const QString igc = flightText(300);
        const QString line = lineOf(*decoded(igc));
        putFile(c.root, QStringLiteral("LOG/14071201.IGC"), igc.toLatin1());
        putFile(c.root, QStringLiteral("COMPET/14071201.IGC"), igc.toLatin1());
        auto m = c.match(1, line);
        QVERIFY(m->Trace_Locate());
        QCOMPARE(m->fTrace, QDir(c.root).filePath(QStringLiteral("LOG/14071201.IGC")));
        QVERIFY(m->ResDecodage);

        // A GPX of the same stem in LOG comes first; it gets the default names and IGC text.
        c.t.app.Def_Pilote = QStringLiteral("Jo");
        c.t.app.Def_Voile = QStringLiteral("Rush");
        // The GPX has to describe the same flight as the line: one point a second from 12:00:00 at
        // 45N 6E, so i = 299 gives 12:04:59.
        QString points;
        for (int i = 0; i < 300; ++i)
            points += QStringLiteral("<trkpt lat=\"%1\" lon=\"6\"><ele>%2</ele><time>2014-07-12T12:%3:%4Z</time></trkpt>")
                          .arg(45 + i * 0.00018, 0, 'f', 6)
                          .arg(1010 + i)
                          .arg(i / 60, 2, 10, QLatin1Char('0'))
                          .arg(i % 60, 2, 10, QLatin1Char('0'));
        putFile(c.root, QStringLiteral("LOG/14071201.gpx"),
                ("<?xml version=\"1.0\"?><gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                 + points + "</trkseg></trk></gpx>")
                    .toLatin1());
        m = c.match(1, line);
        QVERIFY(m->Trace_Locate());
        QCOMPARE(QFileInfo(m->fTrace).fileName(), QStringLiteral("14071201.gpx"));
        QCOMPARE(m->Trace->sPilote, QStringLiteral("Jo"));
        QCOMPARE(m->Trace->sVoile, QStringLiteral("Rush"));
        // The points have been turned into IGC fix records, which start with B and the hour.
        QVERIFY(m->Trace->ficIGC.contains(QStringLiteral("\nB12")));
    }

    // Number 3 does not exist. Lower numbers are tried by name, so 2 is found; a higher one is
    // taken only if the lists read from the card hold it, hence the call to read() once the files
    // are there.
    void lowerNumbersFirstHigherOnlyFromTheLists()
    {
        Card c;
        const QString igc = flightText(300);
        const QString line = lineOf(*decoded(igc));
        putFile(c.root, QStringLiteral("LOG/14071202.IGC"), igc.toLatin1());
        putFile(c.root, QStringLiteral("COMPET/14071204.igc"), igc.toLatin1());
        c.read();
        auto m = c.match(3, line);
        QVERIFY(m->Trace_Locate());
        QCOMPARE(QFileInfo(m->fTrace).fileName(), QStringLiteral("14071202.IGC"));

        // The lists are not read again, so the search also has to get past a file deleted since.
        QFile::remove(QDir(c.root).filePath(QStringLiteral("LOG/14071202.IGC")));
        m = c.match(3, line);
        QVERIFY(m->Trace_Locate()); // the listed name, as listed
        QCOMPARE(m->fTrace, QDir(c.root).filePath(QStringLiteral("COMPET/14071204.igc")));

        // The file is still on the disk but no longer listed, which shows that higher numbers are
        // not looked up by name.
        c.t.app.Thread_Rever->Tb_Compet.clear();
        m = c.match(3, line);
        QVERIFY(!m->Trace_Locate());
        QVERIFY(m->fTrace.isEmpty());
    }

    // A track is accepted if its take-off minute is that of the line, or if its duration is less
    // than a minute from it. Two tracks are needed to test both sides of that minute.
    void sameTakeOffByMinuteOrDuration()
    {
        // Tracks whose duration is 59 s past a whole minute, and a whole number of minutes.
        std::shared_ptr<TraceIGC> past59, whole;
        int fixes = 200;
        // The decoded duration is not simply the number of fixes, so counts from 200 to 399 are
        // tried until both remainders, 59 and 0, have turned up.
        for (; fixes < 400 && (!past59 || !whole); ++fixes) {
            auto t = decoded(flightText(fixes));
            if (t->Decodage && t->Duree_Vol % 60 == 59 && !past59)
                past59 = t;
            if (t->Decodage && t->Duree_Vol % 60 == 0 && !whole)
                whole = t;
        }
        QVERIFY(past59 && whole);

        // Builds a fresh card for each case and returns whether the track was found and whether
        // the search stayed silent.
        const auto check = [](const TraceIGC &track, int lineMinutes, const QString &otherTakeOffMinute) {
            Card c;
            QString line = lineOf(track);
            line = withField(line, 2, QStringLiteral("12:") + otherTakeOffMinute);
            line = withField(line, 3, QString::asprintf("%02d:%02d", lineMinutes / 60, lineMinutes % 60));
            putFile(c.root, QStringLiteral("LOG/14071201.IGC"), track.ficIGC.toLatin1());
            auto m = c.match(1, line);
            const bool found = m->Trace_Locate();
            return std::make_pair(found, c.t.dialogs->messages().isEmpty());
        };
        const QString takeOff = past59->Date_Vol_SQL.section(u':', 1, 1);
        // The minute 59 never fits these flights, which start just after 12:00, so the duration
        // decides. A track of 239 s against a line of 3 minutes is 59 s off and passes; one of 240
        // s is 60 s off and is refused, unless the take-off minute agrees as in the third check.
        QCOMPARE(check(*past59, past59->Duree_Vol / 60, QStringLiteral("59")), std::make_pair(true, true));
        QCOMPARE(check(*whole, whole->Duree_Vol / 60 - 1, QStringLiteral("59")), std::make_pair(false, true));
        QCOMPARE(check(*whole, whole->Duree_Vol / 60 - 1, takeOff), std::make_pair(true, true));
    }

    void takeOffDistance()
    {
        auto track = decoded(flightText(300));
        // In latitude these shifts are about 990 m and 1010 m, one on each side of the 1000 m
        // allowed.
        for (const double shift : {0.0089, 0.0091}) {
            Card c;
            // Rounded to the four decimals the line can hold, so that `d` is the distance the
            // search itself will find.
            const double lat = std::round((track->LatDeco + shift) * 10000) / 10000;
            const double d = Geo_Distance(track->LatDeco, track->LongDeco, lat, track->LongDeco);
            const QString line = withField(lineOf(*track), 10, positionText(lat));
            putFile(c.root, QStringLiteral("LOG/14071201.IGC"), track->ficIGC.toLatin1());
            auto m = c.match(1, line);
            // A refusal for distance is the one that tells the user, with the distance rounded to
            // the metre; a track within the limit passes without a message.
            QCOMPARE(m->Trace_Locate(), d <= 1000);
            if (d <= 1000)
                QVERIFY(c.t.dialogs->messages().isEmpty());
            else
                QCOMPARE(c.t.dialogs->messages(), QStringList{QStringLiteral("Distance carnet - premier point trace : ")
                                                              + QString::number(std::llround(d)) + QStringLiteral(" m")});
        }
    }

    // The digit picks an entry of the instrument's list, counted from 1. With one device, or a
    // digit outside 1 to 4, the main name is used. The row "4 of 2" shows that the digit is not
    // held against the number of devices.
    void aircraftOfTheDeviceColumn_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("aircraft");
        QTest::newRow("2 of 3") << "2" << 3 << "XY        ";
        QTest::newRow("4 of 2") << "4" << 2 << "AAAAAAAAAA";
        QTest::newRow("2 of 1") << "2" << 1 << "ADVANCE   ";
        QTest::newRow("blank") << " " << 3 << "ADVANCE   ";
        QTest::newRow("0") << "0" << 3 << "ADVANCE   ";
        QTest::newRow("5") << "5" << 3 << "ADVANCE   ";
    }
    void aircraftOfTheDeviceColumn()
    {
        QFETCH(QString, device);
        QFETCH(int, count);
        QFETCH(QString, aircraft);
        Card c;
        Revers_P &p = c.t.app.Thread_Rever->Param;
        p.NomDeVoile = QStringLiteral("ADVANCE   ");
        p.NbAppareils = count;
        // The names are padded to ten characters, and the spaces stay in the result.
        p.Appareils = QStringLiteral("ABC       ,XY        ,AAAAAAAAAA,AAAAAAAAAA");
        // Cherche_Engin needs only the parameters of the card, so an empty line will do.
        auto m = c.match(1, QString());
        QCOMPARE(m->Cherche_Engin(device), aircraft);

        // The accepted track carries it.
        const QString igc = flightText(300);
        putFile(c.root, QStringLiteral("LOG/14071201.IGC"), igc.toLatin1());
        // This time the digit travels in the tail of the line, as it would from the file.
        m = c.match(1, lineOf(*decoded(igc), device.at(0)));
        QVERIFY(m->Trace_Locate());
        QCOMPARE(m->Trace->sEngin, aircraft);
    }

    // The files are still in the temporary folder, so only the missing volume can make the first
    // search fail. The second goes further and has no Rever_Acces at all; both must return false
    // without a crash.
    void cardGone()
    {
        Card c;
        const QString igc = flightText(300);
        putFile(c.root, QStringLiteral("LOG/14071201.IGC"), igc.toLatin1());
        mountVolumes({});
        auto m = c.match(1, lineOf(*decoded(igc)));
        QVERIFY(!m->Trace_Locate());
        c.t.app.Thread_Rever.reset();
        m = c.match(1, lineOf(*decoded(igc)));
        QVERIFY(!m->Trace_Locate());
    }
};

QTEST_GUILESS_MAIN(TestReversaleTrackMatch)
#include "test_reversale_track_match.moc"

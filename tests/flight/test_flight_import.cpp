#include "ImportTracks.h"

#include "flight/FlightImport.h"
#include "flight/FolderClean.h"
#include "flight/FolderScan.h"
#include "flight/TrackFiles.h"
#include "logbook/LogbookFixture.h"
#include "main/SelectedFlight.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {
QString fixtureText(const QString &name)
{
    QFile f(testDataPath(QStringLiteral("gpx/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

QString withoutElements(QString text, const QString &name)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s*<%1>[^<]*</%1>").arg(name)));
}

// Applies `change` to the first `count` track points of a document (all with -1).
template <typename Fn>
QString changePoints(const QString &text, int count, Fn change)
{
    static const QRegularExpression point(QStringLiteral("<trkpt.*?</trkpt>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype from = 0;
    int seen = 0;
    for (auto it = point.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += count < 0 || seen++ < count ? change(m.captured()) : m.captured();
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The GPX layouts tried: as gpsbabel writes them from the real IGC files, and variants of
// one of them made here.
QString layout(const QString &name)
{
    if (name.endsWith(QLatin1String(".gpx")))
        return fixtureText(name);
    const QString base = fixtureText(QStringLiteral("marcourt-merged-1.1.gpx"));
    if (name == QLatin1String("no ele"))
        return withoutElements(base, QStringLiteral("ele"));
    if (name == QLatin1String("at or below 0"))
        return changePoints(base, -1, [](QString p) {
            static const QRegularExpression ele(QStringLiteral("<ele>([^<]*)</ele>"));
            const QRegularExpressionMatch m = ele.match(p);
            const double lowered = m.captured(1).toDouble() - 300; // 161 m down to -139 m
            return p.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<ele>%1</ele>").arg(lowered));
        });
    if (name == QLatin1String("untimed first points"))
        return changePoints(base, 20, [](const QString &p) { return withoutElements(p, QStringLiteral("time")); });
    if (name == QLatin1String("no times"))
        return withoutElements(base, QStringLiteral("time"));
    if (name == QLatin1String("route without times"))
        return withoutElements(fixtureText(QStringLiteral("example-rte-1.1.gpx")), QStringLiteral("time"));
    if (name == QLatin1String("seven points"))
        return changePoints(base, -1, [n = 0](const QString &p) mutable { return ++n <= 7 ? p : QString(); });
    qFatal("no layout %s", qPrintable(name));
}
} // namespace

class TestFlightImport : public QObject
{
    Q_OBJECT

    QString folder;

    QString in(const QString &name) const { return QDir(folder).filePath(name); }

    // The take-off of a file as its header gives it, or an empty text.
    static QString takeOffOf(const QString &path)
    {
        TraceIGC t;
        return Decodage_En_Tete(t, path) && t.DT_Deco ? t.DT_Deco->sqlDateTime() : QString();
    }

private slots:
    void init()
    {
        f = std::make_unique<LogbookFixture>();
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {49, "IGC File imported"}, {161, "Unable to add a record in database"},
                 {252, "Updating logbbok completed"}, {293, "Unable to read the track"}})
            f->app().LangRef(row, 1) = QString::fromUtf8(text);
        folder = f->t.home.path(QStringLiteral("tracks"));
        QDir().mkpath(folder);
    }
    void cleanup() { f.reset(); }

    void scanListsTrackFilesDepthFirstInNameOrder()
    {
        writeFile(in("b.igc"), flightAt(10));
        writeFile(in("A.IGC"), flightAt(9));
        writeFile(in("sub/e.igc"), flightAt(11));
        writeFile(in("x.IGC.bak"), flightAt(12));
        writeFile(in("z.igc"), flightAt(13));
        writeFile(in(".hidden.igc"), flightAt(14));
        writeFile(in("ba.gpx"), withoutElements(QString::fromLatin1(gpxTrack(30)), QStringLiteral("time")).toLatin1());
        writeFile(in("bb.gpx"), QByteArray(60, '<')); // too short to read, right after an undated track
        writeFile(in("c.GPX"), QByteArray(200, 'x'));
        writeFile(in("d.gpx"), gpxTrack(30));
        writeFile(in("x.gpx.bak"), flightAt(15));
        writeFile(in("notes.txt"), flightAt(16));
        writeFile(in("short.igc"), flightAt(17).left(100));
        QVERIFY(QFile::link(folder, in("loop")));                 // back up the tree
        QVERIFY(QFile::link(in("A.IGC"), in("link.igc")));        // read through its target
        QVERIFY(QFile::link(in("gone.igc"), in("dangling.igc"))); // leads nowhere

        TraceIGC scratch;
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QStringList names;
        for (const ScannedFile &file : scan.files)
            names.append(QDir(folder).relativeFilePath(file.path));
        QCOMPARE(names, (QStringList{"A.IGC", "b.igc", "d.gpx", "link.igc", "sub/e.igc", "x.IGC.bak", "z.igc"}));
        QStringList unreadable;
        for (const QString &path : scan.unreadable)
            unreadable.append(QFileInfo(path).fileName());
        QCOMPARE(unreadable, (QStringList{"bb.gpx", "c.GPX", "short.igc"}));
        QCOMPARE(scan.undated, QStringList{in("ba.gpx")});

        const ScannedFile &a = scan.files.at(0);
        QCOMPARE(a.pilot, QStringLiteral("Synthetic Pilot"));
        QCOMPARE(a.sqlKey, takeOffOf(in("A.IGC")));
        QVERIFY(a.ticked);
        const ScannedFile &d = scan.files.at(2);
        QVERIFY(d.gpx);
        QCOMPARE(d.pilot, QString());
        QVERIFY(d.sqlKey.startsWith(QStringLiteral("2015-07-14 ")));
    }

    void rowsComeUntickedForFlightsTheLogbookHolds_data()
    {
        QTest::addColumn<int>("minutesApart");
        QTest::addColumn<double>("latitudeApart");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("same minute") << 0 << 0.0 << false;
        QTest::newRow("two minutes") << 2 << 0.0 << false;
        QTest::newRow("three minutes") << 3 << 0.0 << true;
        QTest::newRow("elsewhere") << 0 << 0.002 << true;
    }
    void rowsComeUntickedForFlightsTheLogbookHolds()
    {
        QFETCH(int, minutesApart);
        QFETCH(double, latitudeApart);
        QFETCH(bool, ticked);
        writeFile(in("a.igc"), flightAt(9));
        TraceIGC t;
        QVERIFY(Decodage_En_Tete(t, in("a.igc")));
        f->addFlight(t.DT_Deco->addSecs(minutesApart * 60).sqlDateTime(), 3600, t.LatDeco + latitudeApart, t.LongDeco);

        TraceIGC scratch;
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QCOMPARE(scan.files.size(), 1);
        QCOMPARE(scan.files.at(0).ticked, ticked);
    }

    // A second and a third flight of the day from the same place, taken off at the same minute
    // of other hours as the stored first one (the minute alone once made them OLD): listed new,
    // and stored by the import; the first stays unticked.
    void theDaysOtherFlightsFromTheSamePlaceAreNew()
    {
        const TrackDefaults defaults{QStringLiteral("Pilot"), QStringLiteral("Wing")};
        writeFile(in("1.igc"), flightAt(9));
        QCOMPARE(importTrackFiles(f->db(), {in("1.igc")}, defaults).inserted, 1);
        writeFile(in("2.igc"), flightAt(11));
        writeFile(in("3.igc"), flightAt(13));

        TraceIGC scratch;
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QStringList ticked;
        for (const ScannedFile &file : scan.files)
            ticked << QFileInfo(file.path).fileName() + (file.ticked ? " NEW" : " OLD");
        QCOMPARE(ticked, (QStringList{"1.igc OLD", "2.igc NEW", "3.igc NEW"}));
        QCOMPARE(importTrackFiles(f->db(), {in("2.igc"), in("3.igc")}, defaults).inserted, 2);
        QCOMPARE(f->rows(QStringLiteral("SELECT V_ID FROM Vol")).size(), 3);
        for (const ScannedFile &file : scanTrackFolder(folder, scratch, f->db()).files)
            QVERIFY2(!file.ticked, qPrintable(file.path));
    }

    // The IGC format's own example, whose first fix lies 3 degrees away: listed new while the
    // logbook lacks it, then unticked once stored, and refused as stored on a second import.
    void aFirstFixOutlierIsJudgedAsTheImportJudgesIt()
    {
        const TrackDefaults defaults{QStringLiteral("Pilot"), QStringLiteral("Wing")};
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("igc/example.igc")), in("example.igc")));
        TraceIGC scratch;
        QVERIFY(scanTrackFolder(folder, scratch, f->db()).files.at(0).ticked);
        QCOMPARE(importTrackFiles(f->db(), {in("example.igc")}, defaults).inserted, 1);
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QVERIFY(!scan.files.at(0).ticked);
        const auto stored = f->rows(QStringLiteral("SELECT V_Date, V_LatDeco FROM Vol"));
        QCOMPARE(scan.files.at(0).sqlKey, stored.at(0).at(0).toString());
        // 51 deg 07.134' N, the third B record: the first lies at 54 deg N, the second carries
        // the pilot's event mark.
        QCOMPARE(qRound(stored.at(0).at(1).toDouble() * 1e5), qRound((51 + 7.134 / 60) * 1e5));
        QCOMPARE(importTrackFiles(f->db(), {in("example.igc")}, defaults).alreadyStored, 1);
    }

    void readingStopsAtOneHundredCharacters()
    {
        const QByteArray text = flightAt(9);
        writeFile(in("100.igc"), text.left(100));
        writeFile(in("101.igc"), text.left(101));
        QString read;
        QVERIFY(readTrackText(in("101.igc"), read));
        QCOMPARE(read.size(), 101);
        TraceIGC t;
        t.sPilote = QStringLiteral("kept");
        QVERIFY(!Decodage_En_Tete(t, in("100.igc")));
        QCOMPARE(t.sPilote, QStringLiteral("kept")); // never decoded
        QVERIFY(!Decodage_Complet(in("100.igc"), {}));
        QVERIFY(!Decodage_Complet(in("missing.igc"), {}));
        writeFile(in("full.igc"), text);
        QVERIFY(Decodage_Complet(in("full.igc"), {}));
        QVERIFY(QFile::copy(in("full.igc"), in("full.igc.bak")));
        QVERIFY(!Decodage_Complet(in("full.igc.bak"), {})); // listed by the scan, never inserted
    }

    void importStoresEachFlightOnceAndCountsTheRest()
    {
        writeFile(in("a.igc"), flightAt(9));
        writeFile(in("b.igc"), flightAt(10));
        writeFile(in("broken.igc"), QByteArray("HFDTE140715\r\n") + QByteArray(300, '#'));
        writeFile(in("c.gpx"), QByteArray(300, '<'));
        writeFile(in("d.gpx"), gpxTrack(30, QStringLiteral("2015-07-20")));
        QVERIFY(QFile::copy(in("a.igc"), in("copy of a.igc")));

        const ImportSummary s = importTrackFiles(
            f->db(), {in("a.igc"), in("broken.igc"), in("b.igc"), in("copy of a.igc"), in("c.gpx"), in("d.gpx")},
            {QStringLiteral("Default"), QStringLiteral("Wing")});
        QCOMPARE(s.inserted, 3);
        QCOMPARE(s.alreadyStored, 1);
        QCOMPARE(s.unreadable, 2);
        QCOMPARE(s.failed, 0);
        QVERIFY(f->messages().isEmpty()); // the counts tell it all, once, at the end
        const auto rows = f->rows(QStringLiteral("SELECT V_Date, V_Engin, length(V_IGC) > 100 FROM Vol ORDER BY V_Date"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).at(0).toString(), takeOffOf(in("a.igc")));
        QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Test Wing"));
        QVERIFY(rows.at(0).at(2).toBool());
        // The GPX flight gets the default glider and is kept as IGC text.
        QVERIFY(rows.at(2).at(0).toString().startsWith(QStringLiteral("2015-07-20 ")));
        QCOMPARE(rows.at(2).at(1).toString(), QStringLiteral("Wing"));
        const QString igc = f->rows(QStringLiteral("SELECT V_IGC FROM Vol ORDER BY V_Date")).at(2).at(0).toString();
        QVERIFY(igc.contains(QStringLiteral("HFPLTPILOT:Default")));
        QVERIFY(igc.contains(QStringLiteral("\nB1000")));

        // The files that could not be read are named, not only counted.
        QCOMPARE(importEndMessage(s), QStringLiteral("Updating logbbok completed\n\nIGC File imported : 3\n"
                                                     "Flight already recorded : 1\nUnable to read the track : 2\n"
                                                     "    broken.igc\n    c.gpx"));
    }

    // More files than the import decodes at once, in an order that is not the flights' own, with
    // copies and unreadable files among them: the flights are stored in file order (V_ID), each
    // copy after the first is refused, as one file after the other would have it.
    void largeFoldersStoreInFileOrderAndRefuseTheSameCopies()
    {
        QStringList paths;
        QStringList expected; // take-offs of the files that are not copies, in file order
        for (int i = 0; i < 150; ++i) {
            const QString path = in(QStringLiteral("f%1.igc").arg(i, 3, 10, QLatin1Char('0')));
            if (i % 37 == 20) {
                writeFile(path, QByteArray(300, '#'));
            } else {
                SyntheticFlight flight;
                // Every tenth file repeats the flight of the file seven before it.
                const int n = i % 10 == 9 ? i - 7 : i;
                flight.startUtc = 6 * 3600 + (n * 53 % 150) * 120;
                writeFile(path, flight.igc().toLatin1());
                if (i % 10 != 9)
                    expected << takeOffOf(path);
            }
            paths << path;
        }
        const ImportSummary s = importTrackFiles(f->db(), paths, {});
        QCOMPARE(s.inserted, int(expected.size()));
        QCOMPARE(s.alreadyStored, 15);
        QCOMPARE(s.unreadable, 4);
        QCOMPARE(s.unreadableFiles, (QStringList{in("f020.igc"), in("f057.igc"), in("f094.igc"), in("f131.igc")}));
        QStringList stored;
        for (const QVariantList &row : f->rows(QStringLiteral("SELECT V_Date FROM Vol ORDER BY V_ID")))
            stored << row.at(0).toString();
        QCOMPARE(stored, expected);
    }

    // The logbook keeps each track as the text it always held: a TEXT value whose bytes are the
    // track's characters in UTF-8, also for names outside ASCII and whether the file was written
    // in UTF-8 or in Latin-1, and which reads back as the same characters.
    void tracksAreStoredAsTextInUtf8()
    {
        const QByteArray name = "Synthetic Pilot";
        const QByteArray utf8Name = "J\xc3\xa9r\xc3\xb4me M\xc3\xbcller"; // Jérôme Müller
        const QByteArray latin1Name = "J\xe9r\xf4me M\xfcller";
        const QByteArray utf8Flight = flightAt(9).replace(name, utf8Name);
        const QByteArray latin1Flight = flightAt(10).replace(name, latin1Name);
        QVERIFY(utf8Flight.contains(utf8Name) && latin1Flight.contains(latin1Name));
        writeFile(in("utf8.igc"), utf8Flight);
        writeFile(in("latin1.igc"), latin1Flight);
        const ImportSummary s = importTrackFiles(f->db(), {in("utf8.igc"), in("latin1.igc")}, {});
        QCOMPARE(s.inserted, 2);
        const auto rows =
            f->rows(QStringLiteral("SELECT typeof(V_IGC), hex(V_IGC), length(V_IGC), V_IGC FROM Vol ORDER BY V_Date"));
        QCOMPARE(rows.size(), 2);
        const QByteArray expected[] = {utf8Flight, QByteArray(latin1Flight).replace(latin1Name, utf8Name)};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows[i][0].toString(), QStringLiteral("text"));
            QCOMPARE(rows[i][1].toString().toLatin1(), expected[i].toHex().toUpper());
            QCOMPARE(rows[i][2].toInt(), expected[i].size() - 3); // three letters of two bytes
            QCOMPARE(rows[i][3].toString(), QString::fromUtf8(expected[i]));
        }
    }

    // The question before storing: one flight in the singular, in every language.
    void questionCountsInTheSingularForOne_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        QTest::newRow("French, one") << 2 << 1 << "1 vol à insérer ?";
        QTest::newRow("French, two") << 2 << 2 << "2 vols à insérer ?";
        QTest::newRow("German, one") << 0 << 1 << "1 Flug übernehmen?";
        QTest::newRow("German, two") << 0 << 2 << "2 Flüge übernehmen?";
        QTest::newRow("English, one") << 1 << 1 << "1 flight to be inserted?";
        QTest::newRow("English, none") << 1 << 0 << "0 flights to be inserted ?";
    }
    void questionCountsInTheSingularForOne()
    {
        QFETCH(int, language);
        QFETCH(int, count);
        QFETCH(QString, question);
        f->app().Ini_Langues();
        f->app().Lang = language;
        QCOMPARE(flightsToInsertQuestion(count), question);
    }

    void refusedInsertsAreCountedWithTheDatabaseText()
    {
        writeFile(in("a.igc"), flightAt(9));
        f->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vol BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        const ImportSummary s = importTrackFiles(f->db(), {in("a.igc")}, {});
        QCOMPARE(s.inserted, 0);
        QCOMPARE(s.failed, 1);
        QVERIFY(s.firstError.contains(QStringLiteral("disk says no")));
        QVERIFY(importEndMessage(s).contains(QStringLiteral("Unable to add a record in database : 1")));
        QVERIFY(f->rows(QStringLiteral("SELECT * FROM Vol")).isEmpty());
    }

    // Every GPX flight the import stores reopens from the logbook as the import listed and
    // stored it; a track that gives no such flight is refused and nothing is stored.
    void gpxFlightsReopenAsImported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("source"); // the IGC file gpsbabel read, for its take-off
        QTest::newRow("tracks, GPX 1.0") << "marcourt-trk-1.0.gpx" << "stored" << "marcourt.igc";
        QTest::newRow("tracks, GPX 1.1") << "marcourt-trk-1.1.gpx" << "stored" << "marcourt.igc";
        QTest::newRow("merged track") << "marcourt-merged-1.1.gpx" << "stored" << "marcourt.igc";
        QTest::newRow("first points without ele") << "xctrack-trk-1.0.gpx" << "stored" << "xctrack-2022-04-07.igc";
        QTest::newRow("no ele") << "no ele" << "stored" << "";
        QTest::newRow("altitudes at or below 0") << "at or below 0" << "stored" << "";
        QTest::newRow("untimed first points") << "untimed first points" << "stored" << "";
        QTest::newRow("route") << "example-rte-1.1.gpx" << "unreadable" << "";
        QTest::newRow("waypoints") << "example-wpt-1.0.gpx" << "unreadable" << "";
        QTest::newRow("route without times") << "route without times" << "unreadable" << "";
        QTest::newRow("too short to reopen") << "seven points" << "unreadable" << "";
        QTest::newRow("no times") << "no times" << "undated" << "";
    }

    void gpxFlightsReopenAsImported()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QFETCH(QString, source);
        f->app().LangRef(203, 1) = QStringLiteral("Flight already recorded");
        const QString path = in(QStringLiteral("flight.gpx"));
        writeFile(path, layout(name).toUtf8());
        const TrackDefaults defaults{QStringLiteral("Pilot"), QStringLiteral("Wing")};

        TraceIGC scratch;
        const FolderScan listed = scanTrackFolder(folder, scratch, f->db());
        const ImportSummary s = importTrackFiles(f->db(), {path}, defaults);
        const auto stored = f->rows(QStringLiteral("SELECT V_ID, V_Date, V_Duree, V_sDuree FROM Vol"));
        if (outcome != QLatin1String("stored")) {
            QVERIFY(stored.isEmpty());
            // Listed like an IGC file whose header reads but whose track does not.
            QCOMPARE(listed.files.size(), name == QLatin1String("seven points") ? 1 : 0);
            const bool undated = outcome == QLatin1String("undated");
            QCOMPARE(s.undated, undated ? 1 : 0);
            QCOMPARE(s.unreadable, undated ? 0 : 1);
            QCOMPARE(listed.undated.size(), undated ? 1 : 0);
            if (undated)
                QVERIFY(importEndMessage(s).endsWith(
                    QStringLiteral("\nGPX tracks without times, which cannot be dated and were not stored : 1\n    ")
                    + QFileInfo(path).fileName()));
            return;
        }
        QCOMPARE(s.inserted, 1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(listed.files.size(), 1);
        const auto imported = Decodage_Complet(path, defaults);
        QVERIFY(imported);

        // Reopened as the flight list opens it.
        const QString id = stored.at(0).at(0).toString();
        const auto row = readStoredFlight(f->db(), id);
        QVERIFY(row);
        const auto reopened = trackOfStoredFlight(id, *row);
        QVERIFY(reopened->Decodage);
        QCOMPARE(reopened->DT_Deco->sqlDateTime(), listed.files.at(0).sqlKey);
        QCOMPARE(reopened->Date_Vol_SQL, row->date);
        QCOMPARE(reopened->Duree_Vol, row->duration);
        QCOMPARE(reopened->sDuree_Vol, row->durationText);
        QVERIFY(reopened->Duree_Vol > 60);
        QCOMPARE(reopened->DT_Attero, imported->DT_Attero);
        QCOMPARE(reopened->NbPoints, imported->NbPoints);
        QCOMPARE(reopened->Tb_Good_Points.size(), imported->Tb_Good_Points.size());
        QVERIFY(row->date.startsWith(name.startsWith(QLatin1String("xctrack")) ? "2022-04-07 " : "2021-03-06 "));

        // Read straight from the GPX text, the flight takes off at the same moment and lands
        // within its last few good fixes (the stored text holds the good ones, filtered again).
        auto gpx = std::make_unique<TraceIGC>();
        gpx->ficGPX = layout(name);
        gpx->Decode_GPX(true);
        QCOMPARE(gpx->DT_Deco, reopened->DT_Deco);
        const qint64 beforeLastGood = reopened->DT_Attero->secsTo(*gpx->Tb_Good_Points.back()->dHeure);
        QVERIFY2(beforeLastGood >= 0 && beforeLastGood <= 5, QByteArray::number(beforeLastGood));
        if (!source.isEmpty()) {
            // and at the same moment as the IGC file gpsbabel read.
            TraceIGC igc;
            QVERIFY(readTrackText(testDataPath(QStringLiteral("igc/") + source), igc.ficIGC));
            igc.Decode_IGC(true);
            QCOMPARE(igc.DT_Deco, reopened->DT_Deco);
        }
        if (name == QLatin1String("at or below 0")) {
            QVERIFY(reopened->Alt_Deco_GPS < 0);
            QVERIFY(std::count_if(reopened->Tb_Good_Points.begin(), reopened->Tb_Good_Points.end(),
                                  [](const auto &p) { return p->AltiGPS <= 0; })
                    > 50);
        }

        // The same file again is the same flight: not stored twice, and listed as stored.
        const ImportSummary again = importTrackFiles(f->db(), {path}, defaults);
        QCOMPARE(again.alreadyStored, 1);
        QCOMPARE(f->rows(QStringLiteral("SELECT V_ID FROM Vol")).size(), 1);
        QVERIFY(!scanTrackFolder(folder, scratch, f->db()).files.at(0).ticked);
    }

    void cleanRemovesFilesAndLinksButNeverTargetsOrFolders()
    {
        f->t.home.redirectProcessHome();
        writeFile(in("old.igc"), flightAt(9));
        writeFile(in("kept.igc"), flightAt(10));
        QVERIFY(QFile::link(in("kept.igc"), in("link.igc")));
        QDir().mkpath(in("now a folder"));

        const QList<CleanFailure> failures =
            removeTrackFiles({in("old.igc"), in("link.igc"), in("missing.igc"), in("now a folder")});
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).path, in("now a folder"));
        QVERIFY(!QFileInfo::exists(in("old.igc")));
        QVERIFY(!QFileInfo(in("link.igc")).isSymLink());
        QVERIFY(QFileInfo::exists(in("kept.igc")));
        QVERIFY(QFileInfo(in("now a folder")).isDir());
    }

private:
    std::unique_ptr<LogbookFixture> f;
};

QTEST_GUILESS_MAIN(TestFlightImport)
#include "test_flight_import.moc"

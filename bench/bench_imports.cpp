// The imports of other programs' files: a ParaWing export of 5,000 flights and a site directory
// file of 20,000 places, each into a new logbook, one commit per row as the jobs store them.
#include "app/App.h"
#include "app/seams/Clock.h"
#include "imports/ParaWingImport.h"
#include "imports/SiteDirectoryImport.h"
#include "logbook/LogbookSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int Flights = 5000;
constexpr int Places = 20000;

// An empty logbook in its own temporary folder. The connection name is fixed, so one must be
// destroyed before the next is built.
struct Logbook
{
    Logbook()
    {
        // The program's clock stands still, so the time it gives is the same in every run.
        a.clock = std::make_shared<FixedClock>(QDateTime(QDate(2015, 7, 14), QTime(13, 5, 22)));
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        // These calls take no argument and work on the program's App, so folder, name and
        // connection have to be set first.
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
    }
    ~Logbook()
    {
        a.db.close();
        // Qt wants no QSqlDatabase copy left when a connection is removed; without this line it
        // would warn that the connection is still in use.
        a.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("logbook"));
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        // A short write is fatal too. The file is closed, and so flushed, when f goes out of
        // scope, before the import opens the path.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the file to import");
        return f.fileName();
    }
    // Declared before a and therefore destroyed after it: the folder goes once the App no longer
    // exists.
    QTemporaryDir dir;
    App a;
};

// Ten years of flights, as ParaWing exports them: quoted fields, a title line.
QByteArray paraWingExport()
{
    QByteArray out = "\"Date\";\"Site\";\"Pays\";\"Voile\";\"Type\";\"Duree\";\"x\";\"Com1\";\"Com2\";\"Com3\";"
                     "\"x\";\"x\";\"x\";\"x\";\"x\";\"x\";\"x\";\"Heure\"\r\n";
    for (int i = 0; i < Flights; ++i) {
        // Multiplied before dividing, as 3653 / 5000 alone would be 0. Flights 0 and 1 fall on 1
        // January 2006, flight 2 on the 2nd. Flights of one day still differ in time: 9:00 for
        // flight 0, 10:01 for flight 1.
        const QDate day = QDate(2006, 1, 1).addDays(i * 3653 / Flights);
        // Each row has 18 fields, as many as the title line, with the time in the last one.
        out += QStringLiteral("\"%1\";\"Site %2\";\"France\";\"Glider %3\";\"Parapente\";\"%4\";\"\";\"Thermals\";\"\";"
                              "\"l'Envol %5\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"%6:%7\"\r\n")
                   .arg(day.toString(QStringLiteral("dd.MM.yy")))
                   .arg(i % 40)
                   .arg(i % 4)
                   .arg(20 + i % 300)
                   .arg(i)
                   .arg(9 + i % 9)
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    return out;
}

// The directory's take-offs and landings, with a few other places between them.
QByteArray siteDirectory()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                     "version=\"1.1\" creator=\"ParaglidingEarth\">\n";
    for (int i = 0; i < Places; ++i) {
        // Every third place is a landing: 6,666 of them against 13,334 take-offs.
        const bool landing = i % 3 == 2;
        // The positions form a grid, 1,000 steps of latitude in each column of longitude, so no
        // two places coincide: place 1234 lies at 42.34, -4.5.
        out += QStringLiteral("<wpt lat=\"%1\" lon=\"%2\"><name>Site %3 - %4</name><ele>%5</ele><desc>(NW)</desc>"
                              "<type>%6</type></wpt>\n")
                   .arg(40.0 + (i % 1000) * 0.01, 0, 'f', 5)
                   .arg(-5.0 + (i / 1000) * 0.5, 0, 'f', 5)
                   .arg(i)
                   .arg(landing ? QStringLiteral("LZ") : QStringLiteral("TO"))
                   .arg(200 + i % 2500)
                   .arg(landing ? QStringLiteral("Paragliding LZ") : QStringLiteral("Paragliding Launch"))
                   .toUtf8();
        // Adds 400 waypoints that are not counted in Places; their longitude 6 lies outside the
        // grid, which ends at 4.5.
        if (i % 50 == 0)
            out += "<wpt lat=\"45\" lon=\"6\"><name>Hut</name><type>Hike</type></wpt>\n";
    }
    return out + "</gpx>\n";
}
} // namespace

static void BM_ImportParaWing5000(benchmark::State &state)
{
    const QByteArray bytes = paraWingExport();
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new logbook for each pass, so the rows of the pass before are not there when the
        // import starts.
        auto logbook = std::make_unique<Logbook>();
        const QString path = logbook->write(QStringLiteral("parawing.csv"), bytes);
        state.ResumeTiming();
        stored = importParaWing(logbook->a.db, path).stored;
        state.PauseTiming();
        // Freed while the timer is stopped; left to the end of the scope, closing the database and
        // deleting the folder would be timed.
        logbook.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
}
// The count is fixed because each pass also needs an untimed setup, which the library's own choice
// of iterations would not take into account.
BENCHMARK(BM_ImportParaWing5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The geocoding service is left out: the geocoder answers at once, so the figure is the file's
// reading and the inserts (the web requests add their own time, up to 5 s each).
static void BM_ImportSiteDirectory20000(benchmark::State &state)
{
    const QByteArray bytes = siteDirectory();
    // Every request gets the same answer, three fields joined by percent signs.
    const ReverseGeocoder geocoder = [](const QString &) { return QStringLiteral("74000%Annecy%France"); };
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto logbook = std::make_unique<Logbook>();
        const QString path = logbook->write(QStringLiteral("pge.gpx"), bytes);
        state.ResumeTiming();
        stored = importSiteDirectory(logbook->a.db, path, QDate(2015, 7, 14), geocoder).stored;
        state.PauseTiming();
        logbook.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
}
BENCHMARK(BM_ImportSiteDirectory20000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Must exist before the first Logbook: Qt loads its SQL drivers as plug-ins, which needs an
    // application object.
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

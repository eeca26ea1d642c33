/*
 * Fills a temporary SQLite logbook with 10,000 made-up flights, then times the insertions, the
 * list of years and the CSV listing of one year and of all years. The insertion benchmark is
 * registered first and leaves its logbook in the shared pointer `filled`. The reading benchmarks
 * have no set-up of their own and work on that logbook, so the insertion has to run before them.
 */
#include "app/App.h"
#include "app/seams/Clock.h"
#include "app/seams/Dialogs.h"
#include "logbook/CsvExport.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "logbook/YearList.h"
#include "track/TraceIGC.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// Answers each question at once, so that no run waits for a user, and counts the messages; the
// insertion benchmark reports that count as its refusals.
class QuietDialogs : public Dialogs
{
public:
    void messageOk(const QString &) override { ++messages; }
    bool questionYesNo(const QString &) override { return true; }
    int questionThree(const QString &) override { return 2; }
    bool noteTwoButtons(const QString &, const QString &, const QString &, const QString &) override { return true; }
    int messages = 0;
};

constexpr int Flights = 10000;

// Ten years of flights from a dozen take-offs, each with a short IGC text.
TraceIGC syntheticFlight(int i)
{
    TraceIGC t;
    // The step of 31537 s (about 8.8 hours) takes flight 9999 to the last days of 2015. The extra
    // 0 to 976 s is shorter than the step, so take-off times keep rising and no two are equal.
    const QDateTime takeOff = QDateTime(QDate(2006, 1, 1), QTime(10, 0)).addSecs(qint64(i) * 31537 + (i % 17) * 61);
    t.Date_Vol_SQL = takeOff.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.Duree_Vol = 600 + (i * 37) % 14000;
    // For i = 100 the duration is 600 + 3700 = 4300 s, written 1h11mn.
    t.sDuree_Vol = QStringLiteral("%1h%2mn").arg(t.Duree_Vol / 3600).arg(t.Duree_Vol % 3600 / 60);
    t.LatDeco = 45.0 + (i % 12) * 0.1 + (i % 5) * 0.0001;
    t.LongDeco = 6.0 + (i % 12) * 0.1;
    t.Alt_Deco_GPS = 1000 + i % 900;
    t.ficIGC = QStringLiteral("AXXX001\r\nHFDTE010106\r\n") + QString(400, QLatin1Char('B')) + QStringLiteral("\r\n");
    t.GMTOffset = 120;
    t.sEngin = QStringLiteral("Glider %1").arg(i % 4);
    PointIGC p;
    p.Latitude = t.LatDeco;
    p.Longitude = t.LongDeco;
    p.AltiGPS = t.Alt_Deco_GPS;
    t.Tb_Good_Points.push_back(std::make_shared<PointIGC>(p));
    return t;
}

struct Logbook
{
    Logbook()
    {
        a.dialogs = dialogs;
        a.clock = std::make_shared<FixedClock>(QDateTime(QDate(2015, 7, 14), QTime(13, 5, 22)));
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
    }
    // Declared before the App, so destroyed after it: the folder goes once the App that uses the
    // database in it is gone.
    QTemporaryDir dir;
    std::shared_ptr<QuietDialogs> dialogs = std::make_shared<QuietDialogs>();
    App a;
};

Logbook *filled = nullptr;
} // namespace

// Storing flights one by one as the instrument windows do: duplicate test, site look-up,
// insert and commit for each.
static void BM_InsertFlights(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The old logbook goes before the new one is built, so two with the same connection name
        // never exist together.
        delete filled;
        filled = new Logbook;
        std::vector<TraceIGC> flights;
        flights.reserve(Flights);
        for (int i = 0; i < Flights; ++i)
            flights.push_back(syntheticFlight(i));
        state.ResumeTiming();
        for (const TraceIGC &flight : flights)
            benchmark::DoNotOptimize(Insere_Vol(flight));
    }
    state.counters["flights"] = Compte_Vols();
    state.counters["refused"] = filled->dialogs->messages;
}
BENCHMARK(BM_InsertFlights)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_YearList(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Liste_Annees());
}
BENCHMARK(BM_YearList)->Unit(benchmark::kMillisecond);

static void BM_ListOneYear(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Export_Carnet_CSV(QStringLiteral("2010"), false, QString()));
}
BENCHMARK(BM_ListOneYear)->Unit(benchmark::kMillisecond);

static void BM_ListAllYears(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Export_Carnet_CSV(QString(), false, QString()));
}
BENCHMARK(BM_ListAllYears)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done here because the database objects should go while the QCoreApplication still exists.
    delete filled;
    return 0;
}

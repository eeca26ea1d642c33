// Downloading a long flight from a serial instrument: a simulated 6030 on a pseudo-terminal
// sends a 10-hour flight (one fix a second) as fast as the terminal takes it; the program
// receives it through its serial port and request engine, checks it, decodes it and stores it
// in the logbook, as the download window does for each ticked flight.
#include "app/App.h"
#include "app/seams/Clock.h"
#include "app/seams/Dialogs.h"
#include "instruments/InstrumentFlights.h"
#include "instruments/SerialEngine.h"
#include "instruments/SerialLink.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "support/SimulatedInstrument.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {
class QuietDialogs : public Dialogs
{
public:
    void messageOk(const QString &) override { ++messages; }
    bool questionYesNo(const QString &) override { return false; }
    int questionThree(const QString &) override { return 1; }
    bool noteTwoButtons(const QString &, const QString &, const QString &, const QString &) override { return false; }
    int messages = 0;
};

struct Program
{
    Program()
    {
        a.dialogs = dialogs;
        a.clock = std::make_shared<FixedClock>(QDateTime(QDate(2015, 7, 14), QTime(22, 0)));
        a.paths.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
    }
    QTemporaryDir dir;
    std::shared_ptr<QuietDialogs> dialogs = std::make_shared<QuietDialogs>();
    App a;
};

QByteArray longFlight()
{
    SyntheticFlight f;
    f.hours = 10;
    return f.igc().toLatin1();
}

// One download through the port and the engine; the answer's text.
QByteArray download(SerialEngine &engine)
{
    QByteArray text;
    QEventLoop loop;
    const auto done = QObject::connect(&engine, &SerialEngine::answered, &loop, [&](const SerialEngine::Answer &a) {
        text = a.timedOut ? QByteArray() : a.text;
        loop.quit();
    });
    engine.send(*downloadCommand(QStringLiteral("vol620"), QStringLiteral("00"), 600, 1));
    loop.exec();
    QObject::disconnect(done);
    return text;
}

void run(benchmark::State &state, bool store)
{
    Program p;
    SimulatedInstrument instrument(SimulatedInstrument::Model::Flytec6020);
    instrument.flights.append({QDateTime(QDate(2015, 7, 14), QTime(9, 0)), 36000, longFlight(), {}});
    SerialPortLink link;
    if (!link.open(instrument.portPath())) {
        state.SkipWithError("the pseudo-terminal cannot be opened");
        return;
    }
    SerialEngine engine(link);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = download(engine);
        bytes = text.size();
        if (!store)
            continue;
        const QString igc = QString::fromLatin1(text);
        if (!Valid_Trace(igc) || igc.size() <= 100) {
            state.SkipWithError("the flight was refused");
            return;
        }
        TraceIGC trace;
        trace.ficIGC = igc;
        trace.Decode_IGC(true);
        trace.sEngin = trace.sVoile;
        if (!trace.Decodage || Insere_Vol(trace) != InsertResult::Inserted) {
            state.SkipWithError("the flight was not stored");
            return;
        }
        state.PauseTiming();
        QSqlQuery(p.a.db).exec(QStringLiteral("DELETE FROM Vol"));
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
} // namespace

// The bytes alone: instrument to answer, through the terminal, the port and the engine.
static void BM_DownloadOnly(benchmark::State &state)
{
    run(state, false);
}
BENCHMARK(BM_DownloadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the download window does for one flight: the download, the completeness check, the
// decoding and the insertion into the logbook.
static void BM_DownloadCheckAndStore(benchmark::State &state)
{
    run(state, true);
}
BENCHMARK(BM_DownloadCheckAndStore)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

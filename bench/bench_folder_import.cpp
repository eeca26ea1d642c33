// The folder import of 10,000 one-hour flights at one fix a second (about 140 kB of IGC text
// each, one in a hundred a copy of an earlier file) from a folder on disk into a new logbook on
// disk, as the import job runs it: every file read and decoded in full with its time zone from
// the real timezone.db, and stored unless its take-off is stored already. Beside it, in the same
// run and on the same files, the same work one file after the other with a commit per flight,
// as the import did before (BM_FolderImportOneByOne), and the windowed import as it stored its
// flights before its inserter (BM_FolderImportBefore). All take TMPDIR for the files and the
// logbook.
#include "app/App.h"
#include "flight/FlightImport.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "logbook/Sites.h"
#include "track/TraceIGC.h"

#include "support/SyntheticFlight.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {
// VANTIL_BENCH_FILES: fewer files for a quick look.
const int Files = qEnvironmentVariableIsSet("VANTIL_BENCH_FILES") ? qEnvironmentVariableIntValue("VANTIL_BENCH_FILES") : 10000;

struct Folder
{
    QTemporaryDir dir;
    QStringList paths;
    Folder()
    {
        SyntheticFlight f;
        const QString text = f.igc();
        const QDate first(2000, 1, 1);
        for (int i = 0; i < Files; ++i) {
            // Every hundredth file repeats the flight of the file fifty before it.
            const int flight = i % 100 == 99 ? i - 50 : i;
            QString igc = text;
            igc.replace(QStringLiteral("HFDTE140715"), QStringLiteral("HFDTE") + first.addDays(flight).toString(QStringLiteral("ddMMyy")));
            const QString path = dir.filePath(QStringLiteral("%1.igc").arg(i, 5, 10, QLatin1Char('0')));
            QFile out(path);
            // On the disk before the clock starts, as a pilot's files are: otherwise the import's
            // own writes wait behind the flushing of 1.6 GB of them.
            if (!out.open(QIODevice::WriteOnly) || out.write(igc.toLatin1()) < 0 || !out.flush() || ::fsync(out.handle()) != 0)
                qFatal("cannot write the flights");
            paths << path;
        }
    }
};

Folder *folder = nullptr;

// A new logbook on its own connection, as the import job opens it.
struct Logbook
{
    QTemporaryDir dir;
    QSqlDatabase db;
    Logbook()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("import"));
        db.setDatabaseName(dir.filePath(QStringLiteral("Vantil.db")));
        Cree_Carnet(db);
    }
    ~Logbook()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("import"));
    }
};

void report(benchmark::State &state, const ImportSummary &s)
{
    state.counters["inserted"] = s.inserted;
    state.counters["alreadyStored"] = s.alreadyStored;
    state.counters["failed"] = s.failed + s.unreadable + s.undated;
}
} // namespace

static void BM_FolderImport(benchmark::State &state)
{
    ImportSummary s;
    for (auto _ : state) {
        state.PauseTiming();
        auto logbook = std::make_unique<Logbook>();
        state.ResumeTiming();
        s = importTrackFiles(logbook->db, folder->paths, {});
        state.PauseTiming();
        logbook.reset();
        state.ResumeTiming();
    }
    report(state, s);
}
BENCHMARK(BM_FolderImport)->Iterations(1)->Repetitions(2)->UseRealTime()->Unit(benchmark::kSecond);

namespace {
// The store of one flight as the import did it before the inserter: the same statements,
// prepared for every flight, and the track bound as text (SQLite converts it from UTF-16).
InsertResult insertAsBefore(QSqlDatabase &db, const TraceIGC &trace)
{
    if (Vol_Date_Existe(db, trace.Date_Vol_SQL))
        return InsertResult::Duplicate;
    double lat = trace.LatDeco, lon = trace.LongDeco;
    int alt = trace.Alt_Deco_GPS;
    if (!trace.Tb_Good_Points.empty()) {
        lat = trace.Tb_Good_Points.front()->Latitude;
        lon = trace.Tb_Good_Points.front()->Longitude;
        alt = trace.Tb_Good_Points.front()->AltiGPS;
    }
    const SiteAnswer site = splitSiteAnswer(Cherche_Site(db, lat, lon, alt));
    const bool inTransaction = db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays, "
        "V_Commentaire, V_IGC, UTC, V_Engin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v : QVariantList{trace.Date_Vol_SQL, trace.Duree_Vol, trace.sDuree_Vol, trace.LatDeco,
                                          trace.LongDeco, trace.Alt_Deco_GPS, site.name, site.country,
                                          QStringLiteral(""), trace.ficIGC, trace.GMTOffset, trace.sEngin.trimmed()})
        q.addBindValue(v);
    if (!q.exec())
        return InsertResult::Failed;
    if (inTransaction)
        db.commit();
    return InsertResult::Inserted;
}
} // namespace

// The import as it was before its inserter, in the same run: windows of 64 files decoded on the
// pool while the previous one is stored, one commit per window, the decoded tracks freed by the
// storing thread.
static void BM_FolderImportBefore(benchmark::State &state)
{
    ImportSummary s;
    for (auto _ : state) {
        state.PauseTiming();
        auto logbook = std::make_unique<Logbook>();
        s = {};
        state.ResumeTiming();
        const QStringList &paths = folder->paths;
        constexpr qsizetype Window = 64;
        const auto decode = [&](qsizetype from) {
            return QtConcurrent::mapped(paths.mid(from, Window), [](const QString &path) {
                return std::shared_ptr<TraceIGC>(Decodage_Complet(path, {}));
            });
        };
        QFuture<std::shared_ptr<TraceIGC>> next = decode(0);
        for (qsizetype from = 0; from < paths.size(); from += Window) {
            const QList<std::shared_ptr<TraceIGC>> window = next.results();
            if (from + Window < paths.size())
                next = decode(from + Window);
            const bool batch = logbook->db.transaction();
            for (const std::shared_ptr<TraceIGC> &trace : window) {
                if (!trace) {
                    ++s.unreadable;
                    continue;
                }
                trace->sEngin = trace->sVoile.trimmed();
                switch (insertAsBefore(logbook->db, *trace)) {
                case InsertResult::Inserted: ++s.inserted; break;
                case InsertResult::Duplicate: ++s.alreadyStored; break;
                case InsertResult::Failed: ++s.failed; break;
                }
            }
            if (batch)
                logbook->db.commit();
        }
        state.PauseTiming();
        logbook.reset();
        state.ResumeTiming();
    }
    report(state, s);
}
BENCHMARK(BM_FolderImportBefore)->Iterations(1)->Repetitions(2)->UseRealTime()->Unit(benchmark::kSecond);

static void BM_FolderImportOneByOne(benchmark::State &state)
{
    ImportSummary s;
    for (auto _ : state) {
        state.PauseTiming();
        auto logbook = std::make_unique<Logbook>();
        s = {};
        state.ResumeTiming();
        for (const QString &path : folder->paths) {
            std::unique_ptr<TraceIGC> trace = Decodage_Complet(path, {});
            if (!trace) {
                ++s.unreadable;
                continue;
            }
            trace->sEngin = trace->sVoile.trimmed();
            switch (insertFlight(logbook->db, *trace)) {
            case InsertResult::Inserted: ++s.inserted; break;
            case InsertResult::Duplicate: ++s.alreadyStored; break;
            case InsertResult::Failed: ++s.failed; break;
            }
        }
        state.PauseTiming();
        logbook.reset();
        state.ResumeTiming();
    }
    report(state, s);
}
BENCHMARK(BM_FolderImportOneByOne)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    App program;
    program.paths.library = QStringLiteral(VANTIL_LIBRARY_DIR);
    Folder files;
    folder = &files;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

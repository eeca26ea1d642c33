// Rebuilding the main window's flight list on a 10,000-flight logbook: the year's query and rows
// (core), and the list box filled with them.
#include "app/App.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightList.h"
#include "main/FlightListWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Flights = 10000;

struct Logbook
{
    Logbook()
    {
        a.WpathDb = dir.path();
        a.db_Name = QStringLiteral("Vantil.db");
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        Ouvre_Carnet();
        Cree_Carnet();
        Ouvre_Carnet();
        // Ten years of flights, each with a track text of a few kilobytes that the list never reads.
        const QString igc = QStringLiteral("AXXX001\r\nHFDTE010106\r\n")
                            + QStringLiteral("B1000004550000N00620000EA0100001000\r\n").repeated(80);
        a.db.transaction();
        QSqlQuery q(a.db);
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_Site, V_AltDeco, V_Commentaire, "
                                 "V_Engin, V_Photos, V_IGC, UTC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 120)"));
        for (int i = 0; i < Flights; ++i) {
            const QDateTime takeOff =
                QDateTime(QDate(2006, 1, 1), QTime(10, 0)).addSecs(qint64(i) * 31537 + (i % 17) * 61);
            const int duration = 600 + (i * 37) % 14000;
            q.addBindValue(takeOff.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            q.addBindValue(duration);
            q.addBindValue(QStringLiteral("%1h%2mn").arg(duration / 3600).arg(duration % 3600 / 60));
            q.addBindValue(QStringLiteral("Site %1").arg(i % 40));
            q.addBindValue(1000 + i % 900);
            q.addBindValue(i % 3 ? QString() : QStringLiteral("thermals over the ridge"));
            q.addBindValue(QStringLiteral("GLIDER %1").arg(i % 4));
            q.addBindValue(i % 50 ? QString() : QStringLiteral("/9j/4AAQSkZJRg=="));
            q.addBindValue(igc);
            q.exec();
        }
        a.db.commit();
    }
    QTemporaryDir dir;
    App a;
};

Logbook *logbook = nullptr;

QList<FlightListRow> rowsOf(const QString &year)
{
    const std::optional<QList<FlightListEntry>> entries = readFlightList(app().db, year);
    QList<FlightListRow> rows;
    rows.reserve(entries->size());
    for (const FlightListEntry &e : *entries)
        rows.append(flightListRow(e, e.durationText));
    return rows;
}
} // namespace

static void BM_YearRows(benchmark::State &state)
{
    qsizetype n = 0;
    for (auto _ : state)
        n = rowsOf(QStringLiteral("2010")).size();
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_YearRows)->Unit(benchmark::kMillisecond);

static void BM_YearListBox(benchmark::State &state)
{
    FlightListWidget list;
    list.resize(576, 228);
    for (auto _ : state) {
        list.setRows(rowsOf(QStringLiteral("2010")));
        list.selectOnly(0);
    }
    state.counters["rows"] = double(list.rowCount());
}
BENCHMARK(BM_YearListBox)->Unit(benchmark::kMillisecond);

static void BM_AllYearsListBox(benchmark::State &state)
{
    FlightListWidget list;
    list.resize(576, 228);
    for (auto _ : state) {
        list.setRows(rowsOf(QString()));
        list.selectOnly(0);
    }
    state.counters["rows"] = double(list.rowCount());
}
BENCHMARK(BM_AllYearsListBox)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    logbook = new Logbook;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete logbook;
    return 0;
}

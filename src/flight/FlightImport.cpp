#include "flight/FlightImport.h"

#include "app/OwnTexts.h"
#include "app/Texts.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookConnection.h"
#include "track/TraceIGC.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <optional>

namespace {
QMutex summaryLock;
ImportSummary summary;

void publish(const ImportSummary &s)
{
    QMutexLocker lock(&summaryLock);
    summary = s;
}
} // namespace

namespace {
// One file as the decoding left it: what is stored of its flight, the decoded track itself being
// dropped on the decoding thread (freeing its thousands of points was a tenth of the storing
// thread's time).
struct DecodedFile
{
    std::optional<NewFlight> flight; // none when the file gave no flight
    bool undated = false;
    std::exception_ptr failure; // thrown by the decoding, thrown again at the file's turn
};

// Files decoded at once: enough to keep every core busy while the previous window is stored,
// few enough that their tracks stay small in memory.
constexpr qsizetype Window = 64;
// Track text stored between two commits. Each commit waits for the disk to take what it wrote
// (three flushes), so fewer, larger ones; about a thousand one-hour flights.
constexpr qint64 CommitBytes = 128 * 1024 * 1024;

// Decodes paths[from, from + Window) on the thread pool; the results come in file order.
QFuture<DecodedFile> decodeWindow(const QStringList &paths, qsizetype from, const TrackDefaults &defaults)
{
    return QtConcurrent::mapped(paths.mid(from, Window), [defaults](const QString &path) {
        DecodedFile d;
        try {
            if (const std::unique_ptr<TraceIGC> trace = Decodage_Complet(path, defaults, &d.undated)) {
                trace->sEngin = trace->sVoile.trimmed();
                d.flight = newFlight(*trace, true);
            }
        } catch (...) {
            d.failure = std::current_exception();
        }
        return d;
    });
}
} // namespace

ImportSummary importTrackFiles(QSqlDatabase &db, const QStringList &paths, const TrackDefaults &defaults)
{
    ImportSummary s;
    // The next window decodes while this one is stored; the writes stay on this connection, in
    // file order, so the duplicate test sees every flight stored before it as one by one would.
    QFuture<DecodedFile> next = paths.isEmpty() ? QFuture<DecodedFile>() : decodeWindow(paths, 0, defaults);
    // Commits in batches instead of once per flight (the disk's flushes were most of the time);
    // without a transaction each flight commits on its own, as before.
    bool batch = false;
    std::optional<NewFlightInserter> inserter;
    QStringList stored; // the batch's inserted files, lost together if its commit fails
    qint64 batchBytes = 0;
    const auto commit = [&] {
        if (batch && !db.commit()) {
            const QSqlError error = db.lastError();
            db.rollback();
            s.inserted -= int(stored.size());
            s.failed += int(stored.size());
            s.failedFiles.append(stored);
            if (s.firstError.isEmpty())
                s.firstError = error.nativeErrorCode() + QLatin1Char(' ') + error.databaseText();
        }
        batch = false;
        inserter.reset();
        stored.clear();
        batchBytes = 0;
    };
    for (qsizetype from = 0; from < paths.size(); from += Window) {
        const QList<DecodedFile> window = next.results();
        if (from + Window < paths.size())
            next = decodeWindow(paths, from + Window, defaults);
        if (!inserter) {
            batch = db.transaction();
            inserter.emplace(db, batch);
        }
        for (qsizetype i = 0; i < window.size(); ++i) {
            const QString &path = paths[from + i];
            const DecodedFile &d = window[i];
            if (d.failure) {
                commit(); // what was stored before it stays, as flight by flight
                std::rethrow_exception(d.failure);
            }
            if (!d.flight) {
                ++(d.undated ? s.undated : s.unreadable);
                s.failedFiles.append(path);
                (d.undated ? s.undatedFiles : s.unreadableFiles).append(path);
                continue;
            }
            QSqlError error;
            switch (inserter->insert(*d.flight, &error)) {
            case InsertResult::Inserted:
                ++s.inserted;
                stored.append(path);
                batchBytes += d.flight->trackUtf8.size();
                break;
            case InsertResult::Duplicate: ++s.alreadyStored; break;
            case InsertResult::Failed:
                ++s.failed;
                s.failedFiles.append(path);
                if (s.firstError.isEmpty())
                    s.firstError = error.nativeErrorCode() + QLatin1Char(' ') + error.databaseText();
                break;
            }
        }
        if (batchBytes >= CommitBytes || from + Window >= paths.size())
            commit();
    }
    return s;
}

QString flightsToInsertQuestion(int count)
{
    return QString::number(count) + u' ' + (count == 1 ? T(OwnText::oneFlightToInsert) : T(178));
}

QString importEndMessage(const ImportSummary &s)
{
    QString text = T(252) + QStringLiteral("\n\n");
    text += T(49) + QStringLiteral(" : ") + QString::number(s.inserted);
    text += QLatin1Char('\n') + T(203) + QStringLiteral(" : ") + QString::number(s.alreadyStored);
    text += QLatin1Char('\n') + T(293) + QStringLiteral(" : ") + QString::number(s.unreadable);
    for (const QString &path : s.unreadableFiles)
        text += QStringLiteral("\n    ") + QFileInfo(path).fileName();
    if (s.undated > 0) {
        text += QLatin1Char('\n') + T(OwnText::gpxTracksWithoutTimes) + QStringLiteral(" : ") + QString::number(s.undated);
        for (const QString &path : s.undatedFiles)
            text += QStringLiteral("\n    ") + QFileInfo(path).fileName();
    }
    if (s.failed > 0) {
        text += QLatin1Char('\n') + T(161) + QStringLiteral(" : ") + QString::number(s.failed);
        text += QLatin1Char('\n') + T(2) + s.firstError;
    }
    return text;
}

ImportFlights::ImportFlights(QString logbookPath, QStringList paths, TrackDefaults defaults,
                             QStringList unreadableBefore, QStringList undatedBefore)
    : logbookPath(std::move(logbookPath)), paths(std::move(paths)), defaults(std::move(defaults)),
      unreadableBefore(std::move(unreadableBefore)), undatedBefore(std::move(undatedBefore)), dbErrorText(T(2))
{
    publish({});
}

void ImportFlights::Event_Run()
{
    ScopedLogbookConnection connection(logbookPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!connection.open())
        throw JobFailure(dbErrorText + connection.error().text());
    ImportSummary s = importTrackFiles(connection.db(), paths, defaults);
    s.unreadable += int(unreadableBefore.size());
    s.unreadableFiles = unreadableBefore + s.unreadableFiles;
    s.undated += int(undatedBefore.size());
    s.undatedFiles = undatedBefore + s.undatedFiles;
    publish(s);
}

ImportSummary lastImportSummary()
{
    QMutexLocker lock(&summaryLock);
    return summary;
}

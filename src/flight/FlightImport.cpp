#include "flight/FlightImport.h"

#include "app/App.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookConnection.h"
#include "track/TraceIGC.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>

namespace {
QMutex summaryLock;
ImportSummary summary;

void publish(const ImportSummary &s)
{
    QMutexLocker lock(&summaryLock);
    summary = s;
}
} // namespace

ImportSummary importTrackFiles(QSqlDatabase &db, const QStringList &paths, const TrackDefaults &defaults)
{
    ImportSummary s;
    for (const QString &path : paths) {
        bool undated = false;
        std::unique_ptr<TraceIGC> trace = Decodage_Complet(path, defaults, &undated);
        if (!trace) {
            ++(undated ? s.undated : s.unreadable);
            s.failedFiles.append(path);
            (undated ? s.undatedFiles : s.unreadableFiles).append(path);
            continue;
        }
        trace->sEngin = trace->sVoile.trimmed();
        QSqlError error;
        switch (insertFlight(db, *trace, &error)) {
        case InsertResult::Inserted: ++s.inserted; break;
        case InsertResult::Duplicate: ++s.alreadyStored; break;
        case InsertResult::Failed:
            ++s.failed;
            s.failedFiles.append(path);
            if (s.firstError.isEmpty())
                s.firstError = error.nativeErrorCode() + QLatin1Char(' ') + error.databaseText();
            break;
        }
    }
    return s;
}

QString flightsToInsertQuestion(int count)
{
    const App &a = app();
    return QString::number(count) + u' ' + (count == 1 ? a.T(OwnText::oneFlightToInsert) : a.T(178));
}

QString importEndMessage(const ImportSummary &s)
{
    const App &a = app();
    QString text = a.T(252) + QStringLiteral("\n\n");
    text += a.T(49) + QStringLiteral(" : ") + QString::number(s.inserted);
    text += QLatin1Char('\n') + a.T(203) + QStringLiteral(" : ") + QString::number(s.alreadyStored);
    text += QLatin1Char('\n') + a.T(293) + QStringLiteral(" : ") + QString::number(s.unreadable);
    for (const QString &path : s.unreadableFiles)
        text += QStringLiteral("\n    ") + QFileInfo(path).fileName();
    if (s.undated > 0) {
        text += QLatin1Char('\n') + a.T(OwnText::gpxTracksWithoutTimes) + QStringLiteral(" : ") + QString::number(s.undated);
        for (const QString &path : s.undatedFiles)
            text += QStringLiteral("\n    ") + QFileInfo(path).fileName();
    }
    if (s.failed > 0) {
        text += QLatin1Char('\n') + a.T(161) + QStringLiteral(" : ") + QString::number(s.failed);
        text += QLatin1Char('\n') + a.T(2) + s.firstError;
    }
    return text;
}

ImportFlights::ImportFlights(QString logbookPath, QStringList paths, TrackDefaults defaults,
                             QStringList unreadableBefore, QStringList undatedBefore)
    : logbookPath(std::move(logbookPath)), paths(std::move(paths)), defaults(std::move(defaults)),
      unreadableBefore(std::move(unreadableBefore)), undatedBefore(std::move(undatedBefore)), dbErrorText(app().T(2))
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

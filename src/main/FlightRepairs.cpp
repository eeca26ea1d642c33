/*
 * Applies one change to a list of flights and tallies the outcome in a RepairCounts. Each loop
 * first counts the flight as selected, so skipped and failed flights are in that total, and raises
 * the updated total only after its write succeeded. The track decoding and the decision to rewrite
 * an offset come from the functions of SelectedFlight.
 */
#include "main/FlightRepairs.h"

#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "main/SelectedFlight.h"
#include "track/TraceIGC.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
void count(RepairCounts &c, const ListedFlight &f)
{
    ++c.selected;
    // -1 means no row yet, so this keeps the row of the first flight in list order, whatever
    // becomes of its repair.
    if (c.firstRow == -1)
        c.firstRow = f.row;
}
} // namespace

RepairCounts repairOffsets(QSqlDatabase &db, const QList<ListedFlight> &flights, std::shared_ptr<TrackEnv> env)
{
    RepairCounts c;
    for (const ListedFlight &f : flights) {
        count(c, f);
        const std::shared_ptr<TraceIGC> track = storedTrackHeader(db, f.id, env);
        // OffsetOnly is skipped too: a flight whose take-off time still reads as listed is neither
        // written nor counted as updated.
        if (!track || offsetRewriteFor(*track, f.listedTime) != OffsetRewrite::OffsetAndDate)
            continue;
        const QString error = writeOffsetRewrite(db, QString::number(f.id), *track, OffsetRewrite::OffsetAndDate);
        if (!error.isEmpty()) {
            Message_OK(error);
            continue;
        }
        ++c.updated;
    }
    return c;
}

RepairCounts changeGlider(QSqlDatabase &db, const QList<ListedFlight> &flights, const QString &glider)
{
    RepairCounts c;
    const QString name = glider.trimmed();
    for (const ListedFlight &f : flights) {
        count(c, f);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT V_Engin FROM Vol WHERE V_ID = ?"));
        q.addBindValue(f.id);
        if (!q.exec())
            continue;
        q.finish();
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE Vol SET V_Engin = ? WHERE V_ID = ?"));
        // Qt binds a null QString as SQL NULL, so an empty text is put in its place.
        u.addBindValue(name.isNull() ? QStringLiteral("") : name);
        u.addBindValue(f.id);
        if (!u.exec()) {
            Message_OK(u.lastError().databaseText());
            continue;
        }
        ++c.updated;
    }
    return c;
}

QString countsMessage(const RepairCounts &counts)
{
    return QString::number(counts.selected) + QLatin1Char(' ') + T(398) + QStringLiteral("  ")
           + QString::number(counts.updated) + QLatin1Char(' ') + T(399);
}

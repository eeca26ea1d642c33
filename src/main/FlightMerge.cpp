/*
 * Turns several selected flights into one in two steps: a plan is computed from reads alone, then
 * a separate call changes the database from it. planMerge loads the rows, orders them by take-off
 * and settles the surviving row, the rows to delete, the summed duration and the joined track.
 * mergeTracks carries out the whole plan in one transaction, while beginRecordMerge only deletes
 * the other rows and leaves its transaction open for the caller to end. Both delete through
 * deleteOthers, which neither commits nor rolls back itself.
 */
#include "main/FlightMerge.h"

#include "app/Texts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {
QStringList pieces(const QString &text)
{
    // Text with CR LF line ends is cut at the LF, so its pieces keep their CR; the cut at CR
    // serves text that has no LF at all.
    QStringList p = text.split(QLatin1Char('\n'));
    if (p.size() == 1)
        p = text.split(QLatin1Char('\r'));
    return p;
}

bool isBRecord(const QString &piece)
{
    return !piece.isEmpty() && piece.at(0).toUpper() == QLatin1Char('B');
}

QString endedWithCr(const QString &piece)
{
    return piece.endsWith(QLatin1Char('\r')) ? piece : piece + QLatin1Char('\r');
}
} // namespace

QString Extract_B_Rec(const QString &text)
{
    const QStringList p = pieces(text);
    if (p.size() <= 4)
        return {};
    QString out;
    for (const QString &piece : p) {
        if (isBRecord(piece) && piece.size() > 23)
            out += endedWithCr(piece);
    }
    return out;
}

QString headerRecords(const QString &text)
{
    QString out;
    for (QString piece : pieces(text)) {
        if (isBRecord(piece))
            break;
        while (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        if (!piece.isEmpty())
            out += piece + QLatin1Char('\r');
    }
    return out;
}

QString mergedDurationText(int seconds)
{
    // % and / work from the left: 3725 s gives 3725 % 3600 = 125, then 125 / 60 = 2, hence "1h2mn"
    // with no zero padding.
    return QString::number(seconds / 3600) + QLatin1Char('h') + QString::number(seconds % 3600 / 60)
           + QStringLiteral("mn");
}

QString mergeComment(int count)
{
    return QString::number(count) + QLatin1Char(' ') + T(166);
}

std::optional<MergePlan> planMerge(QSqlDatabase &db, const QList<qint64> &selected, const QDateTime &now,
                                   bool tracks)
{
    struct Found
    {
        qint64 id;
        QString date;
        int duration;
        QString igc;
        QString photo;
    };
    QList<Found> found;
    for (qint64 id : selected) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT V_Date, V_Duree, V_IGC, V_Photos FROM Vol WHERE V_ID = ?"));
        q.addBindValue(id);
        if (q.exec() && q.next())
            found.append({id, q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    }
    // Whatever order the list shows, the flights are taken by take-off, latest first.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.date > b.date; });
    const QString reference = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    MergePlan plan;
    std::optional<qint64> kept;
    QString records;
    QString header;
    // The walk goes from latest to earliest, so a value overwritten on each turn ends as the
    // earliest flight's, and putting each flight's B records in front leaves them in flying order.
    for (const Found &f : std::as_const(found)) {
        ++plan.count;
        plan.duration += f.duration;
        if (tracks) {
            const QString b = Extract_B_Rec(f.igc);
            if (!b.isEmpty()) {
                records = b + records;
                header = headerRecords(f.igc);
            }
            // The last turn decides, so the earliest flight's photo stands even when it is empty.
            // A record merge leaves the field empty.
            plan.photo = f.photo.trimmed();
        }
        // Both sides are compared as text, which follows time for the form yyyy-MM-dd HH:mm:ss;
        // the cut at 19 characters drops anything after the seconds.
        if (f.date.left(19) < reference)
            kept = f.id;
    }
    if (plan.count < 2 || !kept || (tracks && records.isEmpty()))
        return std::nullopt;
    plan.kept = *kept;
    plan.track = header + records;
    for (qint64 id : selected) {
        if (id != plan.kept)
            plan.removed.append(id);
    }
    return plan;
}

namespace {
bool deleteOthers(QSqlDatabase &db, const MergePlan &plan, QString &error)
{
    for (qint64 id : plan.removed) {
        QSqlQuery d(db);
        d.prepare(QStringLiteral("DELETE FROM Vol WHERE V_ID = ?"));
        d.addBindValue(id);
        if (!d.exec()) {
            error = d.lastError().databaseText();
            return false;
        }
    }
    return true;
}
} // namespace

QString mergeTracks(QSqlDatabase &db, const MergePlan &plan)
{
    if (!db.transaction())
        return db.lastError().databaseText();
    QString error;
    if (deleteOthers(db, plan, error)) {
        QSqlQuery u(db);
        if (plan.photo.isEmpty())
            u.prepare(QStringLiteral("UPDATE Vol SET V_Duree = ?, V_sDuree = ?, V_Commentaire = ?, V_IGC = ? "
                                     "WHERE V_ID = ?"));
        else
            u.prepare(QStringLiteral("UPDATE Vol SET V_Duree = ?, V_sDuree = ?, V_Commentaire = ?, V_IGC = ?, "
                                     "V_Photos = ? WHERE V_ID = ?"));
        u.addBindValue(plan.duration);
        u.addBindValue(mergedDurationText(plan.duration));
        u.addBindValue(mergeComment(plan.count));
        u.addBindValue(plan.track);
        // This test must match the one that chose the statement, because values go to the question
        // marks by position. Without a new photo the kept row's V_Photos stays as it is.
        if (!plan.photo.isEmpty())
            u.addBindValue(plan.photo);
        u.addBindValue(plan.kept);
        if (!u.exec())
            error = u.lastError().databaseText();
    }
    // A commit that fails falls through to the rollback as well, with its own message.
    if (error.isEmpty() && db.commit())
        return {};
    if (error.isEmpty())
        error = db.lastError().databaseText();
    db.rollback();
    return error;
}

bool beginRecordMerge(QSqlDatabase &db, const MergePlan &plan)
{
    if (!db.transaction())
        return false;
    QString error;
    if (deleteOthers(db, plan, error))
        return true;
    db.rollback();
    return false;
}

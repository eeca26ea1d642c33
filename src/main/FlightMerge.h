#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Merging selected flights into the earliest of them that took off before now.

// The B records of a stored track text, each ending with one CR.
QString Extract_B_Rec(const QString &text);
// The records before the first B record (A, H, I ...), each ending with one CR: the merged
// track keeps them so that it keeps its date.
QString headerRecords(const QString &text);

// "<h>h<m>mn", seconds dropped.
QString mergedDurationText(int seconds);
// "<n> flights merged" in the current language.
QString mergeComment(int count);

struct MergePlan
{
    qint64 kept = 0;
    QList<qint64> removed; // every other selected flight id, found or not
    int count = 0;
    int duration = 0;
    QString track; // header of the earliest flight with fixes, then all B records, earliest first
    QString photo;
};

// The plan for the selected flights; nullopt when fewer than two are found, none took off before
// `now`, or (for a track merge) no flight has a B record.
std::optional<MergePlan> planMerge(QSqlDatabase &db, const QList<qint64> &selected, const QDateTime &now,
                                   bool tracks);

// The track merge in one transaction; the database's message after a rollback, else the empty text.
QString mergeTracks(QSqlDatabase &db, const MergePlan &plan);

// The first half of a record merge: a transaction is opened and the other flights are deleted.
// The manual-flight window commits it on OK and rolls it back on any other close. False (rolled
// back) when a statement fails.
bool beginRecordMerge(QSqlDatabase &db, const MergePlan &plan);

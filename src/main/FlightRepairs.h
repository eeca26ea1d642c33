#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class TrackEnv;

// Repairs applied to the selected flights one by one; each flight's change is committed at once
// and a failure shows the database's message, then the next flight is done.

// A selected row of the list: its flight and the take-off time it shows.
struct ListedFlight
{
    int row = 0;
    qint64 id = 0;
    QString listedTime;
};

struct RepairCounts
{
    int selected = 0;
    int updated = 0;
    int firstRow = -1;
};

// The time-zone offset and take-off date-time of each flight, again from its track's first fix,
// rewritten when the take-off time of day changed. A flight whose zone cannot be found is left
// alone: its offset would be 0 and its take-off written in UTC.
RepairCounts repairOffsets(QSqlDatabase &db, const QList<ListedFlight> &flights, std::shared_ptr<TrackEnv> env = {});

// The glider of each flight becomes `glider` without its surrounding blanks.
RepairCounts changeGlider(QSqlDatabase &db, const QList<ListedFlight> &flights, const QString &glider);

// "<n> selected  <m> updated" in the current language.
QString countsMessage(const RepairCounts &counts);

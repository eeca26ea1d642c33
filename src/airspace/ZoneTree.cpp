/*
 * Reads the visible zones into the class lists of the airspace tree and writes the shown or hidden
 * mark back to table Zones. One grouped query finds the classes, then one prepared query runs
 * again for each of them. Both select on Visu = '1', the same text the setters write, so a class
 * whose zones are all hidden is not listed. The two setters share one transaction routine and
 * differ in the column they match.
 */
#include "airspace/ZoneTree.h"

#include "airspace/OpenAirValues.h"
#include "airspace/ZoneDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

bool setVisible(const QSqlDatabase &db, const QString &column, const QString &value, bool visible, QString *error)
{
    // transaction(), commit() and rollback() are not const; the copy is a second handle to the
    // same connection, so they act on the caller's database.
    QSqlDatabase conn = db;
    if (!conn.isValid() || !conn.isOpen()) {
        if (error)
            *error = QStringLiteral("no zone database");
        return false;
    }
    conn.transaction();
    QSqlQuery q(conn);
    // A column name cannot be bound, so it is joined into the text: pass only fixed names, as the
    // two callers do. An update that matches no row still counts as success.
    q.prepare(QStringLiteral("UPDATE Zones SET Visu = ? WHERE ") + column + QStringLiteral(" = ?"));
    q.addBindValue(visible ? QStringLiteral("1") : QStringLiteral("0"));
    q.addBindValue(value);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        q.finish();
        conn.rollback();
        return false;
    }
    // Ends the statement before the commit, since some drivers refuse to close a transaction while
    // a statement is active.
    q.finish();
    if (!conn.commit()) {
        if (error)
            *error = conn.lastError().text();
        conn.rollback();
        return false;
    }
    return true;
}

} // namespace

bool readZoneTree(const QSqlDatabase &db, bool selection, ZoneTreeData &out, QString *error)
{
    out = {};
    if (!db.isValid() || !db.isOpen()) {
        if (error)
            *error = QStringLiteral("no zone database");
        return false;
    }
    const QString source = zoneSource(selection);
    QSqlQuery classes(db);
    classes.setForwardOnly(true);
    if (!classes.exec(QStringLiteral("SELECT Classe,Count(Z_ID), Max(Floor) FROM ") + source
                      + QStringLiteral("  WHERE Visu = '1' GROUP BY Classe"))) {
        if (error)
            *error = classes.lastError().text();
        return false;
    }
    QSqlQuery zones(db);
    zones.setForwardOnly(true);
    // Without the reference columns two constant zeros take their place, so indexes 4 and 5 stay
    // valid and both limits read as RefSeaLevel.
    const QString references = hasLimitReferences(db) ? QStringLiteral("FloorRef, CeilingRef") : QStringLiteral("0, 0");
    zones.prepare(QStringLiteral("SELECT Z_ID, Name, Floor, Ceiling, ") + references + QStringLiteral(" FROM ") + source
                  + QStringLiteral(" WHERE Classe = ? AND Visu = '1'"));
    while (classes.next()) {
        ZoneTreeClass c;
        c.classe = classes.value(0).toString();
        c.count = classes.value(1).toInt();
        c.maxFloor = classes.value(2).toInt();
        // Each exec restarts positional binding, so this one value fills the single placeholder
        // again for the next class.
        zones.addBindValue(c.classe);
        if (zones.exec())
            while (zones.next())
                c.zones.append({zones.value(0).toString(), zones.value(1).toString(),
                                zoneLimitsText(zones.value(2).toInt(), zones.value(4).toInt(), zones.value(3).toInt(),
                                               zones.value(5).toInt())});
        out.floorMax = std::max(out.floorMax, c.maxFloor);
        out.classes.append(std::move(c));
    }
    return true;
}

QString classNodeText(const QString &classe, int count)
{
    return classe.trimmed() + u'(' + QString::number(count) + u')';
}

bool setZoneVisible(const QSqlDatabase &db, const QString &zoneId, bool visible, QString *error)
{
    return setVisible(db, QStringLiteral("Z_ID"), zoneId, visible, error);
}

bool setClassVisible(const QSqlDatabase &db, const QString &classe, bool visible, QString *error)
{
    return setVisible(db, QStringLiteral("Classe"), classe, visible, error);
}

QString zoneLimitsText(int floor, int floorRef, int ceiling, int ceilingRef)
{
    return limitText(floor, floorRef) + QStringLiteral(" - ") + limitText(ceiling, ceilingRef);
}

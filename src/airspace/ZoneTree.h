#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// What the airspace window's tree lists: the visible zones of the zone database (or of the
// selection view), grouped by class, and the marks the tree's check boxes write.

struct ZoneTreeZone
{
    QString id;   // Z_ID, as text
    QString name;
    QString limits; // floor and ceiling as shown ("SFC - 762 m AGL")
};

struct ZoneTreeClass
{
    QString classe;   // as stored
    int count = 0;
    int maxFloor = 0;
    QList<ZoneTreeZone> zones;
};

struct ZoneTreeData
{
    QList<ZoneTreeClass> classes; // in the order the database returns them
    int floorMax = 0;             // the highest floor of the classes listed, 0 for none
};

// Reads the classes and their visible zones. False, with the database's message, when the
// class query fails.
bool readZoneTree(const QSqlDatabase &db, bool selection, ZoneTreeData &out, QString *error = nullptr);

// The class node's text: the class without its blanks, then the count in brackets ("A(12)").
QString classNodeText(const QString &classe, int count);

// Marks one zone (by its Z_ID text) or every zone of a class of table Zones shown or hidden,
// the value bound, then commits. False, nothing committed, with the database's message.
bool setZoneVisible(const QSqlDatabase &db, const QString &zoneId, bool visible, QString *error = nullptr);
bool setClassVisible(const QSqlDatabase &db, const QString &classe, bool visible, QString *error = nullptr);

// A zone's floor and ceiling as the tree shows them: "SFC - FL 95".
QString zoneLimitsText(int floor, int floorRef, int ceiling, int ceilingRef);

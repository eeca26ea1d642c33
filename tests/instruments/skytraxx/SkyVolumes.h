/*
 * Gives the tests a volume list of their own and the folder trees to put on it. A test lays out a
 * root with one of the makeSkytraxx functions and passes it with a size to installVolumes; the
 * detection then gets its roots and sizes from that list. The installed provider owns the list,
 * and the test keeps a reference to change it between two steps. That reference must not be used
 * once another provider is set.
 */
#pragma once

#include "instruments/VolumeInstruments.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <stdexcept>

// Skytraxx volumes laid out in temporary folders, each with the total size the detection sees.
class SizedVolumes : public VolumeProvider
{
public:
    struct Volume
    {
        QString root;
        qint64 kb;
    };
    QStringList roots() const override
    {
        // Only the listing of the roots fails; totalKb goes on answering.
        if (throwing)
            throw std::runtime_error("the volume list vanished");
        QStringList out;
        for (const Volume &v : list)
            out << v.root;
        return out;
    }
    qint64 totalKb(const QString &root) const override
    {
        // The root is compared as text, so it must be spelled as in the list; an unknown one has
        // size 0.
        for (const Volume &v : list)
            if (v.root == root)
                return v.kb;
        return 0;
    }
    QList<Volume> list;
    bool throwing = false;
};

inline SizedVolumes &installVolumes(QList<SizedVolumes::Volume> list)
{
    auto volumes = std::make_unique<SizedVolumes>();
    volumes->list = std::move(list);
    // Taken before the move, since the pointer is null afterwards.
    SizedVolumes &kept = *volumes;
    setVolumeProvider(std::move(volumes));
    return kept;
}

inline void makeFile(const QString &path, const QByteArray &content = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too, and qFatal ends the whole run rather than testing on
    // a broken tree.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A Skytraxx 2 root: the marker folders, and the given year folders under FLIGHTS.
inline void makeSkytraxx2(const QString &root, const QStringList &years = {})
{
    for (const char *name : {"FIRMWARE", "SYSTEM", "SETUP", "FLIGHTS", "COMPETITION", "WAYPOINTS", "AIRSPACES",
                             "ELEVATION"})
        QDir().mkpath(QDir(root).filePath(QLatin1String(name)));
    for (const QString &year : years)
        QDir().mkpath(root + QStringLiteral("/FLIGHTS/") + year);
}

inline void makeSkytraxx3(const QString &root, const QStringList &years = {})
{
    for (const char *name : {"update", "pilot_profiles", "flights", "waypoints", "airspaces"})
        QDir().mkpath(QDir(root).filePath(QLatin1String(name)));
    for (const QString &year : years)
        QDir().mkpath(root + QStringLiteral("/flights/") + year);
}

// The settings files of a Skytraxx 2 as the instrument writes them.
inline const QByteArray SampleSystem = "Firmware:2.16 build 7\r\nHardware:B\r\nSerial:00421\r\n";
// These lines end in LF alone, unlike the CRLF of SampleSystem.
inline const QByteArray SampleHeader = "IDAB1\nHOPLTPILOT: JEAN DUPONT          \n"
                                       "HOGTYGLIDERTYPE: ADVANCE IOTA          \n"
                                       "HOCCLCOMPETITION CLASS: FAI-3                 \n"
                                       "CIVILID: 0000000\nCOMPID: 0000\n";

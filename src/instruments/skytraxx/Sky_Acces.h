#pragma once

#include "instruments/skytraxx/SkyParam.h"

#include <QString>
#include <QStringList>

// One reading of a Skytraxx 2 or 3, whose memory mounts as a volume. A user makes a new object,
// runs one detection and, when a volume was found, one binding; the reading job of the flight
// window also reads the settings of a Skytraxx 2 (Lit_Param).
//
// Skytraxx 2 root: FIRMWARE, SYSTEM (system.txt), SETUP (setupdata.txt, igcheader.txt),
// FLIGHTS (one entry per year), COMPETITION, WAYPOINTS, AIRSPACES, ELEVATION.
// Skytraxx 3 root: update, pilot_profiles, flights, waypoints, airspaces.
//
// Folder members hold absolute paths whether or not the entry exists; empty means unbound.
// Nothing here creates, moves or deletes anything on the instrument except the two writers of
// the settings folder.
class Sky_Acces
{
public:
    int CurrYear = -1;  // 0 once a binding found a year entry, -1 otherwise
    int No_Volume = 0;  // the found volume's index in the volume list, -1 for none
    QString VolumeRoot; // the found volume's root
    QString Firmware;
    QString SerialNo;
    QString fRepAirSpace, fRepCompet, fRepElevation, fRepSetup, fRepSystem, fRepVols, fRepWpts;
    Sky_Param Param;
    bool ParamOK = false;
    QStringList Tb_Log;  // files gathered by Explo_Folder
    QStringList Tb_Year; // the year entries of the flight folder, newest first

    // The volume filter: total size strictly between `lowerKb` and 8,000,000 KB.
    static bool sizeFits(qint64 totalKb, qint64 lowerKb);

    // Walk the volumes from the last index down; the first that passes the size filter and
    // carries the markers wins. Skytraxx 2: FIRMWARE, SYSTEM, SETUP, FLIGHTS. Skytraxx 3:
    // pilot_profiles, airspaces, update, flights.
    void Detecte_SD();
    void Detecte_SD3();
    // The AIRSPACES folder of a Skytraxx 2 (lower bound 1,900,000 KB): the first volume with
    // FIRMWARE, SYSTEM and SETUP ends the walk, whether or not it holds AIRSPACES. Empty for none.
    QString Detecte_Airsp();

    // Bind the folders of volume No_Volume and probe the years from `currentYear` down to 2010.
    // The volume gone from the list leaves CurrYear at -1.
    void Lit_SD(int currentYear);
    void Lit_SD3(int currentYear);
    void Lit_SD();  // with this year
    void Lit_SD3();

    // Appends every file below `folder` whose name holds "IGC" (any case) to Tb_Log: a
    // depth-first walk with an explicit stack, a folder's entries taken back last first.
    void Explo_Folder(const QString &folder);

    // Reads setupdata.txt, igcheader.txt and system.txt into Param, Firmware and SerialNo and
    // sets ParamOK: setupdata.txt must be there and decode; a missing header or system file
    // leaves the flag as it was.
    void Lit_Param();
    // Replaces the instrument's setupdata.txt (never creates it) with Make_Setup(Param) in one
    // step: a failed write keeps the old file. Then removes "._setupdata.txt".
    bool Ecrit_Setup();
    // Writes Make_Header(Param) as `name` in the settings folder, creating it when missing,
    // then removes "._" + name. `name` must be a plain file name.
    bool Ecrit_IGCHeader(const QString &name);

private:
    void detect(const QStringList &markers);
    void bind(const QStringList &names, int currentYear);
};

// Removes the AppleDouble twin "._<name>" beside `path`, when there is one.
void removeAppleDoubleTwin(const QString &path);

// Writes Make_Header(param) to `path` in one step (the settings window's ".cfg" copies).
bool writeHeaderFile(const QString &path, const Sky_Param &param);

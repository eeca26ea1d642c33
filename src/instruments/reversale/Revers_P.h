#pragma once

#include <QString>

// The Reversale's settings as its parameter file PARAM.VGP holds them. Texts keep their fixed
// widths as stored (the names are padded with blanks to 10 characters); counted values are
// already lowered by one. A new record is empty: every number 0, every text empty.
struct Revers_P
{
    int Volume = 0;
    QString AlarmeDescente;
    int Param100 = 0;
    QString IntervalleLogGPS;
    int AmortissementVario = 0;
    QString IntervalleFinesse;
    int LogOnOff = 0;
    int GPSOnOff = 0;
    QString DecalageHoraire;
    int Param500 = 0;
    int FormatTrace = 0;
    QString NomDuPilote;  // 10 characters
    QString NomDeVoile;   // 10 characters: the glider flown when no aircraft list is used
    int VolLibreOuMoteur = 0;
    int TypeAltitude = 0;
    QString FrequenceVario;
    int IntegrationVz = 0;
    QString SeuilBeep;
    int TypeOrientation = 0;
    int EvoFreq = 0;
    int EvoInter = 0;
    QString CodeCompetition;
    int AvecRayonVariable = 0;
    QString RayonPardefaut;
    int SignalApprocheBalise = 0;
    int NbAppareils = 0;  // aircraft names in use; 1 when only the glider name is used
    QString Appareils;    // 43 characters: up to four names of 10 joined by ","
};

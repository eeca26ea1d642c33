#pragma once

#include "airspace/OpenAirParser.h"
#include "airspace/ZoneDatabase.h"
#include "airspace/ZoneRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The airspace library's state for the set being shown, and its operations. One instance for
// the program (openAirLib()). The decoding job alone uses the decoding state while it runs; the
// window reads the results once the job's end flag is up. Everything else runs on the main
// thread.
class OpenAirLib
{
public:
    // Decoding (the job's inputs and results)
    QString Texte_OA;       // the OpenAir text to decode
    QString Nom_Dbz;        // its file name without extension
    DbzSource Source_OA;    // what identifies that file, kept in the zone database
    QString Forme_SansNom = QStringLiteral("%1, line %2"); // the name of a zone without "AN"
    QList<ZA> Tb_ZA;        // the zones decoded, or drawn
    QList<OpenAirProblem> Problemes; // the lines the last decoding could not read
    int Statut_OA = 0;      // 0 set written, 1 database not written, 2 no zone
    int Duree_OA = 0;       // milliseconds
    QString Dbz_Cree;       // the zone database the last decoding wrote

    QString Texte_Page;     // the last text taken from a map page (selection, drawn shapes)
    QString Fichier_Carte;  // the map page file
    ZoneBounds Lim;         // the selection rectangle
    QString Path_Reverbin;  // the converter found by the last search

    // Reads Texte_OA into Tb_ZA, builds the outlines and writes the zone database
    // <folder>/<Nom_Dbz>.dbz. Runs on the decoding job's thread; shows nothing.
    void Decodage_OpenAir(const QString &folder);

    // The open zone database (main thread). Invalid when none is open.
    QSqlDatabase Db_Zones() const;
    QString dbzFile() const { return dbzPath; }
    bool hasZones() const;
    // Connects to a zone database without touching its marks (after a decoding).
    bool connectDbz(const QString &file);
    // Opens a zone database and shows all its zones again: 0 no file, 1 no connection (row 37
    // shown), 2 open (an update error is shown with row 681).
    int Ouvre_Dbz(const QString &file);
    // Shows all zones again, commits and closes the connection.
    void Reset_Visu();
    void closeDbz();

    // Replaces SELECT_VIEW by the zones meeting the rectangle of Texte_Page.
    bool Cree_Vue_Selection();

    // Writes the map page of the visible zones whose floor is at most floorLimit, from the table
    // or the selection view, into the run's temporary folder (Fichier_Carte). Row 678 when
    // there is no zone or no usable limit, row 656 when the file cannot be written.
    bool Carte_Zones(const QString &floorLimit, bool selectionOnly);

    // Writes the visible zones under the floor limit as an OpenAir file (banner, the stored zone
    // texts, the added text) with CR LF, in Windows-1252, or in UTF-8 when a character needs it. False when no zone qualifies (nothing is
    // written) or the file could not be written (row 321).
    bool Ecrit_OpenAir(const QString &file, bool selection, const QString &floorLimit, const QString &added);

    // Turns the drawn-shapes text of Texte_Page into zone records in Tb_ZA.
    void Decodage_Dessin();

    // The Reversale converter: found in the applications folder or beside the program (row 514
    // when absent), run on an OpenAir file with the file and its folder as arguments.
    bool Cherche_Reverbin();
    bool Conversion_Reverbin(const QString &file);
    // Where the converter is looked for, in order; tests replace them.
    QStringList reverbinCandidates;
    int reverbinTimeoutMs = 10 * 60 * 1000;

private:
    QString dbzPath;
};

OpenAirLib &openAirLib();

// The folders where the Reversale converter is looked for: the applications folder's
// Vantil_Lib, then the program's own.
QStringList defaultReverbinCandidates();

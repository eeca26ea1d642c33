#pragma once

#include "imports/SiteFileImport.h"

#include <QString>

// The starters of the import jobs. Each starts its job on the open logbook's file under the
// wait window W_Wait2 (title row, a bar stepping to 10, a check every 500 ms) and returns at
// once; false when another job runs. The caller has set App::Fen_Origine; Fin_Import ends them.
// The file goes to the job itself: App::Wimport, the import folder, is never touched.

// The site directory file in App::Thread_Kml_Fic (text row 612).
bool Lance_Import_PGE();
// A site file (row 134): one the user picked stays, a downloaded site list is deleted after use.
bool Lance_Import_CSV(const QString &file, Import_CSV::Source source = Import_CSV::Source::Picked);
// A ParaWing logbook export (row 660).
bool Lance_Import_Vols(const QString &file);
// The locality update of the sites window (row 613); sets App::Fen_Origine to "W_Site".
bool Maj_Communes();

// Registers the import starters the main window calls and the imports' completion steps;
// once, at start-up.
void registerImports();

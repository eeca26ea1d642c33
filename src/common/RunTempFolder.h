#pragma once

#include <QString>

// The private temporary folder of this run of the program: created on first use with access
// for the user alone, under a name no other program can guess, and removed with its content
// when the program ends. Temporary files go there, never under fixed names in the shared
// temporary folder. Throws MissingObject when the folder cannot be created; a later call tries
// again.
QString runTempFolder();

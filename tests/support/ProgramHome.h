#pragma once

#include "support/TestApp.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The program's home as a pilot's first days leave it: the work folder "Documents/Vantil" of the
// test's home, a logbook "Vantil.db" in it holding real flights stored by the program's own
// insertion, and a settings file naming both.

// The work folder, created.
QString programWorkFolder(TestApp &t);

// Creates the logbook in `work` and stores the flights of the named files of tests/data/igc.
void storeRealFlights(const QString &work, const QStringList &igcNames);

// Writes the settings file naming `work` as work, import and logbook folder, English as the
// language and a 900*681 window, then `lines` (by their number, from 1) over those.
void writeSettingsNaming(TestApp &t, const QString &work, const QHash<int, QString> &lines = {});

// All three; returns the work folder.
QString setUpProgramHome(TestApp &t, const QStringList &igcNames, const QHash<int, QString> &lines = {});

#pragma once

#include <QString>

// The files the airspace window writes beside the zone database: the work folder's "Airspace"
// folder, the names the save dialogs give, and the zone database a written file makes stale.

// <work folder>/Airspace, created when missing; empty when there is no work folder or the
// folder cannot be made.
QString airspaceFolder();

// The chosen name with ".txt" added when it has no extension (a name ending in "." or in a
// blank after the dot counts as having none).
QString withTxtWhenNoExtension(const QString &path);

// The zone database named like `file` in its folder: <folder>/<name without extension>.dbz.
QString siblingDbz(const QString &file);
// Removes that database, so that the file is decoded anew the next time it is opened. The set
// shown keeps its open connection.
void removeSiblingDbz(const QString &file);

// Reads a whole OpenAir file as text (UTF-8, else Windows-1252). False when it cannot be read.
bool readOpenAirFile(const QString &file, QString &text);

// The filter of the dialogs that open an OpenAir file: the names such files have (".txt",
// ".openair", ".air"), then all files.
QString openAirOpenFilter();

// The OpenAir file a zone database was decoded from: the file its Source table names in its
// folder, else the file named like it with ".txt", ".openair" or ".air" there. Empty when none
// exists.
QString dbzSourceFile(const QString &dbz);

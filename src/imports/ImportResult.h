#pragma once

#include <QString>

// What one import did with its file. The jobs leave it for their completion step (and `stored`
// in App::Compteur too); the synchronous Flychart import reads it at once.
struct ImportResult
{
    enum class File {
        Read,        // the file was read; its lines are counted below
        Unreadable,  // missing, or it could not be read: nothing was imported
        NotOfFormat, // not a file of this import: nothing was imported
    };
    File file = File::Read;
    QString path;          // the file, for the messages
    int stored = 0;        // rows inserted or updated
    int skipped = 0;       // lines or waypoints that could not be read
    int duplicates = 0;    // sites at a position the logbook holds already
    int alreadyThere = 0;  // flights the logbook holds already (same date, time and duration)
    int refused = 0;       // rows the database refused
    QString firstRefusal;  // the database's text for the first of them
};

// Written by a job before its end flag, read by the completion step after it.
void publishImportResult(const ImportResult &result);
ImportResult lastImportResult();

// The lines that tell what went wrong, in the current language: the unreadable or foreign
// file, the skipped lines, the refused rows. Empty when nothing went wrong.
QString importProblems(const ImportResult &result);

// What the end of an import shows and refreshes, by the window that asked for it (letter case
// ignored): "W_Site" shows the count with text row 78 and refreshes the site list,
// "W_Main_Vols" the count with row 134 and rebuilds the main window's years; any other origin
// shows nothing but the problems.
struct ImportEnd
{
    enum class Refresh { None, SiteList, MainYears };
    QString message; // empty: no message
    Refresh refresh = Refresh::None;
};
ImportEnd importEnd(const QString &origin, const ImportResult &result);

#pragma once

#include <QAction>
#include <QString>

#include <functional>

// The recent-file entries of the File menu: at most one under LastOpenTrack (the last track
// previewed) and one under LastOpenOA (the last airspace file opened). The caption is the
// file's path; choosing the entry opens the file again and leaves the entry in place. An entry
// whose opener is not there yet is disabled, and so is its sub-menu.

class OpenRecentMenuTrace : public QAction
{
    Q_OBJECT

public:
    OpenRecentMenuTrace(const QString &path, QObject *parent);

    // Reads the track again under the wait window. A missing or unreadable file, or a name
    // whose extension is neither IGC nor GPX (any case), gives row 681 and no wait window.
    bool Event_Action();

    // The path the caption shows.
    QString path() const { return filePath; }

private:
    QString filePath;
};

class OpenRecentMenuOA : public QAction
{
    Q_OBJECT

public:
    OpenRecentMenuOA(const QString &path, QObject *parent);

    // Opens the airspace file in the airspace window; a missing file gives row 681.
    bool Event_Action();

    QString path() const { return filePath; }

private:
    QString filePath;
};

// Puts the path as the one entry of its menu, replacing the entry there; also kept in
// App::recentTrack / App::recentOpenAir.
void Ajoute_Recent_Trace(const QString &path);
void Ajoute_Recent_OA(const QString &path);

// The airspace window's opener of a file; the airspace area sets it at start-up. Until it
// does, the airspace entry is disabled.
void setAirspaceFileOpener(std::function<void(const QString &file)> opener);

// Enables each entry only while it can do its work (the track readers and their step, the
// airspace opener), and each sub-menu only while it holds an enabled entry.
void refreshRecentEntries();

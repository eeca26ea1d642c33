#pragma once

#include <QAction>
#include <QString>

#include <functional>

// The recent-file entries of the File menu: at most one under LastOpenTrack (the last track
// previewed) and one under LastOpenOA (the last airspace file opened). The caption is the
// file's path; choosing the entry opens the file again and leaves the entry in place.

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
// does, choosing an airspace entry whose file exists does nothing.
void setAirspaceFileOpener(std::function<void(const QString &file)> opener);

#pragma once

#include "common/SingleWindow.h"
#include "flight/FolderScan.h"
#include "track/TraceIGC.h"

#include <QMainWindow>
#include <QString>

class QPushButton;
class QTableWidget;

// The folder import window: the track files of a folder and its sub-folders, those whose
// flight is not yet in the logbook ticked; inserts the ticked files, or clears the folder of
// the unticked ones.
class W_Import : public QMainWindow, public SingleWindow<W_Import>
{
    Q_OBJECT

public:
    enum Column { DateColumn = 0, TimeColumn = 1, NameColumn = 2, PilotColumn = 3, PathColumn = 6 };

    // The main window's import button: the import folder of the settings when it exists, then
    // the window, not modal.
    static W_Import *openFromMain();

    QString CurrFolder;
    TraceIGC CurrTrace;

    QTableWidget *Lsb_igc() const { return list; }
    QPushButton *pb_Select() const { return select; }
    QPushButton *pb_Unselect() const { return unselect; }
    QPushButton *pb_Maj() const { return maj; }
    QPushButton *pb_Clean() const { return clean; }

    void Traduction();
    void Event_Open();
    // Rebuilds the list from CurrFolder and the logbook.
    void Ini_Folder3();
    void LoadFolderMBS(const QString &folder);

    void pb_Select_Action();
    void pb_Unselect_Action();
    // Runs Insertion_Carnet.
    void pb_Maj_Action();
    void pb_Clean_Action();

    // Asks to go on with `count` ticked files.
    bool Insertion_Dialog(int count);
    // Confirms, then imports the ticked files as a job under the wait window; the job's
    // completion step reports and rebuilds the list.
    void Insertion_Carnet();

    // The paths of the ticked, or of the unticked, rows.
    QStringList rowPaths(bool ticked) const;

private:
    friend class SingleWindow<W_Import>;
    W_Import();

    void addRow(const ScannedFile &file);
    void sortByColumn(int column);

    QTableWidget *list;
    QPushButton *select;
    QPushButton *unselect;
    QPushButton *maj;
    QPushButton *clean;
    QStringList unreadableFiles; // track files of the last listing that got no row
    QStringList undatedFiles;    // GPX tracks of the last listing without times
    int sortedColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

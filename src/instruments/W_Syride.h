#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

struct FlightRowMenu;
class QLabel;
class QPushButton;
class QTableWidget;
class TraceIGC;

// The Syride's flights: the IGC files below ~/syride/parapente, with their take-off date, time
// and site, ticked when the logbook does not hold them yet. The ticked ones go into the
// logbook, then every flight folder moves to ~/syride/archives and the window closes.
class W_Syride : public QMainWindow, public SingleWindow<W_Syride>
{
    Q_OBJECT

public:
    // Cells of a row: 0 the box and number, 1 date, 2 time, 3 site, 4 latitude, 5 longitude,
    // 6 the SQL take-off (hidden columns); the path and the NEW/OLD status live with cell 0.
    enum Column { NumberColumn = 0, DateColumn, TimeColumn, SiteColumn, LatitudeColumn, LongitudeColumn, SqlColumn };
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int StatusRole = Qt::UserRole + 1;

    QStringList Tb_Log;
    std::unique_ptr<TraceIGC> CurrTrace;

    QTableWidget *Lsb_igc() const { return list; }
    QLabel *lb_Transfert() const { return transfer; }
    QLabel *lb_Transfert1() const { return transfer1; }
    QPushButton *pb_Maj() const { return update; }
    QPushButton *pb_Unselect() const { return unselect; }

    void Traduction();
    // Scans the Syride folder and fills the list, or closes the window when it holds no file.
    void Cherche_Vols();
    void Display_Vols();
    void pb_Unselect_Action();
    void Insertion_Carnet();
    bool Insertion_Dialog(int count);
    bool Decodage_Complet(const QString &path);
    void Visualisation();
    void Deco_Google_Map();
    void Archivage_Vols();
    // The context menu's two actions on the selected row: "Visu" or "Deco".
    void contextAction(const QString &tag);

private:
    friend class SingleWindow<W_Syride>;
    W_Syride();
    FlightRowMenu rowMenu();

    QTableWidget *list;
    QLabel *transfer;
    QLabel *transfer1;
    QPushButton *unselect;
    QPushButton *update;
};

// Registers the entry through which the main window and the download window open the Syride
// window: it finds the Syride folder, translates and searches.
void registerSyride();

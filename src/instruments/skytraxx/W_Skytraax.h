#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

struct FlightRowMenu;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class Sky_Acces;
class TraceIGC;

// The flights of a Skytraxx, one year at a time: each row NEW (ticked) or OLD against the
// logbook; the ticked ones go into the logbook; a row's track is previewed, its take-off mapped
// or its file deleted from the instrument. Opened by the reading job's completion step on the
// reading it left in App::Thread_Sky, of which the window keeps its own reference.
class W_Skytraax : public QMainWindow, public SingleWindow<W_Skytraax>
{
    Q_OBJECT

public:
    // Cells of a row: 0 the box and number, 1 date, 2 time, 3 site, then the hidden 4 latitude,
    // 5 longitude, 6 take-off "yyyy-MM-dd HH:mm:ss"; the path and the NEW/OLD mark live with cell 0.
    enum Column { NumberColumn = 0, DateColumn, TimeColumn, SiteColumn, LatitudeColumn, LongitudeColumn, SqlColumn };
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int StatusRole = Qt::UserRole + 1;

    QStringList Tb_Log;
    std::unique_ptr<TraceIGC> CurrTrace;
    qint64 Chrono = 0; // start of the running timing, in skytraxxTicks; 0 for none

    QTableWidget *Lsb_igc() const { return list; }
    QComboBox *PopupYear() const { return years; }
    QLabel *lb_Transfert() const { return transfer; }
    QLabel *lb_Transfert1() const { return transfer1; }
    QToolButton *bv_Reglages() const { return settings; }
    QPushButton *pb_Unselect() const { return unselect; }
    QPushButton *pb_Maj() const { return update; }
    QLabel *Lb_Lire() const { return readHint; }
    QPushButton *pb_Lire() const { return read; }
    const std::shared_ptr<Sky_Acces> &reading() const { return sky; }

    // Takes the reading of App::Thread_Sky: the years in the pop-up, CurrYear selected and
    // searched. Runs when the window is made, and again when a new reading finds it open.
    void Event_Open();
    void Traduction();
    void Cherche_Vols();
    void Display_Vols();
    void pb_Unselect_Action();
    bool Insertion_Dialog(int count);
    void Insertion_Carnet();
    bool Decodage_Complet(const QString &path);
    void Visualisation();
    void Deco_Google_Map();
    void Del_Vol();
    void bv_Reglages_Action();
    void pb_Lire_Action();
    // The context menu's actions on the selected row: "Visu", "Deco" or "Del".
    void contextAction(const QString &tag);
    // The first selected row, -1 for none.
    int selectedRow() const;

private:
    friend class SingleWindow<W_Skytraax>;
    W_Skytraax();
    void AddMenuHandlers();
    FlightRowMenu rowMenu();
    void endSearch();

    std::shared_ptr<Sky_Acces> sky;
    QTableWidget *list;
    QComboBox *years;
    QLabel *transfer;
    QLabel *transfer1;
    QToolButton *settings;
    QPushButton *unselect;
    QPushButton *update;
    QLabel *readHint;
    QPushButton *read;
};

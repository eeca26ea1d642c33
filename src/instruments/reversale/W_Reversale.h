#pragma once

#include "common/SingleWindow.h"
#include "instruments/reversale/ReversaleFlights.h"

#include <QMainWindow>

#include <memory>

struct FlightRowMenu;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class TrackEnv;

// The flights of the Reversale's card, one year at a time, with the card's monthly and yearly
// totals and its LOG and COMPET counts. Each row is NEW (checked) or OLD against the logbook;
// the checked NEW ones go into the logbook, a row's track is previewed, its take-off mapped or
// its flight deleted from the card after a dated backup. Works on the card object that the
// reading job left in App::Thread_Rever, of which it keeps no copy: every drawing reads it again.
class W_Reversale : public QMainWindow, public SingleWindow<W_Reversale>
{
    Q_OBJECT

public:
    // Cells of a row: 0 the box and number, 1 date dd/mm/yy, 2 time, 3 duration, 4 altitude,
    // then the hidden 5 latitude, 6 longitude, 7 the line's index, 8 "NEW" or "OLD". The
    // flight's number within its day is the row's tag (DayRole of cell 0).
    enum Column { NumberColumn = 0, DateColumn, TimeColumn, DurationColumn, AltitudeColumn,
                  LatitudeColumn, LongitudeColumn, IndexColumn, StatusColumn, ColumnCount };
    static constexpr int DayRole = Qt::UserRole;

    QTableWidget *Lsb_Vols() const { return list; }
    QComboBox *PopupYear() const { return years; }
    QPushButton *pb_Maj() const { return update; }
    QPushButton *pb_Unselect() const { return unselect; }
    QToolButton *bv_Reglages() const { return settings; }
    QToolButton *bv_Envoi() const { return send; }
    QToolButton *bv_Build() const { return build; }
    QLabel *lb_Transfert() const { return transfer; }
    QLabel *lb_Transfert1() const { return transfer1; }
    QLabel *Lb_NbLog() const { return logCount; }
    QLabel *Lb_NbCompet() const { return competCount; }
    QFrame *Separator1() const { return separator; }
    // A label of the monthly grid by its name ("Nb_Vol_07", "Lb_Tot_12", "Nb_Mn_Total" ...).
    QLabel *gridLabel(const QString &name) const;

    // The tracks' context for the flights taken from the card; the program's when empty.
    std::shared_ptr<TrackEnv> trackEnv;
    // How a deletion removes and renames the card's files.
    CardFileOps fileOps = CardFileOps::system();

    void Event_Open();
    void PopupYear_Change();
    void Display(bool force);
    void Affichage();
    void Remplit_Lsb_Vols();
    void Traduction();
    void pb_Unselect_Action();
    void pb_Maj_Action();
    void Maj_Carnet();
    void bv_Reglages_Action();
    void bv_Envoi_Action();
    void bv_Build_Action();
    void Deco_Google_Map();
    void Visualisation();
    void Del_Vol();
    // Copies the track `f` and the shown year's yearly file into a folder named by the clock's
    // time under the work folder's Reversale/Sauvegarde.
    // False, after saying why, when the backup is not whole: the deletion then stops.
    bool Sauvegarde_Vol(const QString &f);
    // The context menu's actions on the selected row: "Visu", "Deco" or "Del".
    void contextAction(const QString &tag);
    // The selected row, -1 for none.
    int selectedRow() const;

private:
    friend class SingleWindow<W_Reversale>;
    W_Reversale();
    void CreateControls();
    FlightRowMenu rowMenu();
    void setBusy(bool busy);
    void clearGrid();
    QList<CardFlightRow> shownRows() const;

    QTableWidget *list = nullptr;
    QComboBox *years = nullptr;
    QPushButton *update = nullptr;
    QPushButton *unselect = nullptr;
    QToolButton *settings = nullptr;
    QToolButton *send = nullptr;
    QToolButton *build = nullptr;
    QLabel *transfer = nullptr;
    QLabel *transfer1 = nullptr;
    QLabel *logCount = nullptr;
    QLabel *competCount = nullptr;
    QFrame *separator = nullptr;
};

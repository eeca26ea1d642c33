#pragma once

#include "common/SingleWindow.h"
#include "stats/StatCharts.h"

#include <QDateTime>
#include <QMainWindow>

class Anchors;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct LogbookTotals;

// The statistics window: the totals and means of the whole logbook, the totals of one chosen
// year, and one of six charts over a chosen range of years. Everything is computed while it
// opens and on its own pop-ups and buttons; nothing outside refreshes it.
class W_Stat : public QMainWindow, public SingleWindow<W_Stat>
{
    Q_OBJECT

public:
    // What the main window's statistics button does: the open window comes forward; otherwise
    // a new one computes everything and shows itself, or, for a logbook without flights, goes
    // again without a word (nullptr).
    static W_Stat *openFromMain();

    // The first and last flight of the totals shown last (whole logbook or range).
    QDateTime dDeb;
    QDateTime dFin;
    // True while the window opens: the range pop-ups' changes do nothing then.
    bool First = true;
    // The chart on show, by its number (StatChart); 0 before the first.
    int NumGraph = 0;

    // The open step: captions, totals, the year lists and the monthly flights chart. False when
    // the logbook has no flight: the window is then not to be shown.
    bool Event_Open();
    void Traduction();
    // The totals and means of the whole logbook, the year lists and the year panel; false,
    // changing nothing, when the logbook has no flight.
    bool Stat_carnet();
    // The totals and means of the years `first` to `last`; nothing changes when they hold no
    // flight.
    void Stat_carnet_Bornes(const QString &first, const QString &last);
    void Build_List_Year(int years);
    // The year panel for the year `yearsBefore` years before the year of dFin.
    void Calc_Year(int yearsBefore);

    void PopupYear_Change();
    void PopupYear1_Change();
    void PopupYear2_Change();
    void btVolsTotal_Action();
    void btHeuresTotal_Action();
    void btVolsCum_Action();
    void btHeuresCum_Action();
    void btVoiles_Action();
    void btSites_Action();

    void Chart_Tot_Vols(const QString &first, const QString &last);
    void Chart_Tot_Heures(const QString &first, const QString &last);
    void Chart_Cum_Vols(const QString &first, const QString &last);
    void Chart_Cum_Heures(const QString &first, const QString &last);
    void Chart_Cum_Voiles(const QString &first, const QString &last);
    void Chart_Cum_Sites(const QString &first, const QString &last);
    // The chart on show again, for the current range.
    void Actu_Graphique();

    QFrame *Rectangle1() const { return c.Rectangle1; }
    QLabel *Label1() const { return c.Label1; }
    QLabel *Label2() const { return c.Label2; }
    QLabel *Label3() const { return c.Label3; }
    QLabel *Label4() const { return c.Label4; }
    QLabel *Label5() const { return c.Label5; }
    QLabel *Label6() const { return c.Label6; }
    QLabel *lb_First() const { return c.lb_First; }
    QLabel *lb_Last() const { return c.lb_Last; }
    QLabel *lb_Period() const { return c.lb_Period; }
    QLabel *lb_NbVols() const { return c.lb_NbVols; }
    QLabel *lb_Hours() const { return c.lb_Hours; }
    QFrame *Rectangle2() const { return c.Rectangle2; }
    QLabel *Label7() const { return c.Label7; }
    QLabel *Label8() const { return c.Label8; }
    QLabel *Label9() const { return c.Label9; }
    QLabel *Label10() const { return c.Label10; }
    QLabel *Label11() const { return c.Label11; }
    QLabel *lb_M_NbVols() const { return c.lb_M_NbVols; }
    QLabel *Label12() const { return c.Label12; }
    QLabel *lb_M_NbHours() const { return c.lb_M_NbHours; }
    QLabel *lb_M_Duree() const { return c.lb_M_Duree; }
    QLabel *lb_M_VolsM() const { return c.lb_M_VolsM; }
    QLabel *lb_M_DureeM() const { return c.lb_M_DureeM; }
    QFrame *Rectangle3() const { return c.Rectangle3; }
    QLabel *Label14() const { return c.Label14; }
    QLabel *Label15() const { return c.Label15; }
    QLabel *Label16() const { return c.Label16; }
    QLabel *Label17() const { return c.Label17; }
    QLabel *Label18() const { return c.Label18; }
    QLabel *lb_Curr_Duree() const { return c.lb_Curr_Duree; }
    QLabel *lb_Curr_VolsM() const { return c.lb_Curr_VolsM; }
    QLabel *lb_Curr_DureeM() const { return c.lb_Curr_DureeM; }
    QComboBox *PopupYear() const { return c.PopupYear; }
    QLabel *lb_Curr_Hours() const { return c.lb_Curr_Hours; }
    QLabel *lb_Curr_NbVols() const { return c.lb_Curr_NbVols; }
    QWidget *Canvas1() const { return c.Canvas1; }
    QGroupBox *gpRd() const { return c.gpRd; }
    QComboBox *PopupYear2() const { return c.PopupYear2; }
    QComboBox *PopupYear1() const { return c.PopupYear1; }
    QLineEdit *tx_Filtre() const { return c.tx_Filtre; }
    QPushButton *btVolsTotal() const { return c.btVolsTotal; }
    QPushButton *btHeuresTotal() const { return c.btHeuresTotal; }
    QPushButton *btVolsCum() const { return c.btVolsCum; }
    QPushButton *btHeuresCum() const { return c.btHeuresCum; }
    QPushButton *btVoiles() const { return c.btVoiles; }
    QPushButton *btSites() const { return c.btSites; }

private:
    friend class SingleWindow<W_Stat>;
    W_Stat();

    // W_StatLayout.cpp
    void CreateControls();
    void bindEvents();
    void AddMenuHandlers();

    void drawChart(StatChart which, const QString &first, const QString &last);
    void showTotals(const LogbookTotals &totals);

    struct Controls
    {
        QFrame *Rectangle1;
        QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
        QLabel *lb_First, *lb_Last, *lb_Period, *lb_NbVols, *lb_Hours;
        QFrame *Rectangle2;
        QLabel *Label7, *Label8, *Label9, *Label10, *Label11, *lb_M_NbVols, *Label12;
        QLabel *lb_M_NbHours, *lb_M_Duree, *lb_M_VolsM, *lb_M_DureeM;
        QFrame *Rectangle3;
        QLabel *Label14, *Label15, *Label16, *Label17, *Label18;
        QLabel *lb_Curr_Duree, *lb_Curr_VolsM, *lb_Curr_DureeM;
        QComboBox *PopupYear;
        QLabel *lb_Curr_Hours, *lb_Curr_NbVols;
        QWidget *Canvas1;
        QGroupBox *gpRd;
        QComboBox *PopupYear2, *PopupYear1;
        QLineEdit *tx_Filtre;
        QPushButton *btVolsTotal, *btHeuresTotal, *btVolsCum, *btHeuresCum, *btVoiles, *btSites;
    } c{};
    Anchors *locks = nullptr;
};

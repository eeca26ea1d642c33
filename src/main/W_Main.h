#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class Anchors;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

// The main window: the logbook of the pilot. Its open step runs the program's start-up and its
// close step the shutdown.
//
// The controls sit at their layout places in the content area below the menu bar (900 by 680),
// locked to its edges. The settings' window size is the size of that content area: on this
// platform the menu bar is part of the window, so the window is that much taller.
class W_Main : public QMainWindow, public SingleWindow<W_Main>
{
    Q_OBJECT

public:
    // The open event: fills the shared tables, reads the settings and opens the logbook.
    void Event_Open();
    // Sets every caption from the text table in the current language.
    void Traduction();
    // Registers the main window's menu handlers.
    void AddMenuHandlers();

    // Hides the flight panels (there is no logbook to show).
    void Param_Cache();
    // Fills the year pop-up from the open logbook; its change handler follows once.
    void refillYears();
    void PopupYear_Change();

    // The size of the content area, and setting it (the window grows by the menu bar).
    QSize contentSize() const;
    void setContentSize(int width, int height);

    // How long closing waits for a running job before it refuses to close.
    int jobWaitAtCloseMs = 10000;

    QWidget *content() const { return area; }
    Anchors &anchors() const { return *locks; }

    QFrame *Rectangle1() const { return toolbar; }
    QComboBox *PopupYear() const { return popupYear; }
    QCheckBox *Chkb_Internet() const { return internet; }
    QListWidget *Lst_Vol() const { return flights; }
    QListWidget *Lst_Carnet() const { return months; }
    QTabWidget *wPanel() const { return panel; }
    QWidget *MapViewer() const { return map; }
    QListWidget *Lst_Voiles() const { return gliders; }
    QGroupBox *gpRd() const { return chartChoice; }
    QRadioButton *rdMensuel() const { return monthly; }
    QRadioButton *rdAnnuel() const { return yearly; }
    QWidget *CanChart() const { return chart; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_Main>;
    W_Main();

    void buildControls();

    QWidget *area;
    Anchors *locks;
    QFrame *toolbar;
    QComboBox *popupYear;
    QCheckBox *internet;
    QListWidget *flights;
    QListWidget *months;
    QTabWidget *panel;
    QWidget *map;
    QListWidget *gliders;
    QGroupBox *chartChoice;
    QRadioButton *monthly;
    QRadioButton *yearly;
    QWidget *chart;
};

#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class MapView;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class TraceIGC;

// The flight view: the figures of the track in App::Thread_Trace, its map and altitude chart
// page, and the buttons to its point table, the save dialog, the globe view and the score.
// Until the scoring and the globe-view options exist, their buttons stay disabled; they plug in
// through setScoreHooks and setGlobeViewOpener.
class W_HTMLVisu : public QMainWindow, public SingleWindow<W_HTMLVisu>
{
    Q_OBJECT

public:
    // What the scoring adds to the view: `start` runs when the score button is pressed (the
    // button is enabled only once it is set); `draw` shows a stored score (Add_Score) and
    // without it the page is loaded plainly; `stored` (Retour_Scoring) keeps a new score.
    struct ScoreHooks
    {
        std::function<void(W_HTMLVisu &)> start;
        std::function<void(W_HTMLVisu &)> draw;
        std::function<void(W_HTMLVisu &)> stored;
    };
    static void setScoreHooks(ScoreHooks hooks);
    // The globe-view options window; the button is enabled once it is set.
    static void setGlobeViewOpener(std::function<void()> opener);

    QString HTML_Page;    // the flight page last built or loaded
    QString HTML_NoScore; // the flight page without score layers
    QString Curr_League;  // league of the score shown
    QString sReportScore; // the score report; only grows

    void Traduction();
    void Ini_Champs();
    void Load_Carte();
    void Add_Score();
    void Retour_Scoring();

    void Bv_Grille_Action();
    void Bv_Save_Action();
    void Bv_GEarth_Action();
    void Bv_Score_Action();
    void Bv_Report_Action();

    MapView *HTMLViewer1() const { return viewer; }
    QTableWidget *figures() const { return figureList; }
    QLabel *dDecollage() const { return takeOff; }
    QLabel *dAtterro() const { return landing; }
    QComboBox *PopLeague() const { return leagues; }
    QComboBox *PopupAlti() const { return altitudes; }
    QPushButton *Bv_Grille() const { return gridButton; }
    QPushButton *Bv_Save() const { return saveButton; }
    QPushButton *Bv_GEarth() const { return globeButton; }
    QPushButton *Bv_Score() const { return scoreButton; }
    QPushButton *Bv_Report() const { return reportButton; }
    QPushButton *Bv_Declaration() const { return declarationButton; }
    QFrame *RectScore() const { return scorePanel; }

private:
    friend class SingleWindow<W_HTMLVisu>;
    W_HTMLVisu();
    void drawMap(const std::shared_ptr<TraceIGC> &trace);

    MapView *viewer;
    QTableWidget *figureList;
    QLabel *takeOff;
    QLabel *landing;
    QComboBox *leagues;
    QComboBox *altitudes;
    QPushButton *gridButton;
    QPushButton *saveButton;
    QPushButton *globeButton;
    QPushButton *scoreButton;
    QPushButton *reportButton;
    QPushButton *declarationButton;
    QPushButton *closeButton;
    QFrame *scorePanel;
    // Contexts of the answers still awaited from the network; deleting one drops its answers.
    QObject *placeLookUps = nullptr;
    QObject *mapLookUp = nullptr;
};

// Opens the flight view for the track in App::Thread_Trace: figures, then map. Does nothing
// when there is no decoded track.
void openFlightView();

// The flight view of a track that another window holds (the point table's): the open view, or,
// when it has been closed, a new one showing that track again, figures and map. nullptr while a
// job runs (it may be handing over App::Thread_Trace) or when the track cannot be shown.
W_HTMLVisu *flightViewFor(const std::shared_ptr<TraceIGC> &trace);

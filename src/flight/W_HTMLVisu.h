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
// page, and the buttons to its point table, the save dialog, the globe view, the contest score
// (scored by the outside scorer, drawn on the map with its panel and report) and the contest
// declaration. Until the globe-view options exist, their button stays disabled; it plugs in
// through setGlobeViewOpener. The score part is in W_HTMLVisuScore.cpp.
class W_HTMLVisu : public QMainWindow, public SingleWindow<W_HTMLVisu>
{
    Q_OBJECT

public:
    // The globe-view options window; the button is enabled once it is set.
    static void setGlobeViewOpener(std::function<void()> opener);

    QString HTML_Page;    // the flight page last built or loaded
    QString HTML_NoScore; // the flight page without score layers
    QString Curr_League;  // league of the score shown
    QString sReportScore; // the score report; only grows

    void Traduction();
    void Ini_Champs();
    void Load_Carte();
    // Draws the track's score over HTML_NoScore and fills the panel; a score text that cannot
    // be read is shown in the score window and changes nothing here. True when drawn.
    bool Add_Score();
    // A new score: kept in the flight's logbook row when the track comes from the logbook, then
    // drawn.
    void Retour_Scoring();
    void PopLeague_Change();
    // "FR": the federation's declaration; any other league: the IGC file into the contest
    // folder, then the contest page.
    void Bv_Declaration_Action();
    // Posts the declaration when the drawn score is the federation's; the answer comes later.
    void CFD_Declaration();
    // While a declaration waits for the service's answer.
    bool declaring() const;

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
    QLabel *dLeague() const { return leagueLabel; }
    QLabel *dShape() const { return shapeLabel; }
    QLabel *dRouteKm() const { return kmLabel; }
    QLabel *dRouteScore() const { return pointsLabel; }
    QLabel *dMoyenne() const { return speedLabel; }
    QLabel *ImgLeague() const { return leagueImage; }
    QLabel *ImgShape() const { return shapeImage; }
    // The federation's service: its base address (scheme and host) and how long the answer may
    // take.
    static QString &cfdServiceBase();
    static int &cfdTimeoutMs();

private:
    friend class SingleWindow<W_HTMLVisu>;
    W_HTMLVisu();
    void drawMap(const std::shared_ptr<TraceIGC> &trace);
    void buildScorePanel();
    void cfdAnswered(const QByteArray &body);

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
    QLabel *leagueLabel = nullptr;
    QLabel *shapeLabel = nullptr;
    QLabel *kmLabel = nullptr;
    QLabel *pointsLabel = nullptr;
    QLabel *speedLabel = nullptr;
    QLabel *speedUnit = nullptr;
    QLabel *leagueImage = nullptr;
    QLabel *shapeImage = nullptr;
    int leagueFlag = 0; // the ScorePicture of each picture shown
    int shapeIcon = 0;
    QObject *poster = nullptr; // the declaration's post under way
    // Contexts of the answers still awaited from the network; deleting one drops its answers.
    QObject *placeLookUps = nullptr;
};

// Opens the flight view for the track in App::Thread_Trace: figures, then map. Does nothing
// when there is no decoded track.
void openFlightView();

// The flight view of a track that another window holds (the point table's): the open view, or,
// when it has been closed, a new one showing that track again, figures and map. nullptr while a
// job runs (it may be handing over App::Thread_Trace) or when the track cannot be shown.
W_HTMLVisu *flightViewFor(const std::shared_ptr<TraceIGC> &trace);

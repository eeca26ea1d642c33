#pragma once

#include "track/PointIGC.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

class KmlOut;
class TraceIGC;

// A KMZ archive: the document as "doc.kml", first, then each picture under its name.
QByteArray kmzBytes(const QByteArray &document, const std::vector<std::pair<QString, QByteArray>> &pictures);

// A failure inside a KML run: a missing track, fix or extreme point, an index outside the good
// points, a file that cannot be written. Raised by the sections, caught once by mMakeKml.
class KmlRunError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One legend picture of a coloured track: its six label texts and colour texts (lowest value
// first) and the name of its PNG file, relative to the document. The sections only describe
// it; mMakeKml draws and writes it beside the document.
struct KmlLegend
{
    static constexpr int BarRows = 181; // the bar's pixel rows, lowest label to highest

    QString href;
    QStringList labels;  // 6 texts
    QStringList colours; // 6 colour texts, blue-green-red, as mCouleur_Point gives them
    QStringList bar;     // BarRows colour texts, bottom row first, on the track's scale
};

// A speed gauge of the replay's counters: a dial from 0 to 98.333 marked 0, 40 and 80, its
// needle and label at the point's speed, titled with its altitude; drawn as a picture beside
// the document.
struct KmlGauge
{
    QString href;
    QString speed;    // the whole-number speed text of the point
    QString altitude; // the altitude text of the title
};

// The KML writer: one flight and the options of one document run. The options window fills it
// on the main thread and stores it into App::Thread_Kml; the KmlGen job calls mMakeKml once on
// its worker thread. Every section method (kml_ + letter, in document order) returns its text
// and changes nothing but the working values named below; only mMakeKml writes files and
// App. The contest, analysis and replay sections live in files of their own.
class Kml
{
public:
    Kml();
    ~Kml();

    // ---- Options and working values -------------------------------------------------
    int camDessus = 0;   // replay camera: metres above the track
    int camIncli = 80;   // replay camera: tilt, degrees
    int camRecul = 100;  // replay camera: range, metres
    int camStep = 10;    // replay: seconds of flight per camera position
    int camTimer = 10;   // replay: seconds per camera move
    QString ColorMaxi;   // top colour of the last climb legend built
    QString ColorMini;   // bottom colour of the last climb legend built
    bool GraphAltiBaro = false; // true: barometric altitudes, false: GPS altitudes
    std::shared_ptr<TraceIGC> KmlTrace;
    bool Kml_Debug = false;     // the document also goes to the clipboard
    bool Kml_GE_Launch = false; // the written file is opened in the globe viewer
    QString Kml_Path;           // the chosen file (ends with ".kmz"), used when Kml_Rec is set
    bool Kml_Rec = false;       // true: write to Kml_Path; false: "tempi.kmz" in the run's folder
    int Kml_Reduc = 1;          // thinning step, 1 to 5, set by mMakeKml
    QString sCoordTrace;        // working value of the contest sections
    bool T_CFD = false;
    bool T_Deg_Alti = false;
    bool T_Deg_Speed = false;
    bool T_Deg_Vario = false;
    bool T_Replay = false;
    bool T_Simple = false; // declared; the simple track is always written
    bool T_Thermique = false;
    bool Appli_Reduc = true; // the simple track is thinned by Kml_Reduc

    // The legends described by the coloured-track sections of this run, written by mMakeKml.
    std::vector<KmlLegend> Legendes;
    // The speed gauges the replay's counters link, in the counters' order.
    std::vector<KmlGauge> Gauges;
    // Folder of the pictures inside the KMZ archive ("files"), set by mMakeKml
    // before the sections run.
    QString sLegendFolder = QStringLiteral("legends");

    // What the run leaves for the main thread, which alone may touch the clipboard and start
    // the viewer (the "Kml_Gen" completion step): the text for the clipboard (Kml_Debug) and
    // the file to open (Kml_GE_Launch); empty for nothing.
    QString ClipboardText;
    QString ViewerFile;

    // ---- Sections, in document order ------------------------------------------------
    QString kml_A_Header_Deb();
    QString kml_B_Style();
    QString kml_C_Ext_Data();
    QString kml_C_Model();
    QString kml_C_Track_Simple(bool Avec_Modele);
    QString kml_D_Folder_Rad_Deb();
    QString kml_E_Track_Climb();
    QString kml_F_Track_Alti();
    QString kml_G_Track_Speed();
    QString kml_H_Folder_Rad_Fin();
    QString kml_I_CFD();           // contest score folder (KmlContest.cpp)
    QString kml_J_Analyse();       // flight analysis folder (KmlAnalysis.cpp)
    // The parts of the contest folder (KmlContest.cpp, KmlContestTable.cpp): the route table,
    // which also leaves the route line's coordinates in sCoordTrace; the route line with one
    // placemark per route point; a leg's kilometres between two points of the scorer's track
    // Tb_Calcul; a route point's placemark, with its distances to the neighbours it has
    // (NoNeighbour for none: index 0 is the first fix; mBalise: the same on the good points).
    static constexpr int NoNeighbour = -1;
    QString kml_I_CFD_Detail();
    QString kml_I_CFD_Trace();
    double mCalc_Dist_TbCalc(int a, int b);
    QString mBalise_TbCalc(int point, const QString &label, int previous, const QString &previousLabel, int next,
                           const QString &nextLabel);
    QString mBalise(int point, const QString &label, int previous, const QString &previousLabel, int next,
                    const QString &nextLabel);
    // The sub-folders of the analysis folder (KmlAnalysis.cpp): thermals, best gain, glides,
    // best glide.
    QString kml_J_Ana_Therm();
    QString kml_J_Ana_B_Gain();
    QString kml_J_Ana_Trans();
    QString kml_J_Ana_B_Trans();
    // The replay tours (KmlReplay.cpp): the counter tour the document carries; the plain
    // tour (the same without the counters), the aircraft tour of camera views behind the track
    // and the tour over the climb and glide segments (which leaves camTimer at 8).
    QString kml_L_Anim();
    QString kml_L_Anim_Cessna();
    QString kml_L_Anim_Compteur();
    QString kml_L_Anim_Th();
    // The aircraft replay document (KmlReplayDocument.cpp), on the main thread: header, styles,
    // the track with the aircraft model, the aircraft tour when T_Replay, written to Kml_Path
    // or the run's "tempi.kml"; ends with a message box, or the globe viewer.
    void mMakeCessna();
    // Its thinning step: 1 up to 1000 good points after the first, else the nearest whole
    // number to upperBound / 1000.
    static int aircraftReductionStep(int upperBound);
    QString kml_Z_Header_Fin();

    // ---- Colour scale and legends ----------------------------------------------------
    int mArrondit(int value, int mode, int step);
    QString mCouleur_Point(double value, double minimum, double maximum);
    QString mx2kInt(double value, double minimum, double maximum);
    QString mGen_Legende_Double(double minimum, double maximum);
    QString mGen_Legende_Int(double minimum, double maximum, int step);
    QString mGen_Trace_Degradee(int measure, int altitudeMode);

    // ---- Value and geodesy helpers ---------------------------------------------------
    double mCalc_Bearing(int i, int j);
    PointIGC mCalc_Destination(int i, double bearing, int distance);
    double mCalc_Dist(int i, int j);
    QString mDateTime(const std::optional<CivilTime> &date);
    // A fix's time stamp in UTC, marked "Z": "2015-07-14T10:03:45Z".
    QString utcWhen(const PointIGC &p);
    QString mRGB_To_HTML(const QColor &colour);
    QString mValeur_Verifiee(double value, const QString &kind);

    // ---- The run ---------------------------------------------------------------------
    void mMakeKml();
    void mEnvoi_Normal();
    void mEnvoi_Probleme();

    // The thinning step for a flight of `durationSeconds` over `upperBound` + 1 good points.
    static int reductionStep(int durationSeconds, int upperBound);

private:
    // Shared by the sections, those of the contest, analysis and replay files included.
    // The track, or KmlRunError when the writer holds none.
    TraceIGC &track();
    // Good point i, or KmlRunError when outside the good points.
    const PointIGC &goodPoint(int i);
    // The altitude the document shows for a point: barometric or GPS.
    int altitudeOf(const PointIGC &p) const;

    // The long sections appended to the text being built, which their kml_ methods return and
    // mMakeKml builds the document with, without copies.
    void appendTrackSimple(KmlOut &o, bool Avec_Modele);
    void appendExtData(KmlOut &o);
    void appendTrackClimb(KmlOut &o);
    void appendTrackAlti(KmlOut &o);
    void appendTrackSpeed(KmlOut &o);
    void appendTraceDegradee(KmlOut &o, int measure, int altitudeMode);
    // The legend and gauge pictures of the run: their names in the archive and PNG bytes.
    std::vector<std::pair<QString, QByteArray>> pictures() const;
    // The user's short form of a fix's time, kept by second of the day for the run.
    QString shortTimeOf(const PointIGC &p);
    QHash<int, QString> timeTexts;
    QString legendHref(const double (&values)[6], const QStringList &labels, double minimum, double maximum);
};

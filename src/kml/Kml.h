#pragma once

#include "track/PointIGC.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class KmlOut;
class TraceIGC;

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
    QString href;
    QStringList labels;  // 6 texts
    QStringList colours; // 6 colour texts, blue-green-red, as mCouleur_Point gives them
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
    virtual ~Kml();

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
    QString Kml_Path;           // the chosen file (ends with ".kml"), used when Kml_Rec is set
    bool Kml_Rec = false;       // true: write to Kml_Path; false: "tempi.kml" in the run's folder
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
    // Relative folder of the legend pictures ("<document name>_legends"), set by mMakeKml
    // before the sections run.
    QString sLegendFolder = QStringLiteral("legends");

    // What the run leaves for the main thread, which alone may touch the clipboard and start
    // the viewer (the "Kml_Gen" completion step): the text for the clipboard (Kml_Debug) and
    // the file to open (Kml_GE_Launch); empty for nothing.
    QString ClipboardText;
    QString ViewerFile;

    // ---- Sections, in document order ------------------------------------------------
    virtual QString kml_A_Header_Deb();
    virtual QString kml_B_Style();
    virtual QString kml_C_Ext_Data();
    virtual QString kml_C_Model();
    virtual QString kml_C_Track_Simple(bool Avec_Modele);
    virtual QString kml_D_Folder_Rad_Deb();
    virtual QString kml_E_Track_Climb();
    virtual QString kml_F_Track_Alti();
    virtual QString kml_G_Track_Speed();
    virtual QString kml_H_Folder_Rad_Fin();
    virtual QString kml_I_CFD();           // contest score folder (KmlContest.cpp)
    virtual QString kml_J_Analyse();       // flight analysis folder (KmlAnalysis.cpp)
    virtual QString kml_L_Anim_Compteur(); // replay tour (KmlReplay.cpp)
    virtual QString kml_Z_Header_Fin();

    // ---- Colour scale and legends ----------------------------------------------------
    virtual int mArrondit(int value, int mode, int step);
    virtual QString mCouleur_Point(double value, double minimum, double maximum);
    virtual QString mx2kInt(double value, double minimum, double maximum);
    virtual QString mGen_Legende_Double(double minimum, double maximum);
    virtual QString mGen_Legende_Int(double minimum, double maximum, int step);
    virtual QString mGen_Trace_Degradee(int measure, int altitudeMode);

    // ---- Value and geodesy helpers ---------------------------------------------------
    virtual double mCalc_Bearing(int i, int j);
    virtual PointIGC mCalc_Destination(int i, double bearing, int distance);
    virtual double mCalc_Dist(int i, int j);
    virtual QString mDateTime(const std::optional<CivilTime> &date);
    virtual QString mRGB_To_HTML(const QColor &colour);
    virtual QString mValeur_Verifiee(double value, const QString &kind);

    // ---- The run ---------------------------------------------------------------------
    virtual void mMakeKml();
    virtual void mEnvoi_Normal();
    virtual void mEnvoi_Probleme();

    // The thinning step for a flight of `durationSeconds` over `upperBound` + 1 good points.
    static int reductionStep(int durationSeconds, int upperBound);

protected:
    // The track, or KmlRunError when the writer holds none.
    TraceIGC &track();
    // Good point i, or KmlRunError when outside the good points.
    const PointIGC &goodPoint(int i);
    // The altitude the document shows for a point: barometric or GPS.
    int altitudeOf(const PointIGC &p) const;

private:
    // mGen_Trace_Degradee's placemarks appended to a text being built.
    void appendTraceDegradee(KmlOut &o, int measure, int altitudeMode);
    void writeLegends(const QString &documentPath);
    QString legendHref(const QStringList &labels, const QStringList &colours);
};

#pragma once

#include "maps/MapAssets.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class GeoPhoto;
class PointIGC;
class TraceIGC;

// What a page builder takes from the program: asset addresses, the base-layer choice, the
// default position, the user's formats and the text table. fromApp() reads the running
// program; tests fill one themselves.
struct MapSettings
{
    MapAssets assets = MapAssets::shippedSet(QStringLiteral("https://www.vantil.org"));
    int Default_Map = -1;
    QString FinderLat;
    QString FinderLong;
    QLocale locale = QLocale::system();   // short and long times, decimal mark of popups
    std::function<QString(int)> text;     // a row of the text table in the current language
    // The short line a page shows inside its map when tiles cannot be fetched.
    QString tilesUnavailable = QStringLiteral("No map background: the tiles need an internet connection.");

    static MapSettings fromApp();
    // The program's settings when an application object exists, else the defaults above.
    static MapSettings current();
};

// A score text that cannot be drawn: not JSON, a member missing or of the wrong kind.
class ScoreTextError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Builds the HTML and script of a map page from a track or from positions. A window makes one
// per page: it sets LeafTrace or fills Tb_Coord, calls the page's Data_ operation, then its
// Html_ operation, and loads BuiltPage into its map view.
class LeafMap
{
public:
    LeafMap();
    explicit LeafMap(MapSettings settings);
    virtual ~LeafMap() = default;

    QString jsaltiLg;
    QString jsHeure;
    QString jsSpeed;
    bool GraphAltiBaro = false;
    QString jsaltiVal;
    std::shared_ptr<TraceIGC> LeafTrace;
    QString jstabPoints;
    QString jsVario;
    std::vector<std::shared_ptr<PointIGC>> Tb_Coord;
    QString jsInfo;
    QString BuiltPage;
    QString jsPhotos;

    MapSettings settings;

    virtual void Data_PM(bool thin);
    virtual QString Html_PM();
    virtual void Data_Visu();
    virtual QString Html_Marker();
    virtual void Data_X_Markers();
    virtual QString Html_X_Markers();
    virtual QString jsScoreBal(const QString &page);
    virtual void Data_TbCalcul();
    virtual QString jsScoreTrace(const QString &page);
    virtual QString DefaultLayer();
    virtual QString Html_Wayp();
    virtual void Data_Wayp();
    virtual void Data_Therm();
    virtual QString jsThermiques();
    virtual double mCalc_Dist(int a, int b);
    virtual QString Html_FullVisu();
    virtual QString jsVisuScore(const QString &page);
    virtual QString jsVisuBal(const QString &page);
    virtual QString Html_Add_Score(const QString &page);
    virtual QString Html_Find_Coord();
    // Photos of the program's photo list; the second form takes a list of its own.
    virtual void Data_Photos();
    void Data_Photos(const std::vector<std::shared_ptr<GeoPhoto>> &photos);
    virtual QString Html_Photos();
    virtual QString Html_Finder();

    // Thinning steps of the point lists: one point in step.
    static int trackStep(int lastIndex);    // track page: trunc(n / 200) above 200
    static int viewStep(int lastIndex);     // flight view, thermals, photos: round(n / 1500) above 1500

    // A page template with its asset addresses in place, before its data placeholders.
    QString pageTemplate(const QString &name) const;

private:
    TraceIGC &trace() const;
    QString text(int row) const;
    QString shortTime(const PointIGC &p) const;
    QString position(const PointIGC &p) const;
    QString markerPage(const QString &name);
    void scorePopup(QString &out, const QString &title, int index) const;
};

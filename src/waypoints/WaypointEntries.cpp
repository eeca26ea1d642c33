/*
 * Connects the waypoint manager to the windows that exchange lists with it, by filling in their
 * callbacks and registering openers. Nothing is opened during registration. The callbacks look the
 * manager up when they run instead of keeping a pointer, so they stay valid as it is closed and
 * reopened. Requests for its rows or current file leave a closed manager closed, while incoming
 * waypoints bring it up.
 */
#include "waypoints/WaypointEntries.h"

#include "app/Openers.h"
#include "instruments/W_ComGPS.h"
#include "instruments/reversale/CardWaypoints.h"
#include "instruments/skytraxx/SkyWaypoints.h"
#include "sites/SiteWaypoints.h"
#include "main/W_Main.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_R_USB.h"
#include "waypoints/W_Balises_W_USB.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The list of the open manager; none when it is closed.
WaypointRows openListRows()
{
    const W_Balises_Full *manager = W_Balises_Full::ifOpen();
    return manager ? manager->rows() : WaypointRows{};
}

// A file read from an instrument: the manager (shown) keeps it as its current file and reads it.
void openInManager(const QString &path, const QString &text)
{
    // Both fields are filled before Decodage, which takes no arguments and works on what the
    // manager holds.
    W_Balises_Full *manager = W_Balises_Full::shown();
    manager->FicBalises = text;
    manager->FolderBalises = path;
    manager->Decodage();
}

} // namespace

void registerWaypointManager()
{
    // The instruments' waypoint windows and the sites window hand their lists over here.
    SkyWaypointManager &sky = skyWaypointManager();
    sky.rows = openListRows;
    sky.load = openInManager;
    WaypointManagerLink &card = waypointManagerLink();
    card.rows = openListRows;
    card.currentFile = [] {
        const W_Balises_Full *manager = W_Balises_Full::ifOpen();
        return manager ? manager->FolderBalises : QString();
    };
    // With the manager closed there is no current file to change, and the new name is dropped.
    card.setCurrentFile = [](const QString &file) {
        if (W_Balises_Full *manager = W_Balises_Full::ifOpen())
            manager->FolderBalises = file;
    };
    // This link passes the text first and the path second, the reverse of openInManager. Both are
    // QString, so the compiler would not notice a mix-up.
    card.open = [](const QString &text, const QString &file) { openInManager(file, text); };
    setSiteWaypointReceiver([](const WaypointRows &rows) { W_Balises_Full::shown()->showList(rows); });

    Openers::add(MainOpeners::BalisesFull, std::function<void()>([] {
        W_Balises_Full *manager = W_Balises_Full::shown();
        manager->Traduction();
        manager->OpenMap();
    }));
    Openers::add(WaypointOpeners::Answer, Openers::Opener([](const QString &answer) {
        W_Balises_Full *manager = W_Balises_Full::shown();
        manager->FicBalises = answer;
        manager->Retour_GPS();
        return true;
    }));
    Openers::add(WaypointOpeners::ReadVolume, Openers::Opener([](const QString &folder) {
        W_Balises_R_USB *reader = W_Balises_R_USB::instance();
        reader->show();
        reader->raise();
        reader->Lit_Wpt(folder);
        return true;
    }));
    // The request is a JSON object such as {"folder": "E:/wpt", "idGPS": 5}. Text that does not
    // parse gives an empty object, hence an empty folder and code 0. Setting the fields after
    // show() is early enough, as the writer reads them only when Write is pressed.
    Openers::add(WaypointOpeners::WriteVolume, Openers::Opener([](const QString &request) {
        const QJsonObject o = QJsonDocument::fromJson(request.toUtf8()).object();
        W_Balises_W_USB *writer = W_Balises_W_USB::instance();
        writer->show();
        writer->raise();
        writer->fWaypUSB = o.value(QStringLiteral("folder")).toString();
        writer->idGPS = o.value(QStringLiteral("idGPS")).toInt();
        return true;
    }));
}

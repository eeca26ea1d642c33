#include "waypoints/WaypointEntries.h"

#include "app/Openers.h"
#include "instruments/W_ComGPS.h"
#include "main/W_Main.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_R_USB.h"
#include "waypoints/W_Balises_W_USB.h"

#include <QJsonDocument>
#include <QJsonObject>

void registerWaypointManager()
{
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

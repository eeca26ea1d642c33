// The Flynet XC in the download window: its settings and the offer of a newer firmware.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/flynet/FlynetConfig.h"
#include "instruments/flynet/FlynetWindowParts.h"
#include "instruments/flynet/W_Flynet.h"

#include <QToolButton>

void W_ComGPS::flynetFound()
{
    const GPS_Usb::Folders &f = GPS_Usb::folders();
    if (f.fFlynet.isEmpty())
        return;
    config->show();
    // The download window goes on with its own request whatever the answer.
    if (!f.urlFwFlynet.isEmpty() && Question_OK_Annuler(app().T(TextUpdateSoftware)))
        FlynetParts::startFirmwareUpdate(f.urlFwFlynet, f.fFlynet, objectName());
}

void W_ComGPS::bvConfig_Action()
{
    if (!GPS_Usb::Lit_Config_Flynet()) {
        Message_OK(app().T(TextUnableToReadConfig));
        return;
    }
    W_Flynet *w = W_Flynet::instance();
    w->show();
    w->raise();
    w->Traduction();
}

/*
 * Registers a handler under MainOpeners::ComGPS that passes its request to the download window,
 * then calls the Syride and Flynet registrations.
 */
#include "instruments/InstrumentWindows.h"

#include "app/Openers.h"
#include "instruments/W_ComGPS.h"
#include "instruments/flynet/W_Flynet.h"
#include "instruments/W_Syride.h"
#include "main/W_Main.h"

void registerInstruments()
{
    Openers::add(MainOpeners::ComGPS, Openers::Opener([](const QString &request) {
        W_ComGPS::openWithRequest(request);
        return true;
    }));
    registerSyride();
    registerFlynet();
}

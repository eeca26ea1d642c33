/*
 * Connects the sites windows to Openers, so that other code opens them by key. The lambdas call
 * instance() when an entry is run, not while it is registered.
 */
#include "sites/SiteEntries.h"

#include "app/Openers.h"
#include "imports/ImportCompletion.h"
#include "main/W_Main.h"
#include "sites/W_Site.h"
#include "sites/W_Site_Fiche_M.h"
#include "sites/W_Sites_Web.h"

namespace {
// show() alone leaves a window that is already open behind the others; raise() lifts it and
// activateWindow() asks for the keyboard focus.
template <class W>
void bringForward(W *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

void registerSites()
{
    Openers::add(MainOpeners::Site, std::function<void()>([] { bringForward(W_Site::instance()); }));
    Openers::add(MainOpeners::SitesWeb, std::function<void()>([] { bringForward(W_Sites_Web::instance()); }));
    Openers::add(SiteListRefresh, std::function<void()>([] {
        W_Site *w = W_Site::instance();
        w->Maj_Sites(0);
        bringForward(w);
    }));
    Openers::add(MainOpeners::SiteSheet, Openers::Opener(openSiteSheetForFlight));
}

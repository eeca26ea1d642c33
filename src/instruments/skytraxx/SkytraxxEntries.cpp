/*
 * Connects callers to the Skytraxx readers and windows. registerSkytraxx() has to run before a
 * flight reading ends, because it gives both job names the step that closes the wait window. A
 * request enters at serveSkytraxx(): for flights it starts a Sky_Carnet job through
 * startSkytraxxReading(), and completeReading() later looks for the result in app().Thread_Sky;
 * waypoint requests go straight to their windows. Request names match in upper or lower case, and
 * an unknown one does nothing.
 */
#include "instruments/skytraxx/SkytraxxEntries.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/Outils_Dialog.h"
#include "instruments/W_ComGPS.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyFlights.h"
#include "instruments/skytraxx/SkyReading.h"
#include "instruments/skytraxx/W_SkyRwayp.h"
#include "instruments/skytraxx/W_SkyWwayp.h"
#include "instruments/skytraxx/W_Skytraax.h"
#include "jobs/CompletionSteps.h"
#include "jobs/W_Wait2.h"

#include <QDate>
#include <QToolButton>

namespace {
void completeReading(WaitWindow &wait, bool skytraxx3)
{
    // The copied shared_ptr keeps the reading alive for the whole function. A negative CurrYear
    // counts as no reading at all.
    const std::shared_ptr<Sky_Acces> sky = app().Thread_Sky;
    if (!sky || sky->CurrYear < 0) {
        wait.closeWindow();
        Message_OK(app().T(TextUnreadableSkytraxx));
        return;
    }
    W_Skytraax *window = W_Skytraax::ifOpen();
    if (window)
        window->Event_Open(); // a window of an earlier reading takes the new one's years
    else
        window = W_Skytraax::instance();
    window->Traduction();
    if (skytraxx3)
        window->bv_Reglages()->hide();
    wait.closeWindow();
    window->show();
    window->raise();
}

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

void registerSkytraxx()
{
    CompletionSteps::Options options;
    options.wait2Only = true;
    // ByStep leaves the closing to the step, so completeReading() has to call closeWindow() on
    // each of its paths.
    options.closing = CompletionSteps::Closing::ByStep;
    CompletionSteps::add(SkytraxxOperation, [](WaitWindow &w) { completeReading(w, false); }, options);
    CompletionSteps::add(Skytraxx3Operation, [](WaitWindow &w) { completeReading(w, true); }, options);
}

bool startSkytraxxReading(int code)
{
    App &a = app();
    a.Compteur = int(skytraxxTicks());
    const int year = a.clock ? a.clock->now().date().year() : QDate::currentDate().year();
    const bool three = code == Skytraxx3Code;
    auto job = std::make_unique<Sky_Carnet>(three ? Sky_Carnet::Model::Skytraxx3 : Sky_Carnet::Model::Skytraxx2, year);
    return W_Wait2::startSkytraxx(std::move(job), three ? Skytraxx3Operation : SkytraxxOperation,
                                  TextWaitingSkytraxx);
}

void serveSkytraxx(int code, const QString &request)
{
    if (same(request, "lvol")) {
        startSkytraxxReading(code);
    } else if (same(request, "Wwayp")) {
        W_SkyWwayp *w = W_SkyWwayp::instance();
        w->model = code;
        w->show();
        w->raise();
    } else if (same(request, "Rwayp")) {
        W_SkyRwayp *w = W_SkyRwayp::instance();
        w->model = code;
        // Needs the model set first, since Lit_Wpt() chooses its detection and reading calls by
        // it.
        w->Lit_Wpt();
        if (W_ComGPS *download = W_ComGPS::ifOpen())
            download->close();
    }
}

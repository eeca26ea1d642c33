/*
 * Registers the windows and steps of the Reversale card and starts its reading. The reading job
 * leaves its results in App::Thread_Rever, and completeReading turns them into an open window or a
 * message. Registration must come before startReversaleReading, since the two meet only through
 * the operation name.
 */
#include "instruments/reversale/ReversaleEntries.h"

#include "app/App.h"
#include "app/Openers.h"
#include "common/Outils_Dialog.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversJobs.h"
#include "instruments/reversale/W_ReverRwayp.h"
#include "instruments/reversale/W_ReverWwayp.h"
#include "instruments/reversale/W_Reversale.h"
#include "jobs/CompletionSteps.h"
#include "jobs/W_Wait.h"

namespace {
constexpr int WaitingRow = 291;    // Waiting answer from Reversale
constexpr int UnreadableRow = 292; // Unable to read the Reversale files
const QString ReadingOperation = QStringLiteral("Reversale");

void completeReading(WaitWindow &wait)
{
    const Rever_Acces *card = app().Thread_Rever.get();
    // CurrYear is still -1 when no card was found or the card has no yearly file, so both cases
    // end in the same message.
    if (!card || card->CurrYear < 0) {
        // The wait window goes first, so that it does not stay up behind the message.
        wait.closeWindow();
        Message_OK(app().T(UnreadableRow));
        return;
    }
    W_Reversale *window = W_Reversale::ifOpen();
    if (window)
        window->Event_Open(); // a window of an earlier reading takes the new card's years
    else
        window = W_Reversale::instance();
    window->Traduction();
    wait.closeWindow();
    window->show();
    window->raise();
}
} // namespace

void registerReversaleCard()
{
    Openers::add(QStringLiteral("W_ReverWwayp"), std::function<void()>([] { W_ReverWwayp::instance()->show(); }));
    Openers::add(QStringLiteral("Revers_R_Wp"), std::function<void()>(Revers_R_Wp));
    CompletionSteps::Options options;
    // The step closes the wait window itself, so each path through completeReading has to call
    // closeWindow.
    options.closing = CompletionSteps::Closing::ByStep;
    CompletionSteps::add(ReadingOperation, completeReading, options);
    Openers::add(QStringLiteral("W_Reversale.Display"), Openers::Opener([](const QString &force) {
        // Only the exact text "true" forces; other texts, "True" included, count as false.
        W_Reversale::instance()->Display(force == u"true");
        return true;
    }));
}

bool startReversaleReading()
{
    return W_Wait::start(std::make_unique<Revers_Carnet>(), ReadingOperation, WaitingRow);
}

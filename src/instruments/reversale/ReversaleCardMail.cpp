/*
 * Starts the zip job under the wait window and, when it ends, opens the mail window with the
 * archive attached. Job and completion step are tied by the operation name, so the step has to be
 * registered before the job is started.
 */
#include "instruments/reversale/ReversaleCardMail.h"

#include "app/App.h"
#include "common/Outils_Dialog.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversJobs.h"
#include "jobs/CompletionSteps.h"
#include "jobs/W_Wait.h"
#include "mail/W_Mail.h"

namespace {
constexpr int CompressionRow = 335; // Files compression
constexpr int UnreadableRow = 292;  // Unable to read the Reversale files
const QString ZipOperation = QStringLiteral("Revers_Zip");
} // namespace

void Mail_Zip_VGP()
{
    // Without a card object nothing starts and no message is shown.
    if (app().Thread_Rever)
        W_Wait::start(std::make_unique<Revers_Zip>(), ZipOperation, CompressionRow);
}

void registerReversaleCardMail()
{
    CompletionSteps::add(ZipOperation, [](WaitWindow &) {
        const Rever_Acces *card = app().Thread_Rever.get();
        // Zip_OK is the job's only sign of success; fZip is set before packing and proves nothing.
        if (!card || !card->Zip_OK) {
            Message_OK(app().T(UnreadableRow));
            return;
        }
        W_Mail *mail = W_Mail::instance();
        mail->Fichier = card->fZip;
        mail->Type_Envoi = QStringLiteral("REV_ZIP");
        mail->Traduction();
        mail->show();
        mail->raise();
    });
}

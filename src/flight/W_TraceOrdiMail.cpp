// The preview's mail form: the previewed track sent as IGC and GPX files.
#include "flight/W_TraceOrdi.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/ErrorProvider.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "mail/FlightMail.h"
#include "mail/MailMessage.h"
#include "mail/MailWindowParts.h"
#include "mail/MailRelay.h"
#include "mail/SmtpSender.h"
#include "mail/SupportReport.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

bool W_TraceOrdi::Mail_Verif()
{
    return checkMailAddresses(*signs, from, to, cc);
}

void W_TraceOrdi::bt_Mail_Send_Action()
{
    if (!Mail_Verif())
        return;
    // Remembered once the addresses have passed the check and before the sending starts, so the
    // address is kept even if the relay then fails.
    rememberPilotAddress(from->text());
    Mail_Expe();
}

void W_TraceOrdi::Mail_Expe()
{
    const App &a = app();
    // The track is the one App::Thread_Trace holds now; its files are written at every sending.
    const std::shared_ptr<TraceIGC> track = a.Thread_Trace;
    QList<MailAttachment> files;
    // The files are written before the body and the relay are checked, so a file that cannot be
    // written stops the sending before any connection. The check box has no say here; it decides
    // further down whether the list joins the message.
    try {
        if (track)
            files = writeTrackAttachments(*track);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        return;
    } catch (const MissingObject &e) {
        Message_OK(a.T(TextSendError) + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (body->toPlainText().isEmpty()) {
        Message_OK(a.T(TextBodyEmpty));
        return;
    }
    if (!relayReadyOrSay(currentRelay()))
        return;
    MailMessage message = mailFromFields(a.T(TextNotice), from->text(), to->toPlainText(), cc->toPlainText(),
                                         subject->text(), body->toPlainText());
    if (attachTrack->isChecked())
        message.attachments << files;
    // Cleared for each sending, as an error left from the previous one would suppress the
    // confirmation in IPCSocket1_MailSent.
    mailError = false;
    progress->show();
    client->send(currentRelay(), message);
}

void W_TraceOrdi::bt_Mail_Cancel_Action()
{
    to->clear();
    from->clear();
    body->clear();
    cc->clear();
    subject->clear();
}

void W_TraceOrdi::bt_Support_Action()
{
    const App &a = app();
    to->setPlainText(a.ContactAddress);
    subject->setText(a.T(TextSupportRequest));
    body->setPlainText(supportShortRequest(currentSupportFacts()));
    // The sign has to come after the recipient is set: that change fires textChanged, which clears
    // all signs and would remove this one at once.
    signs->ShowError(from, a.T(TextSenderInvalid), true);
    from->setFocus(Qt::OtherFocusReason);
}

void W_TraceOrdi::IPCSocket1_MailSent()
{
    progress->hide();
    // A relay error may be followed by the mailSent signal in the same sending; the flag then
    // keeps the success message from contradicting the refusal already shown.
    if (!mailError)
        Message_OK(app().T(TextSent));
}

void W_TraceOrdi::IPCSocket1_ServerError(int code, const QString &text)
{
    progress->hide();
    Message_OK(relayRefusalMessage(code, text));
    mailError = true;
}

void W_TraceOrdi::IPCSocket1_Error(const QString &detail)
{
    progress->hide();
    // The detail goes on a second line; when it is empty no line break is added.
    Message_OK(app().T(TextSendError) + (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
}

/*
 * Runs the mail page of the main window. A sending goes from bt_Mail_Send_Action through the
 * address check to Mail_Expe, which writes the files, builds the message and hands it to the
 * SmtpSender; the outcome comes back through the three IPCSocket1 handlers. They share
 * Mail_Erreur, which is cleared before a sending and set by a refusal. registerMainMailTab ties
 * the page's actions and the two logbook commands to the Openers.
 */
#include "mail/MainMailTab.h"

#include "app/App.h"
#include "app/Openers.h"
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
#include "mail/W_Mail.h"
#include "mail/W_Support.h"
#include "main/W_Main.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace {
// The logbook in service: the logbook folder's absolute path followed by the file's name.
QString logbookFile()
{
    const App &a = app();
    // Both parts must be known; the callers take the empty text as "no logbook" and do nothing.
    if (a.WpathDb.isEmpty() || a.db_Name.isEmpty())
        return {};
    return QDir(a.WpathDb).absoluteFilePath(a.db_Name);
}
} // namespace

// The tab is a direct child of its window, so this search finds the one made earlier and a window
// keeps a single tab, deleted along with it.
MainMailTab *MainMailTab::of(W_Main *window)
{
    if (auto *tab = window->findChild<MainMailTab *>(QString(), Qt::FindDirectChildrenOnly))
        return tab;
    return new MainMailTab(window);
}

MainMailTab::MainMailTab(W_Main *window)
    : QObject(window), main(window), signs(new ErrorProvider(window)), client(new SmtpSender(this))
{
    setObjectName(QStringLiteral("MainMailTab"));
    client->setObjectName(QStringLiteral("IPCSocket1"));
    // Connected once here because the same client serves each sending of this tab.
    connect(client, &SmtpSender::mailSent, this, [this] { IPCSocket1_MailSent(); });
    connect(client, &SmtpSender::serverError, this, [this](int code, const QString &text) { IPCSocket1_ServerError(code, text); });
    connect(client, &SmtpSender::connectionError, this, [this](const QString &detail) { IPCSocket1_Error(detail); });
    // Typing in the sender's or the recipient's field takes every sign away.
    connect(main->tx_Mail_From(), &QLineEdit::textChanged, signs, &ErrorProvider::ClearAll);
    connect(main->tx_Mail_To(), &QPlainTextEdit::textChanged, signs, &ErrorProvider::ClearAll);
    clearCopySignOnEdit(*signs, main->tx_Mail_Cc());
}

bool MainMailTab::Mail_Verif()
{
    return checkMailAddresses(*signs, main->tx_Mail_From(), main->tx_Mail_To(), main->tx_Mail_Cc());
}

void MainMailTab::bt_Mail_Send_Action()
{
    if (!Mail_Verif())
        return;
    // Comes after the check, so that only an address that passed the rule can be kept as the
    // pilot's.
    rememberPilotAddress(main->tx_Mail_From()->text());
    Mail_Expe();
}

void MainMailTab::Mail_Expe()
{
    const App &a = app();
    // The track files are written at every sending, attached or not; a flight entered by hand
    // has none, and no flight is selected while the logbook is empty.
    const std::shared_ptr<TraceIGC> flight = main->CurrTrace;
    QList<MailAttachment> track;
    std::optional<MailAttachment> photo;
    // Each early exit in this block comes before the client is called, so a file that cannot be
    // written, an empty body or a relay that is not ready sends nothing.
    try {
        if (flight)
            track = writeTrackAttachments(*flight);
        if (main->tx_Mail_Body()->toPlainText().isEmpty()) {
            Message_OK(a.T(TextBodyEmpty));
            return;
        }
        if (!relayReadyOrSay(currentRelay()))
            return;
        // The photo is the one loaded for this flight: a flight without one has no picture,
        // whatever the hidden box says.
        if (flight && main->ch_Mail_Photo()->isChecked())
            photo = writePhotoAttachment(*flight, main->CurrPicture);
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        return;
    } catch (const MissingObject &e) {
        Message_OK(a.T(TextSendError) + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return;
    }

    MailMessage message = mailFromFields(a.T(TextNotice), main->tx_Mail_From()->text(), main->tx_Mail_To()->toPlainText(),
                                         main->tx_Mail_Cc()->toPlainText(), main->tx_Mail_Subject()->text(),
                                         main->tx_Mail_Body()->toPlainText());
    // The list is empty for a flight entered by hand, so a ticked box then adds nothing.
    if (main->ch_Mail_Trace()->isChecked())
        message.attachments << track;
    if (photo)
        message.attachments << *photo;
    // Cleared before each sending; a refusal of the last message would otherwise silence the
    // confirmation of this one.
    Mail_Erreur = false;
    // Each of the three outcome handlers hides the bar again.
    main->ProgressBar1()->show();
    client->send(currentRelay(), message);
}

// Empties the five text fields only; the boxes for track and photo keep their state.
void MainMailTab::bt_Mail_Cancel_Action()
{
    main->tx_Mail_To()->clear();
    main->tx_Mail_From()->clear();
    main->tx_Mail_Body()->clear();
    main->tx_Mail_Cc()->clear();
    main->tx_Mail_Subject()->clear();
}

void MainMailTab::bt_Support_Action()
{
    const App &a = app();
    main->tx_Mail_To()->setPlainText(a.ContactAddress);
    main->tx_Mail_Subject()->setText(a.T(TextSupportRequest));
    main->tx_Mail_Body()->setPlainText(supportShortRequest(currentSupportFacts()));
    // Must follow the filling of the recipient above, whose change signal clears every sign. This
    // one shows the pilot that the sender's address is to be entered.
    signs->ShowError(main->tx_Mail_From(), a.T(TextSenderInvalid), true);
    main->tx_Mail_From()->setFocus(Qt::OtherFocusReason);
}

void MainMailTab::IPCSocket1_MailSent()
{
    main->ProgressBar1()->hide();
    // After a refusal the pilot has already had a message, so no confirmation follows.
    if (!Mail_Erreur)
        Message_OK(app().T(TextSent));
}

void MainMailTab::IPCSocket1_ServerError(int code, const QString &text)
{
    main->ProgressBar1()->hide();
    Message_OK(relayRefusalMessage(code, text));
    Mail_Erreur = true;
}

void MainMailTab::IPCSocket1_Error(const QString &detail)
{
    // The connection's own detail goes on a second line, when there is one.
    main->ProgressBar1()->hide();
    Message_OK(app().T(TextSendError) + (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
}

void Mail_Carnet()
{
    const QString logbook = logbookFile();
    if (logbook.isEmpty())
        return;
    W_Mail *window = W_Mail::instance();
    // The file and the kind of sending are set before the window is translated and shown.
    window->Fichier = logbook;
    window->Type_Envoi = QStringLiteral("LOG");
    window->Traduction();
    window->showModal();
}

void Mail_Db_Support()
{
    const QString logbook = logbookFile();
    // Unlike Mail_Carnet, this also asks that the file exists on disk.
    if (logbook.isEmpty() || !QFileInfo(logbook).isFile())
        return;
    openSupportWindow();
}

void registerMainMailTab()
{
    auto onTab = [](void (MainMailTab::*action)()) {
        return std::function<void()>([action] {
            // The window is looked up when the action runs, not when it is registered, so
            // registering needs no open window. Without one the action does nothing.
            if (W_Main *window = W_Main::ifOpen())
                (MainMailTab::of(window)->*action)();
        });
    };
    Openers::add(MainOpeners::MailSend, onTab(&MainMailTab::bt_Mail_Send_Action));
    Openers::add(MainOpeners::MailCancel, onTab(&MainMailTab::bt_Mail_Cancel_Action));
    Openers::add(MainOpeners::MailSupportPage, onTab(&MainMailTab::bt_Support_Action));
    Openers::add(MainOpeners::MailLogbook, std::function<void()>(Mail_Carnet));
    Openers::add(MainOpeners::MailSupport, std::function<void()>(Mail_Db_Support));
}

/*
 * Builds the mail window, checks what was typed and hands the message to the window's own
 * SmtpSender. The constructor runs Event_Open and Traduction and shows the window itself, so a
 * caller that sets Fichier afterwards must run Traduction again to get the attachment line. A
 * click on Send goes through Valid_Mail and the relay check to Send_Mail, and the outcome comes
 * back through the sender's signals. Mail_Erreur carries a server refusal over to an
 * IPCSocket1_MailSent that follows it.
 */
#include "mail/W_Mail.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "common/ErrorProvider.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "mail/MailAddress.h"
#include "mail/MailMessage.h"
#include "mail/MailWindowParts.h"
#include "mail/MailRelay.h"
#include "mail/SmtpSender.h"
#include "mail/SupportReport.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int HelpExport = 8;

QLabel *fieldLabel(QWidget *parent, const char *name, QRect at)
{
    return Placer().label(parent, name, at, {}, Qt::AlignRight | Qt::AlignVCenter);
}

// With tabChangesFocus the Tab key moves on to the next field, as in the two address areas;
// without it, as in the message text, Tab types a tab character.
QPlainTextEdit *area(QWidget *parent, const char *name, QRect at, bool tabChangesFocus)
{
    auto *e = Placer().make<QPlainTextEdit>(parent, name, at);
    e->setTabChangesFocus(tabChangesFocus);
    return e;
}

} // namespace

W_Mail::W_Mail() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Mail"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(528, 371);
    setMinimumSize(64, 64);

    fromLabel = fieldLabel(this, "lib_From", {4, 14, 80, 20});
    from = placer.field(this, "tx_From", {92, 13, 259, 22});
    toLabel = fieldLabel(this, "lib_To", {4, 43, 80, 20});
    to = area(this, "Tx_To", {92, 41, 259, 26}, true);
    to->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ccLabel = fieldLabel(this, "lib_Cc", {4, 73, 80, 20});
    cc = area(this, "tx_Cc", {92, 73, 259, 44}, true);
    attachment = placer.label(this, "Lb_PJ", {92, 123, 411, 20});
    subjectLabel = fieldLabel(this, "lib_Subject", {4, 150, 80, 20});
    subject = placer.field(this, "tx_Subject", {92, 149, 412, 22});
    bodyLabel = fieldLabel(this, "lib_Body", {4, 178, 80, 20});
    body = area(this, "tx_Body", {92, 177, 412, 118}, false);
    body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    progress = placer.make<QProgressBar>(this, "ProgressBar1", {92, 303, 200, 14});
    // A range of 0 to 0 makes Qt draw a busy bar with no percentage. It stays hidden until
    // Send_Mail shows it.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->hide();
    support = mailWindowButton(this, "bt_Support", {12, 333, 80, 24});
    cancel = mailWindowButton(this, "pbCancel", {320, 333, 87, 24});
    send = mailWindowButton(this, "pbSend", {417, 333, 87, 24});
    setTabOrder(from, to);
    setTabOrder(to, cc);
    setTabOrder(cc, subject);
    setTabOrder(subject, body);
    setTabOrder(body, send);
    setTabOrder(send, cancel);
    setTabOrder(cancel, support);

    signs = new ErrorProvider(this);
    client = new SmtpSender(this);
    client->setObjectName(QStringLiteral("IPCSocket1"));

    connect(send, &QPushButton::clicked, this, [this] { pbSend_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
    connect(support, &QPushButton::clicked, this, [this] { bt_Support_Action(); });
    connect(client, &SmtpSender::mailSent, this, [this] { IPCSocket1_MailSent(); });
    connect(client, &SmtpSender::serverError, this, [this](int code, const QString &text) { IPCSocket1_ServerError(code, text); });
    connect(client, &SmtpSender::connectionError, this, [this](const QString &detail) { IPCSocket1_Error(detail); });
    from->installEventFilter(this);
    to->installEventFilter(this);
    clearCopySignOnEdit(*signs, cc);

    centreOnParentWhenShown(this, QApplication::activeWindow());
    AddMenuHandlers();
    // Has to come after the fields are built, because it may fill them at once through
    // Envoi_Vantil. Traduction does not write to the recipient, subject or text, so running it
    // next keeps that request intact.
    Event_Open();
    Traduction();
    show();
}

void W_Mail::AddMenuHandlers()
{
    MenuBar1::instance().registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(HelpExport);
        return true;
    });
}

void W_Mail::Event_Open()
{
    const App &a = app();
    if (a.Thread_Bad_Kml)
        Envoi_Vantil(a.Thread_Bad_Kml_Msg);
}

void W_Mail::Traduction()
{
    const App &a = app();
    fromLabel->setText(a.T(TextFrom));
    toLabel->setText(a.T(TextTo));
    ccLabel->setText(a.T(TextCc));
    subjectLabel->setText(a.T(TextSubject));
    bodyLabel->setText(a.T(TextBody));
    send->setText(a.T(TextSend));
    cancel->setText(a.T(TextCancel));
    support->setText(a.T(TextSupport));
    if (!Fichier.isEmpty()) {
        const QFileInfo file(Fichier);
        // A file that is not there (an archive that could not be made) shows its name alone.
        QString line = a.T(TextSending) + a.T(OwnText::labelColon) + file.fileName();
        // Whole kilobytes, rounded down by the integer division: 5000 bytes show as 4 and 900
        // bytes as 0.
        if (file.isFile())
            line += u' ' + QString::number(file.size() / 1024) + u' ' + a.T(OwnText::kilobytes);
        attachment->setText(line);
    }
    // A stored address replaces whatever the sender field holds each time this runs; with none
    // stored, the field keeps its text.
    if (!a.MailPilote.isEmpty())
        from->setText(a.MailPilote);
}

// The window deletes itself on closing (WA_DeleteOnClose), so the caller must not use its pointer
// afterwards.
void W_Mail::showModal()
{
    showUntilClosed(this);
}

bool W_Mail::ValidEmailAdress(const QString &text)
{
    return isMailAddress(text);
}

// Stops at the first check that fails, addresses before text. The subject is not checked here, so
// a mail may go out without one.
bool W_Mail::Valid_Mail()
{
    const App &a = app();
    if (!checkMailAddresses(*signs, from, to, cc))
        return false;
    if (body->toPlainText().isEmpty()) {
        signs->ShowError(body, a.T(TextBodyEmpty), true);
        return false;
    }
    return true;
}

void W_Mail::pbSend_Action()
{
    // The relay is looked at only once the fields have passed, so the two checks never complain
    // about the same click.
    if (!Valid_Mail() || !relayReadyOrSay(currentRelay()))
        return;
    rememberPilotAddress(from->text());
    Send_Mail();
}

void W_Mail::Send_Mail()
{
    const App &a = app();
    MailMessage message = mailFromFields(a.T(TextNotice), from->text(), to->toPlainText(), cc->toPlainText(),
                                         subject->text(), body->toPlainText());
    message.attachments << MailAttachment{Fichier};
    // Cleared for each attempt: a refusal left over from an earlier one would otherwise keep
    // IPCSocket1_MailSent from reporting success.
    Mail_Erreur = false;
    progress->show();
    client->send(currentRelay(), message);
}

void W_Mail::pbCancel_Action()
{
    close();
}

void W_Mail::bt_Support_Action()
{
    Envoi_Vantil(QString());
}

// Replaces recipient, subject and text, including anything already typed; the sender, the copies
// and Fichier stay as they are.
void W_Mail::Envoi_Vantil(const QString &extra)
{
    const App &a = app();
    to->setPlainText(a.SupportMailbox);
    subject->setText(a.T(TextSupportRequest));
    body->setPlainText(supportReport(currentSupportFacts(), a.paths.settingsFile(), extra));
    // Scrolls to the end of the report, where `extra` stands.
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
}

void W_Mail::IPCSocket1_MailSent()
{
    progress->hide();
    // After a refusal the user has already had a message, so the success text is left out; the
    // window closes in both cases.
    if (!Mail_Erreur)
        Message_OK(app().T(TextSent));
    close();
}

void W_Mail::IPCSocket1_ServerError(int code, const QString &text)
{
    progress->hide();
    Message_OK(relayRefusalMessage(code, text));
    Mail_Erreur = true;
}

// The window stays open with all its fields, so the user can press Send again.
void W_Mail::IPCSocket1_Error(const QString &detail)
{
    progress->hide();
    Message_OK(app().T(TextSendError) + (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
}

void W_Mail::addressFieldLeft(QWidget *field, const QString &text)
{
    if (ValidEmailAdress(text))
        return;
    QApplication::beep();
    // The focus is still on its way to another widget while FocusOut is handled, so taking it back
    // waits for the next turn of the event loop. Passing the field as context drops the call if
    // the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

bool W_Mail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only a move within the window: switching to another program leaves the field alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus given back by addressFieldLeft carries OtherFocusReason and so is not checked
        // here. Without that, a bad sender and an empty recipient could send the focus back and
        // forth between them.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) {
            if (watched == from)
                addressFieldLeft(from, from->text());
            else if (watched == to)
                addressFieldLeft(to, to->toPlainText());
        }
    }
    // The event is passed on, so the field still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

/*
 * Collects a support request, checks it and posts it as a web form through the window's own
 * FormPoster. Unlike the constructor of the mail window, this one neither fills in texts nor shows
 * anything: openSupportWindow does that with Traduction and then showModal. A click on Send goes
 * through Valid_Mail to Post_Mail, which adds the block from Param_Vantil to the user's message.
 * The answer arrives later in socket1_PageReceived, which closes the window only if the request
 * was taken.
 */
#include "mail/W_Support.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "common/ErrorProvider.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "mail/MailAddress.h"
#include "mail/MailRelay.h"
#include "mail/MailWindowParts.h"
#include "mail/SupportForm.h"
#include "mail/SupportReport.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
// The subjects of the pop-up, in their order.
constexpr int subjectRows[] = {565, 688, 689, 690};
constexpr int HelpExport = 8;
constexpr int textPoints = 12;

// Makes a widget of the given class at its place and sets its font to textPoints, keeping the
// family and style it already had. The pop-up and the buttons are made in other ways and do not
// get this size.
template <class W>
W *placed(QWidget *parent, const char *name, QRect at)
{
    auto *w = Placer().make<W>(parent, name, at);
    QFont f = w->font();
    f.setPointSize(textPoints);
    w->setFont(f);
    return w;
}

QLabel *fieldLabel(QWidget *parent, const char *name, QRect at)
{
    auto *l = placed<QLabel>(parent, name, at);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

W_Support::W_Support() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Support"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(604, 402);
    setMinimumSize(64, 64);

    fromLabel = fieldLabel(this, "lib_From", {4, 14, 128, 20});
    from = placed<QLineEdit>(this, "tx_From", {140, 13, 259, 22});
    addressLabel = fieldLabel(this, "lib_AdMail", {4, 46, 128, 20});
    address = placed<QLineEdit>(this, "tx_Admail", {140, 45, 259, 22});
    gpsLabel = fieldLabel(this, "lib_xGPS", {4, 78, 128, 20});
    gps = placed<QPlainTextEdit>(this, "Tx_GPS", {140, 77, 259, 22});
    // A multi-line widget made to act as a one-line field: no scroll bars, and Tab moves on
    // instead of typing a tab character.
    gps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gps->setTabChangesFocus(true);
    subjectLabel = fieldLabel(this, "lib_Subject", {4, 110, 128, 20});
    subject = placer.popup(this, "PopSubject", {140, 109, 141, 22});
    bodyLabel = fieldLabel(this, "lib_Body", {4, 142, 128, 20});
    body = placed<QPlainTextEdit>(this, "tx_Body", {140, 141, 412, 191});
    body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cancel = mailWindowButton(this, "pbCancel", {368, 356, 87, 20});
    send = mailWindowButton(this, "pbSend", {465, 356, 87, 20});
    // The one-line fields take the height their 12-point text needs.
    for (QWidget *field : std::initializer_list<QWidget *>{from, address, gps})
        fitOneLineField(field);
    setTabOrder(from, address);
    setTabOrder(address, gps);
    setTabOrder(gps, subject);
    setTabOrder(subject, body);
    setTabOrder(body, send);
    setTabOrder(send, cancel);

    signs = new ErrorProvider(this);
    client = new FormPoster(this);
    client->setObjectName(QStringLiteral("socket1"));

    connect(send, &QPushButton::clicked, this, [this] { pbSend_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
    connect(client, &FormPoster::answered, this, [this](const FormAnswer &answer) { socket1_PageReceived(answer); });
    address->installEventFilter(this);

    centreOnParentWhenShown(this, QApplication::activeWindow());
    AddMenuHandlers();
}

void W_Support::AddMenuHandlers()
{
    MenuBar1::instance().registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(HelpExport);
        return true;
    });
}

// Meant for one call per window: the subjects are appended to the pop-up, so a second call would
// list each of them twice.
void W_Support::Traduction()
{
    const App &a = app();
    fromLabel->setText(a.T(TextPilotName));
    addressLabel->setText(a.T(TextPilotMail));
    gpsLabel->setText(a.T(TextUsualGps));
    subjectLabel->setText(a.T(TextSubject));
    bodyLabel->setText(a.T(TextBody));
    send->setText(a.T(TextSend));
    cancel->setText(a.T(TextCancel));
    if (!a.MailPilote.isEmpty())
        address->setText(a.MailPilote);
    // Index 0 fills in nothing, nor does an index outside the list: with five entries, only 1 to 4
    // name an instrument.
    if (a.MonGPS > 0 && a.MonGPS < a.GPS_List.size())
        gps->setPlainText(a.GPS_List.at(a.MonGPS));
    for (int row : subjectRows)
        subject->addItem(a.T(row));
    // Adding the first item to an empty pop-up selects it, so the selection is removed again. The
    // user has to choose, and Valid_Mail refuses an index below 0.
    subject->setCurrentIndex(-1);
}

// The window is deleted on closing, so its pointer must not be used after this returns.
void W_Support::showModal()
{
    showUntilClosed(this);
}

bool W_Support::ValidEmailAdress(const QString &text)
{
    return isMailAddress(text);
}

// Reports one problem at a time, in the order address, instrument or name, subject, text. Nothing
// is posted until all of them pass.
bool W_Support::Valid_Mail()
{
    const App &a = app();
    // Returns false so that each check can refuse and leave in one statement.
    auto refuse = [this](QWidget *field, const QString &message) {
        QApplication::beep();
        signs->ShowError(field, message, true);
        return false;
    };
    if (!ValidEmailAdress(address->text()))
        return refuse(address, a.T(TextSenderInvalid));
    // The sign goes beside the instrument whichever of the two is empty.
    if (gps->toPlainText().isEmpty() || from->text().isEmpty())
        return refuse(gps, a.T(TextIncomplete));
    // A missing subject is reported in a message box; the other refusals put a sign beside a
    // field.
    if (subject->currentIndex() < 0) {
        QApplication::beep();
        Message_OK(a.T(TextIncomplete));
        return false;
    }
    if (body->toPlainText().isEmpty())
        return refuse(body, a.T(TextBodyEmpty));
    return true;
}

void W_Support::pbSend_Action()
{
    if (!Valid_Mail())
        return;
    // Comes before the posting, so it happens whether or not the page then takes the request.
    rememberPilotAddress(address->text());
    Post_Mail();
}

void W_Support::pbCancel_Action()
{
    close();
}

QString W_Support::Param_Vantil() const
{
    const App &a = app();
    // An empty setting is passed on as empty, because QDir would take an empty path for the
    // current folder and report that as the documents folder.
    const QString documents = a.paths.documents.isEmpty() ? QString() : QDir(a.paths.documents).absolutePath();
    return supportParameterBlock(currentSupportFacts(), gps->toPlainText(), QDir::currentPath(), documents);
}

void W_Support::Post_Mail()
{
    const App &a = app();
    // The setting holds the page's whole address; without one there is nowhere to send.
    const QString page = a.SupportPageUrl.trimmed();
    // A setting of nothing but blanks counts as empty too, since it was trimmed. The window stays
    // open and keeps what was typed.
    if (page.isEmpty()) {
        Message_OK(a.T(OwnText::supportPageNotSet));
        return;
    }
    // The form's field names do not always match what they carry: "phone" holds the system version
    // and "city" the instrument. The page receives them under these names, so they cannot be
    // renamed on this side alone.
    const FormPairs pairs{
        {QStringLiteral("full_name"), from->text()},
        {QStringLiteral("email"), withoutBlanks(address->text())},
        {QStringLiteral("phone"), currentSupportFacts().systemVersion},
        {QStringLiteral("city"), gps->toPlainText()},
        {QStringLiteral("subject"), subject->currentText()},
        {QStringLiteral("comments"), body->toPlainText() + Param_Vantil()},
    };
    client->post(QUrl(page), supportFormBody(pairs));
}

// If the request was not taken, the window stays open with its contents, ready for another try.
void W_Support::socket1_PageReceived(const FormAnswer &answer)
{
    const SupportVerdict verdict = judgeSupportAnswer(answer);
    Message_OK(verdict.message);
    if (verdict.taken)
        close();
}

void W_Support::tx_Admail_LostFocus()
{
    if (ValidEmailAdress(address->text()))
        return;
    signs->ShowError(address, app().T(TextSenderInvalid), true);
    QApplication::beep();
    // Deferred because the focus change is still under way during FocusOut. The lambda holds its
    // own copy of the field's pointer, and with the field as context it does not run once the
    // field is gone.
    QTimer::singleShot(0, address, [field = address] { field->setFocus(Qt::OtherFocusReason); });
}

bool W_Support::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the pilot's name checks nothing, so that the address below can always be reached.
    if (watched == address && event->type() == QEvent::FocusOut) {
        // Only a move within the window: switching to another program leaves the field alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The focus set back by tx_Admail_LostFocus has OtherFocusReason, so it does not count as
        // the user leaving a field.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            tx_Admail_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void openSupportWindow()
{
    // Leaves before Traduction, so an open window keeps its typed text and its list of subjects.
    if (W_Support *open = W_Support::ifOpen()) {
        open->raise();
        open->activateWindow();
        return;
    }
    W_Support *w = W_Support::instance();
    // Must come before showModal, which returns only when the window has closed.
    w->Traduction();
    w->showModal();
}

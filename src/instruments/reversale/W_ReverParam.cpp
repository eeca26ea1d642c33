/*
 * Shows and edits the settings held by the application's card object. Values go from its record
 * through a ReversaleParamForm into the controls, and on validation back through the form into the
 * record and then into the raw block mbP, which a job writes to the card. Range checks, the size
 * check and the backup come before that, and a refusal in one of them stops the write. The event
 * filter handles keys, captions and the return of the focus to a refused value. registerReverParam
 * has to run before a write ends, since it adds the step that reports the result.
 */
#include "instruments/reversale/W_ReverParam.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/Clock.h"
#include "common/Outils_Dialog.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReversJobs.h"
#include "instruments/reversale/ReversaleCardMail.h"
#include "instruments/reversale/ReversaleParamCopies.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "mail/W_Mail.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using ReversaleFieldChecks::Field;

namespace {

constexpr int TitleRow = 291;       // Waiting answer from Reversale
constexpr int UnreadableRow = 292;  // Unable to read the Reversale files
constexpr int RecordedRow = 541;    // Recording in Reversale OK
// Ties the job to its completion step: bt_Valid_Action starts the wait under this name and
// registerReverParam adds the step under it, so both have to use the same one.
const QString WriteOperation = QStringLiteral("ReversP_Write");

// The code a field works with for a key: the character it types, or the code of the editing
// keys; a null character for a key that types nothing (Shift, a function key...).
QChar keyCode(const QKeyEvent *event)
{
    // The editing keys are sorted out before the text is looked at, because the arrows have no
    // text and would pass for keys that type nothing. Enter on the keypad gets 3 and Return 13, so
    // the two stay distinct.
    switch (event->key()) {
    case Qt::Key_Enter: return QChar(3);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    case Qt::Key_Return: return QChar(13);
    case Qt::Key_Left: return QChar(28);
    case Qt::Key_Right: return QChar(29);
    case Qt::Key_Up: return QChar(30);
    case Qt::Key_Down: return QChar(31);
    case Qt::Key_Delete: return QChar(127);
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

// A focus change the user made inside the window, not the window losing the front or a menu
// opening.
bool userFocusChange(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A row outside the menu clears the selection. The form then reads -1, and recordFromForm leaves
// that field as it was, so an odd value from the card survives being shown and saved.
void selectRow(QComboBox *box, int row)
{
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

} // namespace

W_ReverParam::W_ReverParam() : QDialog(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(540, 561);
    beep = [] { QApplication::beep(); };
    // Creates the controls that the connections below and Event_Open use, so it has to come first.
    CreateControls();

    for (QLineEdit *name : {pilote, voile, txAppareil})
        connect(name, &QLineEdit::textChanged, this, [this, name] { upperCase(name); });
    codeComp->installEventFilter(this);
    connect(valid, &QPushButton::clicked, this, &W_ReverParam::bt_Valid_Action);
    connect(cancel, &QPushButton::clicked, this, &W_ReverParam::bt_Cancel_Action);
    connect(recup, &QToolButton::clicked, this, &W_ReverParam::bt_Recup_Action);
    connect(envoi, &QToolButton::clicked, this, &W_ReverParam::bt_Envoi_Action);
    connect(add, &QToolButton::clicked, this, &W_ReverParam::bv_Add_Action);
    connect(del, &QToolButton::clicked, this, &W_ReverParam::bv_Del_Action);
    Event_Open();
}

// Asked of the application at each use and not kept, since the application owns the object. It may
// be null, and the methods here test for that.
Rever_Acces *W_ReverParam::card() const
{
    return app().Thread_Rever.get();
}

void W_ReverParam::Event_Open()
{
    CaracNumeriques = ReversaleFieldChecks::CaracNumeriques();
    CaracNumEntier = ReversaleFieldChecks::CaracNumEntier();
    title->show();
    Traduction();
    // Restoring is offered at opening only when the card object reports a backup; Sauvegarde shows
    // the button later, once it has written one.
    recup->setVisible(card() && card()->VGP_Bak);
    Affichage();
    pilote->setFocus();
}

void W_ReverParam::Traduction()
{
    // The names are the controls' object names. Each is looked for among the labels, then among
    // the push buttons, and one that fits neither is skipped silently, so a renamed control simply
    // keeps its old text.
    static const struct
    {
        const char *control;
        int row;
    } captions[] = {
        {"tVario", 262}, {"tCompet", 295}, {"tPilote", 296}, {"gLbMemoTrace", 297}, {"gLbFormatTrace", 298},
        {"gLbInterPoints", 299}, {"gLbOrientation", 300}, {"gLbInterFinesse", 301}, {"gLbUTC", 95},
        {"vLbVolum", 302}, {"vLbAlarmeDesc", 303}, {"vLbAmortissement", 304}, {"vLbIntegration", 305},
        {"vLbFrequence", 306}, {"vLbEvolFrequence", 307}, {"vLbSeuilBeep", 315}, {"vLbInterBeep", 308},
        {"vLbAlti", 309}, {"cLbCodeComp", 318}, {"cLbRvariable", 310}, {"cLbRdefaut", 311}, {"cLbSignal", 312},
        {"pLbPilote", 8}, {"pLbVoile", 9}, {"pLbTypeVol", 313}, {"pLbAppareil", 314}, {"pLbAppareil1", 314},
        {"bt_Cancel", 31}, {"bt_Valid", 32},
    };
    for (const auto &caption : captions) {
        const QString text = app().T(caption.row);
        if (auto *l = findChild<QLabel *>(QLatin1String(caption.control)))
            l->setText(text);
        else if (auto *button = findChild<QPushButton *>(QLatin1String(caption.control)))
            button->setText(text);
    }
    // The pop-ups keep their rows; only what they read changes with the language.
    const App &a = app();
    // Row 0 is the no and row 1 the yes, as in noYes(). The row number and not its text is what
    // form() passes on, so the order must not change with the language.
    for (QComboBox *box : {memo, rayonVar, signal}) {
        box->setItemText(0, a.T(240));
        box->setItemText(1, a.T(239));
    }
    vol->setItemText(0, a.T(OwnText::flightTypeFree));
    vol->setItemText(1, a.T(OwnText::flightTypePowered));
}

// Takes the controls as they stand, without a range check. bt_Valid_Action runs allInRange before
// it relies on them, while the report shows whatever is typed.
ReversaleParamForm W_ReverParam::form() const
{
    ReversaleParamForm f;
    f.gMemo = memo->currentIndex();
    f.gGPS = gps->currentIndex();
    f.gFormatTrace = formatTrace->currentIndex();
    f.gInterPoints = gInterPoints()->text();
    f.gCap = cap->currentIndex();
    f.gInterFinesse = gInterFinesse()->text();
    f.gUTC = utc->currentIndex();
    f.vVolume = volume->currentIndex();
    f.vAlarmeDesc = vAlarmeDesc()->text();
    f.vAmortissement = amortissement->currentIndex();
    f.vIntegration = vIntegration()->text();
    f.vFrequence = vFrequence()->text();
    f.vEvolFrequence = evolFrequence->currentIndex();
    f.vInterBeep = interBeep->currentIndex();
    f.vSeuilBeep = vSeuilBeep()->text();
    f.vAlti = alti->currentIndex();
    f.cCodeComp = codeComp->text();
    f.cRayonVar = rayonVar->currentIndex();
    f.cRdefaut = cRdefaut()->text();
    f.cSignal = signal->currentIndex();
    f.pPilote = pilote->text();
    f.pVoile = voile->text();
    f.pVol = vol->currentIndex();
    for (int i = 0; i < appareil->count(); ++i)
        f.pAppareil.append(appareil->itemText(i));
    return f;
}

void W_ReverParam::showForm(const ReversaleParamForm &f)
{
    selectRow(memo, f.gMemo);
    selectRow(gps, f.gGPS);
    selectRow(formatTrace, f.gFormatTrace);
    gInterPoints()->setText(f.gInterPoints);
    selectRow(cap, f.gCap);
    gInterFinesse()->setText(f.gInterFinesse);
    selectRow(utc, f.gUTC);
    selectRow(volume, f.vVolume);
    vAlarmeDesc()->setText(f.vAlarmeDesc);
    selectRow(amortissement, f.vAmortissement);
    vIntegration()->setText(f.vIntegration);
    vFrequence()->setText(f.vFrequence);
    selectRow(evolFrequence, f.vEvolFrequence);
    selectRow(interBeep, f.vInterBeep);
    vSeuilBeep()->setText(f.vSeuilBeep);
    selectRow(alti, f.vAlti);
    codeComp->setText(f.cCodeComp);
    selectRow(rayonVar, f.cRayonVar);
    cRdefaut()->setText(f.cRdefaut);
    selectRow(signal, f.cSignal);
    pilote->setText(f.pPilote);
    voile->setText(f.pVoile);
    selectRow(vol, f.pVol);
    // addItems appends to the rows already there, so the list has to be empty when a record is
    // shown again; bt_Recup_Action clears it first. A form without devices leaves the menu
    // untouched.
    if (!f.pAppareil.isEmpty()) {
        appareil->addItems(f.pAppareil);
        appareil->setCurrentIndex(0);
    }
}

void W_ReverParam::Affichage()
{
    if (card())
        showForm(formFromRecord(card()->Param));
}

// The record has to be filled before encode reads it. The result of encode is not looked at here,
// because bt_Valid_Action has already tested the block's length with encodable.
void W_ReverParam::Encodage()
{
    Rever_Acces *c = card();
    if (!c)
        return;
    recordFromForm(form(), c->Param);
    ReversaleParams::encode(c->Param, c->mbP);
}

// Saves mbP as it stands, so it has to run before Encodage; afterwards the block would hold the
// new values and the backup could no longer bring the former ones back. False means that the
// caller must not write.
bool W_ReverParam::Sauvegarde()
{
    if (!card())
        return false;
    const QString root = card()->cardRoot();
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        Message_OK(app().T(UnreadableRow));
        return false;
    }
    // Without the backup the card's settings could not be restored: nothing is sent then.
    if (!ReversaleParamCopies::writeBackup(card()->mbP, root)) {
        Message_OK(app().T(OwnText::fileNotWritten) + QLatin1Char('\n')
                   + QDir::toNativeSeparators(QDir(root).filePath(QStringLiteral("PARAM.BAK"))));
        return false;
    }
    recup->show();
    return true;
}

QString W_ReverParam::Prepa_Texte() const
{
    return ::Prepa_Texte(form(), app().clock->now(), QLocale::system());
}

// The attached copy is made from mbP, as last read or encoded, while the body is built from the
// controls. When the copy cannot be written, no mail is prepared and this window stays open.
void W_ReverParam::Prepa_Envoi()
{
    if (!card())
        return;
    const QString copy = ReversaleParamCopies::copyPath(app().Wpath);
    if (!ReversaleParamCopies::writeCopy(card()->mbP, copy)) {
        Message_OK(app().T(OwnText::fileNotWritten) + QLatin1Char('\n') + QDir::toNativeSeparators(copy));
        return;
    }
    const QString body = Prepa_Texte();
    W_Mail *mail = W_Mail::instance();
    mail->Fichier = copy;
    mail->tx_Body()->setPlainText(body);
    mail->Traduction();
    // This window is modal and would block the mail window, so it closes before the other is
    // shown. The report was taken from the controls beforehand for the same reason of order.
    close();
    mail->show();
    mail->raise();
}

// Stops at the first refused field in the order of AllFields, so there is one beep and the focus
// goes to one place. It also catches a value that numericFocusOut let pass.
bool W_ReverParam::allInRange()
{
    for (Field f : ReversaleFieldChecks::AllFields) {
        if (!ReversaleFieldChecks::inRange(f, numericField(f)->text())) {
            beep();
            numericField(f)->setFocus();
            return false;
        }
    }
    return true;
}

void W_ReverParam::bt_Valid_Action()
{
    Rever_Acces *c = card();
    if (!c)
        return;
    // One write at a time; values out of range never reach the instrument.
    if (JobRunner::running()) {
        beep();
        return;
    }
    if (!allInRange())
        return;
    // A block too short to hold every value is not written.
    if (!ReversaleParams::encodable(c->mbP.size())) {
        Message_OK(app().T(UnreadableRow));
        return;
    }
    if (!Sauvegarde())
        return;
    // The controls reach the shared record and block only here, so a refusal in any step above
    // leaves both as they were.
    Encodage();
    auto job = std::make_unique<Revers_EcritVGP>();
    job->pauseMs = writePauseMs;
    // The wait takes over the job. The outcome is not known here; the step added in
    // registerReverParam reports it.
    W_Wait::start(std::move(job), WriteOperation, TitleRow);
}

void W_ReverParam::bt_Cancel_Action()
{
    close();
}

void W_ReverParam::bt_Recup_Action()
{
    Rever_Acces *c = card();
    if (!c)
        return;
    c->Lit_VGP_Bak();
    // When the backup could not be read, the controls keep what they show and the restore button
    // stays.
    if (!c->VGP_Read)
        return;
    appareil->clear();
    for (QLineEdit *field : {pilote, voile, codeComp, cRdefaut(), gInterFinesse(), gInterPoints(), vAlarmeDesc(),
                             vIntegration(), vFrequence(), vSeuilBeep()})
        field->clear();
    // The button comes back when the next Sauvegarde has written a backup.
    recup->hide();
    Affichage();
    pilote->setFocus();
}

void W_ReverParam::bv_Add_Action()
{
    // The limit matches formFromRecord, which lists at most four devices. This only opens the
    // entry field; the name joins the list in deviceEntryLeft, when the field loses the focus.
    if (appareil->count() >= 4) {
        beep();
        return;
    }
    lbAppareil1->show();
    txAppareil->show();
    txAppareil->setFocus();
}

void W_ReverParam::bv_Del_Action()
{
    if (appareil->count() < 1)
        return;
    // The current index is no longer what the user chose once its row is gone, so the first
    // remaining device is selected.
    appareil->removeItem(appareil->currentIndex());
    if (appareil->count() > 0)
        appareil->setCurrentIndex(0);
}

// Names are padded with spaces to ten characters, the length of NoDevice: "ABC" gets seven spaces.
void W_ReverParam::deviceEntryLeft()
{
    QString name = txAppareil->text();
    if (name.size() < 10) {
        name = name.leftJustified(10, QLatin1Char(' '));
        txAppareil->setText(name);
    }
    appareil->addItem(name);
    // Hiding the field makes the isVisible test in eventFilter fail, so a further focus-out does
    // not add the same name again.
    txAppareil->hide();
    lbAppareil1->hide();
    appareil->setCurrentIndex(appareil->count() - 1);
    appareil->setFocus();
}

void W_ReverParam::setCaption(QLabel *label, const QString &text, const QColor &colour)
{
    // Starts from the label's own palette, so that only the text colour changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setText(text);
}

// While the field has the focus, its caption gives way to the hint of its rule in blue;
// numericFocusOut puts the black caption back once the value is accepted.
void W_ReverParam::numericFocusIn(Field f)
{
    setCaption(numericCaption(f), QString::fromLatin1(ReversaleFieldChecks::rule(f).hint), QColor(0, 0, 255));
}

void W_ReverParam::numericFocusOut(Field f)
{
    QLineEdit *field = numericField(f);
    // A field left while another takes its refused value back is not judged now, so that two
    // fields out of range never pull the focus from each other; the validation judges it.
    if (!returningTo && !ReversaleFieldChecks::inRange(f, field->text())) {
        beep();
        returningTo = field;
        // The focus is still on its way to the next field, so taking it back has to wait for the
        // event loop. Example: A is refused and B gets the focus; the timer then gives it back to
        // A, and B's focus-out finds returningTo set and is not judged. Only after that is
        // returningTo cleared. With the field as context, the call is dropped if the field is
        // destroyed first.
        QTimer::singleShot(0, field, [this, field] {
            field->setFocus();
            returningTo = nullptr;
        });
        return;
    }
    setCaption(numericCaption(f), app().T(ReversaleFieldChecks::rule(f).captionRow), QColor(0, 0, 0));
}

// True means that the key is swallowed. The set is tested first, so the editing keys too pass only
// if their codes are in it.
bool W_ReverParam::numericKey(Field f, QChar key)
{
    const QString &set = ReversaleFieldChecks::rule(f).decimal ? CaracNumeriques : CaracNumEntier;
    if (!set.contains(key)) {
        beep();
        return true;
    }
    if (ReversaleFieldChecks::movesOn(key)) {
        focusNextChild();
        return key == QChar(9); // Tab has moved the focus once already
    }
    return false;
}

// With swallow set, a key that moves on ends here; otherwise only Tab does. eventFilter sets it
// for the names and not for codeComp, where Return moves the focus and still reaches the field.
bool W_ReverParam::nameKey(QChar key, bool swallow)
{
    if (!ReversaleFieldChecks::movesOn(key))
        return false;
    focusNextChild();
    return swallow || key == QChar(9);
}

void W_ReverParam::upperCase(QLineEdit *field)
{
    const QString upper = field->text().toUpper();
    if (upper == field->text())
        return;
    const int cursor = field->cursorPosition();
    // setText emits textChanged and so calls this method again; that call finds the text already
    // in capitals and returns. Capitals can be longer than the original, as with the German sharp
    // s that becomes SS, hence the cut to the field's length and the limit on the cursor.
    field->setText(upper.left(field->maxLength()));
    field->setCursorPosition(std::min(cursor, int(field->text().size())));
}

bool W_ReverParam::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);

    for (Field f : ReversaleFieldChecks::AllFields) {
        if (watched != numericField(f))
            continue;
        if (type == QEvent::KeyPress) {
            const QChar key = keyCode(static_cast<QKeyEvent *>(event));
            // A key that types nothing goes on to the field, so that Shift alone causes no beep.
            return !key.isNull() && numericKey(f, key);
        }
        if (type == QEvent::FocusIn)
            numericFocusIn(f);
        else if (userFocusChange(event))
            numericFocusOut(f);
        // Focus events are only observed: the field still has to receive them to show its cursor
        // and selection.
        return false;
    }
    if (type == QEvent::KeyPress && (watched == pilote || watched == voile || watched == txAppareil || watched == codeComp)) {
        const QChar key = keyCode(static_cast<QKeyEvent *>(event));
        return !key.isNull() && nameKey(key, watched != codeComp);
    }
    // A device name is taken when the field is left, not on a key: Return makes nameKey move the
    // focus, and the focus-out that follows arrives here. Switching to another window is no such
    // leaving, so an unfinished name is not added.
    if (watched == txAppareil) {
        if (type == QEvent::FocusIn)
            txAppareil->clear();
        else if (type == QEvent::FocusOut && txAppareil->isVisible() && userFocusChange(event))
            deviceEntryLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// Does nothing unless a card object exists and its parameter file was read, so the window opens on
// real values. exec returns once the window is closed.
void openReverParam()
{
    const Rever_Acces *c = app().Thread_Rever.get();
    if (!c || !c->VGP_Read)
        return;
    W_ReverParam::instance()->exec();
}

void registerReverParam()
{
    CompletionSteps::add(WriteOperation, [](WaitWindow &) {
        // The card object is fetched again when the step runs, because the one present at
        // registration may have been replaced or be gone. A missing card counts as a failed write.
        const Rever_Acces *c = app().Thread_Rever.get();
        Message_OK(app().T(c && c->VGP_Write ? RecordedRow : UnreadableRow));
        W_ReverParam *window = W_ReverParam::instance();
        // The settings window is brought back to the front after the message, whether the write
        // succeeded or not, so the user can go on from there.
        window->show();
        window->activateWindow();
        window->setFocus();
    });
    registerReversaleCardMail();
}

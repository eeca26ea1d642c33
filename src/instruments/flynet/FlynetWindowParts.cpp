/*
 * Builds the controls of the settings windows and gives them their behaviour. Key and focus rules
 * live in event filters that belong to their field, so a window only places a field and reads its
 * text. A stored number goes into a pop-up through select and comes back through chosen, which
 * together preserve numbers the pop-up cannot show. The firmware offer starts from the hidden
 * button made by header and ends in the update window, either at once or when that button is
 * clicked.
 */
#include "instruments/flynet/FlynetWindowParts.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/flynet/W_Flynetfw.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace FlynetParts {
namespace {

bool movesOn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
}

// Pressed alone these give no digit; NumberKeys lets them through so that it does not beep at the
// Shift held for a shifted digit.
bool modifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

void moveOn(QWidget *field)
{
    if (QWidget *window = field->window())
        QMetaObject::invokeMethod(window, "focusNextChild");
}

// Return, Enter and Tab in a name field move to the next control and go no further.
class NameKeys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows the key, so the line edit itself gets no Return, Enter or Tab.
        if (event->type() == QEvent::KeyPress && movesOn(static_cast<QKeyEvent *>(event)->key())) {
            moveOn(static_cast<QWidget *>(watched));
            return true;
        }
        return false;
    }
};

// The number fields' key filter and range check.
class NumberKeys : public QObject
{
public:
    // The field is also the filter's parent, so the filter is deleted with it and the plain
    // pointer cannot outlive its target.
    NumberKeys(QLineEdit *field, int low, int high) : QObject(field), field(field), low(low), high(high) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut)
            focusLeft(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }

private:
    bool keyPressed(QKeyEvent *key)
    {
        const int k = key->key();
        if (modifierOnly(k))
            return false;
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves "0" to "9".
        // Ctrl+V carries no digit either, so pasting from the keyboard ends in the beep below.
        const bool digit = key->text().size() == 1 && key->text()[0].isDigit()
                           && key->text()[0].unicode() < 128;
        if (digit || k == Qt::Key_Backspace || k == Qt::Key_Left || k == Qt::Key_Right)
            return false;
        if (movesOn(k)) {
            // The key still reaches the field after the focus moved, as the vario's other
            // settings windows do.
            moveOn(field);
            return false;
        }
        QApplication::beep();
        return true;
    }

    void focusLeft(Qt::FocusReason reason)
    {
        // Leaving the window or opening a menu is no move to another control.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        // toInt gives 0 for an empty field, so with the range 1 to 99 both "" and "0" are refused
        // while "7" passes.
        const int value = field->text().toInt();
        if (value >= low && value <= high)
            return;
        QApplication::beep();
        // Focus is still changing hands during this event, so taking it back waits for the next
        // turn of the event loop. The window may be gone by then, which is why the field is the
        // timer's context and is held by a guarded pointer.
        QTimer::singleShot(0, field, [f = QPointer<QLineEdit>(field)] {
            if (f)
                f->setFocus(Qt::OtherFocusReason);
        });
    }

    QLineEdit *field;
    int low;
    int high;
};

} // namespace

QFrame *band(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *frame = Placer().make<QFrame>(parent, name, geometry);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #E6E6E6; border: 1px solid black; }")
                             .arg(QLatin1String(name)));
    // At the bottom of the stacking order, so that the controls laid over its rectangle, which are
    // its siblings and not its children, are not covered.
    frame->lower();
    return frame;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    return Placer().label(parent, name, geometry, text);
}

QComboBox *popup(QWidget *parent, const char *name, const QRect &geometry, const QStringList &items)
{
    return Placer().popup(parent, name, geometry, items);
}

QStringList offOn()
{
    return {QStringLiteral("Off"), QStringLiteral("On")};
}

QStringList volumes()
{
    return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
}

QLineEdit *nameField(QWidget *parent, const char *name, const QRect &geometry)
{
    QLineEdit *field = Placer().field(parent, name, geometry);
    field->setMaxLength(22);
    field->installEventFilter(new NameKeys(field));
    // textEdited is emitted for the user's edits but not for setText, so the correction does not
    // call itself. setText sends the cursor to the end, hence the restore: typing "b" between "A"
    // and "C" gives "AbC" with the cursor at 2, then "ABC" with the cursor at 2 again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(at);
        }
    });
    return field;
}

QLineEdit *numberField(QWidget *parent, const char *name, const QRect &geometry, int low, int high)
{
    QLineEdit *field = Placer().field(parent, name, geometry);
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->installEventFilter(new NumberKeys(field, low, high));
    return field;
}

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry)
{
    QPushButton *b = Placer().button(parent, name, geometry);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

Header header(QWidget *parent, const QString &placeholder)
{
    band(parent, "Rectangle1", {10, 10, 383, 50});
    QLabel *model = label(parent, "tVario1", {22, 20, 90, 30}, QStringLiteral("Flynet"));
    QFont font = model->font();
    font.setBold(true);
    font.setPointSize(15);
    model->setFont(font);
    Header h{label(parent, "LbFirmware", {120, 25, 170, 20}, placeholder), button(parent, "bt_Update", {296, 24, 86, 22})};
    QFont bold = h.update->font();
    bold.setBold(true);
    h.update->setFont(bold);
    // Stays out of reach until offerFirmware has an archive for it to open.
    h.update->hide();
    h.update->setEnabled(false);
    return h;
}

int chosen(const QComboBox *popup, int previous)
{
    return popup->currentIndex() < 0 ? previous : popup->currentIndex();
}

QString firmwareCaption(const QString &revision)
{
    return QStringLiteral("Firmware ") + revision;
}

// A stored 7 in a volume pop-up with items 0 to 3 becomes index -1. When the window is saved,
// chosen sees that -1 and returns the 7 it was given as previous, so a number without an item
// survives unless the user picks another.
void select(QComboBox *popup, int value)
{
    popup->setCurrentIndex(value >= 0 && value < popup->count() ? value : -1);
}

void startFirmwareUpdate(const QString &archive, const QString &root, const QString &origin)
{
    // The archive, target and origin are handed over before the window is shown and filled, so
    // that Traduction finds them in place.
    W_Flynetfw *w = W_Flynetfw::instance();
    w->urlFw = archive;
    w->fFlynetCible = root;
    w->FenOrigine = origin;
    w->show();
    w->raise();
    w->Traduction();
}

void offerFirmware(const QString &archive, bool askUpdate, QPushButton *update, const QString &root,
                   const QString &origin)
{
    if (archive.isEmpty())
        return;
    // Without askUpdate the user starts the update from the button. With it the question is the
    // whole offer: Cancel starts nothing and leaves the button as it was.
    if (!askUpdate) {
        update->show();
        update->setEnabled(true);
        return;
    }
    if (Question_OK_Annuler(app().T(TextUpdateSoftware)))
        startFirmwareUpdate(archive, root, origin);
}

} // namespace FlynetParts

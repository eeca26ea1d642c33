#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the two Flynet settings windows share: their grey bands, captions, pop-ups, fields, key
// handling and the offer of a newer firmware.
namespace FlynetParts {

QFrame *band(QWidget *parent, const char *name, const QRect &geometry);
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text = {});
// Items "0" to "3", or "Off" and "On"; the index is the stored number.
QComboBox *popup(QWidget *parent, const char *name, const QRect &geometry, const QStringList &items);
QStringList offOn();
QStringList volumes();
// A name field: 22 characters, typed letters in capitals; Return, Enter and Tab move on.
QLineEdit *nameField(QWidget *parent, const char *name, const QRect &geometry);
// A whole-number field of at most three digits that takes only digits, Backspace and the
// arrows (other keys beep), moves on at Return, Enter and Tab, and beeps and keeps the focus
// when it is left with a number outside [low, high].
QLineEdit *numberField(QWidget *parent, const char *name, const QRect &geometry, int low, int high);
QPushButton *button(QWidget *parent, const char *name, const QRect &geometry);
// The header band: the model's name, the firmware revision (`placeholder` until filled) and the
// New button, hidden and disabled.
struct Header
{
    QLabel *firmware;
    QPushButton *update;
};
Header header(QWidget *parent, const QString &placeholder);
// The stored number of a pop-up: its index, or `previous` while it shows no item.
int chosen(const QComboBox *popup, int previous);
// The "Firmware " heading of a revision.
QString firmwareCaption(const QString &revision);
// Selects the item of a stored number; a number no item has leaves the pop-up showing nothing.
void select(QComboBox *popup, int value);

// Opens the firmware update window on `archive` for the vario at `root`, closing `origin`
// ("W_Flynet", "W_FlynetFN" or "W_ComGPS") once the firmware is copied.
void startFirmwareUpdate(const QString &archive, const QString &root, const QString &origin);
// The end of filling a settings window: with a newer firmware, ask at once (askUpdate) or
// show the New button.
void offerFirmware(const QString &archive, bool askUpdate, QPushButton *update, const QString &root,
                   const QString &origin);

} // namespace FlynetParts

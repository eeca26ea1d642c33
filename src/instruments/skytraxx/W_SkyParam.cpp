/*
 * Edits the settings record of a shared Sky_Acces reading in a modal dialog. openOn() stores the
 * reading and then fills the controls: settingsView() turns the record into plain values and
 * Affichage() places them. The way back runs through shown() and the encode functions into the
 * same record, which Apply then has the reading write out. Sliders pass through sliderMoved(),
 * which keeps the text beside them in step, while the typed fields are watched by eventFilter().
 * Two flags, refocusing and closing, stop the range check of the integer fields from answering
 * focus changes that the dialog causes itself.
 */
#include "instruments/skytraxx/W_SkyParam.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <iterator>

namespace {
// The captions Traduction sets: control name, text row.
struct Caption
{
    const char *name;
    int row;
};
// Each name must match an object name given in buildControls(). Traduction() skips an entry whose
// control is missing or is neither a QLabel nor a QPushButton, so a misspelt name shows up only as
// a caption that stays empty.
constexpr Caption Captions[] = {
    {"tVario", TextClimb},           {"tPilote", TextIdentification}, {"vLbVolum", TextVolume},
    {"vLbTonDesc", TextSinkAlarm},   {"vLbTonMontee", TextThreshold}, {"vLbMaxFreq", TextMaxFrequency},
    {"vLbMinFreq", TextPitch},       {"vLbEcartTon", TextSinkToneGap}, {"vLbIntegration", TextIntegration},
    {"vLbVarioSensib", TextSensibility}, {"gLbInterPoints", TextTrackInterval}, {"gLbUTC", TextUtc},
    {"gLbUnites", TextUnits},        {"gLbCoord", TextCoordinates},   {"gLbOrientation", TextOrientation},
    {"pLbPilote", TextPilotName},    {"pLbVoile", TextGlider},        {"pLbClasse", TextClass},
    {"bt_Cancel", TextCancel},       {"bt_Valid", TextApply},
};

const QString CfgFilter = QStringLiteral("config/cfg (*.cfg)");

QString defaultChooser(bool save, QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return save ? QFileDialog::getSaveFileName(parent, title, folder, filter)
                : QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QLabel *label(QWidget *parent, const char *name, const QRect &place, const QString &text = {},
              Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    return Placer().label(parent, name, place, text, align);
}

QLabel *title(QWidget *parent, const char *name, const QRect &place, const QString &text = {})
{
    QLabel *l = label(parent, name, place, text, Qt::AlignCenter);
    QFont font = l->font();
    font.setPointSize(15);
    font.setBold(true);
    l->setFont(font);
    return l;
}

// With tracking off, a drag reports its value only when the handle is released. sliderMoved() may
// move the slider to a step, and with tracking on it would do so under the user's hand.
QSlider *slider(QWidget *parent, const char *name, const QRect &place, int low, int high, int line, int page)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    Placer().place(s, name, place);
    s->setRange(low, high);
    s->setSingleStep(line);
    s->setPageStep(page);
    s->setTracking(false);
    s->setTickPosition(QSlider::NoTicks);
    return s;
}

QLineEdit *field(QWidget *parent, const char *name, const QRect &place, int maxLength, bool readOnly = false,
                 bool right = true)
{
    QLineEdit *f = Placer().field(parent, name, place);
    f->setMaxLength(maxLength);
    f->setReadOnly(readOnly);
    if (right)
        f->setAlignment(Qt::AlignRight);
    return f;
}

QComboBox *popup(QWidget *parent, const char *name, const QRect &place, const QStringList &rows, int selected)
{
    QComboBox *c = Placer().popup(parent, name, place, rows);
    c->setCurrentIndex(selected);
    return c;
}

// Both ends are included, and the plus sign goes only before numbers above zero. numbers(-12, 13,
// true) gives 26 rows: "-12" is row 0, "0" is row 12 and "+1" is row 13.
QStringList numbers(int from, int to, bool sign = false)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << (sign && n > 0 ? QStringLiteral("+") : QString()) + QString::number(n);
    return out;
}

// The style rule selects the frame by its object name, so it reaches this one frame and no other.
QFrame *group(QWidget *parent, const char *name, const QRect &place)
{
    auto *f = Placer().make<QFrame>(parent, name, place);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(230, 230, 230); border: 1px solid black; }")
                         .arg(QLatin1String(name)));
    return f;
}

// Qt reports the main Return key and the keypad's Enter as two different keys.
bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

W_SkyParam::FileChooser W_SkyParam::openChooser = [](QWidget *p, const QString &t, const QString &f, const QString &x) {
    return defaultChooser(false, p, t, f, x);
};
W_SkyParam::FileChooser W_SkyParam::saveChooser = [](QWidget *p, const QString &t, const QString &f, const QString &x) {
    return defaultChooser(true, p, t, f, x);
};
std::function<void()> W_SkyParam::beep = [] { QApplication::beep(); };

// Builds the controls without any reading; openOn() supplies that afterwards. As closing deletes
// the window, a pointer to it must not be kept beyond close().
W_SkyParam::W_SkyParam()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_SkyParam"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setMinimumSize(64, 64);
    resize(458, 655);
    buildControls();
    // A smaller screen scrolls the settings instead of cutting them.
    scrollWhenSmaller(static_cast<QWidget *>(this), QSize(458, 655));
}

// The reading has to be stored before Event_Open(), because Affichage() stops after the captions
// when there is none. The offset of 229 by 327 is half of the 458 by 655 window, which puts it in
// the middle of the usable screen area.
W_SkyParam *W_SkyParam::openOn(std::shared_ptr<Sky_Acces> reading)
{
    W_SkyParam *w = instance();
    w->sky = std::move(reading);
    w->Event_Open();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - QPoint(229, 327));
    w->show();
    w->raise();
    return w;
}

void W_SkyParam::buildControls()
{
    // The frames come first because later siblings are stacked above earlier ones. The controls
    // are children of the dialog, not of the frames, and would be covered if the frames were made
    // after them.
    group(this, "Rectangle3", {20, 12, 418, 23});
    group(this, "Rectangle1", {20, 46, 418, 231});
    group(this, "Rectangle2", {20, 289, 418, 163});
    group(this, "Rectangle4", {20, 464, 418, 131});

    title(this, "tVario2", {21, 12, 106, 20}, QStringLiteral("Skytraxx"));
    serial = label(this, "LbSerial", {130, 13, 108, 20}, {}, Qt::AlignLeft | Qt::AlignVCenter);
    QFont serialFont = serial->font();
    serialFont.setPointSize(12);
    serial->setFont(serialFont);
    firmware = label(this, "LbFirmware", {238, 12, 136, 20}, {}, Qt::AlignCenter);

    title(this, "tVario", {21, 47, 150, 20});
    label(this, "vLbVolum", {22, 66, 146, 20}); // below the group title
    volume = popup(this, "pmVolume", {174, 65, 53, 20}, numbers(0, 8), 0);
    label(this, "vLbTonDesc", {22, 83, 146, 20});
    sink = slider(this, "sTonDescente", {174, 85, 175, 22}, 0, 50, 10, 20);
    sinkText = field(this, "txTonDesc", {357, 83, 63, 22}, 9, true);
    label(this, "vLbTonMontee", {22, 108, 146, 20});
    climb = slider(this, "sTonMontee", {174, 111, 175, 22}, 0, 60, 1, 1);
    climbText = field(this, "txTonMontee", {357, 110, 63, 22}, 9, true);
    label(this, "vLbMaxFreq", {22, 134, 146, 20});
    maxFreq = slider(this, "sMaxFreq", {174, 137, 175, 22}, 1000, 4000, 1, 100);
    maxFreqText = field(this, "txMaxFreq", {357, 136, 63, 22}, 9, true);
    label(this, "vLbMinFreq", {22, 161, 146, 20});
    pitch = slider(this, "sMinFreq", {173, 163, 175, 22}, 300, 1800, 1, 100);
    pitchText = field(this, "txMinFreq", {357, 161, 63, 22}, 9, true);
    label(this, "vLbEcartTon", {22, 185, 146, 20});
    gap = slider(this, "sEcartTon", {173, 188, 175, 22}, 0, 200, 40, 40);
    gapText = field(this, "txEcartTon", {357, 187, 63, 22}, 9, true);
    label(this, "vLbIntegration", {22, 216, 146, 20});
    integration = field(this, "txVarioInteg", {170, 215, 30, 22}, 2);
    integrationHint = label(this, "vLbIntegHelp", {206, 215, 125, 20}, QStringLiteral("1s <--> 80s"),
                            Qt::AlignLeft | Qt::AlignVCenter);
    label(this, "vLbVarioSensib", {22, 244, 146, 20});
    damping = popup(this, "pmVarioSensib", {172, 244, 53, 20}, numbers(0, 5), 0);
    label(this, "vLbAutoSilent", {231, 244, 110, 20}, QStringLiteral("Auto Silent"));
    autoSilent = popup(this, "pmAutoSilent", {346, 243, 74, 20}, {QStringLiteral("On"), QStringLiteral("Off")}, 0);

    title(this, "tGPS", {21, 292, 91, 20}, QStringLiteral("GPS"));
    label(this, "gLbInterPoints", {22, 311, 148, 20});
    interval = field(this, "txInterPoints", {175, 310, 39, 22}, 3);
    intervalHint = label(this, "vLbIntegHelp1", {229, 310, 125, 20}, QStringLiteral("1s <--> 60s"),
                         Qt::AlignLeft | Qt::AlignVCenter);
    label(this, "gLbUTC", {22, 336, 150, 20});
    // Row 13 is "+1", since the list begins with "-12" at row 0.
    utc = popup(this, "gUTC", {177, 337, 74, 20}, numbers(-12, 13, true), 13);
    label(this, "gLbUnites", {22, 364, 150, 20});
    units = popup(this, "pmUnites", {178, 364, 145, 20}, {QStringLiteral("Celsius /Meter"), QStringLiteral("Fahren / Feet")}, 0);
    label(this, "gLbCoord", {22, 391, 152, 20});
    coords = popup(this, "pmCoord", {180, 390, 131, 20},
                   {QStringLiteral("dd°mm'ss''"), QStringLiteral("dd°mm.mmm"), QStringLiteral("dd.ddddd"),
                    QStringLiteral("CH1903"), QStringLiteral("UTM")},
                   1);
    label(this, "gLbOrientation", {22, 418, 153, 20});
    orientation = popup(this, "pmOrientation", {181, 418, 145, 20},
                        {QStringLiteral("Cap en haut"), QStringLiteral("Nord en haut")}, 0);

    title(this, "tPilote", {21, 464, 180, 20});
    label(this, "pLbIGC_ID", {40, 484, 125, 20}, QStringLiteral("IGC-ID"));
    // Unlike the companion texts of the sliders, the four header fields can be typed in and are
    // left-aligned.
    id = field(this, "txID", {171, 483, 54, 22}, Sky_Param::IdWidth, false, false);
    label(this, "pLbPilote", {22, 511, 143, 20});
    // One character less than the record's 22 bytes: the stored text begins with a blank.
    pilot = field(this, "txPilote", {171, 509, 211, 22}, Sky_Param::TextWidth - 1, false, false);
    label(this, "pLbVoile", {22, 535, 144, 20});
    glider = field(this, "txVoile", {172, 534, 210, 22}, Sky_Param::TextWidth - 1, false, false);
    label(this, "pLbClasse", {22, 560, 145, 20});
    compClass = field(this, "txClasse", {173, 559, 209, 22}, Sky_Param::TextWidth - 1, false, false);
    Placer p;
    auto *open = p.make<QToolButton>(this, "bt_Open", {396, 510, 30, 30});
    open->setIcon(QIcon(QPixmap::fromImage(app().Folder_pm())));
    open->setFocusPolicy(Qt::NoFocus);
    auto *save = p.make<QToolButton>(this, "bt_Save", {397, 548, 30, 30});
    save->setIcon(QIcon(QPixmap::fromImage(app().Save())));
    save->setFocusPolicy(Qt::NoFocus);

    QPushButton *cancel = p.button(this, "bt_Cancel", {124, 615, 100, 20});
    QPushButton *valid = p.button(this, "bt_Valid", {236, 615, 100, 20});
    for (QPushButton *b : {cancel, valid}) {
        // A push button in a QDialog is an auto-default button unless told otherwise, and Return
        // could then press Cancel or Apply.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    integrationHint->hide();
    intervalHint->hide();
    for (QLabel *hint : {integrationHint, intervalHint}) {
        QPalette red = hint->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        hint->setPalette(red);
    }

    // Tab and focusNextChild() follow this chain. Linking the controls in pairs takes the focus
    // from one slider straight to the next setting, past the read-only text beside it.
    QWidget *order[] = {volume, sink, climb, maxFreq, pitch, gap, integration, damping, autoSilent,
                        interval, utc, units, coords, orientation, id, pilot, glider, compClass, cancel, valid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connected only here, after all controls exist. Setting a range can already change a slider's
    // value, as with 0 becoming 1000 for maxFreq, and sliderMoved() would then reach for a
    // companion field not yet made.
    for (QSlider *s : {sink, climb, maxFreq, pitch, gap})
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderMoved(s); });
    for (QLineEdit *f : {integration, interval, id, pilot, glider, compClass})
        f->installEventFilter(this);
    // Turns the text into capitals as it changes, whether typed or set by Affichage_HeaderIGC().
    // setText() runs the handler a second time, and the equality test ends it there. It also moves
    // the cursor to the end, so the position is put back: a "b" typed into "AC" after the first
    // letter gives "AbC" with the cursor at 2, and it is still at 2 in "ABC".
    for (QLineEdit *f : {id, pilot, glider, compClass})
        connect(f, &QLineEdit::textChanged, f, [f](const QString &text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            const int cursor = f->cursorPosition();
            f->setText(upper);
            f->setCursorPosition(cursor);
        });
    connect(open, &QToolButton::clicked, this, &W_SkyParam::bt_Open_Action);
    connect(save, &QToolButton::clicked, this, &W_SkyParam::bt_Save_Action);
    connect(cancel, &QPushButton::clicked, this, &W_SkyParam::bt_Cancel_Action);
    connect(valid, &QPushButton::clicked, this, &W_SkyParam::bt_Valid_Action);
}

void W_SkyParam::Event_Open()
{
    // Assigned afresh and not appended to, so that filling an open window again does not lengthen
    // the list.
    CaracNumEntier = QStringLiteral("0123456789");
    for (const int code : {3, 8, 9, 13, 28, 29})
        CaracNumEntier += QChar(code);
    Affichage();
}

// Needs no reading and changes captions only. The combo boxes get new words in their existing
// rows, so the selected row and the meaning of its index for the record stay the same.
void W_SkyParam::Traduction()
{
    const App &a = app();
    for (const Caption &c : Captions) {
        QWidget *w = findChild<QWidget *>(QLatin1String(c.name));
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(a.T(c.row));
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(a.T(c.row));
    }
    // These lookups are used without a null test, so the names must stay equal to those in
    // buildControls().
    control<QToolButton>("bt_Open")->setToolTip(a.T(TextOpenCfg));
    control<QToolButton>("bt_Save")->setToolTip(a.T(TextSaveCfg));
    // The layout's French and German words in the pilot's language; the rows stay.
    control<QLabel>("vLbAutoSilent")->setText(a.T(OwnText::autoSilent));
    units->setItemText(0, a.T(OwnText::unitsMetric));
    units->setItemText(1, a.T(OwnText::unitsImperial));
    orientation->setItemText(0, a.T(OwnText::headingUp));
    orientation->setItemText(1, a.T(OwnText::northUp));
}

// Writes the companion text of a slider. The sink and climb values go through their own conversion
// to text; the other three are first brought to a step, 40 for the gap and 100 for the two
// frequencies.
void W_SkyParam::sliderMoved(QSlider *s)
{
    const QLocale locale;
    if (s == sink) {
        sinkText->setText(sinkShown(s->value(), locale));
    } else if (s == climb) {
        climbText->setText(climbShown(s->value(), locale));
    } else {
        const int step = s == gap ? 40 : 100;
        const int position = snapped(s->value(), step);
        // The test is what ends the recursion: once the slider stands on a step, the nested call
        // moves nothing and only writes the text.
        if (position != s->value())
            s->setValue(position); // runs this handler again on the snapped position
        QLineEdit *text = s == maxFreq ? maxFreqText : s == pitch ? pitchText : gapText;
        // Read back from the slider and not taken from position, because setValue() keeps the
        // value inside the slider's range.
        text->setText(QString::number(s->value()));
    }
}

// Fills the whole dialog from the record and overwrites whatever the controls held. The captions
// come before the test for a reading, so a dialog without one is still labelled.
void W_SkyParam::Affichage()
{
    Traduction();
    if (!sky)
        return;
    serial->setText(QStringLiteral("No ") + sky->SerialNo);
    firmware->setText(QStringLiteral("Firmware ") + sky->Firmware);
    const SkySettingsView v = settingsView(sky->Param, QLocale());
    // The order matters: sliderMoved() comes last and has the final word on the text. A maximum
    // frequency of 5000 would leave the slider at its end, 4000, and the companion is then written
    // from the slider, not from the record.
    const auto place = [this](QSlider *s, QLineEdit *text, const QString &shown, int position) {
        text->setText(shown);
        s->setValue(position); // a value outside the range stops at its end
        sliderMoved(s);        // the companion shows the position even when it did not move
    };
    volume->setCurrentIndex(v.volumeRow);
    place(sink, sinkText, v.sinkText, v.sinkSlider);
    place(climb, climbText, v.climbText, v.climbSlider);
    place(maxFreq, maxFreqText, v.maxFreqText, v.maxFreqSlider);
    place(pitch, pitchText, v.pitchText, v.pitchSlider);
    place(gap, gapText, v.gapText, v.gapSlider);
    integration->setText(v.integrationText);
    damping->setCurrentIndex(v.dampingRow);
    autoSilent->setCurrentIndex(v.autoSilentRow);
    interval->setText(v.intervalText);
    utc->setCurrentIndex(v.utcRow);
    units->setCurrentIndex(v.unitRow);
    coords->setCurrentIndex(v.coordRow);
    orientation->setCurrentIndex(v.orientationRow);
    Affichage_HeaderIGC();
}

// Kept apart from Affichage() so that loading a ".cfg" file refreshes just the four header fields.
// Settings changed in the other controls but not yet encoded would be lost by a full refill.
void W_SkyParam::Affichage_HeaderIGC()
{
    if (!sky)
        return;
    const SkySettingsView v = settingsView(sky->Param, QLocale());
    id->setText(v.id);
    pilot->setText(v.pilot);
    glider->setText(v.glider);
    compClass->setText(v.compClass);
}

// The counterpart of Affichage(): a value placed there must be collected here too, or an edit of
// it never reaches the encoders. It reads the controls and leaves the record alone.
SkySettingsView W_SkyParam::shown() const
{
    SkySettingsView v;
    v.volumeRow = volume->currentIndex();
    v.sinkText = sinkText->text();
    v.sinkSlider = sink->value();
    v.climbText = climbText->text();
    v.climbSlider = climb->value();
    v.maxFreqText = maxFreqText->text();
    v.maxFreqSlider = maxFreq->value();
    v.pitchText = pitchText->text();
    v.pitchSlider = pitch->value();
    v.gapText = gapText->text();
    v.gapSlider = gap->value();
    v.integrationText = integration->text();
    v.dampingRow = damping->currentIndex();
    v.autoSilentRow = autoSilent->currentIndex();
    v.intervalText = interval->text();
    v.utcRow = utc->currentIndex();
    v.unitRow = units->currentIndex();
    v.coordRow = coords->currentIndex();
    v.orientationRow = orientation->currentIndex();
    v.id = id->text();
    v.pilot = pilot->text();
    v.glider = glider->text();
    v.compClass = compClass->text();
    return v;
}

// Changes the record in memory; the instrument gets it only when bt_Valid_Action() calls the
// writers of the reading. Without a reading there is no record and nothing happens.
void W_SkyParam::Encodage_Param()
{
    if (sky)
        encodeSettings(shown(), sky->Param);
}

void W_SkyParam::Encodage_Header()
{
    if (sky)
        encodeHeader(shown(), sky->Param);
}

// The result is that of eventFilter(): true swallows the key, false lets the field handle it.
// Return moves the focus on, which in turn sets off the range check in integerFocusOut().
bool W_SkyParam::integerKey(QKeyEvent *key)
{
    switch (key->key()) {
    // Modifier keys pass quietly; falling through to the end would beep at each press of Shift or
    // Ctrl.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
        return false;
    case Qt::Key_Backspace: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Tab: case Qt::Key_Backtab:
        return false; // Qt moves the focus on Tab itself
    case Qt::Key_Return: case Qt::Key_Enter:
        focusNextChild();
        return false;
    default:
        break;
    }
    // isDigit() also accepts the digits of other scripts, and the list narrows them to 0 to 9. A
    // Ctrl combination is refused with a beep, which includes pasting with Ctrl+V.
    const QString text = key->text();
    if (text.size() == 1 && text[0].isDigit() && CaracNumEntier.contains(text[0])
        && key->modifiers().testFlag(Qt::ControlModifier) == false)
        return false;
    beep();
    return true;
}

// Checks an integer field as the focus leaves it: 1 to 80 for the integration, 1 to 60 for the
// track interval. Changing to another window or opening a popup such as the context menu does not
// count as leaving, and neither does the loss of focus while the dialog closes.
void W_SkyParam::integerFocusOut(QLineEdit *field, QLabel *hint, int maximum, Qt::FocusReason reason)
{
    if (refocusing)
        hint->hide(); // the field the focus is taken back from
    if (closing || refocusing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    const int value = int(shownNumber(field->text()));
    if (value >= 1 && value <= maximum) {
        hint->hide();
        return;
    }
    beep();
    // Covers the time until the focus is back. If 90 is left in the integration field and the
    // focus goes to the interval field, taking it back makes the interval field lose it; the flag
    // keeps that loss from being checked too, or two wrong values could pull the focus to and fro.
    refocusing = true;
    // The focus is still changing during this event, so it is taken back only once the event loop
    // runs again. With the field as context, the call is dropped if the field is destroyed before
    // then.
    QTimer::singleShot(0, field, [this, field] {
        field->setFocus(Qt::OtherFocusReason);
        refocusing = false;
    });
}

// Watches the two integer fields and the four header fields. Focus events return false so that the
// line edit still handles them itself; without that its cursor and selection would not follow the
// focus.
bool W_SkyParam::eventFilter(QObject *watched, QEvent *event)
{
    auto *f = qobject_cast<QLineEdit *>(watched);
    if (!f)
        return QDialog::eventFilter(watched, event);
    const bool integerField = f == integration || f == interval;
    // For a header field this picks the interval hint, which is harmless only because each use
    // below is guarded by integerField.
    QLabel *hint = f == integration ? integrationHint : intervalHint;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (integerField)
            return integerKey(key);
        // The key is swallowed because the focus has already moved; passing Tab on would move it a
        // second time. Shift+Tab arrives as Backtab and is left to Qt.
        if (isReturn(key->key()) || key->key() == Qt::Key_Tab) {
            focusNextChild();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (integerField)
            hint->show();
        return false;
    case QEvent::FocusOut:
        if (integerField)
            integerFocusOut(f, hint, f == integration ? 80 : 60, static_cast<QFocusEvent *>(event)->reason());
        return false;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// QDialog would close on Escape and press a default button on Return. Accepting the key ends it
// here, and leaving the dialog is up to its two buttons.
void W_SkyParam::keyPressEvent(QKeyEvent *event)
{
    // Neither Return nor Escape applies or cancels.
    if (isReturn(event->key()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Loads a pilot header into the record and shows it, replacing header text typed so far. Nothing
// is written to the instrument before Apply. A cancelled choice or an empty file changes nothing,
// and the fields are refreshed only if the decoding reports success.
void W_SkyParam::bt_Open_Action()
{
    if (!sky)
        return;
    const QString path = openChooser(this, app().T(TextSelectWaypointFile), sky->fRepSetup, CfgFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Message_OK(app().T(OwnText::skytraxxCfgUnreadable) + u'\n' + path);
        return;
    }
    const QByteArray text = file.readAll();
    if (!text.isEmpty() && Decodage_IGCHeader(text, sky->Param))
        Affichage_HeaderIGC();
}

// Saves only the pilot header, and the dialog stays open. The suffix is compared in any case and
// added, not replaced: "pilot.CFG" stays as it is, while "pilot.txt" becomes "pilot.txt.cfg".
void W_SkyParam::bt_Save_Action()
{
    if (!sky)
        return;
    QString path = saveChooser(this, app().T(TextSelectWaypointFile), sky->fRepSetup, CfgFilter);
    if (path.isEmpty())
        return;
    // The copy goes where the dialog said, always as a ".cfg" file, so that it can never
    // replace one of the instrument's own files.
    if (QFileInfo(path).suffix().compare(u"cfg", Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".cfg");
    // Must come before the write, which takes its values from the record and not from the fields.
    // The record keeps them even if the dialog is cancelled later.
    Encodage_Header();
    showRecordMessage(writeHeaderFile(path, sky->Param));
}

void W_SkyParam::bt_Valid_Action()
{
    bool written = false;
    if (sky) {
        Encodage_Param();
        // The header file is written only after the setup succeeded. If the header then fails, the
        // result is "not recorded" although the setup has been written.
        written = sky->Ecrit_Setup() && sky->Ecrit_IGCHeader(QStringLiteral("igcheader.txt"));
    }
    showRecordMessage(written);
    // Set before close(), because closing takes the focus from the current field and a value out
    // of range would otherwise beep and ask for the focus again. The dialog closes whether or not
    // the writing succeeded.
    closing = true;
    close();
}

void W_SkyParam::bt_Cancel_Action()
{
    closing = true;
    close();
}

void W_SkyParam::showRecordMessage(bool written)
{
    Message_OK(app().T(written ? TextRecorded : TextNotRecorded));
}

// The settings window's controls, created in their stacking order at their places.
#include "instruments/reversale/W_ReverParam.h"

#include "app/App.h"
#include "common/Placer.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace ReversaleParamMenus;

// The style sheet selects by object name, so it applies to this frame alone and needs the frame to
// carry `name`. The fill is opaque and later siblings stack above earlier ones, so a rectangle has
// to be created before the controls that lie on it.
QFrame *W_ReverParam::rectangle(const char *name, int x, int y, int w, int h)
{
    auto *frame = Placer().make<QFrame>(this, name, {x, y, w, h});
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #E6E6E6; border: 1px solid black; }").arg(QLatin1String(name)));
    return frame;
}

// Right alignment lets captions end at a common edge beside their controls: one at 283 with width
// 125 ends at 408, 13 pixels before the vario controls at 421.
QLabel *W_ReverParam::label(const char *name, int x, int y, int w, int h, const QString &caption)
{
    return Placer().label(this, name, {x, y, w, h}, caption, Qt::AlignRight | Qt::AlignVCenter);
}

QLabel *W_ReverParam::header(const char *name, int x, int y, int w, int h, const QString &caption)
{
    QLabel *l = label(name, x, y, w, h, caption);
    QFont font = l->font();
    font.setBold(true);
    font.setPixelSize(15);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit *W_ReverParam::field(const char *name, int x, int y, int w, int h, const QString &text, int maxLength, bool right)
{
    QLineEdit *edit = Placer().field(this, name, {x, y, w, h});
    // The limit comes before the text because it also cuts text set by code: "10000" just fits the
    // five characters of `cRdefaut`, and a longer starting value would lose its end.
    edit->setMaxLength(maxLength);
    edit->setText(text);
    edit->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
    // Sends the field's key and focus events through the window's `eventFilter` first; a field
    // made without this call would escape the key filter and the focus handling.
    edit->installEventFilter(this);
    return edit;
}

QComboBox *W_ReverParam::popup(const char *name, int x, int y, int w, int h, const QStringList &items, int selected)
{
    QComboBox *box = Placer().popup(this, name, {x, y, w, h}, items);
    box->setCurrentIndex(selected);
    return box;
}

QToolButton *W_ReverParam::bevel(const char *name, int x, int y, int w, int h)
{
    auto *button = Placer().make<QToolButton>(this, name, {x, y, w, h});
    // Without focus of its own, a click on the button leaves the focus in the field being edited,
    // so it causes no focus-out there.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *W_ReverParam::push(const char *name, int x, int y, int w, int h, const QString &caption)
{
    QPushButton *button = Placer().button(this, name, {x, y, w, h}, caption);
    // A dialog's push buttons are auto-default unless told otherwise, and Enter in a field could
    // then press one. With both flags off, Enter in a field presses neither of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The control pointers are null until this has run, so code that reads or fills the controls has
// to come after it. `Field` values index `fields`, while accessors such as `vFrequence()` use
// fixed slots 0 to 6, so the two must agree: `Frequence` has to be 1.
void W_ReverParam::CreateControls()
{
    using enum ReversaleFieldChecks::Field;
    // Vario group.
    rectangle("Rectangle1", 277, 20, 240, 267);
    label("vLbInterBeep", 283, 203, 125, 20, QStringLiteral("zIntervalle Beep"));
    fieldCaptions[int(Integration)] = label("vLbIntegration", 283, 122, 125, 20, QStringLiteral("zIntégration"));
    label("vLbAlti", 283, 258, 125, 20, QStringLiteral("zType Altitude"));
    label("vLbEvolFrequence", 283, 176, 125, 20, QStringLiteral("zEvol Fréquence"));
    fieldCaptions[int(Frequence)] = label("vLbFrequence", 283, 149, 125, 20, QStringLiteral("zFréquence"));
    label("vLbAmortissement", 283, 96, 125, 20, QStringLiteral("zAmortissement"));
    fieldCaptions[int(AlarmeDesc)] = label("vLbAlarmeDesc", 283, 69, 125, 20, QStringLiteral("zAlarme Descente"));
    label("vLbVolum", 283, 43, 125, 20, QStringLiteral("zVolume"));
    header("tVario", 281, 24, 91, 20, QStringLiteral("zVario"));
    fields[int(AlarmeDesc)] = field("vAlarmeDesc", 421, 69, 53, 22, QString(), 9, true);
    fields[int(Frequence)] = field("vFrequence", 421, 150, 53, 22, QString(), 4, true);
    alti = popup("vAlti", 421, 258, 88, 20, altitude(), 0);
    // Qualified because the member `volume` hides the menu function of the same name inside the
    // class.
    volume = popup("vVolume", 421, 42, 53, 20, ReversaleParamMenus::volume(), 0);
    amortissement = popup("vAmortissement", 421, 96, 53, 20, damping(), 0);
    evolFrequence = popup("vEvolFrequence", 421, 177, 53, 20, oneToFive(), 0);
    interBeep = popup("vInterBeep", 421, 204, 53, 20, oneToFive(), 0);
    fields[int(SeuilBeep)] = field("vSeuilBeep", 421, 231, 45, 22, QStringLiteral("0,05"), 5, true);
    fieldCaptions[int(SeuilBeep)] = label("vLbSeuilBeep", 286, 231, 125, 20, QStringLiteral("zSeuil Beep"));
    fields[int(Integration)] = field("vIntegration", 422, 122, 25, 22, QStringLiteral("50"), 2, true);

    // GPS group.
    rectangle("Rectangle2", 20, 69, 240, 218);
    fieldCaptions[int(InterFinesse)] = label("gLbInterFinesse", 20, 230, 134, 20, QStringLiteral("zIntervalle Finesse"));
    label("gLbOrientation", 20, 203, 134, 20, QStringLiteral("zOrientation"));
    label("gLbUTC", 28, 257, 134, 20, QStringLiteral("zDécalage Horaire"));
    fieldCaptions[int(InterPoints)] = label("gLbInterPoints", 20, 175, 134, 20, QStringLiteral("zIntervalle Points"));
    label("gLbFormatTrace", 20, 148, 134, 20, QStringLiteral("zFormat Traces"));
    label("gLbMemoTrace", 20, 93, 134, 20, QStringLiteral("zMémo Traces"));
    header("tGPS", 23, 74, 73, 20, QStringLiteral("GPS"));
    fields[int(InterPoints)] = field("gInterPoints", 173, 175, 39, 22, QStringLiteral("240"), 3, true);
    fields[int(InterFinesse)] = field("gInterFinesse", 173, 230, 39, 22, QString(), 3, true);
    formatTrace = popup("gFormatTrace", 173, 148, 74, 20, trackFormat(), 0);
    memo = popup("gMemo", 173, 93, 64, 20, noYes(), 0);
    cap = popup("gCap", 173, 203, 74, 20, orientation(), 0);
    // Opens on index 13, the fourteenth entry, so a change to the order of this menu also changes
    // the starting choice. The other filled menus open on index 0.
    utc = popup("gUTC", 173, 258, 74, 20, utcOffsets(), 13);
    gps = popup("gGPS", 173, 120, 64, 20, offOn(), 0);
    label("gLbGPSOn", 19, 120, 134, 20, QStringLiteral("GPS On/Off"));

    // Pilot and identification group.
    rectangle("Rectangle3", 19, 403, 498, 105);
    label("pLbAppareil", 235, 438, 95, 20, QStringLiteral("zAppareil"));
    label("pLbTypeVol", 234, 470, 96, 20, QStringLiteral("zType Vol"));
    label("pLbVoile", 19, 470, 100, 20, QStringLiteral("zNomVoile "));
    label("pLbPilote", 19, 439, 100, 20, QStringLiteral("zNom Pilote"));
    header("tPilote", 20, 406, 197, 20, QStringLiteral("zPilote"));
    pilote = field("pPilote", 129, 437, 88, 22, QStringLiteral("PILOTE"), 10, false);
    voile = field("pVoile", 129, 468, 88, 22, QStringLiteral("VOILE"), 10, false);
    vol = popup("pVol", 338, 469, 97, 20, flightType(), 0);
    txAppareil = field("pTxAppareil", 344, 409, 88, 22, QString(), 10, false);
    // Hidden explicitly, like its caption below, because showing the window would otherwise show
    // it too; Qt keeps such a child hidden until it is itself shown.
    txAppareil->hide();
    lbAppareil1 = label("pLbAppareil1", 235, 410, 95, 20, QStringLiteral("zAppareil"));
    lbAppareil1->hide();
    add = bevel("bv_Add", 468, 438, 20, 22);
    del = bevel("bv_Del", 492, 438, 20, 22);
    for (QToolButton *button : {add, del}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    add->setText(QStringLiteral("+"));
    del->setText(QStringLiteral("-"));
    // Created empty, so -1 is the only possible index; until items are added, the current index
    // reads -1 and the current text is empty.
    appareil = popup("pAppareil", 338, 438, 122, 20, {}, -1);

    // Competition group. Its second line is laid out a little differently from the first drawing
    // of the window, so that the German captions of the variable radius and the waypoint alert fit.
    rectangle("Rectangle4", 20, 307, 498, 73);
    label("cLbSignal", 334, 343, 115, 20, QStringLiteral("zWaypoint Alert"));
    fieldCaptions[int(Rdefaut)] = label("cLbRdefaut", 179, 343, 101, 20, QStringLiteral("zR par defaut"));
    label("cLbRvariable", 25, 343, 97, 20, QStringLiteral("zR variable"));
    header("tCompet", 23, 311, 121, 20, QStringLiteral("zCompetition"));
    fields[int(Rdefaut)] = field("cRdefaut", 281, 342, 48, 22, QStringLiteral("10000"), 5, true);
    rayonVar = popup("cRayonVar", 124, 342, 53, 20, noYes(), 0);
    signal = popup("cSignal", 452, 342, 64, 20, noYes(), 0);
    codeComp = field("cCodeComp", 239, 313, 270, 22, QString(), 32, false);
    label("cLbCodeComp", 148, 314, 83, 20, QStringLiteral("Code"));

    // Below the groups.
    valid = push("bt_Valid", 402, 526, 80, 20, QStringLiteral("zValider"));
    cancel = push("bt_Cancel", 310, 526, 80, 20, QStringLiteral("zAnnuler"));
    // The frame comes before the title because both start at 20, 20; created later, it would cover
    // the text.
    rectangle("Rectangle5", 20, 20, 240, 42);
    title = label("lb_Reversale", 20, 20, 235, 42, QStringLiteral("Reversale"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleFont.setPixelSize(25);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #804000;"));
    title->hide();
    recup = bevel("bt_Recup", 59, 521, 30, 30);
    recup->setIcon(QPixmap::fromImage(app().Undo()));
    recup->hide();
    envoi = bevel("bt_Envoi", 20, 521, 30, 30);
    envoi->setIcon(QPixmap::fromImage(app().Mail2()));
    for (QToolButton *button : {recup, envoi})
        button->setIconSize(QSize(22, 22));

    // Last, since the chain is built from the member pointers and those must all be set by then.
    setTabOrder();
}

// Through each group's inputs in ascending tab number, group after group.
void W_ReverParam::setTabOrder()
{
    using enum ReversaleFieldChecks::Field;
    // The order follows neither creation nor position: the competition line runs from right to
    // left, `cSignal` at 452, `cRdefaut` at 281, `cRayonVar` at 124. `txAppareil` has a place
    // although it starts hidden; Tab passes over it until it is shown. The buttons are left out
    // because they take no focus.
    const QList<QWidget *> chain = {
        memo, gps, formatTrace, fields[int(InterPoints)], cap, fields[int(InterFinesse)], utc,
        volume, fields[int(AlarmeDesc)], amortissement, fields[int(Integration)], fields[int(Frequence)], evolFrequence,
        interBeep, fields[int(SeuilBeep)], alti,
        signal, fields[int(Rdefaut)], rayonVar, codeComp,
        pilote, voile, appareil, vol, txAppareil,
    };
    // Each call puts the second widget right after the first, so the pairs are linked in ascending
    // order; 25 widgets give 24 calls. `QWidget::` is needed because the member without arguments
    // hides the inherited function.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

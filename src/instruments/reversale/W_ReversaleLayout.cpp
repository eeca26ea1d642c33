// The flight window's controls: the list, the year pop-up and the buttons at the left, the three
// icon buttons and the 13 x 7 grid of monthly totals at the right, the two transfer notices over
// the list. Every control keeps its place and size when the window is resized.
#include "instruments/reversale/W_Reversale.h"

#include "app/App.h"
#include "common/Placer.h"
#include "instruments/FlightListParts.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Top of each month's row in pixels, January first; July, entry 6, is at 198. The steps vary from
// 23 to 25, so with labels 20 high no two rows overlap.
constexpr int MonthTops[12] = {52, 75, 100, 125, 149, 173, 198, 222, 246, 271, 295, 319};
constexpr int TotalsTop = 354;

// The names of the "h" and "mn" labels, month by month, then the totals row.
const char *const HourUnits[13] = {"Lb_Tot_Annuel121",    "Lb_Tot_Annuel1211",   "Lb_Tot_Annuel1213",
                                   "Lb_Tot_Annuel12111",  "Lb_Tot_Annuel12112",  "Lb_Tot_Annuel12113",
                                   "Lb_Tot_Annuel12114",  "Lb_Tot_Annuel12115",  "Lb_Tot_Annuel12131",
                                   "Lb_Tot_Annuel121111", "Lb_Tot_Annuel121121", "Lb_Tot_Annuel121131",
                                   "Lb_Tot_Annuel1211311"};
// Like the hour names, these follow no rule that a month number could produce, hence the tables.
// Entry 12 is the totals row.
const char *const MinuteUnits[13] = {"Lb_Tot_Annuel131",    "Lb_Tot_Annuel1311",   "Lb_Tot_Annuel1312",
                                     "Lb_Tot_Annuel13111",  "Lb_Tot_Annuel13112",  "Lb_Tot_Annuel13113",
                                     "Lb_Tot_Annuel13114",  "Lb_Tot_Annuel13115",  "Lb_Tot_Annuel13121",
                                     "Lb_Tot_Annuel131111", "Lb_Tot_Annuel131121", "Lb_Tot_Annuel131131",
                                     "Lb_Tot_Annuel1311311"};
// Shown only until Traduction sets the real names. The accents are why they are read as UTF-8.
const char *const MonthPlaceholders[12] = {"zJanvier", "zFévrier",   "zMars",    "zAvril",    "zMai",      "zJuin",
                                           "zJuillet", "zAout",      "zSeptembre", "zOctobre", "zNovembre", "zDécembrezz"};

// Vertical centring is added to whatever alignment is passed, so callers give only the horizontal
// part.
QLabel *label(QWidget *parent, const QString &name, int left, int top, int width, int height, const QString &text,
              bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    // The Latin-1 copy of the name lives until the end of this statement, long enough for the call
    // that uses its pointer.
    QLabel *l = Placer().label(parent, name.toLatin1().constData(), {left, top, width, height}, text,
                               align | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        // The font is copied, changed and set back, as a label's own font cannot be edited in
        // place.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel *transferLabel(QWidget *parent, const char *name, int top, const QString &text)
{
    QLabel *l = transferNotice(parent, name, {8, top, 322, 42}, 25);
    l->setText(text);
    // Gives the notice an opaque background over what lies beneath it.
    l->setAutoFillBackground(true);
    return l;
}

// The buttons differ only in their left edge. A 24 pixel icon in a 30 pixel button leaves 3 pixels
// on each side.
QToolButton *iconButton(QWidget *parent, const char *name, int left, const QImage &icon)
{
    auto *b = Placer().make<QToolButton>(parent, name, {left, 14, 30, 30});
    // A click leaves the keyboard focus where it was, for instance on the list.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(QIcon(QPixmap::fromImage(icon)));
    b->setIconSize(QSize(24, 24));
    return b;
}

QPushButton *bevelButton(QWidget *parent, const char *name, int left, int width, const QString &text)
{
    QPushButton *b = Placer().button(parent, name, {left, 390, width, 22}, text);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// Gives "07" for 7 and "12" for 12. The names built with it must match those that gridLabel is
// asked for.
QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

// Run once by the constructor, after the central widget is set. The panel becomes the parent of
// the controls and destroys them with itself; the members only point to them. The texts given here
// are placeholders until Traduction and the display methods replace them.
void W_Reversale::CreateControls()
{
    App &a = app();
    QWidget *panel = centralWidget();

    // The card's list alone keeps its grid.
    list = flightList(panel, {.name = "Lsb_Vols", .at = QRect(20, 47, 301, 324), .columns = 3,
                              .selection = QAbstractItemView::SingleSelection, .grid = true});

    years = Placer().popup(panel, "PopupYear", {92, 14, 80, 20});
    update = bevelButton(panel, "pb_Maj", 163, 140, QStringLiteral("zMise à jour carnet"));
    unselect = bevelButton(panel, "pb_Unselect", 64, 88, QStringLiteral("zDécocher"));

    for (int m = 1; m <= 12; ++m) {
        const int top = MonthTops[m - 1];
        const QString n = two(m);
        // December gets 92 pixels instead of 79; it then ends at 461, still short of the flight
        // count at 466.
        label(panel, QStringLiteral("Lb_Tot_") + n, 369, top, m == 12 ? 92 : 79, 20,
              QString::fromUtf8(MonthPlaceholders[m - 1]));
        label(panel, QStringLiteral("Nb_Vol_") + n, 466, top, 29, 20, QStringLiteral("140"));
        label(panel, QStringLiteral("Lb_Vol_") + n, 499, top, 54, 20, QStringLiteral("zvols"));
        label(panel, QLatin1String(MinuteUnits[m - 1]), 620, top, 26, 20, QStringLiteral("mn"));
        label(panel, QLatin1String(HourUnits[m - 1]), 586, top, 18, 20, QStringLiteral("h"));
        // Right-aligned so that the digits end at 584, just before the "h" at 586.
        label(panel, QStringLiteral("Nb_Hr_") + n, 557, top, 27, 20, QStringLiteral("151"), false, Qt::AlignRight);
    }
    label(panel, QLatin1String(MinuteUnits[12]), 620, TotalsTop, 26, 20, QStringLiteral("mn"), true);
    label(panel, QLatin1String(HourUnits[12]), 586, TotalsTop, 18, 20, QStringLiteral("h"), true);
    label(panel, QStringLiteral("Nb_Hr_Total"), 557, TotalsTop, 27, 20, QStringLiteral("151"), true, Qt::AlignRight);
    // Numbered 13 so that the caption loop in Traduction reaches it along with the months.
    label(panel, QStringLiteral("Lb_Vol_13"), 499, TotalsTop, 54, 20, QStringLiteral("zvols"), true);
    // Wider than the monthly counts but with the same right edge, 495.
    label(panel, QStringLiteral("Nb_Vol_Total"), 449, TotalsTop, 46, 20, QStringLiteral("140"), true, Qt::AlignRight);
    label(panel, QStringLiteral("Lb_Total"), 369, TotalsTop, 79, 20, QStringLiteral("zTotal"), true);
    label(panel, QStringLiteral("Nb_Mn_Total"), 599, TotalsTop, 22, 20, QStringLiteral("60"), true);
    // Made after the unit labels, so the minutes lie above them where the boxes overlap: "h"
    // reaches 604 while the minutes start at 599.
    for (int m = 12; m >= 1; --m)
        label(panel, QStringLiteral("Nb_Mn_") + two(m), 599, MonthTops[m - 1], 22, 20, QStringLiteral("60"));

    // Fills 344 to 348, between December's row, which ends at 339, and the totals at 354.
    separator = Placer().make<QFrame>(panel, "Separator1", {366, 344, 275, 4});
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    transfer = transferLabel(panel, "lb_Transfert", 158, QStringLiteral("zTransfert en cours"));
    settings = iconButton(panel, "bv_Reglages", 533, a.Settings());
    transfer1 = transferLabel(panel, "lb_Transfert1", 191, QStringLiteral("zNe pas interrompre..."));
    send = iconButton(panel, "bv_Envoi", 572, a.Mail2());
    build = iconButton(panel, "bv_Build", 611, a.BuildCarnet());
    // Wider than the labels' first places (97 and 114 at 408 and 527), which cut the folder's name
    // and a three-digit count in every language; both stay inside the window.
    logCount = label(panel, QStringLiteral("Lb_NbLog"), 338, 390, 140, 20, QStringLiteral("Dossier LOG : 200"));
    // Starts 4 pixels after the LOG count, which ends at 478, and ends at 660 in a window 666
    // wide.
    competCount = label(panel, QStringLiteral("Lb_NbCompet"), 482, 390, 178, 20, QStringLiteral("Dossier COMPET : 200"));
    for (QLabel *l : {logCount, competCount}) {
        QFont f = l->font();
        f.setItalic(true);
        f.setPointSize(10);
        l->setFont(f);
    }
    // Tab goes from the list to the year; the buttons made here take no focus.
    setTabOrder(list, years);
}

// The main window's controls at their layout places, and the two screen presets.
#include "main/W_Main.h"

#include "app/App.h"
#include "app/Openers.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "flight/FlightWindows.h"
#include "main/FlightListWidget.h"
#include "mail/MailWindowParts.h"
#include "maps/MapView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {
using A = Anchors;

// Vertical centring is always added, so callers pass only the horizontal part. Black is set in the
// label's own palette and therefore does not follow the desktop's colours.
QLabel *styleLabel(QLabel *label, Qt::Alignment alignment, const QString &text)
{
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setText(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

// A size of 0 keeps the present one. The three styles are written on every call, so one left out
// is switched off: passing 0 with underline alone underlines at the same size, and a bold label
// given just 12 loses its bold.
void setFontSize(QWidget *w, int points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f = w->font();
    if (points > 0)
        f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    w->setFont(f);
}

// The button must already have its final size, because the icon is limited to it less 4 pixels
// each way: on a 50 by 50 button a 64 by 64 image is shown at 46 by 46, while a 32 by 32 one keeps
// its size. Without a focus policy, a click leaves the keyboard focus where it was.
void bevel(QToolButton *button, const QImage &icon)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (!icon.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(icon)));
        button->setIconSize(icon.size().boundedTo(button->size() - QSize(4, 4)));
    }
}

// Lines wrap at the widget's width, so no horizontal bar is needed. Tab moves to the next field
// instead of being typed into the text.
void textArea(QPlainTextEdit *area, bool scrollBar)
{
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setTabChangesFocus(true);
}

// There is no horizontal bar, so text wider than the box cannot be scrolled into view.
void listBox(QListWidget *list, QAbstractItemView::SelectionMode mode)
{
    list->setSelectionMode(mode);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// A tab panel that can tell where its pages go before it is first shown: the tab bar's height
// depends on the style and its font, so it is asked of the style, not assumed.
class TabPanel : public QTabWidget
{
public:
    using QTabWidget::QTabWidget;
    // The pages' rectangle in the parent's coordinates.
    QRect pageArea() const
    {
        // initStyleOption is protected in QTabWidget, which is why this needs a subclass. The
        // style answers in the panel's own coordinates, and adding pos() turns them into the
        // parent's.
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).translated(pos());
    }
};
} // namespace

// Creates every control at its place for a 900 by 680 area. Places are given in the area's
// coordinates even for nested controls, so each container must be registered with addParent, with
// its corner, before its children are made. For example, the radio button at {640, 647} lies 20
// right of and 7 below the corner {620, 640} of its group. Most texts here are provisional until
// Traduction runs.
void W_Main::buildControls()
{
    area = new QWidget(this);
    area->setObjectName(QStringLiteral("content"));
    area->resize(900, 680); // the size the places below are given for
    App &a = app();
    Placer p;
    p.addParent(area, {0, 0});
    // Kept as a member because applyPreset places controls through it long after the local Placer
    // has gone.
    locks = p.anchorsOf(area);
    const A::Edges LT = A::Left | A::Top;
    const A::Edges LTRB = A::Left | A::Top | A::Right | A::Bottom;
    const A::Edges none;

    c.lb_No_Web = p.make<QLabel>(area, "lb_No_Web", {20, 335, 605, 42}, LT, 11);
    styleLabel(c.lb_No_Web, Qt::AlignHCenter, QStringLiteral("fPas de connexion internet"));
    setFontSize(c.lb_No_Web, 20, true, true);
    // Starts hidden, as the connection's state is not known while the controls are being built.
    c.lb_No_Web->setVisible(false);

    // Starting at -1 puts the left and top lines of the frame outside the visible area. It is
    // locked to both sides, so the band widens with the window.
    c.Rectangle1 = p.make<QFrame>(area, "Rectangle1", {-1, -1, 900, 54}, A::Left | A::Right, 0);
    c.Rectangle1->setFrameShape(QFrame::Box);
    // Without this the frame would not paint its background and the grey set below would not be
    // seen.
    c.Rectangle1->setAutoFillBackground(true);
    QPalette band = c.Rectangle1->palette();
    band.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    band.setColor(QPalette::WindowText, Qt::black);
    c.Rectangle1->setPalette(band);
    QWidget *bar = c.Rectangle1;
    p.addParent(bar, {-1, -1});

    c.bv_GPS = p.make<QToolButton>(bar, "bv_GPS", {5, 1, 48, 50}, LT, 2);
    bevel(c.bv_GPS, a.GPS5());
    // Wider than the layout's 100 points, which cut "Disconnected".
    c.Chkb_Internet = p.make<QCheckBox>(bar, "Chkb_Internet", {770, 17, 120, 20}, LT, 16);
    c.Chkb_Internet->setText(QStringLiteral("Internet"));
    // Its state is the connection's; a click checks again (W_MainActions).
    c.Bv_Sites = p.make<QToolButton>(bar, "Bv_Sites", {321, 1, 50, 50}, LT, 17);
    bevel(c.Bv_Sites, a.Sites2());
    c.Bv_Stat = p.make<QToolButton>(bar, "Bv_Stat", {268, 1, 50, 50}, LT, 18);
    bevel(c.Bv_Stat, a.Stat2());
    c.Bv_Stat->setToolTip(QStringLiteral("#Bv_Tip_Stat"));
    c.Bv_Import = p.make<QToolButton>(bar, "Bv_Import", {55, 1, 50, 50}, LT, 19);
    bevel(c.Bv_Import, a.Import2());
    c.Bv_Manuel = p.make<QToolButton>(bar, "Bv_Manuel", {108, 1, 50, 50}, LT, 21);
    bevel(c.Bv_Manuel, a.Crayon2());
    c.bv_Ordi = p.make<QToolButton>(bar, "bv_Ordi", {162, 1, 50, 50}, LT, 23);
    bevel(c.bv_Ordi, a.Ordi2());
    c.Bv_Wayp = p.make<QToolButton>(bar, "Bv_Wayp", {374, 1, 50, 50}, LT, 24);
    bevel(c.Bv_Wayp, a.Waypoint2());
    c.PopupYear = p.popup(bar, "PopupYear", {654, 17, 80, 20}, {}, LT, 25);
    c.Bv_GMF = p.make<QToolButton>(bar, "Bv_GMF", {480, 1, 50, 50}, LT, 26);
    bevel(c.Bv_GMF, a.Gmap2());
    c.Bv_Cal = p.make<QToolButton>(bar, "Bv_Cal", {215, 1, 50, 50}, LT, 27);
    bevel(c.Bv_Cal, a.calendrier4());
    c.Bv_OA = p.make<QToolButton>(bar, "Bv_OA", {427, 1, 50, 50}, LT, 28);
    bevel(c.Bv_OA, a.Plane3());

    c.Lst_Vol = p.make<FlightListWidget>(area, "Lst_Vol", {20, 57, 576, 228}, A::Left | A::Top | A::Right, 1);
    c.Lst_Carnet = p.make<QListWidget>(area, "Lst_Carnet", {620, 57, 260, 228}, A::Top | A::Right, 7);
    listBox(c.Lst_Carnet, QAbstractItemView::SingleSelection);

    auto *panel = p.make<TabPanel>(area, "wPanel", {20, 287, 576, 383}, LTRB, 10);
    c.wPanel = panel;
    // This order fixes the tab numbers used by wPanel_Change and Traduction, and the count must
    // match the six pages taken up below.
    for (const char *caption : {"zCarte", "zDetails", "zPhoto", "VisuGPS", "zEditer", "Mail"})
        c.wPanel->addTab(new QWidget, QString::fromLatin1(caption));
    // Asked only now that the tabs have been added, because the tab bar gets its height from them.
    const QRect pages = panel->pageArea();
    QWidget *page[6];
    for (int i = 0; i < 6; ++i) {
        page[i] = c.wPanel->widget(i);
        page[i]->setObjectName(QStringLiteral("wPanel_page%1").arg(i));
        // The pages receive their size by hand since the panel has not been shown yet. Controls
        // locked to the right or bottom edge need a page of the true size when they are placed.
        page[i]->setGeometry(QRect(QPoint(0, 0), pages.size()));
        p.addParent(page[i], pages.topLeft());
    }

    // Page 0, the flight's map. The map view takes MapViewer's place; the notice is its sibling,
    // laid over it, because a web view's surface hides child widgets.
    c.MapViewer = p.make<MapView>(page[0], "MapViewer", {27, 317, 560, 349}, LTRB, 0);
    c.lb_No_IGC = p.make<QLabel>(page[0], "lb_No_IGC", {34, 464, 516, 42}, LT, 0);
    styleLabel(c.lb_No_IGC, Qt::AlignHCenter, QStringLiteral("fPas de fichier IGC"));
    setFontSize(c.lb_No_IGC, 20, true, true);
    // Hidden like the other notice, so that it does not cover the map at the start.
    c.lb_No_IGC->setVisible(false);

    // Page 2, the flight's photo, drawn by the photo area. Its place is as wide as the panel
    // itself; it is kept inside the page, within the panel's frame.
    const QRect canvas = QRect(20, 321, 576, 345).intersected(pages);
    // The place is the part shared with the pages' area: if the pages began at x = 22, the canvas
    // would begin there too and not at 20.
    c.Canvas1 = p.make<QWidget>(page[2], "Canvas1", canvas, LTRB, 0);
    c.Canvas1->setFocusPolicy(Qt::NoFocus);
    // The corner after cutting is registered, not the layout's, so the three buttons below keep
    // their places in the window even when the canvas was trimmed.
    p.addParent(c.Canvas1, canvas.topLeft());
    // The photo buttons are children of the canvas, so they are painted over the picture and
    // disappear with its tab.
    c.Bv_Img_Find = p.make<QToolButton>(c.Canvas1, "Bv_Img_Find", {559, 595, 30, 30}, A::Right | A::Bottom, 1);
    bevel(c.Bv_Img_Find, a.Camera3());
    c.Bv_Img_Del = p.make<QToolButton>(c.Canvas1, "Bv_Img_Del", {559, 561, 30, 30}, A::Right | A::Bottom, 2);
    bevel(c.Bv_Img_Del, a.Delete3());
    // setPhotoTab shows it once there is a picture to remove.
    c.Bv_Img_Del->setVisible(false);
    c.Bv_Photo = p.make<QToolButton>(c.Canvas1, "Bv_Photo", {559, 630, 30, 30}, A::Right | A::Bottom, 3);
    bevel(c.Bv_Photo, a.Exiftool());

    // Page 4, editing the flight. The comment stretches and the buttons keep to the bottom, so
    // that OK and Cancel stay on the page when the small-screen layout shortens the panel.
    QWidget *edit = page[4];
    const A::Edges LB = A::Left | A::Bottom;
    const A::Edges LTB = A::Left | A::Top | A::Bottom;
    c.Bt_Edit_Cancel = p.button(edit, "Bt_Edit_Cancel", {350, 645, 80, 20}, QStringLiteral("Annuler"), LB, 0);
    c.Tx_Edit_Comment = p.make<QTextEdit>(edit, "Tx_Edit_Comment", {68, 467, 463, 168}, LTB, 6);
    c.Tx_Edit_Comment->setTabChangesFocus(true);
    c.Tx_Edit_Comment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.Tx_Edit_Engin = p.field(edit, "Tx_Edit_Engin", {399, 355, 132, 22}, {}, LT, 9);
    limitGliderTyping(c.Tx_Edit_Engin);
    keepUpperCase(c.Tx_Edit_Engin);
    c.lb_Edit_Engin = p.make<QLabel>(edit, "lb_Edit_Engin", {375, 329, 100, 20}, LT, 10);
    styleLabel(c.lb_Edit_Engin, Qt::AlignRight, QStringLiteral("#Glider type"));
    // Size 0 keeps the label's font size, so only the underline is added.
    setFontSize(c.lb_Edit_Engin, 0, false, false, true);

    // Page 5, mail: the same for the body, the attachment boxes and the buttons. The subject and
    // body captions and the track box are wider than the layout's, which cut German texts.
    QWidget *mail = page[5];
    // The fields are not made in the order they are used. Their last arguments give it: From 0, To
    // 1, Cc 2, Subject 3, Body 4, for applyTabOrder at the end.
    c.tx_Mail_To = p.make<QPlainTextEdit>(mail, "tx_Mail_To", {106, 367, 259, 22}, none, 1);
    textArea(c.tx_Mail_To, false);
    c.tx_Mail_Subject = p.field(mail, "tx_Mail_Subject", {102, 459, 412, 22}, {}, none, 3);
    c.tx_Mail_From = p.field(mail, "tx_Mail_From", {105, 335, 259, 22}, {}, none, 0);
    c.tx_Mail_Cc = p.make<QPlainTextEdit>(mail, "tx_Mail_Cc", {106, 400, 259, 45}, none, 2);
    textArea(c.tx_Mail_Cc, false);
    c.tx_Mail_Body = p.make<QPlainTextEdit>(mail, "tx_Mail_Body", {102, 493, 412, 118}, LTB, 4);
    textArea(c.tx_Mail_Body, true);
    // The font comes first, because the fitting of the one-line fields that follows depends on the
    // height of their text.
    for (QWidget *w : std::initializer_list<QWidget *>{c.tx_Mail_To, c.tx_Mail_Subject, c.tx_Mail_From,
                                                         c.tx_Mail_Cc, c.tx_Mail_Body})
        setFontSize(w, 12);
    // The one-line fields take the height their 12-point text needs.
    for (QWidget *w : std::initializer_list<QWidget *>{c.tx_Mail_From, c.tx_Mail_To, c.tx_Mail_Subject})
        fitOneLineField(w);
    c.lb_Mail_To = p.make<QLabel>(mail, "lb_Mail_To", {46, 368, 50, 20}, none, 7);
    styleLabel(c.lb_Mail_To, Qt::AlignRight, QStringLiteral("xTo:"));
    c.lb_Mail_Subject = p.make<QLabel>(mail, "lb_Mail_Subject", {22, 459, 78, 20}, none, 8);
    styleLabel(c.lb_Mail_Subject, Qt::AlignRight, QStringLiteral("xSubject:"));
    c.lb_Mail_From = p.make<QLabel>(mail, "lb_Mail_From", {46, 337, 50, 20}, none, 9);
    styleLabel(c.lb_Mail_From, Qt::AlignRight, QStringLiteral("xFrom:"));
    c.lb_Mail_Cc = p.make<QLabel>(mail, "lb_Mail_Cc", {46, 401, 50, 20}, none, 10);
    styleLabel(c.lb_Mail_Cc, Qt::AlignRight, QStringLiteral("xCC:"));
    c.lb_Mail_Body = p.make<QLabel>(mail, "lb_Mail_Body", {22, 493, 78, 20}, none, 11);
    styleLabel(c.lb_Mail_Body, Qt::AlignRight, QStringLiteral("xBody:"));
    for (QWidget *w : std::initializer_list<QWidget *>{c.lb_Mail_To, c.lb_Mail_Subject, c.lb_Mail_From,
                                                         c.lb_Mail_Cc, c.lb_Mail_Body})
        setFontSize(w, 12);
    c.ch_Mail_Trace = p.make<QCheckBox>(mail, "ch_Mail_Trace", {102, 613, 280, 20}, LB, 12);
    c.ch_Mail_Trace->setText(QStringLiteral("zJoindre la trace"));
    // The track is attached unless the user unticks it; the photo box starts unticked.
    c.ch_Mail_Trace->setChecked(true);
    c.ch_Mail_Photo = p.make<QCheckBox>(mail, "ch_Mail_Photo", {391, 613, 172, 20}, LB, 13);
    c.ch_Mail_Photo->setText(QStringLiteral("zJoindre la photo"));
    c.bt_Mail_Send = p.button(mail, "bt_Mail_Send", {415, 642, 87, 20}, QStringLiteral("xEnvoyer"), LB, 5);
    c.bt_Mail_Cancel = p.button(mail, "bt_Mail_Cancel", {316, 642, 87, 20}, QStringLiteral("xAnnuler"), LB, 6);
    c.ProgressBar1 = p.make<QProgressBar>(mail, "ProgressBar1", {102, 643, 168, 12}, LB, -1);
    // A range from 0 to 0 makes Qt show a busy indicator without a percentage, for work whose
    // length is not known.
    c.ProgressBar1->setRange(0, 0);
    c.ProgressBar1->setValue(0);
    c.ProgressBar1->setTextVisible(false);
    c.ProgressBar1->setVisible(false);
    c.bt_Support = p.button(mail, "bt_Support", {483, 392, 80, 20}, QStringLiteral("zSupport"), LT, 15);

    // Page 4 again: the layout creates these after the mail page's controls.
    c.Bt_Edit_OK = p.button(edit, "Bt_Edit_OK", {443, 646, 80, 20}, QStringLiteral("Valider"), LB, 11);
    c.pbFicheSite = p.button(edit, "pbFicheSite", {120, 410, 156, 20}, QStringLiteral("Fiche Site"), LT, 12);
    c.lb_Edit_Site = p.make<QLabel>(edit, "lb_Edit_Site", {68, 329, 216, 20}, LT, 13);
    styleLabel(c.lb_Edit_Site, Qt::AlignLeft, QStringLiteral("#Vol_Site"));
    setFontSize(c.lb_Edit_Site, 0, false, false, true);
    c.lb_Nom_Site = p.make<QLabel>(edit, "lb_Nom_Site", {68, 355, 216, 20}, LT, 14);
    styleLabel(c.lb_Nom_Site, Qt::AlignLeft, QStringLiteral("#Site"));
    c.lb_Pays = p.make<QLabel>(edit, "lb_Pays", {68, 380, 216, 20}, LT, 15);
    styleLabel(c.lb_Pays, Qt::AlignLeft, QStringLiteral("#Pays"));
    c.lb_Comment = p.make<QLabel>(edit, "lb_Comment", {75, 442, 100, 20}, LT, 16);
    styleLabel(c.lb_Comment, Qt::AlignLeft, QStringLiteral("#Commentaire"));
    setFontSize(c.lb_Comment, 0, false, false, true);

    c.Lst_Voiles = p.make<QListWidget>(area, "Lst_Voiles", {620, 289, 260, 150}, A::Top | A::Right, 15);
    listBox(c.Lst_Voiles, QAbstractItemView::SingleSelection);
    c.gpRd = p.make<QGroupBox>(area, "gpRd", {620, 640, 260, 30}, A::Right | A::Bottom, 21);
    // The group's corner repeats its place from the line above. Change both together, or the radio
    // buttons shift inside it.
    p.addParent(c.gpRd, {620, 640});
    c.rdMensuel = p.make<QRadioButton>(c.gpRd, "rdMensuel", {640, 647, 100, 16}, A::Right | A::Bottom, 0);
    c.rdMensuel->setText(QStringLiteral("zMensuel"));
    // Radio buttons with the same parent exclude each other, so checking one at the start gives
    // redrawChart exactly one chart to open.
    c.rdMensuel->setChecked(true);
    c.rdAnnuel = p.make<QRadioButton>(c.gpRd, "rdAnnuel", {770, 647, 100, 16}, A::Right | A::Bottom, 1);
    c.rdAnnuel->setText(QStringLiteral("zAnnuel"));
    // The chart area draws the chart as the canvas's picture.
    auto *chartFrame = p.make<QFrame>(area, "CanChart", {620, 446, 260, 186}, A::Right | A::Bottom, 22);
    chartFrame->setFrameShape(QFrame::StyledPanel);
    c.CanChart = chartFrame;
    c.CanChart->setFocusPolicy(Qt::NoFocus);

    // The notice lies over the map page; clicks go through it all the same.
    c.lb_No_Web->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The notice was created first and would lie beneath every later sibling, so it is raised once
    // all of them exist.
    c.lb_No_Web->raise();
    // Needs all controls to exist, as they were not created in tab order.
    p.applyTabOrder();
    // Done last, since the window takes over the area and its size from here on, while the places
    // above count on 900 by 680.
    setCentralWidget(area);
}

// Sets a screen preset from absolute tops and heights, while each control keeps its present left
// edge and width. The values must fit together. In the small preset the list ends at 57 + 128 =
// 185 and the panel starts at 187; the chart ends at 376 + 116 = 492 and the choice box starts at
// 500.
void W_Main::applyPreset(int height, int flightsHeight, int panelTop, int panelHeight, int glidersHeight,
                         int chartTop, int chartHeight, int choiceTop)
{
    // The window first, so that the locks have moved and stretched the controls before the
    // absolute values below are set.
    setContentSize(contentSize().width(), height);
    // Reads x and width at the time of the call, so it picks up what the change of window size has
    // just done to them.
    auto set = [this](QWidget *w, int top, int h) { locks->place(w, QRect(w->x(), top, w->width(), h)); };
    set(c.Lst_Vol, c.Lst_Vol->y(), flightsHeight);
    set(c.wPanel, panelTop, panelHeight);
    set(c.Lst_Voiles, 289, glidersHeight);
    set(c.CanChart, chartTop, chartHeight);
    set(c.gpRd, choiceTop, c.gpRd->height());
    // The chart area has a new height, so the chart has to be drawn again for it.
    redrawChart();
}

// Returns to the layout's own measures; the numbers passed on repeat the places in buildControls
// and must change along with them.
void W_Main::Fen_Origine()
{
    App &a = app();
    a.Main_Width = 900;
    a.Main_Height = 680;
    // Only the width changes here and the height stays, because applyPreset sets the height but
    // keeps whatever width it finds.
    setContentSize(900, contentSize().height());
    applyPreset(680, 228, 287, 383, 150, 446, 186, 640);
}

// The preset for low screens: the window loses 140 in height, shared out so that the list and the
// panel lose 100 and 40, and the glider list and the chart 70 each.
void W_Main::Fen_Little()
{
    App &a = app();
    a.Main_Width = 900;
    a.Main_Height = 540;
    applyPreset(540, 128, 187, 343, 80, 376, 116, 500);
}

// Opens the monthly or the yearly chart according to the checked radio button. Maj_Carnet and
// applyPreset call it after changing the flights or the chart's size.
void W_Main::redrawChart()
{
    if (c.rdMensuel->isChecked())
        Openers::open(MainOpeners::ChartMonthly);
    if (c.rdAnnuel->isChecked())
        Openers::open(MainOpeners::ChartYearly);
}

// The statistics window's controls, at their places in the window, in the order they are
// stacked; the labels of a panel lie over its rectangle as siblings.
#include "stats/W_Stat.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "main/W_Main.h"
#include "common/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {
// The size for which all the coordinates in CreateControls are worked out, without the menu bar.
constexpr int ContentWidth = 900;
constexpr int ContentHeight = 628;

// Makes every control a direct child of one content widget, so that places are content coordinates
// and a control made later lies over one made earlier. A panel must therefore be made before its
// labels.
class Builder
{
public:
    explicit Builder(QWidget *content) : content(content) {}

    template <class W>
    W *make(const char *name, QRect place)
    {
        return Placer().make<W>(content, name, place);
    }

    QFrame *rectangle(const char *name, QRect place, QColor fill)
    {
        auto *r = make<QFrame>(name, place);
        // A plain box is drawn in the WindowText colour, which is why that role is set to black
        // below.
        r->setFrameStyle(QFrame::Box | QFrame::Plain);
        r->setLineWidth(1);
        QPalette p = r->palette();
        p.setColor(QPalette::Window, fill);
        p.setColor(QPalette::WindowText, Qt::black);
        r->setPalette(p);
        // Without this the frame would draw its border only and the fill colour would not show.
        r->setAutoFillBackground(true);
        return r;
    }

    // The kind decides the alignment: captions end at their right edge, next to the figure, while
    // headings and values start at the left.
    enum class Text { Heading, Caption, Value };
    QLabel *label(const char *name, QRect place, const QString &text, Text kind)
    {
        auto *l = make<QLabel>(name, place);
        l->setText(text);
        QPalette p = l->palette();
        // The panels have fixed light fills, so the text is fixed to black as well; a dark theme's
        // light text would be hard to read on them.
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setAlignment((kind == Text::Caption ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // Later code changes only the text of the headings, so the bold, underlined font set here
        // lasts.
        if (kind == Text::Heading) {
            QFont f = l->font();
            f.setBold(true);
            f.setUnderline(true);
            l->setFont(f);
        }
        return l;
    }

    QPushButton *button(const char *name, QRect place, const QString &caption)
    {
        auto *b = make<QPushButton>(name, place);
        b->setText(caption);
        b->setAutoDefault(false);
        return b;
    }

private:
    QWidget *content;
};
} // namespace

W_Stat::W_Stat()
{
    setObjectName(QStringLiteral("W_Stat"));
    // Closing destroys the window, so the next opening builds a new one, with First true again and
    // fresh figures.
    setAttribute(Qt::WA_DeleteOnClose);
    // The hints name a close and a minimise button but no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Stats de vols"));
    // Comes before the resize below, which asks the installed menu for its height.
    MenuBar1::instance().installOn(this);
    AddMenuHandlers();
    CreateControls();
    // Needs the pointers that CreateControls stores; until then c holds only nulls.
    bindEvents();
    // On a small screen the charts scroll into view instead of running off the screen.
    scrollWhenSmaller(this, QSize(ContentWidth, ContentHeight));
    // The menu's height is added so that the content keeps its full 628 pixels: a menu 22 high
    // gives a window of 650.
    resize(ContentWidth, ContentHeight + menuWidget()->sizeHint().height());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

void W_Stat::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Sized before the canvas is anchored, so that its distances to the edges are those of the
    // layout.
    content->resize(ContentWidth, ContentHeight);
    setCentralWidget(content);
    Builder b(content);
    using T = Builder::Text;
    const QColor white(Qt::white);

    // The totals panel.
    c.Rectangle1 = b.rectangle("Rectangle1", {26, 25, 299, 154}, white);
    // The texts starting with # stand only until Traduction writes the captions.
    c.Label1 = b.label("Label1", {35, 31, 276, 20}, QStringLiteral("#Stat_Totaux"), T::Heading);
    // The captions of this panel all end at x = 211 (33 + 178, 26 + 185, 30 + 181). A moved
    // caption needs its width changed to match, or the column loses its straight edge.
    c.Label2 = b.label("Label2", {33, 55, 178, 20}, QStringLiteral("#Stat_Hours"), T::Caption);
    c.Label3 = b.label("Label3", {26, 77, 185, 20}, QStringLiteral("#Stat_NbVol"), T::Caption);
    c.Label4 = b.label("Label4", {30, 98, 181, 20}, QStringLiteral("#Stat_Periode"), T::Caption);
    c.Label5 = b.label("Label5", {30, 120, 181, 20}, QStringLiteral("#Stat_PremVol"), T::Caption);
    c.Label6 = b.label("Label6", {30, 143, 181, 20}, QStringLiteral("#Stat_DerVol"), T::Caption);
    c.lb_First = b.label("lb_First", {223, 120, 89, 20}, QStringLiteral("11/12/2010"), T::Value);
    c.lb_Last = b.label("lb_Last", {223, 143, 89, 20}, QStringLiteral("11/12/2010"), T::Value);
    // Inside the panel's border; a long period is drawn smaller to fit (setFigure).
    c.lb_Period = b.label("lb_Period", {215, 98, 106, 20}, QStringLiteral("11/12/2010"), T::Value);
    c.lb_NbVols = b.label("lb_NbVols", {223, 75, 89, 20}, QStringLiteral("11/12/2010"), T::Value);
    c.lb_Hours = b.label("lb_Hours", {223, 55, 89, 20}, QStringLiteral("11/12/2010"), T::Value);

    // The means panel.
    c.Rectangle2 = b.rectangle("Rectangle2", {338, 25, 264, 154}, white);
    c.Label7 = b.label("Label7", {347, 31, 249, 20}, QStringLiteral("#Stat_Moy"), T::Heading);
    // These captions end at 540 and the figures start at 552. The figures are 50 wide and reach
    // the panel's right edge at 602, so a longer one is shrunk by setFigure rather than widened.
    c.Label8 = b.label("Label8", {345, 55, 195, 20}, QStringLiteral("#Stat_Moy_Vol"), T::Caption);
    c.Label9 = b.label("Label9", {338, 75, 202, 20}, QStringLiteral("#Stat_Moy_Year"), T::Caption);
    c.Label10 = b.label("Label10", {342, 98, 198, 20}, QStringLiteral("#Stat_Moy_Duree"), T::Caption);
    c.Label11 = b.label("Label11", {342, 120, 198, 20}, QStringLiteral("#Stat_Moy_Volm"), T::Caption);
    c.lb_M_NbVols = b.label("lb_M_NbVols", {552, 55, 50, 20}, QStringLiteral("1267"), T::Value);
    c.Label12 = b.label("Label12", {342, 143, 198, 20}, QStringLiteral("#Stat_Moy_Dureem"), T::Caption);
    c.lb_M_NbHours = b.label("lb_M_NbHours", {552, 75, 50, 20}, QStringLiteral("1267"), T::Value);
    c.lb_M_Duree = b.label("lb_M_Duree", {552, 98, 50, 20}, QStringLiteral("1267"), T::Value);
    c.lb_M_VolsM = b.label("lb_M_VolsM", {552, 120, 50, 20}, QStringLiteral("1267"), T::Value);
    c.lb_M_DureeM = b.label("lb_M_DureeM", {552, 143, 50, 20}, QStringLiteral("1267"), T::Value);

    // The year panel: its pop-up stands where the others have their heading.
    c.Rectangle3 = b.rectangle("Rectangle3", {616, 25, 264, 154}, QColor(0xE6, 0xE6, 0xE6));
    // The columns repeat those of the means panel 278 pixels further right (345 to 623, 552 to
    // 830). The first two rows differ: hours stand above flights here, as in the totals panel,
    // while the means panel has flights first. Captions and figures are paired by their y alone.
    c.Label14 = b.label("Label14", {623, 55, 195, 20}, QStringLiteral("#Stat_Hours"), T::Caption);
    c.Label15 = b.label("Label15", {616, 75, 202, 20}, QStringLiteral("#Stat_NbVol"), T::Caption);
    c.Label16 = b.label("Label16", {620, 98, 198, 20}, QStringLiteral("#Stat_Moy_Duree"), T::Caption);
    c.Label17 = b.label("Label17", {620, 120, 198, 20}, QStringLiteral("#Stat_Moy_Volm"), T::Caption);
    c.Label18 = b.label("Label18", {620, 143, 198, 20}, QStringLiteral("#Stat_Moy_Dureem"), T::Caption);
    // The year figures start empty and are written by Calc_Year.
    c.lb_Curr_Duree = b.label("lb_Curr_Duree", {830, 98, 50, 20}, QString(), T::Value);
    c.lb_Curr_VolsM = b.label("lb_Curr_VolsM", {830, 120, 50, 20}, QString(), T::Value);
    c.lb_Curr_DureeM = b.label("lb_Curr_DureeM", {830, 143, 50, 20}, QString(), T::Value);
    c.PopupYear = b.make<QComboBox>("PopupYear", {623, 30, 80, 20});
    c.lb_Curr_Hours = b.label("lb_Curr_Hours", {830, 55, 50, 20}, QString(), T::Value);
    c.lb_Curr_NbVols = b.label("lb_Curr_NbVols", {830, 75, 50, 20}, QString(), T::Value);

    // The chart, which alone follows the window's size.
    c.Canvas1 = b.make<QWidget>("Canvas1", {26, 278, 860, 330});
    c.Canvas1->setFocusPolicy(Qt::NoFocus);

    // The range and the chart buttons.
    c.gpRd = b.make<QGroupBox>("gpRd", {26, 189, 853, 77});
    // The pop-ups, the filter and the buttons are siblings of the group box, not its children: y =
    // 203 counts from the top of the content, 14 pixels below the top of the box. Moving the box
    // does not move them.
    c.PopupYear2 = b.make<QComboBox>("PopupYear2", {120, 203, 80, 20});
    c.PopupYear1 = b.make<QComboBox>("PopupYear1", {37, 203, 80, 20});
    c.tx_Filtre = b.make<QLineEdit>("tx_Filtre", {841, 203, 23, 22});
    // No signal of this field is connected: a new value counts from the next drawing, not while it
    // is typed.
    c.tx_Filtre->setText(QStringLiteral("2"));
    c.tx_Filtre->setAlignment(Qt::AlignRight);
    // The six buttons share one width of 150. Traduction replaces these captions and then picks
    // one font size for all six, so a narrower button would shrink the text of the others too.
    c.btVolsTotal = b.button("btVolsTotal", {208, 203, 150, 20}, QStringLiteral("zVols mensuels"));
    c.btHeuresTotal = b.button("btHeuresTotal", {365, 203, 150, 20}, QStringLiteral("zHeures mensuelles"));
    c.btVolsCum = b.button("btVolsCum", {208, 232, 150, 20}, QStringLiteral("zVols annuels"));
    c.btHeuresCum = b.button("btHeuresCum", {365, 232, 150, 20}, QStringLiteral("zHeures annuelles"));
    c.btVoiles = b.button("btVoiles", {522, 203, 150, 20}, QStringLiteral("zVoiles"));
    c.btSites = b.button("btSites", {680, 203, 150, 20}, QStringLiteral("zSites"));

    locks = new Anchors(content);
    // Held at all four edges, the canvas keeps its margins of 26 left, 278 top, 14 right (900 -
    // 886) and 20 bottom (628 - 608) and takes up all the change in size.
    locks->lock(c.Canvas1, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    // The focus order, the same as the order of creation. Each call puts one control after the one
    // before it, so the pairs must be linked from first to last: ten controls, nine calls.
    QWidget *order[] = {c.PopupYear, c.PopupYear2, c.PopupYear1, c.tx_Filtre, c.btVolsTotal,
                        c.btHeuresTotal, c.btVolsCum, c.btHeuresCum, c.btVoiles, c.btSites};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Bound once the controls hold their layout values, so that setting them runs no handler.
void W_Stat::bindEvents()
{
    // This signal also comes when code changes the index, not just the user. The range handlers
    // are held back by First during the filling; this one is not, and so needs dFin set
    // beforehand.
    connect(c.PopupYear, &QComboBox::currentIndexChanged, this, [this] { PopupYear_Change(); });
    connect(c.PopupYear2, &QComboBox::currentIndexChanged, this, [this] { PopupYear2_Change(); });
    connect(c.PopupYear1, &QComboBox::currentIndexChanged, this, [this] { PopupYear1_Change(); });
    connect(c.btVolsTotal, &QPushButton::clicked, this, [this] { btVolsTotal_Action(); });
    connect(c.btHeuresTotal, &QPushButton::clicked, this, [this] { btHeuresTotal_Action(); });
    connect(c.btVolsCum, &QPushButton::clicked, this, [this] { btVolsCum_Action(); });
    connect(c.btHeuresCum, &QPushButton::clicked, this, [this] { btHeuresCum_Action(); });
    connect(c.btVoiles, &QPushButton::clicked, this, [this] { btVoiles_Action(); });
    connect(c.btSites, &QPushButton::clicked, this, [this] { btSites_Action(); });
}

void W_Stat::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    // The menu handlers capture nothing, so none of them holds a pointer to this window.
    bar.registerHandler(this, QStringLiteral("About"), [] {
        Openers::open(MainOpeners::About);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
}

// The airspace window's controls: places at the design size of 780 x 650, locks to the edges,
// and the state at creation.
#include "airspace/W_OpenGeo.h"

#include "app/App.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "maps/MapView.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Left edge shared by the strips and the tree. With their width of 266 they end at 757, and the
// map, ending at 479, leaves a gap of 12.
constexpr int StripLeft = 491;

// Makes one framed box of the right-hand column, hidden until it is needed. The style selects the
// frame by its object name, so the border and background do not spread to the labels inside, which
// are QFrames too.
QFrame *strip(QWidget *parent, const char *name, int top)
{
    auto *f = Placer().make<QFrame>(parent, name, {StripLeft, top, 266, 30});
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(1);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #E8E8E8; border: 1px solid black; }")
                         .arg(QLatin1String(name)));
    f->hide();
    return f;
}

// A control inside a strip, placed by its window coordinates.
QRect inStrip(const QFrame *s, int left, int top, int width, int height)
{
    // A child's position counts from its parent's corner: bt_AnnulSelect at 531, 71 in a strip at
    // 491, 67 lands at 40, 4. The strip must therefore already be at its design place when this is
    // called.
    return {left - s->x(), top - s->y(), width, height};
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    QPushButton *b = Placer().button(parent, name, r, text);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    return Placer().label(parent, name, r, text);
}

} // namespace

// Builds the controls in design coordinates and locks them to the panel's edges. Only direct
// children of the panel are locked; what lies inside a strip moves along with it.
void W_OpenGeo::createControls()
{
    Placer placer;
    App &a = app();
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    setCentralWidget(panel);
    // The panel takes its design size before the Anchors object is made on it and before any lock,
    // as the coordinates below are only right for that size.
    panel->resize(780, 650);
    anchors = new Anchors(panel);
    const auto lock = [this](QWidget *w, Anchors::Edges edges) { anchors->lock(w, edges); };
    const Anchors::Edges topRight = Anchors::Top | Anchors::Right;

    c.bt_Open = button(panel, "bt_Open", QStringLiteral("OpenAir"), {19, 35, 90, 20});
    lock(c.bt_Open, Anchors::Left | Anchors::Top);
    c.bv_Close = button(panel, "bv_Close", QString(), {731, 603, 28, 28});
    c.bv_Close->setIcon(QIcon(QPixmap::fromImage(a.Exit22())));
    c.bv_Close->setIconSize({22, 22});
    c.bv_Close->setFlat(true);
    lock(c.bv_Close, Anchors::Right | Anchors::Bottom);

    // Locked to all four edges, the map takes up the extra room when the window grows, while the
    // column on the right keeps its width.
    c.HTMLViewer1 = placer.make<MapView>(panel, "HTMLViewer1", {20, 66, 459, 521});
    c.HTMLViewer1->hide();
    lock(c.HTMLViewer1, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    c.Rect_Wait = placer.make<QFrame>(panel, "Rect_Wait", {215, 37, 180, 20});
    c.Rect_Wait->setStyleSheet(
        QStringLiteral("QFrame#Rect_Wait { background-color: #FF0000; border: 1px solid black; border-radius: 8px; }"));
    c.Rect_Wait->hide();
    lock(c.Rect_Wait, Anchors::Left | Anchors::Top | Anchors::Right);
    // A child of Rect_Wait, so it shows and hides with it and needs no lock of its own.
    c.Label1 = label(c.Rect_Wait, "Label1", QStringLiteral("Traitement en cours"), {6, -2, 162, 20});
    c.Label1->setAlignment(Qt::AlignCenter);
    c.Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // bt_Selection spans 564 to 684 and so covers parts of bt_AnnulSelect (531 to 613) and
    // bt_ValidSelect (639 to 721). All three start hidden, since it cannot be shown with the other
    // two without overlap.
    c.Rect_Haut = strip(panel, "Rect_Haut", 67);
    c.bt_AnnulSelect = button(c.Rect_Haut, "bt_AnnulSelect", QStringLiteral("zAnnuler"), inStrip(c.Rect_Haut, 531, 71, 82, 20));
    c.bt_AnnulSelect->hide();
    c.bt_ValidSelect = button(c.Rect_Haut, "bt_ValidSelect", QStringLiteral("zValider"), inStrip(c.Rect_Haut, 639, 71, 82, 20));
    c.bt_ValidSelect->hide();
    c.bt_Selection = button(c.Rect_Haut, "bt_Selection", QStringLiteral("zSélection"), inStrip(c.Rect_Haut, 564, 71, 120, 20));
    c.bt_Selection->hide();

    c.Rect_Limite = strip(panel, "Rect_Limite", 109);
    c.Lb_m = label(c.Rect_Limite, "Lb_m", QStringLiteral("m"), inStrip(c.Rect_Limite, 699, 114, 12, 20));
    // The field ends at 697, 2 pixels before the unit label at 699, and its digits are aligned
    // right towards it.
    c.tx_Limite = placer.field(c.Rect_Limite, "tx_Limite", inStrip(c.Rect_Limite, 647, 113, 50, 20),
                               QStringLiteral("99999"));
    c.tx_Limite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Lb_Limite = label(c.Rect_Limite, "Lb_Limite", QStringLiteral("zLimite sol "), inStrip(c.Rect_Limite, 535, 114, 100, 16));

    c.TreeView1 = placer.make<QTreeWidget>(panel, "TreeView1", {StripLeft, 142, 266, 178});
    // The zone's name, then its limits ("SFC - FL 95").
    c.TreeView1->setColumnCount(2);
    c.TreeView1->setColumnWidth(0, 160);
    c.TreeView1->setHeaderHidden(true);
    c.TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    c.TreeView1->setUniformRowHeights(true);
    c.TreeView1->setIconSize({16, 16});
    c.TreeView1->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 18px; }"));
    c.TreeView1->hide();

    c.Rect_Actu = strip(panel, "Rect_Actu", 322);
    c.bt_RefreshMap = button(c.Rect_Actu, "bt_RefreshMap", QStringLiteral("zActualiser"), inStrip(c.Rect_Actu, 561, 326, 120, 20));

    c.Rect_GPS = strip(panel, "Rect_GPS", 397);
    c.bt_Reversale = button(c.Rect_GPS, "bt_Reversale", QStringLiteral("Reversale"), inStrip(c.Rect_GPS, 521, 401, 90, 20));
    c.bt_Skytraxx = button(c.Rect_GPS, "bt_Skytraxx", QStringLiteral("Skytraxx"), inStrip(c.Rect_GPS, 640, 401, 90, 20));

    c.Rect_SkyCopy = strip(panel, "Rect_SkyCopy", 430);
    c.tx_Sky_fName = placer.field(c.Rect_SkyCopy, "tx_Sky_fName", inStrip(c.Rect_SkyCopy, 504, 434, 183, 22));
    c.bt_Sky_Go = button(c.Rect_SkyCopy, "bt_Sky_Go", QStringLiteral("Go"), inStrip(c.Rect_SkyCopy, 708, 434, 36, 20));

    c.Rect_Disque = strip(panel, "Rect_Disque", 364);
    c.bt_Fusion = button(c.Rect_Disque, "bt_Fusion", QStringLiteral("zFusion"), inStrip(c.Rect_Disque, 640, 368, 90, 20));
    c.bt_Export = button(c.Rect_Disque, "bt_Export", QStringLiteral("zExport"), inStrip(c.Rect_Disque, 521, 368, 90, 20));

    c.bt_Draw = button(panel, "bt_Draw", QStringLiteral("zDessiner"), {116, 35, 90, 20});
    lock(c.bt_Draw, Anchors::Left | Anchors::Top);

    c.Rect_ficName = strip(panel, "Rect_ficName", 32);
    c.Lb_FicName = label(c.Rect_ficName, "Lb_FicName", QString(), inStrip(c.Rect_ficName, 505, 39, 240, 16));

    // Same place as Rect_Haut. As the later sibling it would lie on top if both were shown, so one
    // has to be hidden before the other appears.
    c.Rect_Draw = strip(panel, "Rect_Draw", 67);
    c.Bt_Draw_Rec = button(c.Rect_Draw, "Bt_Draw_Rec", QStringLiteral("zEnregistrer"), inStrip(c.Rect_Draw, 577, 71, 109, 20));

    // The casts give the braced list one element type, which the loop needs because the widgets
    // are of different classes. Locked top and right, the whole column follows the right edge of
    // the panel.
    for (QWidget *w : {static_cast<QWidget *>(c.Rect_Haut), static_cast<QWidget *>(c.Rect_Limite),
                       static_cast<QWidget *>(c.TreeView1), static_cast<QWidget *>(c.Rect_Actu),
                       static_cast<QWidget *>(c.Rect_GPS), static_cast<QWidget *>(c.Rect_SkyCopy),
                       static_cast<QWidget *>(c.Rect_Disque), static_cast<QWidget *>(c.Rect_ficName),
                       static_cast<QWidget *>(c.Rect_Draw)})
        lock(w, topRight);
}

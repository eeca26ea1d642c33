/*
 * Lists the fixes of a track and cuts its good points from a chosen row. The buttons have a
 * PointTable filled from gTrace, showTable hands it to the model, and a clicked row is turned back
 * into a point index for the flight page. The track is shared with the flight view, so a cut
 * changes it in place, after which the page is redrawn and the table refilled. gTrace must be set
 * before the filling methods, which throw without it; clicks and cuts do nothing in that case.
 */
#include "flight/W_Grille.h"

#include "app/App.h"
#include "common/Outils_Dialog.h"
#include "flight/FlightWindows.h"
#include "flight/W_HTMLVisu.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "common/WindowPlacement.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelection>
#include <QPushButton>
#include <QTableView>

// The rows of the table, read straight from the filled table.
class PointTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    PointTable table;

    // The table is swapped between the begin and end calls, so that the view drops its selection
    // and current row with the old contents. Row numbers kept from before a reset mean nothing
    // afterwards.
    void reset(PointTable t)
    {
        beginResetModel();
        table = std::move(t);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children.
        return parent.isValid() ? 0 : static_cast<int>(table.rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(table.headings.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const PointTableRow &row = table.rows[static_cast<size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.cells.value(index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            // A tag without a colour gives an empty variant, which leaves the view's usual
            // background.
            if (const std::optional<QColor> colour = flagColour(row.tag))
                return *colour;
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return table.headings.value(section);
        return {};
    }
};

namespace {
// The key takes its colour from flagColour, as the rows do, so the two agree. The background must
// be filled by the widget itself, or the Window colour would not show.
QFrame *colourKey(QWidget *parent, const QRect &geometry, const QString &tag)
{
    auto *key = new QFrame(parent);
    key->setGeometry(geometry);
    key->setFrameShape(QFrame::Box);
    key->setLineWidth(1);
    key->setAutoFillBackground(true);
    QPalette p = key->palette();
    p.setColor(QPalette::Window, flagColour(tag).value_or(Qt::white));
    p.setColor(QPalette::WindowText, Qt::black);
    key->setPalette(p);
    return key;
}

PointTableTexts tableTexts()
{
    return {QLocale(), [](int row) { return app().T(row); }};
}
} // namespace

W_Grille::W_Grille()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    installFlightMenus(this, 0);

    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    // The places follow the button numbers, not the order on screen: the seventh, at x = 32, is
    // the leftmost of the top row, and the sixth and eighth stand below the list.
    const QRect places[8] = {{374, 14, 78, 22}, {117, 14, 78, 22}, {288, 14, 78, 22}, {460, 14, 78, 22},
                             {203, 14, 78, 22}, {46, 533, 188, 22}, {32, 14, 78, 22}, {344, 533, 188, 22}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QPushButton(panel);
        buttons[i]->setGeometry(places[i]);
        buttons[i]->setAutoDefault(false);
    }
    buttons[6]->setText(QStringLiteral("Sans"));
    // Each key sits under the button that filters on its tag: ZERO under button 2, BAD under 5,
    // DIST under 3 and PEV under 1.
    colourKey(panel, {117, 40, 78, 12}, QStringLiteral("ZERO"));
    colourKey(panel, {203, 40, 78, 12}, QStringLiteral("BAD"));
    colourKey(panel, {288, 40, 78, 12}, QStringLiteral("DIST"));
    colourKey(panel, {375, 40, 78, 12}, QStringLiteral("PEV"));

    model = new PointTableModel(this);
    list = new QTableView(panel);
    list->setGeometry(20, 64, 605, 455);
    list->setModel(model);
    list->verticalHeader()->hide();
    // The headings stay hidden until showTable has some to show.
    list->horizontalHeader()->hide();
    list->setShowGrid(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(this, QSize(645, 575));
    resize(645, 575 + menuWidget()->sizeHint().height());

    connect(buttons[0], &QPushButton::clicked, this, &W_Grille::BevelButton1_Action);
    connect(buttons[1], &QPushButton::clicked, this, &W_Grille::BevelButton2_Action);
    connect(buttons[2], &QPushButton::clicked, this, &W_Grille::BevelButton3_Action);
    connect(buttons[3], &QPushButton::clicked, this, &W_Grille::BevelButton4_Action);
    connect(buttons[4], &QPushButton::clicked, this, &W_Grille::BevelButton5_Action);
    connect(buttons[5], &QPushButton::clicked, this, &W_Grille::BevelButton6_Action);
    connect(buttons[6], &QPushButton::clicked, this, &W_Grille::BevelButton7_Action);
    connect(buttons[7], &QPushButton::clicked, this, &W_Grille::BevelButton8_Action);
    connect(list, &QTableView::clicked, this, [this](const QModelIndex &index) { Lsb_Point_CellClick(index.row()); });
    Traduction();
    QMainWindow::show();
}

void W_Grille::Traduction()
{
    const App &a = app();
    // The -1 leaves the seventh button with the fixed text given in the constructor.
    const int rows[8] = {174, 175, 176, 177, 251, 394, -1, 395};
    for (size_t i = 0; i < buttons.size(); ++i)
        if (rows[i] >= 0)
            buttons[i]->setText(a.T(rows[i]));
}

const PointTable &W_Grille::table() const
{
    return model->table;
}

// The widths are set after the reset because the columns exist only once the model holds the new
// table. Lg_Grid is refreshed here, so it matches the rows shown after every filling.
void W_Grille::showTable(PointTable t)
{
    model->reset(std::move(t));
    list->horizontalHeader()->show();
    for (int c = 0; c < model->table.widths.size(); ++c)
        list->setColumnWidth(c, model->table.widths.at(c));
    Lg_Grid = model->table.lastRow();
}

void W_Grille::Fill_Grille(const QString &filter)
{
    if (!gTrace)
        throw MissingObject("W_Grille.gTrace");
    showTable(fillPointTable(*gTrace, filter, tableTexts()));
}

void W_Grille::Fill_Grille_Good()
{
    if (!gTrace)
        throw MissingObject("W_Grille.gTrace");
    showTable(fillGoodPointTable(*gTrace, tableTexts()));
    // An empty table has Lg_Grid at -1 and no row to select.
    if (Lg_Grid >= 0)
        list->selectRow(0);
}

void W_Grille::Lsb_Point_CellClick(int row)
{
    if (!gTrace)
        return;
    // Rows of a filtered table do not match point numbers, so the row is translated first; a
    // negative result means there is no point to show.
    const int n = pageIndexOfRow(*gTrace, table(), row);
    if (n < 0)
        return;
    if (W_HTMLVisu *view = W_HTMLVisu::ifOpen()) {
        if (loadingViewer && loadingViewer == view->HTMLViewer1())
            pointAfterLoad = n; // a call now would go to the page being replaced
        else
            view->HTMLViewer1()->callFunction(QStringLiteral("GrillePos"), {n});
        return;
    }
    // The view was closed: show the table's flight again, and the point once its page is there.
    W_HTMLVisu *view = flightViewFor(gTrace);
    // No view comes back when the track is not decoded or a job is running; the click is then
    // dropped.
    if (!view)
        return;
    loadingViewer = view->HTMLViewer1();
    pointAfterLoad = n;
    // The connection serves one load only. It reads pointAfterLoad when the page arrives, so a
    // later click replaces the earlier one: fix 12 and then fix 40 clicked while loading send only
    // 40.
    connect(
        loadingViewer, &MapView::pageLoaded, this,
        [this](bool ok) {
            // The pointer is cleared before the call, so that later clicks go straight to the
            // page. It is already null when the viewer is gone or a cut has replaced the page, and
            // then nothing is sent.
            MapView *viewer = loadingViewer;
            loadingViewer = nullptr;
            if (ok && viewer)
                viewer->callFunction(QStringLiteral("GrillePos"), {pointAfterLoad});
        },
        Qt::SingleShotConnection);
}

int W_Grille::selectedRow() const
{
    // The row the user chose, even while the rows a cut would drop are marked around it.
    QItemSelectionModel *selection = list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    // The order of selectedRows is not guaranteed, so the smallest row number is searched for.
    int first = -1;
    for (const QModelIndex &index : selection->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void W_Grille::markRows(int first, int last)
{
    if (first < 0 || last < first)
        return;
    // Select adds to the selection without clearing it or moving the current row, so selectedRow
    // still finds the user's row: with row 12 current and rows 0 to 11 marked, it returns 12. The
    // range spans all columns, so whole rows count as selected.
    list->selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, model->columnCount() - 1)),
                                   QItemSelectionModel::Select);
}

void W_Grille::BevelButton6_Action()
{
    if (!gTrace)
        return;
    const int row = selectedRow();
    // The cut is only worked out here; the track changes in applyCut. A refused cut goes there at
    // once for its message, without a question.
    const PointCut cut = cutEarlierPoints(*gTrace, table(), row);
    if (cut.refused()) {
        applyCut(cut);
        return;
    }
    // The rows are marked before the question so that the user sees what it is about. Cancelling
    // leaves the marks but does not touch the track.
    markRows(cut.firstMarked, cut.lastMarked);
    if (Question_OK_Annuler(QString::number(cut.marked()) + app().T(393)))
        applyCut(cut);
}

void W_Grille::BevelButton8_Action()
{
    if (!gTrace)
        return;
    const int row = selectedRow();
    // The mirror of button 6: the points after the chosen one are dropped, with the same order of
    // refusal, marking and question.
    const PointCut cut = cutLaterPoints(*gTrace, table(), row);
    if (cut.refused()) {
        applyCut(cut);
        return;
    }
    markRows(cut.firstMarked, cut.lastMarked);
    if (Question_OK_Annuler(QString::number(cut.marked()) + app().T(393)))
        applyCut(cut);
}

bool W_Grille::Del_Points_Sup(int row)
{
    // Without a track the result is false and no message appears, since applyCut is not reached.
    return gTrace && applyCut(cutEarlierPoints(*gTrace, table(), row));
}

bool W_Grille::Del_Points_Inf(int row)
{
    return gTrace && applyCut(cutLaterPoints(*gTrace, table(), row));
}

bool W_Grille::applyCut(const PointCut &cut)
{
    if (cut.refused()) {
        // The flight page needs at least one good point: the track stays as it is.
        Message_OK(app().T(391) + QStringLiteral(" : 0"));
        return false;
    }
    // The flight view holds the same track object, so its good points change too; the page and the
    // table must be renewed right after.
    gTrace->Tb_Good_Points = cut.kept;
    Del_Maj_Carte();
    return true;
}

void W_Grille::Del_Maj_Carte()
{
    LeafMap map;
    map.LeafTrace = gTrace;
    map.Data_Visu();
    const QString page = map.Html_FullVisu();
    // When no page could be made the view keeps the old one, but the table is still refilled
    // below.
    if (!page.isEmpty()) {
        loadingViewer = nullptr; // a point waiting for the page before this one has no place on it
        if (W_HTMLVisu *view = W_HTMLVisu::ifOpen()) {
            view->HTML_Page = page;
            view->HTMLViewer1()->showPage(page);
        } else {
            // Closed meanwhile: it opens again on the track as it now stands.
            flightViewFor(gTrace);
        }
    }
    // The rows shown before the cut no longer match the good points, so the table is rebuilt from
    // the track.
    Fill_Grille_Good();
}

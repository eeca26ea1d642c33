// The waypoint manager's frame, its list and its map page.
#include "waypoints/W_Balises_Full.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "app/seams/HostResolver.h"
#include "common/Anchors.h"
#include "common/LeadingNumber.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "track/PointIGC.h"
#include "tools/W_About.h"
#include "waypoints/W_Balises_Ed.h"
#include "waypoints/WaypointMarkers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {
// Without a picture the button stays blank. Width and height are limited separately: a 32 by 20
// picture gets an icon size of 24 by 20, and a smaller one keeps its own.
QToolButton *pictureButton(QWidget *parent, const char *name, const QRect &place, const QImage &picture)
{
    auto *b = Placer().make<QToolButton>(parent, name, place);
    b->setAutoRaise(true);
    if (!picture.isNull()) {
        b->setIcon(QPixmap::fromImage(picture));
        b->setIconSize(picture.size().boundedTo(QSize(24, 24)));
    }
    return b;
}
} // namespace

void WaypointListWidget::mousePressEvent(QMouseEvent *event)
{
    // A right press does not reach the base class, so it leaves the selection and the current row
    // as they are. The row under the pointer travels in the signal instead; a press below the last
    // row does nothing.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            emit rowMenuRequested(index.row(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// visualRect is measured in the viewport, so the viewport has to map it to the screen; the menu
// then opens at the middle of the current row. Mouse requests are accepted without a signal, which
// keeps them from travelling on to the parent.
void WaypointListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button was handled on press; the keyboard's menu key asks for the current row.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        emit rowMenuRequested(currentIndex().row(), viewport()->mapToGlobal(visualRect(currentIndex()).center()));
    event->accept();
}

W_Balises_Full::W_Balises_Full() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("W_Balises_Full"));
    // Closing frees the window, so a pointer to it must not be kept: the edit dialog asks ifOpen
    // each time.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    buildControls();
    AddMenuHandlers();
}

W_Balises_Full::~W_Balises_Full() = default;

// Traduction empties the list, so it runs only for a window that was not open yet. An open one is
// just brought to the front with its waypoints untouched.
W_Balises_Full *W_Balises_Full::shown()
{
    W_Balises_Full *manager = ifOpen();
    if (!manager) {
        manager = instance();
        manager->Traduction();
        manager->showMaximized();
    }
    manager->show();
    manager->raise();
    manager->activateWindow();
    return manager;
}

void W_Balises_Full::buildControls()
{
    Placer placer;
    App &a = app();
    // The controls sit on a page below the shared menu bar, at the layout's places.
    auto *page = new QWidget(this);
    page->resize(DesignWidth, DesignHeight);
    locks = new Anchors(page);
    using A = Anchors;
    map = placer.make<MapView>(page, "HTMLViewer1", {20, 24, 375, 526});
    locks->lock(map, A::Left | A::Top | A::Right | A::Bottom);

    closeButton = pictureButton(page, "bv_Close", {726, 560, 28, 28}, a.Exit22());
    locks->lock(closeButton, A::Right | A::Bottom);

    // The check box and the count below take the list's whole width, so that the caption fits in
    // every language and the count stays clear of the picture buttons.
    list = placer.make<WaypointListWidget>(page, "Lsb_Point", {417, 24, 340, 480});
    list->setRootIsDecorated(false);
    list->setColumnCount(6);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    list->header()->setStretchLastSection(false);
    list->setDragEnabled(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is also the store of the waypoints: positions and marker numbers live in these
    // hidden columns, and rows() reads the positions back from there.
    for (int c = LatColumn; c <= MarkerColumn; ++c)
        list->setColumnHidden(c, true);
    list->setHeaderHidden(true);
    // Stays hidden until FileMap shows it; before that the button for a new list has the place.
    list->hide();
    locks->lock(list, A::Top | A::Right | A::Bottom);

    send = placer.button(page, "PushButton1", {348, 564, 80, 20}, QStringLiteral("PC > GPS"));
    popupWrite = placer.popup(page, "PopupWrite", {190, 564, 154, 20});
    popupNom = placer.popup(page, "PopupNom", {431, 564, 110, 20});
    receive = placer.button(page, "PushButton2", {106, 565, 80, 20}, QStringLiteral("GPS > PC"));
    // Captions such as this one only hold the place: Traduction replaces them before shown() first
    // displays the window.
    readButton = placer.button(page, "pbRead", {20, 565, 80, 20}, QStringLiteral("zLire"));
    for (QWidget *w : {static_cast<QWidget *>(send), static_cast<QWidget *>(popupWrite), static_cast<QWidget *>(popupNom),
                       static_cast<QWidget *>(receive), static_cast<QWidget *>(readButton)})
        locks->lock(w, A::Left | A::Bottom);

    count = placer.label(page, "Lb_Nb_Wayp", {417, 532, 340, 20}, QStringLiteral("xxx waypoint(s)"));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = count->font();
    small.setPointSize(10);
    count->setFont(small);
    count->hide();
    locks->lock(count, A::Right | A::Bottom);

    mail = pictureButton(page, "bt_Envoi", {581, 560, 28, 28}, a.Mail2());
    globe = pictureButton(page, "bt_GE", {549, 560, 28, 28}, a.GE());
    sites = pictureButton(page, "bt_Sites", {613, 560, 28, 28}, a.Sites2_pm());
    for (QWidget *w : {mail, globe, sites})
        locks->lock(w, A::Left | A::Bottom);

    newList = placer.button(page, "bt_NewWayp", {508, 289, 161, 20}, QStringLiteral("fNouvelle liste"));
    locks->lock(newList, A::Right | A::Bottom);

    hint = placer.label(page, "LB_Deplacer", {407, 99, 360, 20},
                        QStringLiteral("zDeplacer le marqueur pour valider sa position"));
    hint->setAlignment(Qt::AlignCenter);
    QFont bold = hint->font();
    bold.setBold(true);
    bold.setUnderline(true);
    hint->setFont(bold);
    hint->setWordWrap(true);
    hint->hide();
    locks->lock(hint, A::Right | A::Bottom);

    shortNames = placer.make<QCheckBox>(page, "Ch_Balises", {417, 508, 340, 20});
    shortNames->setText(QStringLiteral("zGérer les noms courts des balises"));
    QFont smallBox = shortNames->font();
    smallBox.setPointSize(10);
    shortNames->setFont(smallBox);
    locks->lock(shortNames, A::Right | A::Bottom);

    const QMenuBar *bar = MenuBar1::instance().installAbove(this, page);
    // The bar's height is added on top, so the page below keeps its full design height.
    resize(DesignWidth, DesignHeight + bar->sizeHint().height());

    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    // The signal gives the item, while the manager works with row numbers.
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        Lsb_Point_CellClick(list->indexOfTopLevelItem(item));
    });
    connect(list, &WaypointListWidget::rowMenuRequested, this, &W_Balises_Full::rowMenu);
    connect(send, &QPushButton::clicked, this, &W_Balises_Full::PushButton1_Action);
    connect(receive, &QPushButton::clicked, this, &W_Balises_Full::PushButton2_Action);
    connect(readButton, &QPushButton::clicked, this, &W_Balises_Full::pbRead_Action);
    // Every choice saves, the same format chosen again included.
    connect(popupWrite, &QComboBox::activated, this, [this] { PopupWrite_Change(); });
    connect(mail, &QToolButton::clicked, this, &W_Balises_Full::bt_Envoi_Action);
    connect(globe, &QToolButton::clicked, this, &W_Balises_Full::bt_GE_Action);
    connect(newList, &QPushButton::clicked, this, &W_Balises_Full::bt_NewWayp_Action);
    connect(sites, &QToolButton::clicked, this, &W_Balises_Full::bt_Sites_Action);
    // Closes the loop with the map: the page is asked to create or move a marker, and the position
    // comes back through this signal to Modif_Coord.
    connect(map, &MapView::waypointMoved, this, &W_Balises_Full::Modif_Coord);
}

void W_Balises_Full::AddMenuHandlers()
{
    // The handlers capture nothing of the window; they reach what they need through app() and the
    // About window's own instance.
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(4); // Aide_Waypoint
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1); // Aide_Quickstart
        return true;
    });
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
}

void W_Balises_Full::closeEvent(QCloseEvent *event)
{
    // The dialog writes into this window, so it goes first. done is used because the dialog's
    // reject does nothing; it ends the dialog's exec loop, after which close is no longer ignored.
    if (W_Balises_Ed *editing = W_Balises_Ed::ifOpen()) {
        editing->done(QDialog::Rejected);
        editing->close();
    }
    QWidget::closeEvent(event);
}

// ---- The list ---------------------------------------------------------------------------------

void W_Balises_Full::Traduction()
{
    // Clearing the list discards the waypoints with their positions, so this belongs before the
    // list is filled, as in shown().
    const App &a = app();
    list->clear();
    list->setHeaderHidden(false);
    // The three empty headings belong to the hidden columns for latitude, longitude and marker.
    list->setHeaderLabels({a.T(TextTurnpoint), a.T(TextAlt), a.T(TextName), QString(), QString(), QString()});
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(CodeColumn, 85);
    list->setColumnWidth(AltColumn, 45);
    list->setColumnWidth(DescColumn, 190);
    {
        // Emptying and refilling a combo box changes its current index; the blocker keeps those
        // changes from reaching listeners.
        const QSignalBlocker quiet(popupNom);
        popupNom->clear();
        popupNom->addItems({a.T(TextLongName), a.T(TextShortName), a.T(TextMixed)});
        popupNom->setCurrentIndex(0);
    }
    readButton->setText(a.T(TextRead));
    mail->setToolTip(a.T(TextSendByMail));
    globe->setToolTip(a.T(TextGlobe));
    newList->setText(a.T(TextNewList));
    hint->setText(a.T(TextMoveMarker));
    shortNames->setText(a.T(TextManageShortNames));
    {
        const QSignalBlocker quiet(popupWrite);
        popupWrite->clear();
        popupWrite->addItems({a.T(TextSelectFormat), QStringLiteral("Ozi"), QStringLiteral("Kml"), QStringLiteral("PCX"),
                              QStringLiteral("CompeGps"), QStringLiteral("SeeYou [cup]"), QStringLiteral("GPX")});
        // Entry 0 is the prompt to select a format, not a format itself.
        popupWrite->setCurrentIndex(0);
    }
}

int W_Balises_Full::rowCount() const
{
    return list->topLevelItemCount();
}

// A row outside the list gives an empty text, because topLevelItem returns null there; setCell
// ignores such a row in the same way.
QString W_Balises_Full::cell(int row, int column) const
{
    const QTreeWidgetItem *item = list->topLevelItem(row);
    return item ? item->text(column) : QString();
}

void W_Balises_Full::setCell(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = list->topLevelItem(row))
        item->setText(column, text);
}

int W_Balises_Full::appendRow(const QString &code)
{
    // Constructing the item with the list as parent appends it and hands over its ownership. The
    // cells other than the code stay empty until the caller fills them.
    auto *item = new QTreeWidgetItem(list);
    item->setText(CodeColumn, code);
    item->setTextAlignment(AltColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(DescColumn, Qt::AlignLeft | Qt::AlignVCenter);
    return list->indexOfTopLevelItem(item);
}

// Copies the cells in row order. Marker numbers are left out, since showList assigns new ones.
WaypointRows W_Balises_Full::rows() const
{
    WaypointRows out;
    out.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        out.append({cell(r, CodeColumn), cell(r, AltColumn), cell(r, DescColumn), cell(r, LatColumn), cell(r, LonColumn)});
    return out;
}

// Replaces the whole list and map. The cells must be complete before the last two calls:
// Aff_Nb_Wayp measures them for the column widths and FileMap reads the positions back from them.
void W_Balises_Full::showList(const WaypointRows &waypoints)
{
    list->clear();
    for (const WaypointRow &w : waypoints) {
        const int r = appendRow(w.code);
        QTreeWidgetItem *item = list->topLevelItem(r);
        item->setText(AltColumn, w.alt);
        item->setText(DescColumn, w.desc);
        item->setText(LatColumn, w.lat);
        item->setText(LonColumn, w.lon);
        // The row number becomes the marker number, matching the order in which Load_Coord hands
        // the points to the page.
        item->setText(MarkerColumn, QString::number(r));
    }
    Nb_gMarkers = rowCount();
    Aff_Nb_Wayp(Nb_gMarkers);
    FileMap();
}

void W_Balises_Full::showReading(const WaypointReading &reading)
{
    // A text of no known format or a broken document leaves the list as it was.
    if (reading.format != WaypointFormat::None && reading.xmlError.isEmpty()) {
        showList(reading.rows);
        // This asks whether there is an answer, not whether it is yes: without one the check box
        // keeps its state, while an answer of false unticks it.
        if (reading.shortNamesCarryAltitude)
            shortNames->setChecked(*reading.shortNamesCarryAltitude);
    }
    // Runs in both cases, so a text that left the list unchanged is still reported.
    tellReadingProblems(reading);
}

// ---- The map page -----------------------------------------------------------------------------

void W_Balises_Full::runPage(const QString &function, const QVariantList &arguments)
{
    // Without a page there is no marker to act on (and no web engine to start for nothing).
    if (map->hasView())
        map->callFunction(function, arguments);
}

// The list, the edit dialog and the map page all get a marker's text from here, so a marker reads
// the same however it was last changed.
QString W_Balises_Full::markerTextFor(const QString &description, const QString &altitude)
{
    return markerText(description, altitude, app().T(TextElevation));
}

// Shows a map without waypoints and offers the button for a new list. Html_Wayp has to run before
// BuiltPage is handed on, and the marker counter restarts so that the next marker gets number 0.
void W_Balises_Full::OpenMap()
{
    MapBalises = std::make_unique<LeafMap>();
    MapBalises->Html_Wayp();
    Nb_gMarkers = 0;
    list->hide();
    newList->show();
    Load_Carte(MapBalises->BuiltPage);
}

void W_Balises_Full::FileMap()
{
    // A new LeafMap drops what the previous list left behind. Load_Coord must fill its points
    // before Html_Wayp builds the page from them.
    MapBalises = std::make_unique<LeafMap>();
    Load_Coord();
    MapBalises->Html_Wayp();
    list->show();
    newList->hide();
    Load_Carte(MapBalises->BuiltPage);
}

void W_Balises_Full::Load_Carte(const QString &page)
{
    // The page is drawn with or without a network; only its tiles need one.
    map->showPage(page);
}

void W_Balises_Full::Load_Coord()
{
    // Only Del_Waypoint can arrive with a map from earlier; FileMap has just created one.
    if (!MapBalises)
        MapBalises = std::make_unique<LeafMap>();
    // Without this, a map that is used again would hold the old points as well as the new ones.
    MapBalises->Tb_Coord.clear();
    // One point per row, in row order and with no row skipped; otherwise the page's points would
    // no longer match the marker numbers.
    for (int r = 0; r < rowCount(); ++r) {
        auto p = std::make_shared<PointIGC>();
        p->Latitude = leadingNumber(cell(r, LatColumn));
        p->Longitude = leadingNumber(cell(r, LonColumn));
        p->Comment = markerTextFor(cell(r, DescColumn), cell(r, AltColumn));
        MapBalises->Tb_Coord.push_back(p);
    }
}

namespace {
QString waypointCountText(int n)
{
    // Only 1 takes the singular text; 0 takes the plural one with its number.
    return n == 1 ? app().T(OwnText::waypointCountOne) : app().T(OwnText::waypointCount).arg(n);
}
} // namespace

void W_Balises_Full::Aff_Nb_Wayp(int n)
{
    // Once there is a count to show, the button that starts an empty list has no place on the
    // page.
    newList->hide();
    count->setText(waypointCountText(n));
    count->show();
    // Paints at once instead of waiting for the event loop, so the new count is visible before the
    // map work that follows in the callers.
    count->repaint();
    fitColumns();
}

// Fits the code and altitude columns to their widest text and gives the description what is left.
// It measures the cells, so it has to run after they change.
void W_Balises_Full::fitColumns()
{
    const QFontMetrics cells(list->font());
    const QFontMetrics headings(list->header()->font());
    // The item view's text margins on both sides, and a little air.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    // Each call starts again from the widths Traduction sets, so a column shrinks back when its
    // longest text is deleted.
    int widths[2] = {85, 45};
    const int columns[2] = {CodeColumn, AltColumn};
    for (int i = 0; i < 2; ++i) {
        widths[i] = std::max(widths[i], headings.horizontalAdvance(list->headerItem()->text(columns[i])) + margins);
        for (int r = 0; r < rowCount(); ++r)
            widths[i] = std::max(widths[i], cells.horizontalAdvance(cell(r, columns[i])) + margins);
        list->setColumnWidth(columns[i], widths[i]);
    }
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The scroll bar's width is set aside even while it is hidden, so its appearance does not
    // cover the descriptions.
    const int room = list->width() - 2 * list->frameWidth() - scrollBar;
    // A list 340 wide with a frame of 1 and a scroll bar of 16 leaves 322; less 85 and 45, the
    // description gets 192. The lower bound of 60 keeps it from vanishing beside very long names.
    list->setColumnWidth(DescColumn, std::max(60, room - widths[0] - widths[1]));
}

void W_Balises_Full::Ajoute_Carte(const QString &text)
{
    // The list stays hidden while the user places the marker; Modif_Coord brings it back.
    list->hide();
    hint->show();
    runPage(QStringLiteral("createNew"), {text});
}

void W_Balises_Full::Modif_Desc_Marker(int marker, const QString &text)
{
    runPage(QStringLiteral("ChangeDesc"), {marker, text});
}

// Takes a position reported by the map page into the row that owns the marker, then returns from
// the hint to the list.
void W_Balises_Full::Modif_Coord(int marker, double latitude, double longitude, int elevation)
{
    // The row is found through its marker cell, which holds the number as text, and not by taking
    // the marker for a row number.
    const QString number = QString::number(marker);
    int row = -1;
    for (int r = 0; r < rowCount(); ++r)
        if (cell(r, MarkerColumn) == number) {
            row = r;
            break;
        }
    // A marker that no row owns is ignored; the list and the hint stay as they are.
    if (row < 0)
        return;
    const PlacedPosition placed = placedPosition(latitude, longitude, elevation);
    // The name comes from the description already in the row and the new elevation, so moving a
    // marker can rename its waypoint.
    if (shortNames->isChecked())
        setCell(row, CodeColumn, derivedShortName(cell(row, DescColumn), elevation));
    setCell(row, AltColumn, placed.elevation);
    setCell(row, LatColumn, placed.latitude);
    setCell(row, LonColumn, placed.longitude);
    // The marker's text includes the altitude, so it has to be sent again after a move.
    Modif_Desc_Marker(marker, markerTextFor(cell(row, DescColumn).trimmed(), placed.elevation));
    hint->hide();
    list->show();
    // The list allows several selected rows; clearing first leaves only the placed waypoint
    // marked.
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

// ---- Row actions ------------------------------------------------------------------------------

W_Balises_Full::MenuChoice &W_Balises_Full::menuChoice()
{
    // One function for the whole program, returned by reference so that a caller can set it. While
    // it is set, rowMenu takes its answer instead of opening a menu; while it is empty, the menu
    // opens.
    static MenuChoice choice;
    return choice;
}

void W_Balises_Full::Lsb_Point_CellClick(int row)
{
    // For a click that matches no row, the cell text is empty and the page is not called.
    const QString marker = cell(row, MarkerColumn);
    if (row >= 0 && !marker.isEmpty())
        runPage(QStringLiteral("myclick"), {marker.toInt()});
}

void W_Balises_Full::rowMenu(int row, const QPoint &globalPos)
{
    const App &a = app();
    // The tags decide the action and do not depend on the language, unlike the captions. Both
    // lists are read with the same index, so their order must agree.
    const QStringList tags{QStringLiteral("Del"), QStringLiteral("Coord"), QStringLiteral("Edit"), QStringLiteral("New")};
    const QStringList captions{a.T(TextDelete), a.T(TextPosition), a.T(TextEdit), a.T(TextNew)};
    QString chosen;
    if (menuChoice()) {
        chosen = menuChoice()(tags, captions);
    } else {
        QMenu menu(this);
        for (qsizetype k = 0; k < tags.size(); ++k)
            menu.addAction(captions[k])->setData(tags[k]);
        // Dismissing the menu leaves the tag empty, which matches no action in runRowAction.
        if (QAction *action = menu.exec(globalPos))
            chosen = action->data().toString();
    }
    runRowAction(chosen, row);
}

void W_Balises_Full::runRowAction(const QString &tag, int row)
{
    // Tested after the choice, because the list can change while an open menu runs its own event
    // loop.
    if (row < 0 || row >= rowCount())
        return;
    if (tag == QLatin1String("Del")) {
        Del_Waypoint(row);
    } else if (tag == QLatin1String("Coord")) {
        const QString marker = cell(row, MarkerColumn);
        if (marker.isEmpty())
            return; // no marker to move: the list stays on show
        // The same hiding as for a new marker; the list returns when the page reports the new
        // position.
        list->hide();
        hint->show();
        runPage(QStringLiteral("ChangePos"), {marker.toInt()});
    } else if (tag == QLatin1String("Edit")) {
        Modif_Nom(row);
    } else if (tag == QLatin1String("New")) {
        list->hide();
        hint->show();
        // Must be set before the dialog opens, since Event_Open reads it to choose between adding
        // and editing.
        Ed_Ligne = -1;
        showEditDialog();
    }
}

void W_Balises_Full::Del_Waypoint(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // takeTopLevelItem only removes the item from the list and leaves its ownership with the
    // caller, hence the delete.
    delete list->takeTopLevelItem(row);
    count->setText(waypointCountText(rowCount()));
    fitColumns();
    if (rowCount() > 0) {
        // Closes the gap in the numbers: removing the middle of 0, 1, 2 leaves 0 and 2, which
        // become 0 and 1. The page is rebuilt below in the same order, so rows and markers agree
        // again.
        for (int r = 0; r < rowCount(); ++r)
            setCell(r, MarkerColumn, QString::number(r));
        Nb_gMarkers = rowCount();
    } else {
        // Deleting the last waypoint also hides the list and offers the button for a new one.
        OpenMap();
    }
    // Creates MapBalises if there is none, so the lines below can use it without a test.
    Load_Coord();
    MapBalises->Html_Wayp();
    Load_Carte(MapBalises->BuiltPage);
}

void W_Balises_Full::Modif_Nom(int row)
{
    // The dialog takes its texts from these members in Event_Open, so they are filled before it is
    // shown.
    Ed_Tx_Court = cell(row, CodeColumn);
    Ed_Tx_Desc = cell(row, DescColumn);
    Ed_Tx_Alt = cell(row, AltColumn);
    Ed_Ligne = row;
    showEditDialog();
}

void W_Balises_Full::bt_NewWayp_Action()
{
    // -1 asks for a new waypoint; a row number left from an earlier edit would otherwise be edited
    // again.
    Ed_Ligne = -1;
    showEditDialog();
}

void W_Balises_Full::showEditDialog()
{
    W_Balises_Ed *dialog = W_Balises_Ed::instance();
    // The fields must be filled before exec, which returns only when the dialog is done. The
    // dialog is deleted on closing, so the pointer must not be used after that.
    dialog->Event_Open();
    dialog->exec();
}

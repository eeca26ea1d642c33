/*
 * Builds the flight table the instrument windows share and carries out the row actions on it. A
 * context menu choice travels as a tag to FlightRowMenu::run, which calls the function the window
 * supplied. The preview helpers find the selected row, let the window's callback read its track,
 * and pass that track to previewInstrumentTrack, which makes it App::Thread_Trace and opens a
 * view. Tracks are held by shared pointer from the callback onwards, so the application and the
 * helpers work on the same object.
 */
#include "instruments/FlightListParts.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "main/W_Main.h"
#include "maps/LeafMap.h"
#include "tools/W_Html.h"
#include "track/PointIGC.h"
#include "track/TraceIGC.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTableWidgetItem>

QTableWidget *flightList(QWidget *parent, const FlightListShape &shape)
{
    auto *list = Placer().make<QTableWidget>(parent, shape.name, shape.at);
    list->setColumnCount(shape.columns);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setVerticalScrollBarPolicy(shape.verticalBar);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(shape.selection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setSortingEnabled(false);
    list->setShowGrid(shape.grid);
    list->setWordWrap(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    for (int c = 0; c < shape.widths.size(); ++c)
        list->setColumnWidth(c, shape.widths[c]);
    // A hiddenFrom of -1 fails the first test, so nothing is hidden. With 8 columns and hiddenFrom
    // 5, columns 5, 6 and 7 are hidden, yet their cells can still be read through item().
    for (int c = shape.hiddenFrom; c >= 0 && c < shape.columns; ++c)
        list->setColumnHidden(c, true);
    return list;
}

QLabel *transferNotice(QWidget *parent, const char *name, const QRect &at, int pointSize)
{
    return busyNotice(parent, name, at, pointSize, Qt::AlignCenter);
}

QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Setting the flags replaces the item's defaults, which would include editing and ticking.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem *tickableCell(const QString &text, bool ticked)
{
    QTableWidgetItem *item = readOnlyCell(text);
    // The flag lets the user change the box, and setting a check state is what makes the box
    // appear. Both are needed.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QColor rowMarkColour(const QString &mark)
{
    if (mark == u"NEW")
        return QColor(51, 51, 255);
    if (mark == u"OLD")
        return QColor(0, 102, 0);
    if (mark == u"BAD")
        return QColor(255, 0, 0);
    return {};
}

void untickAll(QTableWidget *list)
{
    for (int row = 0; row < list->rowCount(); ++row)
        if (QTableWidgetItem *box = list->item(row, 0))
            box->setCheckState(Qt::Unchecked);
}

int selectedFlightRow(const QTableWidget *list)
{
    // The selection model promises no row order, so the smallest row is searched for: rows 5 and 2
    // selected give 2.
    int first = -1;
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void FlightRowMenu::attachTo(QTableWidget *list) const
{
    // This policy makes the list emit customContextMenuRequested. The handler holds a copy of this
    // object, so the FlightRowMenu may go out of scope after attachTo(). With the list as context,
    // the connection ends when the list is destroyed.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built when asked for, so that it speaks the language chosen meanwhile.
    QObject::connect(list, &QTableWidget::customContextMenuRequested, list, [list, actions = *this](const QPoint &at) {
        const App &a = app();
        QMenu menu(list->window());
        menu.addAction(a.T(TextSimpleView))->setData(QStringLiteral("Visu"));
        menu.addAction(a.T(TextTakeOff))->setData(QStringLiteral("Deco"));
        if (actions.remove)
            menu.addAction(a.T(TextDelete))->setData(QStringLiteral("Del"));
        // The requested position is in viewport coordinates, hence the mapping through the
        // viewport. exec() returns null when the menu is closed without a choice. The tag is read
        // and not the label, since the label changes with the language.
        if (QAction *chosen = menu.exec(list->viewport()->mapToGlobal(at)))
            actions.run(chosen->data().toString());
    });
}

void FlightRowMenu::run(const QString &tag) const
{
    // An unknown tag ends in an empty function. Because that last alternative is a temporary, the
    // whole expression yields a copy, which the const reference keeps alive to the end of the
    // method.
    const std::function<void()> &action = tag == u"Visu" ? preview
                                          : tag == u"Deco" ? takeOff
                                          : tag == u"Del"  ? remove
                                                           : std::function<void()>();
    // Calling an empty std::function throws, so an action the window left unset does nothing.
    if (action)
        action();
}

std::shared_ptr<PointIGC> takeOffPoint(const QString &popup, const QString &latitude, const QString &longitude)
{
    auto point = std::make_shared<PointIGC>();
    point->Comment = popup;
    point->Latitude = latitude.trimmed().toDouble();
    point->Longitude = longitude.trimmed().toDouble();
    if (point->Latitude == 0 || point->Longitude == 0)
        return nullptr;
    return point;
}

void showSelectedTakeOff(const QTableWidget *list, const std::function<std::shared_ptr<PointIGC>(int row)> &marker)
{
    const int row = selectedFlightRow(list);
    if (row < 0) {
        Message_OK(app().T(TextSelectFlight));
        return;
    }
    const std::shared_ptr<PointIGC> point = marker(row);
    if (!point)
        return;
    LeafMap map;
    map.Tb_Coord.push_back(point);
    if (map.Html_Marker().isEmpty())
        return;
    W_Html::showMapPage(map.BuiltPage);
}

void previewSelectedRow(const QTableWidget *list, const std::function<RowTrack(int row)> &read)
{
    const App &a = app();
    const int row = selectedFlightRow(list);
    if (row < 0) {
        Message_OK(a.T(TextSelectFlight));
        return;
    }
    // The callback is reached only with a real row, so it need not handle -1.
    const RowTrack got = read(row);
    if (!got.track) {
        Message_OK(got.failure.isEmpty() ? a.T(TextUnreadableTrack) : got.failure);
        return;
    }
    previewInstrumentTrack(got.track);
}

void previewSelectedFile(const QTableWidget *list, const std::function<QString(int row)> &path,
                         const std::function<RowTrack(const QString &path)> &decode)
{
    // The lambda may capture by reference because previewSelectedRow calls it before returning and
    // does not keep it.
    previewSelectedRow(list, [&](int row) {
        const QString file = path(row);
        RowTrack got = decode(file);
        if (got.track)
            got.track->fOrigine = file;
        return got;
    });
}

RowTrack decodedIgcText(const QString &text)
{
    auto track = std::make_shared<TraceIGC>();
    track->ficIGC = text;
    // The text must be in ficIGC before decoding starts, and Decodage tells afterwards whether it
    // worked.
    track->Decode_IGC(true);
    if (!track->Decodage)
        return {nullptr, app().T(TextIgcDecodingProblem)};
    return {track, {}};
}

RowTrack handOver(bool decoded, std::unique_ptr<TraceIGC> &current)
{
    // The window keeps its track when decoding failed. The empty result makes previewSelectedRow
    // show its general message for an unreadable track.
    if (!decoded)
        return {};
    RowTrack got{std::shared_ptr<TraceIGC>(std::move(current)), {}};
    // The move above leaves current null, so it is refilled before returning and the window can
    // decode again without a check.
    current = std::make_unique<TraceIGC>();
    return got;
}

void previewInstrumentTrack(const std::shared_ptr<TraceIGC> &track)
{
    App &a = app();
    // Set before a view is opened, since the preview shows App::Thread_Trace. The pointer is
    // shared, so the outlier pass below changes this same track.
    a.Thread_Trace = track;
    // Only a count above the threshold asks: with a threshold of 5, five outliers pass without a
    // question and six do not.
    if (track->NbPointsAberr > a.Seuil_Aberrants) {
        const QString question = QString::number(track->NbPointsAberr) + u' ' + a.T(TextOutliers) + u'\n'
                                 + a.T(TextIncludeInDisplay);
        if (Question_OK_Annuler(question))
            track->Verif_Tb_Tot_Points(false, true);
    }
    if (Openers::has(TrackPreviewOpener))
        Openers::open(TrackPreviewOpener);
    else
        Openers::open(MainOpeners::FlightView);
}

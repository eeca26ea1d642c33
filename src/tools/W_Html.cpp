/*
 * Shows map pages in one shared window and, when used as a picker, returns the chosen position on
 * closing. openPositionPicker builds the page and records who asked; the page reports through its
 * title, which is kept in Titre_Page. Closing passes that title to handBackPickedPosition, and
 * deliver then reads the result from App and sends it to the preferences window or the photo
 * receiver.
 */
#include "tools/W_Html.h"

#include "app/App.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "tools/PickerHandBack.h"
#include "tools/W_Pref.h"
#include "tools/WebToolWindows.h"
#include "track/PointIGC.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QUrl>
#include <QWebEnginePage>

namespace {
W_Html::PhotoReceiver &photoReceiver()
{
    // Kept outside the window so that it outlives each picker. It is empty until setPhotoReceiver
    // is called, hence the test in deliver.
    static W_Html::PhotoReceiver receiver;
    return receiver;
}
} // namespace

void W_Html::setPhotoReceiver(PhotoReceiver receiver)
{
    photoReceiver() = std::move(receiver);
}

W_Html::W_Html()
{
    viewer = buildWebToolWindow(this, {607, 551}, {20, 20, 567, 511});
    connect(viewer, &MapView::titleChanged, this, &W_Html::HTMLViewer1_TitleChanged);
    installWebToolMenus(this, viewer, 0);

    resize(607, 551);
    // Over the window that opened it.
    centreOnParentWhenShown(this, QApplication::activeWindow());
    Event_Open();
}

void W_Html::Event_Open()
{
    Titre_Page.clear();
    app().FinderRes = false;
}

void W_Html::showMapPage(const QString &page)
{
    W_Html *w = instance();
    w->HTMLViewer1()->showPage(page);
    w->show();
    w->raise();
}

void W_Html::HTMLViewer1_TitleChanged(const QString &title)
{
    // A page without a title shows its address as the title: that is the empty title.
    QString said = title;
    if (viewer->hasView()) {
        const QUrl url = viewer->page()->url();
        if (!url.isEmpty() && (title == url.toString() || title == url.toDisplayString()))
            said.clear();
    }
    Titre_Page = said;
    if (!isVisible()) {
        show();
        raise();
    }
}

void W_Html::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}

void W_Html::Event_Close()
{
    deliver(handBackPickedPosition(app(), Recup_Coord, Titre_Page));
}

void W_Html::deliver(bool picked)
{
    const App &a = app();
    if (Win_Origine == u"W_Pref") {
        // Only to the preferences window that is still open; it hid itself for the picker and
        // comes back with or without a position.
        W_Pref *pref = W_Pref::ifOpen();
        // The preferences window may have been closed meanwhile; instance() would create a new
        // one.
        if (!pref)
            return;
        if (picked) {
            pref->tx_Lat()->setText(a.FinderResLat);
            pref->tx_Long()->setText(a.FinderResLong);
        }
        pref->show();
        pref->raise();
        pref->activateWindow();
    } else if (Win_Origine == u"W_ImgExif") {
        if (picked && photoReceiver())
            photoReceiver()(pickedPhotoPosition(a));
    }
}

bool openPositionPicker(double latitude, double longitude, const QString &receiver)
{
    LeafMap map;
    auto centre = std::make_shared<PointIGC>();
    centre->Latitude = latitude;
    centre->Longitude = longitude;
    map.Tb_Coord.push_back(centre);
    const QString page = map.Html_Find_Coord();
    if (page.isEmpty())
        return false;
    // Remembered so that a failed page closes a window made by this call but spares one already in
    // use. Win_Origine is still empty in a new window, so that close delivers nothing.
    const bool created = !W_Html::ifOpen();
    W_Html *w = W_Html::instance();
    if (!w->HTMLViewer1()->showPage(page)) {
        if (created)
            w->close();
        return false;
    }
    w->Recup_Coord = true;
    w->Win_Origine = receiver;
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

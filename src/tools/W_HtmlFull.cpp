/*
 * Shows the photos of the current flight on a map filling the screen, with a caption under it.
 * openPhotoMap builds the page from App's Thread_Trace, hands it to the single window and then
 * sets the caption. The wait cursor set on creation lasts until the viewer reports the page
 * loaded.
 */
#include "tools/W_HtmlFull.h"

#include "app/App.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "tools/WebToolWindows.h"
#include "track/TraceIGC.h"
#include "track/TrackEnv.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {
} // namespace

W_HtmlFull::W_HtmlFull()
{
    Placer placer;
    viewer = buildWebToolWindow(this, {607, 588}, {20, 24, 567, 515});
    QWidget *panel = centralWidget();
    closeButton = ::closeButton(panel, {556, 549, 28, 28});
    // The text given here is never seen as it stands: the label stays hidden until openPhotoMap
    // has written the real caption.
    title = placer.label(panel, "Lb_Titre", {20, 552, 415, 20}, QStringLiteral("Vol du 12 08 2012 1h28mn"));
    title->setTextFormat(Qt::PlainText);
    title->hide();
    auto *anchors = new Anchors(panel);
    anchors->lock(closeButton, Anchors::Right | Anchors::Bottom);
    anchors->lock(title, Anchors::Left | Anchors::Bottom);

    connect(viewer, &MapView::pageLoaded, this, [this] { HTMLViewer1_DocumentComplete(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    installWebToolMenus(this, viewer, 0);

    resize(607, 588);
    coverScreen(this);
    Event_Open();
}

void W_HtmlFull::Event_Open()
{
    setCursor(Qt::WaitCursor);
    app().FinderRes = false;
}

void W_HtmlFull::HTMLViewer1_DocumentComplete()
{
    setCursor(Qt::ArrowCursor);
}

void W_HtmlFull::closeEvent(QCloseEvent *event)
{
    app().FinderRes = false;
    event->accept();
}

QString photoMapCaption(const TraceIGC &flight)
{
    const std::shared_ptr<TrackEnv> env = appTrackEnv();
    QStringList parts;
    // Without DT_Deco the date and time are left out and the caption is sDuree_Vol alone.
    if (flight.DT_Deco) {
        parts << env->shortDate(flight.DT_Deco->date())
              << env->shortTime(QTime(flight.DT_Deco->hour(), flight.DT_Deco->minute(), flight.DT_Deco->second()));
    }
    parts << flight.sDuree_Vol;
    return parts.join(QLatin1Char(' '));
}

void openPhotoMap()
{
    App &a = app();
    // With no flight loaded, nothing opens and an existing window keeps its page.
    if (!a.Thread_Trace)
        return;
    LeafMap map;
    map.LeafTrace = a.Thread_Trace;
    map.Data_Photos();
    const QString page = map.Html_Photos();
    W_HtmlFull *w = W_HtmlFull::instance();
    // The page is shown with access to local files.
    w->HTMLViewer1()->showPage(page, MapView::Access::LocalFiles);
    w->Lb_Titre()->setText(photoMapCaption(*a.Thread_Trace));
    w->Lb_Titre()->show();
    w->show();
    w->raise();
}

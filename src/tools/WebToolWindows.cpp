/*
 * Builds and wires what the web tool windows have in common: menu handlers, the page area, the
 * close button and the screen-wide size. registerWebTools hooks the position picker and the
 * translation sheet into code that does not call them directly. A window calls buildWebToolWindow
 * first, since the viewer it returns is what installWebToolMenus needs for the edit items.
 */
#include "tools/WebToolWindows.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "common/Placer.h"
#include "flight/FlightWindows.h"
#include "main/W_Main.h"
#include "common/Anchors.h"
#include "maps/MapView.h"
#include "tools/W_HtmLang.h"
#include "tools/W_Html.h"
#include "tools/W_Pref.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>

void registerWebTools()
{
    W_Pref::setPositionPicker(
        [](double latitude, double longitude) { return openPositionPicker(latitude, longitude, QStringLiteral("W_Pref")); });
    Openers::add(MainOpeners::HtmLang, std::function<void()>(openTranslationSheet));
}

void installWebToolMenus(QMainWindow *window, MapView *viewer, int helpRow)
{
    installFlightMenus(window, helpRow);
    MenuBar1 &bar = MenuBar1::instance();
    // Tested once, when the menus are installed: a window set up before the map finder is
    // registered gets no handler for it.
    if (Openers::has(MainOpeners::MapFinder))
        bar.registerHandler(window, QStringLiteral("OutilsMapFinder"), [] { return Openers::open(MainOpeners::MapFinder); });

    const std::pair<const char *, QWebEnginePage::WebAction> editing[] = {
        {"EditCopy", QWebEnginePage::Copy},
        {"EditCut", QWebEnginePage::Cut},
        {"EditPaste", QWebEnginePage::Paste},
        {"EditSelectAll", QWebEnginePage::SelectAll},
    };
    for (const auto &[item, action] : editing) {
        // The QPointer turns null when the viewer is destroyed, so a handler called later returns
        // false instead of using a dead object.
        bar.registerHandler(window, QLatin1String(item), [viewer = QPointer<MapView>(viewer), action = action] {
            QWidget *focus = QApplication::focusWidget();
            // The keyboard focus must be on a widget inside the viewer. With the focus in a text
            // field elsewhere, the handler returns false and the page is left alone.
            if (!viewer || !viewer->hasView() || !focus || !viewer->isAncestorOf(focus))
                return false;
            viewer->view()->triggerPageAction(action);
            return true;
        });
    }
}

QPushButton *closeButton(QWidget *parent, const QRect &geometry)
{
    Placer placer;
    QPushButton *b = placer.button(parent, "bv_Close", {geometry});
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    const QImage picture = app().Exit22();
    if (!picture.isNull()) {
        b->setIcon(QPixmap::fromImage(picture));
        // The icon stays at least 4 pixels smaller than the button each way and is never enlarged:
        // a 32 x 20 picture on a 30 x 30 button gets 26 x 20.
        b->setIconSize(picture.size().boundedTo(geometry.size() - QSize(4, 4)));
    }
    return b;
}

void coverScreen(QWidget *window)
{
    // Falls back to the primary screen; with no screen at all the window keeps its geometry.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->availableGeometry());
}

MapView *buildWebToolWindow(QMainWindow *window, QSize size, QRect viewerPlace)
{
    Placer placer;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint);
    window->setMinimumSize(64, 64);
    window->setMaximumSize(32000, 32000);
    auto *panel = new QWidget(window);
    window->setCentralWidget(panel);
    // The panel takes its size before the viewer is placed and anchored, because viewerPlace is
    // measured inside a panel of that size.
    panel->resize(size);
    auto *viewer = placer.make<MapView>(panel, "HTMLViewer1", {viewerPlace});
    (new Anchors(panel))->lock(viewer, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    // The window deletes itself on close, so the caller must not use this pointer after that.
    return viewer;
}

#pragma once

#include <QRect>
#include <QSize>

class MapView;
class QMainWindow;
class QPushButton;
class QWidget;

// What the web tool windows share.

// Makes the web tools live: the preferences window's map button opens the position picker, the
// maintenance menu's "Language" item the translation sheet.
void registerWebTools();

// Gives `window` the program's menus and its handlers: the help item opens help page `helpRow`,
// the getting-started item page 1, the map-finder item runs the map finder (once that entry is
// registered) and the edit items act on the page while `viewer` has the focus. The about item
// is the application's.
void installWebToolMenus(QMainWindow *window, MapView *viewer, int helpRow);

// Makes `window` a web tool window: deleted on close, close and minimise boxes, any size from
// 64 x 64; its central panel of `size` holds the page `HTMLViewer1` at `viewerPlace`, which
// follows the panel's edges. Returns the page.
MapView *buildWebToolWindow(QMainWindow *window, QSize size, QRect viewerPlace);

// The close button in a window's bottom right corner: the Exit22 picture, no caption, no focus.
QPushButton *closeButton(QWidget *parent, const QRect &geometry);

// Sizes the window to the whole usable area of its screen. Not the window system's full-screen
// mode, which hides the close box.
void coverScreen(QWidget *window);

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QMainWindow;
class QScrollArea;
class QWidget;

// Where windows open. Every window of the program passes through placeOnShow() when it is
// shown (the application object calls it): it opens inside the available area of its screen,
// shrunk to it when larger, and, when its layout says so, centred on its parent window first.

// The client rectangle `client` with its frame `frame` moved, and shrunk when larger (never
// below `minimum`), so that the frame lies inside `area`.
QRect rectInsideArea(const QRect &client, const QMargins &frame, const QRect &area, const QSize &minimum = {});

// The client rectangle of size `size` whose frame is centred on `parentFrame`.
QRect rectCentredOn(const QSize &size, const QMargins &frame, const QRect &parentFrame);

// Asks that `window` open centred on `parent` (the window in front when it opens, when none is
// given) the first time it is shown.
void centreOnParentWhenShown(QWidget *window, QWidget *parent = nullptr);

// Moves, and shrinks when larger, a shown or showing top-level window so that its frame lies
// inside the available area of its screen.
void keepInsideScreen(QWidget *window);

// The placement step for a window about to be shown; popups, menus and tool tips are left alone.
void placeOnShow(QWidget *window);

// Puts the central widget of `window` in a scroll area: it keeps at least `designSize` (its
// fixed layout) and grows with the window, and a smaller screen scrolls it instead of cutting it.
QScrollArea *scrollWhenSmaller(QMainWindow *window, const QSize &designSize);

// The same for a window without a central widget: its controls move, in their places, onto a
// page inside a scroll area that fills the window.
QScrollArea *scrollWhenSmaller(QWidget *window, const QSize &designSize);

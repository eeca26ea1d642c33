#include "common/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// Asked for by centreOnParentWhenShown(): a child object of the window, gone after its first show.
class CentreRequest : public QObject
{
public:
    CentreRequest(QWidget *window, QWidget *parent) : QObject(window), parent(parent)
    {
        setObjectName(QStringLiteral("centreOnParent"));
    }
    QPointer<QWidget> parent;
};

// The window's request; found by name (the class has no meta-object of its own, so findChild's
// cast would take any child).
CentreRequest *requestOf(const QWidget *window)
{
    return dynamic_cast<CentreRequest *>(
        window->findChild<QObject *>(QStringLiteral("centreOnParent"), Qt::FindDirectChildrenOnly));
}

bool placedWindowKind(const QWidget *w)
{
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The frame the window system puts around the window, as its platform window knows it; on X11,
// where it is known only once the window is mapped, a title bar is reckoned.
QMargins frameOf(const QWidget *w)
{
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (const QWindow *handle = w->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    // A window system that frames windows only once they are mapped (X11): reckon a title bar.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return {};
    const int border = 4;
    const int title = w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border;
    return {border, std::max(title, 24), border, border};
}

QScreen *screenOf(const QWidget *w, const QWidget *parent)
{
    if (parent && parent->screen())
        return parent->screen();
    if (QScreen *s = QGuiApplication::screenAt(w->geometry().center()))
        return s;
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}
} // namespace

QRect rectInsideArea(const QRect &client, const QMargins &frame, const QRect &area, const QSize &minimum)
{
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    QSize size = client.size().boundedTo(room).expandedTo(minimum);
    QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()),
                QSize(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom()));
    // Right and bottom first, so that a window larger than the area (its minimum size) keeps
    // its title bar and its left edge on the screen.
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    return {outer.topLeft() + QPoint(frame.left(), frame.top()), size};
}

QRect rectCentredOn(const QSize &size, const QMargins &frame, const QRect &parentFrame)
{
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    const QPoint topLeft = parentFrame.center() - QPoint((outer.width() - 1) / 2, (outer.height() - 1) / 2);
    return {topLeft + QPoint(frame.left(), frame.top()), size};
}

void centreOnParentWhenShown(QWidget *window, QWidget *parent)
{
    delete requestOf(window);
    new CentreRequest(window, parent);
}

void keepInsideScreen(QWidget *window)
{
    QScreen *screen = screenOf(window, nullptr);
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QRect client = window->geometry();
    const QRect area = screen->availableGeometry();
    QRect wanted = client;
    // A layout that will scroll up and down gets the room of its scroll bar, so that it does not
    // scroll sideways too.
    if (client.height() > area.height() - frame.top() - frame.bottom()
        && window->findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        wanted.setWidth(client.width() + window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window));
    const QRect inside = rectInsideArea(wanted, frame, area, window->minimumSize());
    // A window the system places (never moved) is left to it while it fits; one that had to
    // shrink, or that was placed by the program, is put where it lies inside, and so is one the
    // window manager has framed and placed partly off the screen (its place is real by then).
    // The client rectangle is set, not the frame's corner: before a window manager has framed
    // the window, a frame position is taken for the client's on X11 and the title bar would go
    // above.
    const QWindow *handle = window->windowHandle();
    const bool framed = handle && !handle->frameMargins().isNull();
    const bool placed = window->testAttribute(Qt::WA_Moved) || inside.size() != client.size() || framed;
    if (placed && inside.topLeft() != client.topLeft())
        window->setGeometry(inside);
    else if (inside.size() != client.size())
        window->resize(inside.size());
}

void placeOnShow(QWidget *window)
{
    if (!window->isWindow() || !placedWindowKind(window))
        return;
    // What the window is centred on, kept for the check below: its parent, or the screen.
    bool centred = false;
    QPointer<QWidget> centredOn;
    if (CentreRequest *request = requestOf(window)) {
        QWidget *parent = request->parent;
        if (!parent) {
            QWidget *front = QApplication::activeWindow();
            parent = front && front != window ? front : window->parentWidget() ? window->parentWidget()->window() : nullptr;
        }
        delete request;
        const QMargins frame = frameOf(window);
        QScreen *screen = screenOf(window, parent);
        const bool onParent = parent && parent->isVisible();
        const QRect around = onParent ? parent->frameGeometry() : screen ? screen->availableGeometry() : QRect();
        if (around.isValid()) {
            window->setGeometry(rectCentredOn(window->size(), frame, around));
            centred = true;
            if (onParent)
                centredOn = parent;
        }
    }
    keepInsideScreen(window);
    // On X11 the frame is known only once the window manager has put it on: checked again then,
    // and a centred window centred again with the frame it really has.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTimer::singleShot(300, window, [window, centred, centredOn] {
            if (!window->isVisible())
                return;
            if (centred) {
                const QRect around = centredOn ? centredOn->frameGeometry()
                                               : window->screen() ? window->screen()->availableGeometry() : QRect();
                const QRect again = rectCentredOn(window->size(), frameOf(window), around);
                if (around.isValid() && again != window->geometry())
                    window->setGeometry(again);
            }
            keepInsideScreen(window);
            // The place the window has now is its own from here on: a window that shows its first
            // web page gets a new native window from Qt, and a window manager would place that
            // one anew (openbox put the main window in the screen's top right corner after the
            // first import drew its map).
            window->setAttribute(Qt::WA_Moved);
            // A frameless window is put in place by a window manager that does not always tell
            // it (openbox): Qt's platform window then keeps the corner it had before, and the
            // window's pop-up lists open there, away from their box. Its place is given again.
            QWindow *handle = window->windowHandle();
            if (handle && window->windowFlags().testFlag(Qt::FramelessWindowHint)
                && handle->position() != window->geometry().topLeft())
                handle->setPosition(window->geometry().topLeft());
        });
}

namespace {
// A frameless scroll area around `content`, which keeps at least its design size.
QScrollArea *scrollAreaAround(QWidget *window, QWidget *content, const QSize &designSize)
{
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    content->setMinimumSize(designSize);
    area->setWidget(content);
    return area;
}
} // namespace

QScrollArea *scrollWhenSmaller(QMainWindow *window, const QSize &designSize)
{
    QScrollArea *area = scrollAreaAround(window, window->takeCentralWidget(), designSize);
    window->setCentralWidget(area);
    return area;
}

QScrollArea *scrollWhenSmaller(QWidget *window, const QSize &designSize)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    const QList<QWidget *> children = window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(content);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    QScrollArea *area = scrollAreaAround(window, content, designSize);
    auto *fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    return area;
}

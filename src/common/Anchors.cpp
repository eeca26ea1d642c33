/*
 * Remembers for each locked child its geometry together with the parent size that geometry belongs
 * to, and works out new places from that pair. The event filter on the parent turns its resizes
 * into calls of relayout. lock and place renew the pair while relayout only reads it, so repeated
 * resizing accumulates no error.
 */
#include "common/Anchors.h"

#include <QEvent>
#include <QWidget>

Anchors::Anchors(QWidget *parent) : QObject(parent), parentWidget(parent)
{
    parent->installEventFilter(this);
}

void Anchors::lock(QWidget *child, Edges edges)
{
    for (Lock &l : locks) {
        if (l.child == child) {
            l.edges = edges;
            l.geometry = child->geometry();
            l.designSize = parentWidget->size();
            return;
        }
    }
    locks.append({child, edges, child->geometry(), parentWidget->size()});
}

void Anchors::place(QWidget *child, const QRect &geometry)
{
    child->setGeometry(geometry);
    for (Lock &l : locks) {
        if (l.child == child) {
            l.geometry = geometry;
            l.designSize = parentWidget->size();
        }
    }
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget && event->type() == QEvent::Resize)
        relayout();
    return QObject::eventFilter(watched, event);
}

void Anchors::relayout()
{
    const QSize now = parentWidget->size();
    for (const Lock &l : locks) {
        // The pointer turns null when the child is deleted; its entry stays in the list and is
        // passed over.
        if (!l.child)
            continue;
        const int dw = now.width() - l.designSize.width();
        const int dh = now.height() - l.designSize.height();
        QRect g = l.geometry;
        if (l.edges.testFlag(Right)) {
            if (l.edges.testFlag(Left))
                g.setWidth(g.width() + dw);
            else
                g.moveLeft(g.left() + dw);
        }
        if (l.edges.testFlag(Bottom)) {
            if (l.edges.testFlag(Top))
                g.setHeight(g.height() + dh);
            else
                g.moveTop(g.top() + dh);
        }
        // Shrinking the parent by more than the child's size would give a negative width. The
        // clamp touches only the local copy, so the child regains its size when the parent grows
        // again.
        g.setWidth(qMax(0, g.width()));
        g.setHeight(qMax(0, g.height()));
        l.child->setGeometry(g);
    }
}

#pragma once

#include "common/Anchors.h"

#include <QHash>
#include <QMultiMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The one way a window makes a named child at a fixed rectangle. Rectangles are given in the
// layout's coordinates, usually the window's: a parent registered with addParent says where its
// own top-left lies in them, and a parent never registered is taken to lie at (0, 0). A child
// may be locked to edges of its parent (kept by one Anchors per parent) and may take a place in
// the keyboard order, applied among the children of each parent by applyTabOrder.
class Placer
{
public:
    void addParent(QWidget *parent, QPoint origin) { origins.insert(parent, origin); }
    // The edge locks of `parent`'s children, made at the first call.
    Anchors *anchorsOf(QWidget *parent);

    template <class W>
    W *make(QWidget *parent, const char *name, const QRect &rect, Anchors::Edges edges = {}, int tabOrder = -1)
    {
        auto *w = new W(parent);
        place(w, name, rect, edges, tabOrder);
        return w;
    }

    // The four common forms. A label, button or field is given its text only when there is one,
    // a label its alignment only when one is asked for; everything else is the window's.
    QLabel *label(QWidget *parent, const char *name, const QRect &rect, const QString &text = {},
                  Qt::Alignment alignment = {}, Anchors::Edges edges = {}, int tabOrder = -1);
    QPushButton *button(QWidget *parent, const char *name, const QRect &rect, const QString &caption = {},
                        Anchors::Edges edges = {}, int tabOrder = -1);
    // A pop-up menu with its entries, the first selected when there are any.
    QComboBox *popup(QWidget *parent, const char *name, const QRect &rect, const QStringList &items = {},
                     Anchors::Edges edges = {}, int tabOrder = -1);
    QLineEdit *field(QWidget *parent, const char *name, const QRect &rect, const QString &text = {},
                     Anchors::Edges edges = {}, int tabOrder = -1);

    // Names and places a child made elsewhere (already a child of `parent`).
    void place(QWidget *child, const char *name, const QRect &rect, Anchors::Edges edges = {}, int tabOrder = -1);

    // Keyboard focus follows the given order among the children of each parent; children that
    // take no focus are passed over.
    void applyTabOrder() const;

private:
    QHash<QWidget *, QPoint> origins;
    QHash<QWidget *, Anchors *> anchors;
    QHash<QWidget *, QMultiMap<int, QWidget *>> tabs;
};

// The notice a window shows over itself while work runs (a transfer, an export): a hidden label
// in bold italic brown, at the window's font size unless `pointSize` is given.
QLabel *busyNotice(QWidget *parent, const char *name, const QRect &rect, int pointSize = 0,
                   Qt::Alignment alignment = {});

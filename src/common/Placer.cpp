/*
 * Creates named widgets at fixed rectangles and records the tab position asked for. The four form
 * methods go through make and so through place, which converts the rectangle, locks edges and
 * fills `tabs`. applyTabOrder reads `tabs` later, so it must run after the children are placed and
 * while they still exist.
 */
#include "common/Placer.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

Anchors *Placer::anchorsOf(QWidget *parent)
{
    // operator[] inserts a null pointer for a new parent, and assigning through the reference
    // stores the new Anchors in the hash.
    Anchors *&a = anchors[parent];
    if (!a)
        a = new Anchors(parent);
    return a;
}

void Placer::place(QWidget *child, const char *name, const QRect &rect, Anchors::Edges edges, int tabOrder)
{
    QWidget *parent = child->parentWidget();
    child->setObjectName(QLatin1String(name));
    // With the parent's origin at (100, 50), a layout rectangle at (110, 70) lands at (10, 20) in
    // the parent.
    child->setGeometry(rect.translated(-origins.value(parent)));
    if (edges)
        anchorsOf(parent)->lock(child, edges);
    // Children with the same number are visited newest first, as QMultiMap keeps them.
    if (tabOrder >= 0)
        tabs[parent].insert(tabOrder, child);
}

QLabel *Placer::label(QWidget *parent, const char *name, const QRect &rect, const QString &text,
                      Qt::Alignment alignment, Anchors::Edges edges, int tabOrder)
{
    auto *l = make<QLabel>(parent, name, rect, edges, tabOrder);
    if (!text.isEmpty())
        l->setText(text);
    if (alignment)
        l->setAlignment(alignment);
    return l;
}

QPushButton *Placer::button(QWidget *parent, const char *name, const QRect &rect, const QString &caption,
                            Anchors::Edges edges, int tabOrder)
{
    auto *b = make<QPushButton>(parent, name, rect, edges, tabOrder);
    if (!caption.isEmpty())
        b->setText(caption);
    return b;
}

QComboBox *Placer::popup(QWidget *parent, const char *name, const QRect &rect, const QStringList &items,
                         Anchors::Edges edges, int tabOrder)
{
    auto *box = make<QComboBox>(parent, name, rect, edges, tabOrder);
    if (!items.isEmpty()) {
        box->addItems(items);
        box->setCurrentIndex(0);
    }
    return box;
}

QLineEdit *Placer::field(QWidget *parent, const char *name, const QRect &rect, const QString &text,
                         Anchors::Edges edges, int tabOrder)
{
    auto *f = make<QLineEdit>(parent, name, rect, edges, tabOrder);
    if (!text.isEmpty())
        f->setText(text);
    return f;
}

void Placer::applyTabOrder() const
{
    for (auto it = tabs.cbegin(); it != tabs.cend(); ++it) {
        QWidget *previous = nullptr;
        for (QWidget *w : it.value()) {
            // A skipped child does not become `previous`, so its neighbours are linked to each
            // other.
            if (w->focusPolicy() == Qt::NoFocus)
                continue;
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

QLabel *busyNotice(QWidget *parent, const char *name, const QRect &rect, int pointSize, Qt::Alignment alignment)
{
    // This Placer has no origins, so `rect` is in the parent's own coordinates.
    QLabel *label = Placer().label(parent, name, rect, {}, alignment);
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 64, 0));
    label->setPalette(palette);
    // Hidden explicitly, since Qt would otherwise show the label along with its parent.
    label->hide();
    return label;
}

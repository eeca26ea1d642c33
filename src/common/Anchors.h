#pragma once

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Keeps absolutely placed children locked to their parent's edges when the parent is resized:
// a child locked left and right stretches with the parent, one locked right only moves with
// the right edge; likewise top and bottom. Children without locks keep their place.
class Anchors : public QObject
{
    Q_OBJECT

public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    // Watches `parent`, whose current size is the one the children were laid out for.
    explicit Anchors(QWidget *parent);

    // Locks `child` at its current geometry.
    void lock(QWidget *child, Edges edges);
    // Places a locked child anew, for the parent's current size.
    void place(QWidget *child, const QRect &geometry);
    // Places every locked child for the parent's current size now. A hidden parent gets its
    // resize event only when shown; code that reads the children's places before calls this.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lock
    {
        QPointer<QWidget> child;
        Edges edges;
        QRect geometry; // as laid out for `designSize`
        QSize designSize;
    };

    QWidget *parentWidget;
    QList<Lock> locks;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::Edges)

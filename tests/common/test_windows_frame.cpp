/*
 * Checks two window helpers: the one-instance accessors of SingleWindow and the way Anchors moves
 * or stretches a child when its parent is resized. An anchored edge keeps the distance to the
 * parent's edge that it had when lock or place was called, so the child needs its geometry before
 * lock. Checks after a resize or close use the QTRY forms, which run the event loop until the
 * result arrives or time runs out.
 */
#include "common/Anchors.h"
#include "common/SingleWindow.h"

#include <QWidget>
#include <QtTest>

namespace {
class W_Probe : public QWidget, public SingleWindow<W_Probe>
{
public:
    // close() then frees the window, so a pointer to it must not be used afterwards.
    W_Probe() { setAttribute(Qt::WA_DeleteOnClose); }
};
} // namespace

class TestWindowsFrame : public QObject
{
    Q_OBJECT

private slots:
    void accessorFindsTheOpenWindowOrCreatesOne()
    {
        QVERIFY(W_Probe::ifOpen() == nullptr);
        W_Probe *first = W_Probe::instance();
        QCOMPARE(W_Probe::instance(), first);
        QCOMPARE(W_Probe::ifOpen(), first);
        first->show();
        first->close(); // deleted on close
        QTRY_VERIFY(W_Probe::ifOpen() == nullptr);
        W_Probe *second = W_Probe::instance();
        QVERIFY(second);
        delete second;
    }

    void anchors_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QRect>("expected");
        // Parent grows from 900 x 680 to 1000 x 730; the child starts at (20, 57, 576, 228).
        QTest::newRow("left top") << int(Anchors::Left | Anchors::Top) << QRect(20, 57, 576, 228);
        // Held left and right, the width takes up the growth: 576 + 100 = 676.
        QTest::newRow("left top right") << int(Anchors::Left | Anchors::Top | Anchors::Right) << QRect(20, 57, 676, 228);
        QTest::newRow("all four") << int(Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom)
                                  << QRect(20, 57, 676, 278);
        // Held on the right but not the left, the child moves instead: x is 20 + 100 = 120 and the
        // width stays.
        QTest::newRow("top right") << int(Anchors::Top | Anchors::Right) << QRect(120, 57, 576, 228);
        QTest::newRow("right bottom") << int(Anchors::Right | Anchors::Bottom) << QRect(120, 107, 576, 228);
    }

    void anchors()
    {
        QFETCH(int, edges);
        QFETCH(QRect, expected);
        QWidget parent;
        parent.resize(900, 680);
        parent.show(); // a hidden widget hears of its new size only when shown
        auto *child = new QWidget(&parent);
        child->setGeometry(20, 57, 576, 228);
        auto *anchors = new Anchors(&parent);
        anchors->lock(child, Anchors::Edges(edges));
        parent.resize(1000, 730);
        QTRY_COMPARE(child->geometry(), expected);
        parent.resize(900, 680); // and back again
        QTRY_COMPARE(child->geometry(), QRect(20, 57, 576, 228));
    }

    void placedChildFollowsFromItsNewPlace()
    {
        QWidget parent;
        parent.resize(900, 680);
        parent.show(); // a hidden widget hears of its new size only when shown
        auto *child = new QWidget(&parent);
        child->setGeometry(620, 446, 260, 186);
        auto *anchors = new Anchors(&parent);
        anchors->lock(child, Anchors::Right | Anchors::Bottom);
        parent.resize(900, 540);
        // Measures the new rectangle against the present parent of 900 x 540: 20 to the right
        // edge, 48 to the bottom. At 1000 x 560 that gives x = 1000 - 20 - 260 = 720 and y = 560 -
        // 48 - 116 = 396.
        anchors->place(child, QRect(620, 376, 260, 116));
        parent.resize(1000, 560);
        QTRY_COMPARE(child->geometry(), QRect(720, 396, 260, 116));
    }

    void shrinkingNeverGivesANegativeSize()
    {
        QWidget parent;
        parent.resize(900, 680);
        parent.show(); // a hidden widget hears of its new size only when shown
        auto *child = new QWidget(&parent);
        child->setGeometry(20, 57, 576, 228);
        auto *anchors = new Anchors(&parent);
        anchors->lock(child, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
        // Plain arithmetic would give a width of 576 - 800 = -224 and a height of 228 - 580 =
        // -352; both must stop at 0.
        parent.resize(100, 100);
        QTRY_COMPARE(child->width(), 0);
        QTRY_COMPARE(child->height(), 0);
    }
};

QTEST_MAIN(TestWindowsFrame)
#include "test_windows_frame.moc"

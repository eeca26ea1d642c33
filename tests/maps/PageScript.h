#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QtTest>

// Runs a script in a page and waits for its value (an invalid QVariant after ten seconds).
inline QVariant runPageScript(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return result;
}

// Waits until a script condition holds in the page. A condition that cannot be evaluated yet
// (the page's objects are not there) counts as false, not as a page error.
inline bool waitForPageCondition(QWebEnginePage *page, const QString &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const QString guarded =
            QStringLiteral("(function () { try { return !!(%1); } catch (e) { return false; } })()").arg(condition);
        if (runPageScript(page, guarded).toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

#include "app/seams/HostResolver.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>

bool NetworkHostResolver::resolves(const QString &host, int timeoutMs)
{
    if (host.trimmed().isEmpty())
        return false;

    QEventLoop loop;
    bool found = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const int id = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo &info) {
        found = info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
        loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timer.isActive())
        timer.stop();
    else
        QHostInfo::abortHostLookup(id);
    return found;
}

#include "mail/MailWindowParts.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>

QPushButton *mailWindowButton(QWidget *parent, const char *name, QRect at)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    b->setAutoDefault(false);
    return b;
}

void showUntilClosed(QWidget *window)
{
    QPointer<QWidget> self(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (self)
        loop.exec();
}

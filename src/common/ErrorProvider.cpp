/*
 * Keeps one small label per refused widget in a hash and lets a single timer blink them all by
 * toggling their visibility. ShowError creates or reuses the label and starts the timer, which
 * stops once the hash is empty. A press on a label arrives through the event filter, is traced
 * back to its widget and leaves as the clicked signal.
 */
#include "common/ErrorProvider.h"

#include "common/Outils_Dialog.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int signSize = 16;
}

ErrorProvider::ErrorProvider(QWidget *window) : QObject(window), window(window), blink(new QTimer(this))
{
    setObjectName(QStringLiteral("ErrorProvider1"));
    blink->setInterval(500);
    connect(blink, &QTimer::timeout, this, [this] {
        for (const QPointer<QLabel> &sign : std::as_const(signs))
            if (sign)
                sign->setVisible(!sign->isVisible());
    });
    connect(this, &ErrorProvider::clicked, this, [this](QWidget *source) { Message_OK(GetMessage(source)); });
}

void ErrorProvider::ShowError(QWidget *source, const QString &message, bool centerVertically)
{
    // The lookup adds a null entry for a new source. An entry is also null when its label was
    // deleted along with its parent; both cases build a new label.
    QPointer<QLabel> &sign = signs[source];
    if (!sign) {
        // The label shares the source's parent because geometry() below is in that parent's
        // coordinates.
        sign = new QLabel(source->parentWidget() ? source->parentWidget() : window);
        sign->setPixmap(window->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(signSize, signSize));
        sign->resize(signSize, signSize);
        sign->setCursor(Qt::PointingHandCursor);
        sign->installEventFilter(this);
    }
    const QRect at = source->geometry();
    // A field at top 100 with height 24 puts the 16 pixel sign at 100 + 4 = 104.
    const int y = centerVertically ? at.top() + (at.height() - signSize) / 2 : at.top();
    sign->move(at.right() + 4, y);
    sign->setToolTip(message);
    sign->setProperty("message", message);
    sign->raise();
    sign->show();
    // Starting again restarts the interval, so a new sign stays visible for a full 500 ms first.
    blink->start();
}

void ErrorProvider::ClearAll()
{
    for (const QPointer<QLabel> &sign : std::as_const(signs))
        delete sign.data();
    signs.clear();
    blink->stop();
}

void ErrorProvider::clearFor(QWidget *source)
{
    const QPointer<QLabel> sign = signs.take(source);
    delete sign.data();
    if (signs.isEmpty())
        blink->stop();
}

QString ErrorProvider::GetMessage(QWidget *source) const
{
    const QLabel *sign = signFor(source);
    return sign ? sign->property("message").toString() : QString();
}

QLabel *ErrorProvider::signFor(QWidget *source) const
{
    return signs.value(source);
}

bool ErrorProvider::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (auto it = signs.cbegin(); it != signs.cend(); ++it) {
            if (it.value() == watched) {
                // Slots may change the hash, so the loop ends here without touching the iterator
                // again.
                emit clicked(it.key());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

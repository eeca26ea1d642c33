#include "mail/MailWindowParts.h"

#include "app/App.h"
#include "common/ErrorProvider.h"
#include "mail/MailAddress.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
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

bool checkMailAddresses(ErrorProvider &signs, QLineEdit *from, QPlainTextEdit *to, QPlainTextEdit *cc)
{
    constexpr int TextRecipientInvalid = 274;
    constexpr int TextSenderInvalid = 276;
    const App &a = app();
    if (!isMailAddress(from->text())) {
        signs.ShowError(from, a.T(TextSenderInvalid), true);
        return false;
    }
    if (!isMailAddress(to->toPlainText())) {
        signs.ShowError(to, a.T(TextRecipientInvalid), true);
        return false;
    }
    if (const std::optional<QString> copy = firstBadCopy(cc->toPlainText())) {
        signs.ShowError(cc, a.T(OwnText::copyAddressInvalid) + QStringLiteral(" ") + *copy, true);
        return false;
    }
    return true;
}

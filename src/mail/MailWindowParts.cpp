/*
 * Holds the steps that the mail windows have in common: building buttons, showing a window
 * modally, checking addresses and the relay before a sending, and sizing fields. The checks show
 * their own message and return false, so a caller only has to stop.
 */
#include "mail/MailWindowParts.h"

#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/ErrorProvider.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "mail/MailAddress.h"
#include "mail/MailRelay.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

QPushButton *mailWindowButton(QWidget *parent, const char *name, QRect at)
{
    QPushButton *b = Placer().button(parent, name, at);
    b->setAutoDefault(false);
    return b;
}

void showUntilClosed(QWidget *window)
{
    QPointer<QWidget> self(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // Only the window's destruction ends this loop. A window that merely hides itself would leave
    // the caller waiting.
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (self)
        loop.exec();
}

bool checkMailAddresses(ErrorProvider &signs, QLineEdit *from, QPlainTextEdit *to, QPlainTextEdit *cc)
{
    if (!isMailAddress(from->text())) {
        signs.ShowError(from, T(TextSenderInvalid), true);
        return false;
    }
    if (!isMailAddress(to->toPlainText())) {
        signs.ShowError(to, T(TextRecipientInvalid), true);
        return false;
    }
    // An empty copy field has no entries and passes.
    if (const std::optional<QString> copy = firstBadCopy(cc->toPlainText())) {
        signs.ShowError(cc, T(OwnText::copyAddressInvalid) + QStringLiteral(" ") + *copy, true);
        return false;
    }
    return true;
}

bool relayReadyOrSay(const SmtpRelay &relay)
{
    const std::optional<OwnText> missing = relayNotReady(relay);
    if (!missing)
        return true;
    Message_OK(T(*missing));
    return false;
}

QString relayRefusalMessage(int code, const QString &relayText)
{
    // The relay's words go in last, so a "%1" inside them is not taken for a place to fill.
    return T(OwnText::mailRelayRefused).arg(code).arg(relayText.trimmed());
}

void fitOneLineField(QWidget *field)
{
    int height = field->sizeHint().height();
    if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
        // One line of the font, the document's margins and the frame.
        const QFontMetrics metrics(area->font());
        const qreal margin = area->document()->documentMargin();
        // With a line spacing of 17, a margin of 4 and a frame of 1 this gives 17 + 8 + 2 + 1 =
        // 28.
        height = metrics.lineSpacing() + int(std::ceil(2 * margin)) + 2 * area->frameWidth() + 1;
    }
    // The field can grow but never shrinks below its present height.
    field->setGeometry(field->x(), field->y(), field->width(), std::max(height, field->height()));
}

void clearCopySignOnEdit(ErrorProvider &signs, QPlainTextEdit *cc)
{
    // With signs as the context object the connection ends with it, so the captured reference is
    // not used afterwards.
    QObject::connect(cc, &QPlainTextEdit::textChanged, &signs, [&signs, cc] { signs.clearFor(cc); });
}

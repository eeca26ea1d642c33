/*
 * Shows a long text in a small window where it can be selected but not edited; closing the window
 * deletes it.
 */
#include "flight/W_Message.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

W_Message::W_Message()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(460, 320);
    caption = new QLabel(this);
    caption->setGeometry(14, 10, 432, 20);
    message = new QPlainTextEdit(this);
    message->setGeometry(14, 36, 432, 236);
    message->setReadOnly(true);
    closeButton = new QPushButton(this);
    closeButton->setGeometry(346, 284, 100, 24);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Replaces all three texts, so calling it on an open window swaps the report and brings the window
// to the front.
void W_Message::showReport(const QString &label, const QString &text, const QString &closeCaption)
{
    caption->setText(label);
    message->setPlainText(text);
    closeButton->setText(closeCaption);
    show();
    raise();
}

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

// Blinking error signs beside refused fields, each carrying its message as its tool tip; a click
// on a sign shows the message in a box. One control serves a whole window.
class ErrorProvider : public QObject
{
    Q_OBJECT

public:
    explicit ErrorProvider(QWidget *window);

    // Shows the sign beside `source` (to its right, centred on it vertically when asked).
    void ShowError(QWidget *source, const QString &message, bool centerVertically = true);
    void ClearAll();
    // Takes away the sign beside `source` alone.
    void clearFor(QWidget *source);
    // The message of the sign beside `source`, empty when it has none.
    QString GetMessage(QWidget *source) const;
    // The sign shown beside `source`, or nullptr.
    QLabel *signFor(QWidget *source) const;

signals:
    // A sign was clicked; the window shows its message (the default does, through Message_OK).
    void clicked(QWidget *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    QTimer *blink;
    QHash<QWidget *, QPointer<QLabel>> signs;
};

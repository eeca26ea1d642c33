#include "flight/FlightWindows.h"

#include "app/App.h"
#include "app/MenuBar1.h"

#include <QLineEdit>
#include <QMainWindow>

void installFlightMenus(QMainWindow *window, int helpRow)
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.installOn(window);
    bar.registerHandler(window, QStringLiteral("AideIndexgénéral"), [helpRow] {
        app().openHelpPage(helpRow);
        return true;
    });
    bar.registerHandler(window, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
}

void keepUpperCase(QLineEdit *field)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = field->cursorPosition();
        field->setText(upper.left(field->maxLength()));
        field->setCursorPosition(cursor);
    });
}

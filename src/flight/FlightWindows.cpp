#include "flight/FlightWindows.h"

#include "app/App.h"
#include "app/MenuBar1.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QValidator>

#include <algorithm>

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

namespace {
// Refuses an edit that makes the text longer than the limit or than the text it replaces; a
// text set by the program is never checked.
class TypingLimit final : public QValidator
{
public:
    TypingLimit(QLineEdit *field, int limit) : QValidator(field), limit(limit)
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { shown = text.size(); });
    }
    State validate(QString &input, int &) const override
    {
        return input.size() <= std::max<qsizetype>(limit, shown) ? Acceptable : Invalid;
    }

private:
    const int limit;
    qsizetype shown = 0;
};
} // namespace

void limitGliderTyping(QLineEdit *field)
{
    field->setValidator(new TypingLimit(field, 17));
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

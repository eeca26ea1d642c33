#include "flight/FlightWindows.h"

#include "app/App.h"
#include "app/MenuBar1.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QValidator>

#include <algorithm>
#include <optional>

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
// Refuses an edit that makes the text longer than the limit, or than a longer text the program
// filled in. A text the program sets is never refused: the line edit keeps it whatever the
// validator says, and the refused verdict on it is how it is told from an edit.
class TypingLimit final : public QValidator
{
public:
    TypingLimit(QLineEdit *field, int limit) : QValidator(field), limit(limit)
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (refused && *refused == text)
                filled = text.size(); // set by the program although refused
            else if (text.size() <= this->limit)
                filled = 0;
            refused.reset();
        });
    }
    State validate(QString &input, int &) const override
    {
        if (input.size() <= std::max<qsizetype>(limit, filled))
            return Acceptable;
        refused = input;
        return Invalid;
    }

private:
    const int limit;
    qsizetype filled = 0;
    mutable std::optional<QString> refused;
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

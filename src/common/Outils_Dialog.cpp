#include "common/Outils_Dialog.h"

#include "app/App.h"
#include "app/seams/Dialogs.h"

namespace {
Dialogs &dialogs()
{
    App &a = app();
    if (!a.dialogs)
        throw MissingObject("no dialog service is installed");
    return *a.dialogs;
}
} // namespace

void Message_OK(const QString &message)
{
    dialogs().messageOk(message);
}

bool Question_OK_Annuler(const QString &message)
{
    return dialogs().questionYesNo(message);
}

int Question_Trois(const QString &message)
{
    return dialogs().questionThree(message);
}

bool noteWithTwoButtons(const QString &title, const QString &message, const QString &action,
                        const QString &alternate)
{
    return dialogs().noteTwoButtons(title, message, action, alternate);
}

int startLanguage(const QString &langageOS)
{
    return langageOS == QStringLiteral("Français") ? 2 : 1;
}

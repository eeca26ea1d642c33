#include "common/Outils_Dialog.h"

#include "app/seams/Dialogs.h"
#include "app/InstalledSeams.h"

#include <QCoreApplication>
#include <QThread>

namespace {
Dialogs &dialogs()
{
    return installedDialogs();
}
} // namespace

void Message_OK(const QString &message)
{
    // A box belongs to the main thread. Work on a job's thread that reaches a message (a
    // logbook helper reporting a refused statement) leaves it in the log instead of crashing.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning("%s", qPrintable(message));
        return;
    }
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

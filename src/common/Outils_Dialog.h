#pragma once

#include <QString>

// One way for every window to tell the user something or ask a question. The boxes are shown
// by the Dialogs seam of the application object.

void Message_OK(const QString &message);
// True when the user answers Yes; No and Escape give false.
bool Question_OK_Annuler(const QString &message);
// 2 for Yes, 1 for No (and Escape), 0 for Cancel.
int Question_Trois(const QString &message);
// A note box with a title and two buttons: true for `action` (the default), false for `alternate`.
bool noteWithTwoButtons(const QString &title, const QString &message, const QString &action,
                        const QString &alternate);

// The language the program starts in when no setting says otherwise: French (2) on a French
// system, English (1) elsewhere; German is never chosen from the system.
int startLanguage(const QString &langageOS);

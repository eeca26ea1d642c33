/*
 * Logs each box in `calls` before taking its answer, so the log shows the order in which the boxes
 * came, even after the script has run out. An answer is used up when given. Yes/no questions and
 * two-button notes draw on one queue, so a script lists their answers in the order of both
 * together.
 */
#include "support/RecordingDialogs.h"

void RecordingDialogs::messageOk(const QString &message)
{
    calls.append({Kind::Message, message});
}

bool RecordingDialogs::questionYesNo(const QString &message)
{
    calls.append({Kind::YesNo, message});
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

int RecordingDialogs::questionThree(const QString &message)
{
    calls.append({Kind::Three, message});
    return threeAnswers.isEmpty() ? 1 : threeAnswers.takeFirst();
}

bool RecordingDialogs::noteTwoButtons(const QString &title, const QString &message, const QString &action,
                                      const QString &alternate)
{
    calls.append({Kind::Note, message, title, {action, alternate}});
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

QStringList RecordingDialogs::messages() const
{
    QStringList out;
    for (const Call &c : calls)
        out << c.message;
    return out;
}

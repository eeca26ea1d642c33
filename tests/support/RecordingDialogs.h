#pragma once

#include "app/seams/Dialogs.h"

#include <QList>
#include <QStringList>

// Records every box the core asks for and answers questions from a script, so that no modal
// box ever blocks a test.
class RecordingDialogs : public Dialogs
{
public:
    enum class Kind { Message, YesNo, Three, Note };
    struct Call
    {
        Kind kind;
        QString message;
        QString title = {};
        QStringList buttons = {};
    };

    void messageOk(const QString &message) override;
    bool questionYesNo(const QString &message) override;
    int questionThree(const QString &message) override;
    bool noteTwoButtons(const QString &title, const QString &message, const QString &action,
                        const QString &alternate) override;

    // Answers given in order; when the script runs out, No (false, 1) is answered. Two-button
    // notes take their answers from yesNoAnswers too.
    QList<bool> yesNoAnswers;
    QList<int> threeAnswers;

    QList<Call> calls;
    QStringList messages() const; // the texts of every box, in order
};

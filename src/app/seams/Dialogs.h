#pragma once

#include <QString>

// Message and question boxes. Core code asks through this seam and never opens a box itself;
// the program installs the real alert boxes, tests install a recording fake.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // One "OK" button.
    virtual void messageOk(const QString &message) = 0;
    // Yes / No; Escape means No. True for Yes.
    virtual bool questionYesNo(const QString &message) = 0;
    // Yes / No / Cancel: 2 for Yes, 1 for No (also Escape), 0 for Cancel.
    virtual int questionThree(const QString &message) = 0;
    // A note box with a title and two buttons named by the caller: true for the first (the
    // default, also Escape), false for the second.
    virtual bool noteTwoButtons(const QString &title, const QString &message, const QString &action,
                                const QString &alternate) = 0;
};

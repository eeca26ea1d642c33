#pragma once

#include "app/seams/Dialogs.h"

// The real alert boxes: caution icon, application-modal, button captions from the text table
// in the language current when the box opens.
class QtDialogs : public Dialogs
{
public:
    void messageOk(const QString &message) override;
    bool questionYesNo(const QString &message) override;
    int questionThree(const QString &message) override;
    bool noteTwoButtons(const QString &title, const QString &message, const QString &action,
                        const QString &alternate) override;
};

#include "app/seams/FolderChooser.h"

// The system's folder dialog, application-modal.
class QtFolderChooser : public FolderChooser
{
public:
    QString chooseFolder(const QString &prompt, const QString &button, const QString &start) override;
};

#pragma once

#include <QString>

// The folder-choice dialog: a prompt, the caption of its choose button and the folder it
// starts in. Returns the chosen path, or the empty text when the user cancelled.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    virtual QString chooseFolder(const QString &prompt, const QString &button, const QString &start) = 0;
};

#pragma once

#include "app/seams/Paths.h"

#include <QTemporaryDir>

// A home folder of the test's own: preferences, documents, desktop and library folders inside
// a temporary directory that is removed at the end.
class TempHome
{
public:
    TempHome();

    QString root() const { return dir.path(); }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    Paths paths() const { return folders; }

    // Points HOME and the XDG folders of this process at the temporary home, so that code
    // which asks Qt for the system folders lands there too.
    void redirectProcessHome() const;

private:
    QTemporaryDir dir;
    Paths folders;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Removing the listed track files whose rows are not ticked. Each file goes to the desktop's
// trash when there is one, otherwise it is deleted; a link goes itself, never its target, and
// a folder is never removed.
struct CleanFailure
{
    QString path;
    int code; // QFileDevice::FileError of the failed removal
};

QList<CleanFailure> removeTrackFiles(const QStringList &paths);

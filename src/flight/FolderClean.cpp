/*
 * Removes files one by one and collects the failures, so one stubborn file does not stop the rest.
 */
#include "flight/FolderClean.h"

#include <QFile>
#include <QFileInfo>

QList<CleanFailure> removeTrackFiles(const QStringList &paths)
{
    QList<CleanFailure> failures;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Links are tested first because a broken one is neither a file nor existing, and would be
        // taken for gone.
        if (!info.isSymLink() && !info.isFile()) {
            if (info.exists())
                failures.append({path, int(QFileDevice::RemoveError)});
            continue; // gone already, or a folder that took its place
        }
        QFile file(path);
        if (file.moveToTrash() || file.remove())
            continue;
        failures.append({path, int(file.error())});
    }
    return failures;
}

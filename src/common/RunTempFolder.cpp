/*
 * Makes one temporary directory under a lock, so that threads asking together get the same path,
 * and tries afresh on the next call if creation failed.
 */
#include "common/RunTempFolder.h"

#include "common/MissingObject.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

QString runTempFolder()
{
    static std::mutex lock;
    static std::unique_ptr<QTemporaryDir> folder;
    const std::lock_guard<std::mutex> guard(lock);
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantil-XXXXXX"));
    if (!folder->isValid())
        throw MissingObject("no private temporary folder: " + folder->errorString().toStdString());
    return folder->path();
}

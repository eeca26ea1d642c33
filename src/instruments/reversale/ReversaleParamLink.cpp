/*
 * Keeps one parameter file and its card root for the whole program, and writes that file's
 * settings to the card after a pause. The job takes both from the shared pair when it runs, so
 * what is shared at that moment decides what is written.
 */
#include "instruments/reversale/ReversaleParamLink.h"

#include "instruments/reversale/ReversaleParamFile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace ReversaleParamLink {
namespace {

struct Shared
{
    std::shared_ptr<ReversaleParamFile> file;
    QString root;
};

Shared &shared()
{
    static Shared held;
    return held;
}

std::atomic<int> pauseMs{2000};

} // namespace

ReversaleParamFile *sharedFile()
{
    return shared().file.get();
}

QString cardRoot()
{
    const QString root = shared().root;
    // The card is still there when its root holds the parameter file and the flights folder.
    if (root.isEmpty() || cardItem(root, ReversaleParamFile::VgpName).isEmpty()
        || !QFileInfo(cardItem(root, QStringLiteral("VOLS"))).isDir())
        return {};
    return root;
}

void share(std::shared_ptr<ReversaleParamFile> file, const QString &root)
{
    shared() = {std::move(file), root};
}

int writePauseMs()
{
    return pauseMs.load();
}

void setWritePauseMs(int ms)
{
    pauseMs.store(ms);
}

} // namespace ReversaleParamLink

void ParamWriteJob::Event_Run()
{
    QThread::msleep(ReversaleParamLink::writePauseMs());
    ReversaleParamFile *file = ReversaleParamLink::sharedFile();
    if (!file)
        return;
    // The root is looked up only after the pause, because the card may have left meanwhile;
    // without it no write is tried and the flag alone reports the failure.
    const QString root = ReversaleParamLink::cardRoot();
    if (root.isEmpty())
        file->VGP_Write = false;
    else
        file->Ecrit_VGP(root);
}

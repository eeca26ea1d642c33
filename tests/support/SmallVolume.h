#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A small file system of its own (tmpfs), mounted for one test: a copy onto it crosses file
// systems and can fill it. `mounted` is false where the test may not mount one.
struct SmallVolume
{
    SmallVolume(const QString &folder, const QByteArray &size) : path(folder)
    {
        QDir().mkpath(folder);
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          ("size=" + size).constData())
                  == 0;
    }
    ~SmallVolume()
    {
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    QString path;
    bool mounted = false;
};

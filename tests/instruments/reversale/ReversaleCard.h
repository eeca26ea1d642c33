#pragma once

#include "instruments/VolumeInstruments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <memory>
#include <utility>

// Mounted volumes as a test lays them out: roots in index order, each with its size in KB.
class SizedVolumes : public VolumeProvider
{
public:
    explicit SizedVolumes(QList<std::pair<QString, qint64>> volumes) : volumes(std::move(volumes)) {}
    QStringList roots() const override
    {
        QStringList out;
        for (const auto &v : volumes)
            out << v.first;
        return out;
    }
    qint64 sizeKB(const QString &root) const override
    {
        for (const auto &v : volumes)
            if (v.first == root)
                return v.second;
        return 0;
    }
    QList<std::pair<QString, qint64>> volumes;
};

constexpr qint64 CardKB = 3'900'000;

inline void mountVolumes(QList<std::pair<QString, qint64>> volumes)
{
    setVolumeProvider(std::make_unique<SizedVolumes>(std::move(volumes)));
}

// Writes `bytes` at root/relative, making the folders on the way.
inline QString putFile(const QString &root, const QString &relative, const QByteArray &bytes = "x")
{
    const QString path = QDir(root).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QString putFolder(const QString &root, const QString &relative)
{
    const QString path = QDir(root).filePath(relative);
    QDir().mkpath(path);
    return path;
}

// The two items that make a volume a Reversale card: PARAM.VGP and VOLS.
inline QString makeCard(const QString &root)
{
    QDir().mkpath(root);
    putFile(root, QStringLiteral("PARAM.VGP"), QByteArray(1400, '#'));
    putFolder(root, QStringLiteral("VOLS"));
    return root;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/*
 * Looks for CONFIG.TXT at each given root and stops at the first whose opening line names a model.
 * An unreadable file is treated like a missing one, and an empty file gives an empty line, hence
 * None.
 */
#include "main/FlynetSearch.h"

#include <QDir>
#include <QFile>

FlynetVario::Model flynetModelFromFirstLine(const QString &line)
{
    if (line.contains(u"FirmwareRev = XC", Qt::CaseInsensitive))
        return FlynetVario::XC;
    if (line.contains(u"FirmwareRev = FN", Qt::CaseInsensitive))
        return FlynetVario::FN;
    return FlynetVario::None;
}

FlynetVario findFlynetVario(const QStringList &roots)
{
    for (const QString &root : roots) {
        QFile config(QDir(root).filePath(QStringLiteral("CONFIG.TXT")));
        if (!config.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString first = QString::fromUtf8(config.readLine());
        const FlynetVario::Model model = flynetModelFromFirstLine(first);
        if (model != FlynetVario::None)
            return {model, root};
    }
    return {};
}

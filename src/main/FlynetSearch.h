#pragma once

#include <QString>
#include <QStringList>

// Finding a Flynet vario among the mounted volumes: the first line of CONFIG.TXT at a volume's
// root names the model ("FirmwareRev = XC" or "FirmwareRev = FN", any letter case).
struct FlynetVario
{
    enum Model { None, XC, FN };
    Model model = None;
    QString root; // the folder holding CONFIG.TXT
};

// The model named by the first line of a configuration file; only that line counts.
FlynetVario::Model flynetModelFromFirstLine(const QString &line);
// The first of `roots`, in their order, whose CONFIG.TXT names a model; volumes without the
// file, or whose first line names none, are passed over.
FlynetVario findFlynetVario(const QStringList &roots);

/*
 * Works out the program's folders in one of two ways: from the system's standard locations and the
 * executable's folder, or as fixed names under a given root. Only the second creates them. The
 * settings file is always derived from the preferences folder.
 */
#include "app/seams/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString Paths::settingsFile() const
{
    return QDir(preferences).filePath(QStringLiteral("Vantil.prf"));
}

Paths Paths::fromSystem(const QString &executableDir)
{
    Paths p;
    p.preferences = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    p.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    p.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The companion folders lie beside the executable's folder: "/opt/v/bin" gives
    // "/opt/v/bin/../Vantil_Lib", which cleanPath shortens to "/opt/v/Vantil_Lib".
    const QDir bundle(executableDir + QStringLiteral("/.."));
    p.library = QDir::cleanPath(bundle.filePath(QStringLiteral("Vantil_Lib")));
    p.resources = QDir::cleanPath(bundle.filePath(QStringLiteral("Resources")));
    return p;
}

Paths Paths::under(const QString &root)
{
    const QDir dir(root);
    Paths p;
    p.preferences = dir.filePath(QStringLiteral("Preferences"));
    p.documents = dir.filePath(QStringLiteral("Documents"));
    p.desktop = dir.filePath(QStringLiteral("Desktop"));
    p.library = dir.filePath(QStringLiteral("Vantil_Lib"));
    p.resources = dir.filePath(QStringLiteral("Resources"));
    for (const QString &folder : {p.preferences, p.documents, p.desktop, p.library, p.resources})
        QDir().mkpath(folder);
    return p;
}

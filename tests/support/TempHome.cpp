/*
 * Places a test's folders inside its temporary directory and, on request, redirects the whole
 * process there through environment variables that keep their values after the object is gone.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QtGlobal>

TempHome::TempHome()
{
    folders = Paths::under(dir.path());
}

void TempHome::redirectProcessHome() const
{
    const QByteArray home = QFile::encodeName(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral(".config"));
    QDir(dir.path()).mkpath(QStringLiteral("Documents"));
    QDir(dir.path()).mkpath(QStringLiteral("Desktop"));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
}

/*
 * Sets the variable that turns off Chromium's sandbox when the effective user is root; a value
 * already set stays, whatever it is.
 */
#include "shell/WebSandbox.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

void allowWebPagesForRoot()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    std::fputs("Vantil runs as root: its map pages are drawn without Chromium's sandbox.\n", stderr);
}

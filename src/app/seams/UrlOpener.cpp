/*
 * Hands the address to QDesktopServices and returns its answer.
 */
#include "app/seams/UrlOpener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

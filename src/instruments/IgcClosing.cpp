/*
 * Hashes the text as it arrives, then adds the logger line, the download line and the G line with
 * the digest, so the added lines are not part of what the digest covers.
 */
#include "instruments/IgcClosing.h"

#include "common/Outils_Hash.h"
#include "common/Outils_Hex.h"

#include <QLocale>

QString IgcClosing::append(const QString &text, const ProgramVersion &version, const QDateTime &now)
{
    const QString digest = Hex_Encode(SHA1_String(text.toLatin1()), false);
    const QLocale locale;
    QString out = text;
    out += QStringLiteral("LXQV Vantil version %1.%2.%3\r\n").arg(version.major).arg(version.minor).arg(version.release);
    out += QStringLiteral("LXQV Downloaded ") + locale.toString(now.date(), QLocale::ShortFormat) + u' '
           + locale.toString(now.time(), QLocale::ShortFormat) + QStringLiteral("\r\n");
    out += u'G' + digest;
    return out;
}

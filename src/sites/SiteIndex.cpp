/*
 * Turns the downloaded index of site lists into rows, and a row's file name into a download. The
 * text found at siteIndexUrl goes through acceptSiteIndex before parseSiteIndex, which itself
 * checks nothing about the content. The file field of a row then goes to siteListDownload, which
 * may refuse it.
 */
#include "sites/SiteIndex.h"

#include "common/Outils_Web.h"

#include <QStringList>

bool looksLikeHtml(const QString &text)
{
    return text.contains(QLatin1String("<html>"), Qt::CaseInsensitive);
}

bool acceptSiteIndex(const QString &text)
{
    return !looksLikeHtml(text) && text.size() >= 51 && text.contains(QLatin1String("France FFVL"), Qt::CaseInsensitive);
}

QList<SiteIndexRow> parseSiteIndex(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // split() gives one piece when the separator is absent, so a size of 1 means no LF here and no
    // CR below.
    if (lines.size() == 1)
        lines = text.split(QLatin1Char('\r'));
    if (lines.size() == 1)
        return {};
    QList<SiteIndexRow> rows;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('*'));
        // A short line gives empty fields instead of an index out of range: "France*Alpes" has an
        // empty origin and file.
        const auto at = [&](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
        rows.append({at(0), at(1), at(2), at(3)});
    }
    return rows;
}

QUrl siteIndexUrl(const QString &urlSite)
{
    return QUrl(urlSite + QLatin1Char('/') + Outils_Web::Chemin_Liste_Sites);
}

std::optional<SiteListDownload> siteListDownload(const QString &urlSite, const QString &file)
{
    const QString name = file.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return std::nullopt;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    // Each part is checked, not just the last: "/a.txt", "a//b.txt" and "a/../b.txt" are all
    // refused.
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
    QUrl url(urlSite + QStringLiteral("/download/sites/"));
    // setPath() keeps a "?" or "#" in the name as part of the path; joined as plain text it would
    // start a query or a fragment. "fr/alpes.txt" is fetched below download/sites/fr/ and stored
    // as "alpes.txt".
    url.setPath(url.path() + name);
    if (!url.isValid())
        return std::nullopt;
    return SiteListDownload{url, name.section(QLatin1Char('/'), -1)};
}

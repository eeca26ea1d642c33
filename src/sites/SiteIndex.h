#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The index of the site lists that the program's web site offers, Liste_Sites.txt: UTF-8, one
// list per line, fields joined by "*": country, area, origin, file name below download/sites/.

// True for an index the window shows: no "<html>", at least 51 characters, "France FFVL" in it
// (letter case ignored in both searches).
bool acceptSiteIndex(const QString &text);

struct SiteIndexRow
{
    QString country;
    QString area;
    QString origin;
    QString file;
};

// The rows of an accepted index: split at LF, or at CR when it holds no LF; a text with no line
// end gives no row; every piece is a row, the empty one after a final line end too. Each field
// is trimmed, so the CR of a CR LF line end stays out of the file name.
QList<SiteIndexRow> parseSiteIndex(const QString &text);

// The address of the index below the site's base address.
QUrl siteIndexUrl(const QString &urlSite);

// The download of one list: its address and the file name it gets in the work folder (the part
// after the last "/"). Nothing for a name that is empty, "." or "..", holds a "\" or a control
// character, or whose last part is one of those: such a name could leave the work folder.
struct SiteListDownload
{
    QUrl url;
    QString localName;
};
std::optional<SiteListDownload> siteListDownload(const QString &urlSite, const QString &file);

// True when a downloaded file's text is an HTML page rather than a site list.
bool looksLikeHtml(const QString &text);

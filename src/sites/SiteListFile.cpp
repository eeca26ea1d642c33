/*
 * Writes sites as lines of text with ";" between the fields. siteListFile reads each id with
 * readSiteRecord, passes the record to siteListLine and adds the line end itself.
 */
#include "sites/SiteListFile.h"

#include <QStringList>

QString siteTypeWord(const QString &type)
{
    if (type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Décollage");
    if (type.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Atterrissage");
    return QStringLiteral("Inconnu");
}

QString siteListLine(const SiteRecord &site)
{
    // Works on a copy, so the record stays as it was. "Col;nord" becomes "Col nord".
    const auto field = [](QString v) {
        for (QChar &c : v)
            if (c == u';' || c == u'\r' || c == u'\n')
                c = u' ';
        return v;
    };
    // Indexes count from 0, so f[1] is the second field. Entries that are not set stay empty but
    // still get their separator: each line has 16 of them.
    QStringList f(17);
    f[1] = field(site.name);
    f[2] = field(site.latitude);
    f[3] = field(site.longitude);
    f[4] = field(site.altitude);
    f[5] = siteTypeWord(site.type);
    f[7] = field(site.orientation);
    f[10] = field(site.postcode);
    f[11] = field(site.locality);
    f[12] = field(site.country);
    f[16] = field(site.comment);
    return f.join(QLatin1Char(';'));
}

QByteArray siteListFile(QSqlDatabase &db, const QList<qint64> &ids)
{
    QByteArray out;
    // An unreadable id is skipped without a sign, so the file can have fewer lines than there are
    // ids.
    for (qint64 id : ids)
        if (const std::optional<SiteRecord> site = readSiteRecord(db, id))
            out += siteListLine(*site).toUtf8() + '\n';
    return out;
}

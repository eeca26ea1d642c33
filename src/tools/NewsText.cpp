/*
 * Splits a news text into an identifier and display lines, carrying the underline from one line to
 * the next until a line without markers ends it.
 */
#include "tools/NewsText.h"

#include <QStringList>

NewsText parseNews(const QString &text)
{
    NewsText news;
    const QChar end = text.contains(u'\n') ? u'\n' : u'\r';
    const QStringList raw = text.split(end);
    if (raw.size() < 2)
        return news;
    news.id = raw.first().trimmed();
    bool underline = false;
    QString shown;
    for (qsizetype i = 1; i < raw.size(); ++i) {
        QString line = raw.at(i);
        const bool amp = line.contains(u'&');
        const bool dollar = line.contains(u'$');
        line.remove(u'&');
        line.remove(u'$');
        NewsLine l;
        l.text = line;
        if (amp) {
            l.bold = true;
        } else if (dollar) {
            l.bold = true;
            underline = true;
        } else {
            underline = false;
        }
        l.underline = underline;
        news.lines.append(l);
        shown += line + u'\n';
    }
    // The search runs on the lines without their markers, so "Quoi de &neuf" is found too; the
    // identifier line is not searched.
    news.newVersion = shown.contains(QLatin1String("Quoi de neuf"), Qt::CaseInsensitive);
    return news;
}

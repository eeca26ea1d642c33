#pragma once

#include <QList>
#include <QString>

// The news file of the program site as the news window shows it: an identifier line, then
// display lines whose "&" and "$" markers set bold and underline.
struct NewsLine
{
    QString text; // without its markers
    bool bold = false;
    bool underline = false;
};

struct NewsText
{
    QString id;           // the first line, trimmed; empty when no line follows it
    QList<NewsLine> lines;
    bool newVersion = false; // the shown text speaks of "Quoi de neuf"
};

// Lines end at LF, or at CR when the text holds no LF. "&" sets bold and keeps the underline
// of the line before; "$" without "&" sets both; a line with neither clears both.
NewsText parseNews(const QString &text);

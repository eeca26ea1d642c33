#pragma once

#include "app/TextGrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The files through which translators get the texts and send them back (App::Export_Langues
// and App::Import_Langues). Neither tool changes the table.

// "Langues.csv": the header "English;Français", then English ";" French of rows 0 to 650, each
// line ending in CR LF, in Windows-1252. Texts go out unquoted; those rows hold no ";".
QByteArray languesCsv(const TextGrid<701, 4> &table);

// What a translation file (English;French;German;... per line, Windows-1252) turns into.
struct TextTableUpdate
{
    // For each line of three fields or more, three lines `LangRef(<group>,<column>) = "<text>"`
    // for German, English and French, groups numbered from 0 without gaps; lines end in "\n".
    QString lines;
    int groups = 0;
    // Lines of exactly two fields: they lack the German text and produce nothing.
    int badLines = 0;
};
TextTableUpdate languesUpdate(QByteArrayView translationFile);

// The decoding complaint, one fixed text in every language.
inline const QString textTableDecodingMessage = QStringLiteral("Problème de décodage du fichier csv");

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The banner that heads the OpenAir files the program writes: eight lines, each ended by CR LF,
// the fifth holding the date and time in the user's short date and long time forms.
QString openAirBanner(const QDateTime &when, const QLocale &locale = QLocale::system());

// The bytes of an OpenAir text as the program writes it: Windows-1252 when every character has
// a place there, else UTF-8.
QByteArray openAirBytes(const QString &text);

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The banner that heads the OpenAir files the program writes: eight lines, each ended by CR LF,
// the fifth holding the date and time in the user's short date and long time forms.
QString openAirBanner(const QDateTime &when, const QLocale &locale = QLocale::system());

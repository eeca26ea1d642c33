#pragma once

#include <QLocale>
#include <QtGlobal>

#include <clocale>

// Puts the program under French number formats (decimal comma), for Qt and, where the system
// has a French locale installed, for the C library too.
inline void useFrenchNumberFormats()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (const char *name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name))
            return;
    qInfo("no French C locale installed; Qt's default locale is French");
}

#pragma once

#include <QColor>
#include <QString>

// The colour of an airspace class, as "#RRGGBB" and as a colour value. Classes are compared
// without regard to letter case and untrimmed; an unknown class is red, as "CTR".
QString Couleur_Classe(const QString &classe);
QColor Couleur_Classe_Octets(const QString &classe);

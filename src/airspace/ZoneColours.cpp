/*
 * Turns an airspace class into its display colour by searching a fixed table, with a default when
 * no entry matches. The colour-value variant goes through the text one, so the two cannot differ.
 */
#include "airspace/ZoneColours.h"

#include <array>

namespace {

struct ClassColour
{
    const char16_t *classe;
    const char *colour;
};

constexpr std::array<ClassColour, 14> Colours{{
    {u"R", "#000000"},
    {u"Q", "#900A68"},
    {u"P", "#5B900A"},
    {u"A", "#FE9A2E"},
    {u"B", "#1971BF"},
    {u"C", "#0000FF"},
    {u"D", "#4B0A90"},
    {u"E", "#A47A11"},
    {u"F", "#7FBC58"},
    {u"G", "#19BFBF"},
    {u"GP", "#FFFF00"},
    {u"CTR", "#FF0000"},
    {u"W", "#00FF00"},
    {u"TMZ", "#FF00FF"},
}};

} // namespace

QString Couleur_Classe(const QString &classe)
{
    // The whole text must match, so "GP" is not taken for "G".
    for (const ClassColour &c : Colours)
        if (classe.compare(QStringView(c.classe), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.colour);
    return QStringLiteral("#FF0000");
}

QColor Couleur_Classe_Octets(const QString &classe)
{
    return QColor(Couleur_Classe(classe));
}

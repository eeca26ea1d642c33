#include "waypoints/ShortNameCheck.h"

#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"

std::optional<bool> Verif_Noms_Courts(const WaypointRows &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    const WaypointRow &first = rows.first();
    const QString found = first.code.size() > 5 ? first.code.mid(3, 3) : QString();
    // The altitude in tens of metres, its last digit dropped rather than rounded.
    QString alt = first.alt.trimmed();
    alt.chop(1);
    const QString expected = threeDigits(leadingInt(alt));
    return found.compare(expected, Qt::CaseInsensitive) == 0;
}

/*
 * Decodes the title reported by the picker page, keeps its three texts in the App and later makes
 * a Position of them. The texts are stored unconverted, so pickedPhotoPosition() relies on
 * handBackPickedPosition() having filled the fields.
 */
#include "tools/PickerHandBack.h"

#include "app/App.h"
#include "common/LeadingNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

std::optional<PickerTexts> parsePickerTitle(const QString &title)
{
    // The pattern must cover the whole field, and "\z", unlike "$", refuses a line end after it.
    // "+12", ".5" and "1e2" do not match.
    static const QRegularExpression plainDecimal(QStringLiteral("\\A-?\\d{1,3}(\\.\\d+)?\\z"));
    const QStringList fields = title.split(QLatin1Char('%'));
    if (fields.size() < 2 || !plainDecimal.match(fields[0]).hasMatch() || !plainDecimal.match(fields[1]).hasMatch())
        return std::nullopt;
    // The pattern alone would let 999 through; 90 and 180 themselves are accepted.
    if (std::fabs(fields[0].toDouble()) > 90 || std::fabs(fields[1].toDouble()) > 180)
        return std::nullopt;
    return PickerTexts{fields[0], fields[1], fields.size() >= 3 ? fields[2] : QStringLiteral("not found")};
}

bool handBackPickedPosition(App &a, bool recoverPosition, const QString &title)
{
    if (!recoverPosition || title.isEmpty()) {
        a.FinderRes = false;
        return false;
    }
    const std::optional<PickerTexts> picked = parsePickerTitle(title);
    if (!picked)
        return false;
    a.FinderResLat = picked->latitude;
    a.FinderResLong = picked->longitude;
    a.FinderResAlt = picked->altitude;
    a.FinderRes = true;
    return true;
}

Position pickedPhotoPosition(const App &a)
{
    Position p;
    p.Latitude = leadingNumber(a.FinderResLat);
    p.Hemisphere = p.Latitude > 0 ? QStringLiteral("N") : QStringLiteral("S");
    p.Longitude = leadingNumber(a.FinderResLong);
    p.Meridien = p.Longitude > 0 ? QStringLiteral("E") : QStringLiteral("W");
    // The page sends whole metres; anything else is rounded and kept within range.
    const double metres = std::round(leadingNumber(a.FinderResAlt));
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Limited while still a double, because converting one beyond the range of int is undefined:
    // 3000000000 gives 2147483647.
    p.Altitude = static_cast<int>(metres < low ? low : (metres > high ? high : metres));
    return p;
}

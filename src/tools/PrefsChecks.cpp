/*
 * Reads typed numbers in two ways: a strict one, where the whole text must match, decides whether
 * a coordinate is accepted, and a lenient one, which takes the leading number, gives the map
 * centre and the integer settings.
 */
#include "tools/PrefsChecks.h"

#include "app/Outils_Prefs.h"
#include "common/LeadingNumber.h"

#include <QLocale>
#include <QRegularExpression>

QString firstCommaToPoint(QString text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    return text;
}

std::optional<double> typedCoordinate(const QString &text)
{
    // Plain decimal notation only: no exponent, no group separators, no blanks inside.
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
    const QString t = firstCommaToPoint(text).trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The C locale reads "." as the decimal mark whatever the user's language. `ok` is false for a
    // run of digits too large for a double, which the pattern lets through.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {
bool within(const QString &text, double limit)
{
    const std::optional<double> v = typedCoordinate(text);
    return v && *v >= -limit && *v <= limit;
}
} // namespace

bool latitudeAccepted(const QString &text)
{
    return within(text, 90.0);
}

bool longitudeAccepted(const QString &text)
{
    return within(text, 180.0);
}

double mapCoordinate(const QString &text, double limit)
{
    const double v = leadingNumber(firstCommaToPoint(text));
    // Beyond the limit the result is 0, not the limit: with a limit of 90, "95" gives 0 and "90"
    // gives 90.
    return (v > limit || v < -limit) ? 0.0 : v;
}

bool looksLikePage(const QString &answer)
{
    return answer.contains(QLatin1String("<body"), Qt::CaseInsensitive);
}

int typedInteger(const QString &text)
{
    return leadingInt(text);
}

int typedIntegration(const QString &text)
{
    // The field's two-digit mask does not hold for text put in by other means than typing.
    return PrefsRanges::Integration.clamp(typedInteger(text));
}

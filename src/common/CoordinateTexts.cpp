/*
 * Turns positions into degree-and-minute texts and takes such texts and waypoint fields apart
 * again. Writing goes through degreesMinutes, which splits the number into whole degrees and
 * thousandths of a minute and pads both with zeros. The sign is lost in that split, so the IGC and
 * Cup forms append a letter taken from the original number. Reading goes mostly by character
 * position, so field widths matter. No function keeps state between calls.
 */
#include "common/CoordinateTexts.h"

#include "common/LeadingNumber.h"

#include <QLatin1StringView>

#include <cmath>

namespace {
// Whole degrees and minutes in thousandths, the minutes below 60.000 after rounding.
struct DegreesMinutes
{
    double degrees;
    int thousandths;
};

DegreesMinutes splitDegrees(double x)
{
    const double v = std::fabs(x);
    double degrees = std::trunc(v);
    double thousandths = std::round((v - degrees) * 60 * 1000);
    if (!std::isfinite(thousandths)) // NaN or infinite input; keeps the cast below defined
        return {0, 0};
    // 45.99999999 rounds to 60000 thousandths and becomes 46 degrees and 0; without the carry the
    // text would read 60.000 minutes.
    if (thousandths >= 60000) {
        degrees += 1;
        thousandths = 0;
    }
    return {degrees, static_cast<int>(thousandths)};
}

QString zeroFilled(double whole, int width)
{
    // QString::number ignores the default locale, so no grouping or foreign digits slip in.
    return QString::number(whole, 'f', 0).rightJustified(width, QLatin1Char('0'));
}

QString zeroFilled(int n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// "MMmmm" or "MM.mmm".
QString minutesText(int thousandths, bool withPoint)
{
    // Both parts are padded separately: 5007 gives "05" and "007", where plain numbers would lose
    // the zeros and shift the columns.
    const QString mm = zeroFilled(thousandths / 1000, 2);
    const QString mmm = zeroFilled(thousandths % 1000, 3);
    return withPoint ? mm + QLatin1Char('.') + mmm : mm + mmm;
}

QString degreesMinutes(double x, int degreeWidth, const QString &separator, bool withPoint)
{
    const DegreesMinutes dm = splitDegrees(x);
    return zeroFilled(dm.degrees, degreeWidth) + separator + minutesText(dm.thousandths, withPoint);
}

QString signFor(const QString &hemisphere, QLatin1StringView negative)
{
    return hemisphere.compare(negative, Qt::CaseInsensitive) == 0 ? QStringLiteral("-") : QString();
}

QString pcxSigned(const QString &field, QChar negative)
{
    // An empty field has no first character to look at.
    if (field.isEmpty())
        return {};
    const QString rest = field.mid(1);
    // The first character is dropped whatever it is, so the field must begin with its hemisphere
    // letter; a leading digit would be lost.
    return field.at(0).toUpper() == negative ? QLatin1Char('-') + rest : rest;
}
} // namespace

QString Lat_IGC(double latitude)
{
    return degreesMinutes(latitude, 2, {}, false) + Hemisphere_Lat(latitude);
}

QString Long_IGC(double longitude)
{
    return degreesMinutes(longitude, 3, {}, false) + Hemisphere_Long(longitude);
}

QString Lat_Cup(double latitude)
{
    return degreesMinutes(latitude, 2, {}, true) + Hemisphere_Lat(latitude);
}

QString Long_Cup(double longitude)
{
    return degreesMinutes(longitude, 3, {}, true) + Hemisphere_Long(longitude);
}

QString Lat_DDMM(double latitude, const QString &separator)
{
    return degreesMinutes(latitude, 2, separator, true);
}

QString Long_DDMM(double longitude, const QString &separator)
{
    return degreesMinutes(longitude, 3, separator, true);
}

QString Hemisphere_Lat(double latitude)
{
    // The letter follows the unrounded value: -0.000001 gives zero degrees and minutes but still
    // "S". Zero itself counts as north.
    return latitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString Hemisphere_Long(double longitude)
{
    return longitude < 0 ? QStringLiteral("W") : QStringLiteral("E");
}

QString Degres_DDMM(const QString &text)
{
    // The digits before the point tell the two shapes apart: "4530.500" has four and gives "45",
    // "00615.000" has five and gives "006". Without a point the whole length counts.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype length = point < 0 ? text.size() : point;
    if (length == 4)
        return text.left(2);
    if (length == 5)
        return text.left(3);
    return QStringLiteral("000");
}

QString Decimales_DDMM(const QString &text)
{
    // Here the total length decides, so the minutes need exactly three decimals. "4530.500" has 8
    // characters; 30.5 / 60 is 0.508333, returned as ".508333".
    double minutes;
    if (text.size() == 8)
        minutes = leadingNumber(QStringView(text).mid(2));
    else if (text.size() == 9)
        minutes = leadingNumber(QStringView(text).mid(3));
    else
        return QStringLiteral("00.000000");
    // Six decimals, then only the mark and the decimals: a whole part (60 minutes or more) drops.
    const QString fraction = QString::number(minutes / 60, 'f', 6);
    return fraction.mid(fraction.indexOf(QLatin1Char('.')));
}

QString Signe_S(const QString &hemisphere)
{
    return signFor(hemisphere, QLatin1StringView("S"));
}

QString Signe_W(const QString &hemisphere)
{
    return signFor(hemisphere, QLatin1StringView("W"));
}

QString PCX_Lat(const QString &field)
{
    return pcxSigned(field, QLatin1Char('S'));
}

QString PCX_Long(const QString &field)
{
    return pcxSigned(field, QLatin1Char('W'));
}

QString PCX_Alti(const QString &field)
{
    if (field.contains(QLatin1Char('-')))
        return QStringLiteral("0000");
    return field.mid(1, 4);
}

QString PCX_Description(const QString &line)
{
    // A line that ends before column 61 gives an empty text here and so falls through to the name.
    const QString description = line.mid(60, 17).trimmed();
    if (!description.isEmpty())
        return description;
    // Six characters of name and 11 blanks fill the same 17 columns as the description field.
    return line.mid(3, 6) + QString(11, QLatin1Char(' '));
}

QString Date_Wpt(const QDate &date)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // An invalid date has month 0, which would index before the start of the table.
    if (!date.isValid())
        return {};
    return zeroFilled(date.day(), 2) + QLatin1Char('-') + QLatin1StringView(months[date.month() - 1])
        + QLatin1Char('-') + QString::number(date.year()).mid(2, 2);
}

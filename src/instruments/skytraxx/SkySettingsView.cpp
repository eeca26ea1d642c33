/*
 * Translates a settings record into the plain values of the window's controls and back.
 * settingsView fills texts, slider positions and pop-up rows; encodeSettings reads the texts and
 * rows into an existing record, then calls encodeHeader for the pilot texts. An offset or factor
 * applied in one direction is undone in the other, so both must change together. Record fields
 * without a control, such as Contrast, are left untouched.
 */
#include "instruments/skytraxx/SkySettingsView.h"

#include "common/LeadingNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

int integerPart(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    if (cut >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(cut);
}

int clampedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

int rowOrNone(int row, int rows)
{
    return row >= 0 && row < rows ? row : -1;
}

} // namespace

QString signedTwoDecimals(double value, const QLocale &locale)
{
    // Rounding comes before the sign is chosen: -0.004 becomes zero and shows "+0.00", not
    // "-0.00".
    const double rounded = std::round(value * 100) / 100;
    QLocale plain = locale;
    // With group separators 1234.5 could show as "1,234.50", and shownNumber would take that comma
    // for the decimal mark.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const QString text = plain.toString(std::fabs(rounded), 'f', 2);
    return (rounded < 0 ? QStringLiteral("-") : QStringLiteral("+")) + text;
}

double shownNumber(const QString &text)
{
    QString point = text;
    const qsizetype comma = point.indexOf(u',');
    if (comma >= 0)
        point[comma] = u'.';
    return leadingNumber(point);
}

int snapped(int position, int step)
{
    // The second modulo keeps the rest between 0 and step - 1 for negative positions too; step
    // must be above zero. With step 40, 150 has rest 30 and gives 160, 140 has rest 20 and gives
    // 120, and -30 has rest 10 and gives -40.
    const int rest = ((position % step) + step) % step;
    return rest > step / 2 ? position - rest + step : position - rest;
}

QString sinkShown(int position, const QLocale &locale)
{
    return signedTwoDecimals(-position / 10.0, locale);
}

QString climbShown(int position, const QLocale &locale)
{
    return signedTwoDecimals((position - 10) / 10.0, locale);
}

SkySettingsView settingsView(const Sky_Param &p, const QLocale &locale)
{
    SkySettingsView v;
    v.volumeRow = rowOrNone(p.Lautstaerke, SkyRows::Volume);
    v.sinkText = signedTwoDecimals(p.Sinkton, locale);
    v.sinkSlider = integerPart(p.Sinkton * 10 * -1);
    v.climbText = signedTwoDecimals(p.Steigton, locale);
    v.climbSlider = integerPart(p.Steigton * 10 + 10);
    // Computed in 64 bits, as the subtraction can leave the int range for an extreme value; the
    // text shows the exact result, the slider a clamped one.
    v.maxFreqText = QString::number(qint64(p.VarioMaxToneFreq) - 1600);
    v.maxFreqSlider = clampedInt(qint64(p.VarioMaxToneFreq) - 1600);
    v.pitchText = QString::number(p.TonePitch);
    v.pitchSlider = p.TonePitch;
    v.gapText = QString::number(qint64(p.ToneDistance) * 40);
    v.gapSlider = clampedInt(qint64(p.ToneDistance) * 40);
    v.integrationText = QString::number(p.Integralzeit);
    v.dampingRow = rowOrNone(p.VarioDamping - 3, SkyRows::Damping);
    v.autoSilentRow = rowOrNone(p.AutoSilent, SkyRows::AutoSilent);
    v.intervalText = QString::number(p.Trackinterval);
    // Values -12 to 13 map to rows 0 to 25: 1 shows as row 13, which encodeSettings turns back
    // into 1.
    v.utcRow = rowOrNone(p.Timeoffset + 12, SkyRows::Utc);
    v.unitRow = rowOrNone(p.Unit, SkyRows::Unit);
    v.coordRow = rowOrNone(p.CoordinateFormat, SkyRows::Coord);
    v.orientationRow = rowOrNone(p.MapProjection, SkyRows::Orientation);
    v.id = p.ID();
    v.pilot = p.Pilote().trimmed();
    v.glider = p.Voile().trimmed();
    v.compClass = p.Classe_Compet().trimmed();
    return v;
}

void encodeHeader(const SkySettingsView &v, Sky_Param &p)
{
    p.setID(v.id);
    // The added blank takes one of the 22 stored bytes, leaving 21 for the shown text.
    p.setPilote(u' ' + v.pilot);
    p.setVoile(u' ' + v.glider);
    p.setClasse_Compet(u' ' + v.compClass);
}

void encodeSettings(const SkySettingsView &v, Sky_Param &p)
{
    const auto row = [](int shown, int32_t &field, int offset) {
        if (shown >= 0)
            field = shown + offset;
    };
    row(v.volumeRow, p.Lautstaerke, 0);
    p.Sinkton = shownNumber(v.sinkText);
    p.Steigton = shownNumber(v.climbText);
    p.VarioMaxToneFreq = integerPart(shownNumber(v.maxFreqText) + 1600);
    p.TonePitch = integerPart(shownNumber(v.pitchText));
    // A text of 100 gives 2.5 and is stored as 2, which shows as 80 next time; multiples of 40
    // survive the round trip.
    p.ToneDistance = integerPart(shownNumber(v.gapText) / 40);
    p.Integralzeit = integerPart(shownNumber(v.integrationText));
    row(v.dampingRow, p.VarioDamping, 3);
    row(v.autoSilentRow, p.AutoSilent, 0);
    p.Trackinterval = integerPart(shownNumber(v.intervalText));
    row(v.utcRow, p.Timeoffset, -12);
    row(v.unitRow, p.Unit, 0);
    row(v.coordRow, p.CoordinateFormat, 0);
    row(v.orientationRow, p.MapProjection, 0);
    encodeHeader(v, p);
}

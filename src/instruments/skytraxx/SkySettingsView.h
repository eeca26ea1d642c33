#pragma once

#include "instruments/skytraxx/SkyParam.h"

#include <QLocale>
#include <QString>

// What the settings window shows of a settings record, and the way back: the values of its
// controls as plain data, so that the conversions are tested without a window.
//
//   Sinkton         text "+0.00", slider = integer part of (value x -10)      (0 to 50)
//   Steigton        text "+0.00", slider = integer part of (value x 10 + 10)  (0 to 60)
//   VarioMaxToneFreq  slider = value - 1600, snapped to 100                   (1000 to 4000)
//   TonePitch       slider = value, snapped to 100                            (300 to 1800)
//   ToneDistance    slider = value x 40, snapped to 40                        (0 to 200)
//   VarioDamping    row = value - 3; Timeoffset row = value + 12; the other pop-ups row = value
//   pilot texts     shown trimmed, stored as " " + text; the identifier as it stands
//
// A pop-up row outside the pop-up's rows is shown as no selection (-1), and a pop-up with no
// selection keeps the record's value, so that an unexpected value read from the instrument
// goes back unchanged rather than as garbage.
struct SkySettingsView
{
    int volumeRow = 0;
    QString sinkText;
    int sinkSlider = 0;
    QString climbText;
    int climbSlider = 0;
    QString maxFreqText;
    int maxFreqSlider = 0;
    QString pitchText;
    int pitchSlider = 0;
    QString gapText;
    int gapSlider = 0;
    QString integrationText;
    int dampingRow = 0;
    int autoSilentRow = 0;
    QString intervalText;
    int utcRow = 0;
    int unitRow = 0;
    int coordRow = 0;
    int orientationRow = 0;
    QString id, pilot, glider, compClass;
};

// The pop-ups' row counts, in the window's order.
namespace SkyRows {
constexpr int Volume = 9, Damping = 6, AutoSilent = 2, Utc = 26, Unit = 2, Coord = 5, Orientation = 2;
}

// Record to controls (Affichage). The companion texts are what the record gives; the window's
// slider handlers then rewrite them from the (snapped) positions.
SkySettingsView settingsView(const Sky_Param &param, const QLocale &locale);
// Controls to record (Encodage_Param, then Encodage_Header): the values come from the texts
// and pop-ups, never from the slider positions.
void encodeSettings(const SkySettingsView &view, Sky_Param &param);
void encodeHeader(const SkySettingsView &view, Sky_Param &param);

// "+0.00": sign always, two decimals, the locale's decimal mark.
QString signedTwoDecimals(double value, const QLocale &locale);
// A shown number read back: the first "," made ".", then its leading number.
double shownNumber(const QString &text);
// A slider position snapped to its step: a remainder above half the step goes up, otherwise down.
int snapped(int position, int step);
// The companion texts of the tone sliders.
QString sinkShown(int position, const QLocale &locale);
QString climbShown(int position, const QLocale &locale);

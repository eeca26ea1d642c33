#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Text operations the waypoint readers and writers share. Lengths count characters.

// text cut to its first `width` characters, or padded with spaces on the right to `width`.
QString Complete_Space(const QString &text, int width);
// The same, padded on the left.
QString Space_Gauche(const QString &text, int width);
// text without its leading "0" characters ("0000" gives "", "-05" stays).
QString Nettoie_Zero(const QString &text);
// Each leading "0" of text replaced by filler ("001250" with " " gives "  1250").
QString Remp_Zero_Space(const QString &text, const QString &filler);

// A whole number with at least three digits, leading zeros, "-" before a negative one
// (45 gives "045", 1250 gives "1250", -5 gives "-005").
QString threeDigits(int n);

// A degrees-and-minutes text without hemisphere letter (DDMM.mmm for a latitude, DDDMM.mmm for
// a longitude: `degreeDigits` digits of degrees, two of minutes, any number of decimals) as
// decimal degrees: the degrees as they stand (leading zeros kept), then the fraction with six
// decimals ("4512.345" gives "45.205750", "00607.890" gives "006.131500"). Nothing when the text
// has another shape or its minutes reach 60.
std::optional<QString> degreesFromMinutesText(QStringView text, int degreeDigits);

// A text that is wholly one decimal number (blanks around it, a sign, a "." decimal part and an
// exponent allowed), finite; nothing otherwise.
std::optional<double> wholeNumber(QStringView text);

// A latitude (limit 90) or longitude (limit 180) text read by wholeNumber within its range.
std::optional<double> coordinateValue(QStringView text, double limit);

// Whether an altitude in metres can be a waypoint's: within 100 km of sea level either way, far
// beyond any place, and so within any whole-number type the formats use.
bool plausibleAltitude(double metres);

// The lines of a text cut at every line feed; a CR before it stays in its line, the piece after
// the last line feed is a line too. The lines are views into the text.
QList<QStringView> linesAtLineFeeds(QStringView text);

// A cell written into one field of a line-based file: line breaks and tabs, and each of the
// format's separator characters, become `replacement`, so that the text cannot end its field
// or its line.
QString fieldSafe(const QString &text, QStringView separators = {}, QChar replacement = QLatin1Char(' '));

// A name sent to an instrument in an NMEA sentence: printable ASCII only (letters lose their
// accents, other characters become blanks) and none of the sentence's reserved characters
// (",", "*", "$", "!", "\", "^", "~"), so that the sentence and its checksum stay whole.
QString nmeaSafe(const QString &text);

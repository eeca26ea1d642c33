#pragma once

#include <QString>

#include <optional>

// The checks and conversions of the values typed in the preferences window.

// The text with its first "," read as "." (both are typed as the decimal separator).
QString firstCommaToPoint(QString text);
// A typed coordinate: the whole text, its first "," read as ".", must be one number.
std::optional<double> typedCoordinate(const QString &text);
// Latitude from -90 to 90, longitude from -180 to 180, the limits included.
bool latitudeAccepted(const QString &text);
bool longitudeAccepted(const QString &text);
// The position a map is centred on: the number the text begins with, or 0 beyond +-limit.
double mapCoordinate(const QString &text, double limit);
// An address test passes when the answer holds a page body.
bool looksLikePage(const QString &answer);
// The integer a typed field gives (its leading number, fraction dropped).
int typedInteger(const QString &text);
// The integration span a typed field gives, kept within the range the settings use.
int typedIntegration(const QString &text);

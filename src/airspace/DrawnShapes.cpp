/*
 * Turns the text sent by the drawing page into zone records with OpenAir geometry. drawnShapeZones
 * splits the text, tells polygons from circles, checks each item and writes its points through
 * dmsPairText, where Position splits the degrees and axisText rounds. Decodage_Dessin replaces the
 * library's Tb_ZA with the result. Only the name, the geometry and a circle's radius are filled in
 * here.
 */
#include "airspace/DrawnShapes.h"

#include "airspace/OpenAirLib.h"
#include "maps/PageText.h"
#include "track/Position.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

// Rounds the seconds, then carries upwards so that 60 is not printed: 45, 59 and 59.7 give s = 60,
// then m = 60, then "46:00:00". The seconds must be carried first, as they can push the minutes to
// 60.
QString axisText(int degrees, int minutes, double seconds, int degreeDigits)
{
    int s = int(std::lround(seconds));
    int m = minutes;
    int d = degrees;
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++d;
    }
    return QStringLiteral("%1:%2:%3")
        .arg(d, degreeDigits, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Both values must be JSON numbers. Longitude may reach 360 either way, so a point on a map panned
// past the date line is accepted, and it is handed on as read. The outputs may be set even when
// the result is false.
bool readPoint(const QJsonObject &o, double &lat, double &lng)
{
    const QJsonValue a = o.value(QStringLiteral("lat"));
    const QJsonValue b = o.value(QStringLiteral("lng"));
    if (!a.isDouble() || !b.isDouble())
        return false;
    lat = a.toDouble();
    lng = b.toDouble();
    return std::abs(lat) <= 90 && std::abs(lng) <= 360;
}

} // namespace

QString dmsPairText(double latitude, double longitude)
{
    Position p;
    p.SetLatitudeDd(latitude);
    p.SetLongitudedeDd(longitude);
    return axisText(p.LatDegres, p.LatMin_ms, p.LatSec_ms, 2) + u' ' + p.Hemisphere + u' '
        + axisText(p.LongDegres, p.LongMin_ms, p.LongSec_ms, 3) + u' ' + p.Meridien;
}

QString radiusNmText(double metres)
{
    return patternNumber(metres / 1852, 2, false, false, QLatin1Char('.'));
}

QList<ZA> drawnShapeZones(const QString &text)
{
    QList<ZA> zones;
    if (text.isEmpty())
        return zones;
    const QStringList items = text.split(u'%');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items[i];
        ZA zone;
        QJsonParseError error{};
        // The bracket of the corner array decides the kind, since a circle's object has none.
        if (item.contains(u'[')) {
            const QJsonDocument doc = QJsonDocument::fromJson(item.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().isEmpty())
                continue;
            bool good = true;
            for (const QJsonValue &v : doc.array()) {
                double lat = 0;
                double lng = 0;
                if (!v.isObject() || !readPoint(v.toObject(), lat, lng)) {
                    // One bad corner drops the whole polygon, because leaving out just that corner
                    // would give a zone of another shape.
                    good = false;
                    break;
                }
                zone.Code_Ascii += QStringLiteral("DP ") + dmsPairText(lat, lng) + QStringLiteral("\r\n");
            }
            if (!good)
                continue;
            zone.Name = QStringLiteral("Polygone") + QString::number(i);
        } else {
            const qsizetype close = item.indexOf(u'}');
            if (close < 0)
                continue;
            const QJsonDocument doc = QJsonDocument::fromJson(item.left(close + 1).toUtf8(), &error);
            bool okRadius = false;
            // The radius is what follows the brace: {"lat":45,"lng":6} 926 gives 926 metres,
            // stored as 0.5 nautical miles.
            const double radius = item.mid(close + 1).trimmed().toDouble(&okRadius);
            double lat = 0;
            double lng = 0;
            if (error.error != QJsonParseError::NoError || !doc.isObject() || !readPoint(doc.object(), lat, lng)
                || !okRadius || !std::isfinite(radius) || radius < 0)
                continue;
            zone.Name = QStringLiteral("Cercle") + QString::number(i);
            zone.Radius = radius / 1852;
            // The DC line has no line end, unlike the polygon's DP lines; drawnZonesText adds one
            // after either.
            zone.Code_Ascii = QStringLiteral("V X=") + dmsPairText(lat, lng) + QStringLiteral("\r\nDC ")
                + radiusNmText(radius);
        }
        zones.append(std::move(zone));
    }
    return zones;
}

void OpenAirLib::Decodage_Dessin()
{
    Tb_ZA = drawnShapeZones(Texte_Page);
}

/*
 * Builds geocoding requests, sends them through httpGet and flattens the JSON answers into
 * delimited text. Each direction, coordinates to place names and address to coordinates, has one
 * URL builder and one answer parser. Its blocking and callback overloads share both, so the same
 * body gives the same text either way. An empty body, bad JSON or a field of the wrong type ends
 * as an empty string. No state is kept between calls.
 */
#include "common/Outils_Web.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {
QUrl serviceUrl(const QString &host, const QString &name, const QByteArray &encodedValue)
{
    // The host is joined to the path as plain text, so it has to bring the scheme with it.
    QUrl url(host + QStringLiteral("/maps/api/geocode/json"));
    QUrlQuery query;
    // The value goes in already percent-encoded, so text typed by the user cannot add
    // parameters of its own.
    query.addQueryItem(name, QString::fromLatin1(encodedValue));
    if (name == QLatin1String("latlng"))
        query.addQueryItem(QStringLiteral("sensor"), QStringLiteral("true"));
    url.setQuery(query);
    return url;
}

std::optional<QJsonArray> results(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A parse failure leaves a null document whose object() is empty, so this lookup can come
    // before the checks. An empty array still counts as a list; only a missing or mistyped one
    // gives nullopt.
    const QJsonValue list = doc.object().value(QLatin1String("results"));
    if (!doc.isObject() || !list.isArray())
        return std::nullopt;
    return list.toArray();
}

// At most seven significant digits, "." as the decimal mark, no trailing zeros, no exponent.
QString shortNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 7);
    // Small values come out in exponent form: 0.00001234 prints as 1.234e-05, is printed again as
    // 0.000012340000 and ends as 0.00001234.
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(v, 'f', 12);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}
} // namespace

namespace {
QUrl reverseUrl(const QString &host, const QString &latLng)
{
    return serviceUrl(host, QStringLiteral("latlng"), QUrl::toPercentEncoding(latLng, ","));
}

QString reverseAnswer(const QByteArray &body)
{
    const auto list = results(body);
    if (!list || list->isEmpty())
        return {};
    const QJsonValue components = list->at(0).toObject().value(QLatin1String("address_components"));
    if (!components.isArray())
        return {};
    const QJsonArray parts = components.toArray();
    const qsizetype n = parts.size();
    // The furthest field read is the fifth from the end, so shorter lists give three empty fields
    // instead of an index below zero.
    if (n <= 4)
        return QStringLiteral("%%");
    QStringList fields;
    // The order here is the order in the answer: with 7 components, indexes 6, 2 and 5 are joined.
    for (const qsizetype i : {n - 1, n - 5, n - 2}) {
        const QJsonValue name = parts.at(i).toObject().value(QLatin1String("long_name"));
        if (!name.isString())
            return {};
        fields << name.toString();
    }
    return fields.join(QLatin1Char('%'));
}
} // namespace

QString Geocode_Inverse(const QString &host, const QString &latLng, HttpWait wait)
{
    return reverseAnswer(httpGet(reverseUrl(host, latLng), wait));
}

void Geocode_Inverse(const QString &host, const QString &latLng, QObject *context,
                     std::function<void(const QString &answer)> done, HttpWait wait)
{
    httpGet(reverseUrl(host, latLng), context,
            [done = std::move(done)](const QByteArray &body) { done(reverseAnswer(body)); }, wait);
}

namespace {
QUrl forwardUrl(const QString &host, const QString &address)
{
    return serviceUrl(host, QStringLiteral("address"), QUrl::toPercentEncoding(address));
}

QString forwardAnswer(const QByteArray &body)
{
    const auto list = results(body);
    if (!list)
        return {};
    QStringList places;
    // A missing level in a place turns into an empty object, so the type check below catches it.
    // An empty list joins to an empty string, the same result as a failed request.
    for (const QJsonValue &result : *list) {
        const QJsonObject place = result.toObject();
        const QJsonValue name = place.value(QLatin1String("formatted_address"));
        const QJsonObject location =
            place.value(QLatin1String("geometry")).toObject().value(QLatin1String("location")).toObject();
        const QJsonValue lat = location.value(QLatin1String("lat"));
        const QJsonValue lng = location.value(QLatin1String("lng"));
        // One bad place spoils the whole answer.
        if (!name.isString() || !lat.isDouble() || !lng.isDouble())
            return {};
        places << name.toString() + QLatin1Char(';') + shortNumber(lat.toDouble()) + QLatin1Char(';')
                      + shortNumber(lng.toDouble());
    }
    return places.join(QLatin1Char('%'));
}
} // namespace

QString Geocode_Adresse(const QString &host, const QString &address, HttpWait wait)
{
    return forwardAnswer(httpGet(forwardUrl(host, address), wait));
}

void Geocode_Adresse(const QString &host, const QString &address, QObject *context,
                     std::function<void(const QString &places)> done, HttpWait wait)
{
    httpGet(forwardUrl(host, address), context,
            [done = std::move(done)](const QByteArray &body) { done(forwardAnswer(body)); }, wait);
}

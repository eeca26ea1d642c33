/*
 * Builds the airspace map and drawing pages by filling placeholders in LeafMap templates. For the
 * map, Carte_Zones reads the stored Geojson texts from the zone database, airspaceMapPage joins
 * them through zoneScript, and the page goes into the run's temporary folder. Fichier_Carte is set
 * only after the file is written, so a failure leaves its earlier value.
 */
#include "airspace/AirspaceMapPage.h"

#include "airspace/OpenAirLib.h"
#include "airspace/ZoneDatabase.h"
#include "app/Texts.h"
#include "common/LeadingNumber.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/RunTempFolder.h"
#include "maps/LeafMap.h"
#include "maps/PageText.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

QString zoneScript(const QStringList &features)
{
    // Reserves room once: 300 for the fixed text, and for each Feature its length plus 10, which
    // is eight blanks, a comma and a line end.
    qsizetype size = 300;
    for (const QString &f : features)
        size += f.size() + 10;
    QString out;
    out.reserve(size);
    out += u"var zoneReg = {\n";
    out += u"    \"type\": \"FeatureCollection\",\n";
    out += u"    \"crs\": { \"type\": \"name\", \"properties\": { \"name\": \"urn:ogc:def:crs:OGC:1.3:CRS84\" } },\n";
    out += u"\n";
    out += u"    \"features\": [\n";
    for (qsizetype i = 0; i < features.size(); ++i) {
        out += u"        ";
        // The text goes in unchanged, so it must already be a complete JSON object.
        out += features[i];
        if (i + 1 < features.size())
            out += u',';
        out += u'\n';
    }
    out += u"    ]\n";
    out += u"};";
    return out;
}

QString airspaceMapPage(const QStringList &features)
{
    const LeafMap builder(MapSettings::current());
    return fillTemplate(builder.pageTemplate(QStringLiteral("airspace")),
                        {{QStringLiteral("%ZAgeojson%"), zoneScript(features)}});
}

QString airspaceDrawPage(const QString &latitude, const QString &longitude)
{
    const LeafMap builder(MapSettings::current());
    // Both texts pass through numbers, so other characters typed with them do not reach the page's
    // script. Latitude comes first.
    const QString centre = plainNumber(leadingNumber(latitude)) + u',' + plainNumber(leadingNumber(longitude));
    return fillTemplate(builder.pageTemplate(QStringLiteral("airspace_draw")), {{QStringLiteral("%CoordIni%"), centre}});
}

bool OpenAirLib::Carte_Zones(const QString &floorLimit, bool selectionOnly)
{
    double limit = 0;
    QStringList features;
    // A limit that floorLimitValue refuses leaves the list empty and ends in the same message as a
    // set with no matching zone.
    if (floorLimitValue(floorLimit, limit) && hasZones()) {
        QSqlQuery q(Db_Zones());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT Z_ID, Geojson FROM ") + zoneSource(selectionOnly)
                  + QStringLiteral(" WHERE Visu = '1' AND ") + floorFilterSql(Db_Zones()));
        // Fills the placeholder that the floorFilterSql text brings into the query.
        q.addBindValue(limit);
        if (q.exec())
            while (q.next())
                features.append(q.value(1).toString());
    }
    if (features.isEmpty()) {
        Message_OK(T(678));
        return false;
    }
    QString page;
    try {
        page = airspaceMapPage(features);
    } catch (const std::exception &) {
        Message_OK(T(678));
        return false;
    }
    try {
        const QString file = QDir(runTempFolder()).filePath(QStringLiteral("OA_Carte.html"));
        writeWholeFile(file, page.toUtf8());
        Fichier_Carte = file;
    } catch (const std::exception &) {
        Message_OK(T(656));
        return false;
    }
    return true;
}

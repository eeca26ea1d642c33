#pragma once

#include <QString>
#include <QStringList>

// The airspace map page: a FeatureCollection of the zones' Feature texts in the script variable
// zoneReg, put into the page template.

// The zone script: "var zoneReg = {" ... "};" with one line per Feature, a comma after each but
// the last, and no line end after the closing "};".
QString zoneScript(const QStringList &features);

// The whole page for these Features, with the asset addresses of the running program (or the
// defaults when there is none).
QString airspaceMapPage(const QStringList &features);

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

// The drawing page: a map centred on the given position (decimal degrees as text, read as
// numbers; a text that is no number gives 0) at zoom 12, with the tools for polygons,
// rectangles and circles, and How_Shapes(), which puts every shape drawn into the title.
QString airspaceDrawPage(const QString &latitude, const QString &longitude);

#pragma once

#include <QSqlDatabase>
#include <QString>

// The years that hold flights, newest first, each followed by ";" ("2015;2014;2012;"); the
// empty text for a logbook without flights or when the query fails.
QString Liste_Annees(QSqlDatabase &db);
QString Liste_Annees();

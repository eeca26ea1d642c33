#pragma once

#include "sites/SiteQueries.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The site list file written by the sites window's export and read by the site import
// (imports/SiteFileImport): one site per line, 17 fields joined by ";", no heading, no quoting,
// UTF-8. Fields from 1: 2 name, 3 latitude, 4 longitude, 5 altitude, 6 the type word,
// 8 orientation, 11 postcode, 12 locality, 13 country, 17 comment; the others empty.

// "Décollage" for type D, "Atterrissage" for A (letter case ignored), "Inconnu" otherwise.
QString siteTypeWord(const QString &type);

// One line without its line end. A ";" or a line break inside a value becomes a blank, so that
// every line keeps exactly 17 fields.
QString siteListLine(const SiteRecord &site);

// The file of the sites `ids`, in that order, one line each with a LF; ids whose site cannot be
// read are left out.
QByteArray siteListFile(QSqlDatabase &db, const QList<qint64> &ids);

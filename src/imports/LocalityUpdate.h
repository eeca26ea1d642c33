#pragma once

#include "imports/ImportResult.h"
#include "imports/ReverseGeocoder.h"
#include "jobs/Job.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Gives the sites whose locality is the empty text (not NULL, not a blank) the postcode,
// locality and country the geocoder answers for their position, locality and country
// upper-cased, `today` as their change date; each update committed on its own. An empty answer,
// "%%" or one of fewer than three parts leaves the site as it was; a site without a numeric
// position is not asked for. `stored` counts the sites updated.
ImportResult updateLocalities(QSqlDatabase &db, const QDate &today, const ReverseGeocoder &geocode);

// The job "MajCommunes", on a connection of its own to the logbook file.
class Maj_Localites : public Job
{
    Q_OBJECT

public:
    Maj_Localites(QString logbookPath, QDate today, ReverseGeocoder geocode = webReverseGeocoder());

protected:
    void Event_Run() override;

private:
    const QString logbookPath;
    const QDate today;
    const ReverseGeocoder geocode;
    const QString dbErrorText;
};

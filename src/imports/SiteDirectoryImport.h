#pragma once

#include "imports/ImportResult.h"
#include "imports/LineReading.h"
#include "imports/ReverseGeocoder.h"
#include "imports/SiteRows.h"
#include "jobs/Job.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The ParaglidingEarth site directory: a GPX file whose root's "wpt" children are the places.

// What a waypoint holds, as the file writes it.
struct PgeWaypoint
{
    QString lat, lon;             // the attributes, empty when absent
    QString name, ele, desc, type; // the child elements' texts
};

// The root's "wpt" children (local names, letter case ignored; deeper waypoints are not
// read). nullopt when the text lacks the GPX default namespace or the ParaglidingEarth creator
// mark (each searched as plain text, letter case ignored), or is not well-formed XML. Of two
// child elements of one name the later one with content wins; a text of blanks only is none.
std::optional<QList<PgeWaypoint>> readPgeWaypoints(const QString &text);

// The site of a waypoint, without its locality: the type decides a take-off ("Paragliding
// Launch") or a landing ("Paragliding LZ"); other places are ignored. The name is cut just
// before "- TO", else before "- LZ", and upper-cased; the orientation is "desc" without its
// first and last characters; the altitude is "ele" as written. A take-off or landing without a
// decimal latitude and longitude is unreadable.
LineReading<SiteRow> readPgeSite(const PgeWaypoint &waypoint);

// Stores the locality answer "cp%locality%country" in the row (locality and country
// upper-cased); an answer of fewer than three parts leaves the three texts empty.
void takeLocality(SiteRow &row, const QString &answer);

// Adds every take-off and landing of the file to table Site with the locality the geocoder
// gives for its position, committed in batches (CommitBatches), with no duplicate test.
ImportResult importSiteDirectory(QSqlDatabase &db, const QString &path, const QDate &today,
                                 const ReverseGeocoder &geocode);

// The job "ImportPGE", on a connection of its own to the logbook file.
class Import_PGE : public Job
{
    Q_OBJECT

public:
    Import_PGE(QString logbookPath, QString file, QDate today, ReverseGeocoder geocode = webReverseGeocoder());

protected:
    void Event_Run() override;

private:
    const QString logbookPath;
    const QString file;
    const QDate today;
    const ReverseGeocoder geocode;
    const QString dbErrorText;
};

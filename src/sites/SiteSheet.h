#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// What the site sheet reads, saves and takes from its map, apart from the window.

// The four ways the sheet is opened.
enum class SheetMode {
    EditFromList = 0,  // a site chosen in the sites window
    AddFromList = 1,   // a new site for the sites window
    EditForFlight = 2, // the site of the flight chosen in the main window
    NewForFlight = 3,  // a new site for one flight (Old_Name holds its V_ID)
};

// The sheet's fields as text.
struct SiteSheetFields
{
    QString name, locality, postcode, country, type, orientation, altitude, latitude, longitude, comment;
};

// Why a save was refused before anything was written.
enum class SheetRefusal {
    None,
    MissingCoordinates, // latitude or longitude blank (text row 250)
    BadCoordinates,     // not a decimal number, or outside -90..90 / -180..180
};
SheetRefusal checkCoordinates(const QString &latitude, const QString &longitude);

struct SiteSaveResult
{
    SheetRefusal refusal = SheetRefusal::None;
    QString databaseError; // the site and flight changes were all rolled back
    bool flightsChanged = false;
};

// Saves the sheet: modes 0 and 2 change site `siteId`, the others add a site; mode 2 carries a
// changed name (letter case ignored in the test) and the country into the flights whose V_Site
// is exactly `oldName`; mode 3 gives flight `oldName` the site. Site and flights change in one
// transaction: on any database error nothing is kept. Coordinates are stored as numbers.
SiteSaveResult saveSite(QSqlDatabase &db, SheetMode mode, const QString &siteId, const QString &oldName,
                        const SiteSheetFields &fields, const QDate &today);

// The sheet's map position from the field texts, or the map finder's position for a blank one;
// a latitude beyond ±90 or a longitude beyond ±180 becomes 0.
struct MapCentre
{
    double latitude = 0;
    double longitude = 0;
};
MapCentre sheetMapCentre(const QString &latitude, const QString &longitude, const QString &finderLat,
                         const QString &finderLong);

// The fields of a position title "lat%lon%alt" as the page wrote them; nothing for a title with
// fewer than two fields. The altitude is empty when the title has only two.
struct TitlePosition
{
    QString latitude, longitude, altitude;
};
std::optional<TitlePosition> titlePosition(const QString &title);

// The three fields of a reverse geocoding answer "postcode%locality%country"; nothing for an
// empty answer or "%%".
std::optional<QStringList> geocodedPlace(const QString &answer);

// The window title's date: an SQL date in the short date form of `locale`, any other text as it is.
QString sheetDateText(const QString &stored, const QLocale &locale);

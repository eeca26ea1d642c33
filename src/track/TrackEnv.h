#pragma once

#include "track/CivilTime.h"
#include "track/Outils_UTC.h"

#include <QDateTime>
#include <QString>

#include <memory>

// What track code needs of the program around it. The program's context reads the
// application object at each call; tests hand a track a context of their own.
class TrackEnv
{
public:
    virtual ~TrackEnv() = default;

    // The shortest span, in seconds, over which speed and climb rate are averaged.
    virtual int integrationSeconds() const = 0;
    // The zone at a place, for a moment in UTC.
    virtual Outils_UTC::ZoneSearch findZone(double latitude, double longitude, const CivilTime &utc) const = 0;
    virtual QDateTime now() const = 0;
    // A date in the user's short form.
    virtual QString shortDate(const QDate &date) const = 0;
    // A time of day in the user's short form.
    virtual QString shortTime(const QTime &time) const = 0;
    // The program's version, "major.minor.patch".
    virtual QString version() const = 0;
    // A text of the text table in the current language.
    virtual QString text(int row) const = 0;
};

// The context of the running program, backed by app().
std::shared_ptr<TrackEnv> appTrackEnv();

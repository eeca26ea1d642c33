/*
 * Supplies the track code with settings, zone search, time, locale formats and texts taken from
 * the application. Values are read from app() at each call and none is kept here, so a changed
 * setting shows at the next call and one shared object can serve every caller.
 */
#include "track/TrackEnv.h"

#include "app/App.h"
#include "app/seams/Clock.h"

#include <QLocale>

namespace {
class AppTrackEnv final : public TrackEnv
{
public:
    int integrationSeconds() const override { return app().Integration; }

    Outils_UTC::ZoneSearch findZone(double latitude, double longitude, const CivilTime &utc) const override
    {
        return Outils_UTC::Cherche_Fuseau(Outils_UTC::databaseFile(), latitude, longitude, utc);
    }

    QDateTime now() const override
    {
        const App &a = app();
        // A clock set on the application takes precedence over the system's.
        return a.clock ? a.clock->now() : QDateTime::currentDateTime();
    }

    QString shortDate(const QDate &date) const override { return QLocale().toString(date, QLocale::ShortFormat); }

    QString shortTime(const QTime &time) const override { return QLocale().toString(time, QLocale::ShortFormat); }

    QString version() const override
    {
        const App &a = app();
        return QStringLiteral("%1.%2.%3").arg(a.MajorVersion).arg(a.MinorVersion).arg(a.BugVersion);
    }

    QString text(int row) const override { return app().T(row); }
};
} // namespace

std::shared_ptr<TrackEnv> appTrackEnv()
{
    // Created at the first call and kept by this static pointer until the program ends.
    static const std::shared_ptr<TrackEnv> env = std::make_shared<AppTrackEnv>();
    return env;
}

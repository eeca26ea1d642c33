/*
 * Fetches two small files from the program site and judges their content. Each check has a waiting
 * and a callback form; both share the same request and the same interpretation, so they leave the
 * same state behind. In the callback form neither the state nor the callback is touched once the
 * application object is gone.
 */
#include "app/SiteChecks.h"

#include "app/App.h"
#include "common/Outils_Web.h"

#include <QUrl>

namespace {
const QString InstallerPath = QStringLiteral("download/vantil/Vantil.deb");

QUrl siteFile(const QString &relative)
{
    return QUrl(app().urlSite + QLatin1Char('/') + relative);
}
} // namespace

namespace {
QUrl versionRequest()
{
    // Every check leaves the same full address of the installer.
    Outils_Web::Chemin_Installeur = app().urlSite + QLatin1Char('/') + InstallerPath;
    return siteFile(Outils_Web::Chemin_Version);
}

bool takeVersion(const QByteArray &answer)
{
    App &a = app();
    // An error page, a picture or any other text that is no version number is no answer.
    a.WebVersion = publishedVersion(QString::fromUtf8(answer));
    if (a.WebVersion.isEmpty())
        return false;
    return isNewerVersion(a.WebVersion, a.MajorVersion, a.MinorVersion, a.BugVersion);
}
} // namespace

bool Verif_Version(HttpWait wait)
{
    return takeVersion(httpGet(versionRequest(), wait));
}

void Verif_Version(QObject *context, std::function<void(bool newer)> done, HttpWait wait)
{
    httpGet(versionRequest(), context,
            [done = std::move(done)](const QByteArray &body) {
                if (App::instance())
                    done(takeVersion(body));
            },
            wait);
}

namespace {
// The first four characters are the identifier, compared as text: with 0008 stored, 0012 is fresh
// and 0008 is not. A stored 9999 means no news seen yet, so the identifier is recorded and false
// returned. Otherwise LastNotif stays as it is. An HTML page leaves the earlier text in place.
bool takeNotification(const QString &body)
{
    App &a = app();
    if (body.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        return false;
    Outils_Web::Texte_Notification = body;
    if (body.size() < 5)
        return false;
    const QString id = body.left(4);
    if (a.LastNotif == QLatin1String("9999")) {
        a.LastNotif = id;
        return false;
    }
    return id.compare(a.LastNotif, Qt::CaseInsensitive) > 0;
}
} // namespace

bool Verif_Notification(HttpWait wait)
{
    return takeNotification(QString::fromUtf8(httpGet(siteFile(Outils_Web::Chemin_Notification), wait)));
}

void Verif_Notification(QObject *context, std::function<void(bool fresh)> done, HttpWait wait)
{
    httpGet(siteFile(Outils_Web::Chemin_Notification), context,
            [done = std::move(done)](const QByteArray &body) {
                // The application object may have gone with the program's end meanwhile.
                if (App::instance())
                    done(takeNotification(QString::fromUtf8(body)));
            },
            wait);
}

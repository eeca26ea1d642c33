/*
 * Serves map pages and their local assets to the web engine under the program's own URL scheme and
 * ties page scripts to Qt signals. A page text goes into a mutex-guarded store under a fresh key,
 * the view loads an address holding that key, and the scheme handler looks it up again; pages that
 * need local files go through a temporary file instead. Calls into a page become script text, and
 * answers come back as title changes, which are parsed into signals. The scheme must be registered
 * before the application object exists, while the web view itself is created on first need.
 */
#include "maps/MapView.h"

#include "app/App.h"
#include "app/seams/UrlOpener.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/RunTempFolder.h"
#include "maps/MapAssets.h"
#include "maps/PageText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

// Pages in memory by key, and the local asset folder, shared by every map view.
struct SchemeStore
{
    // Held for every access to the fields below; the lock is kept short and never spans a reply or
    // a page load.
    QMutex mutex;
    QHash<QString, QByteArray> pages;
    QString assetFolder;
    // Tells a folder that was set, even to an empty string, from one never set, so that an empty
    // setting is not replaced by the default.
    bool assetFolderSet = false;
};

// A function-local static is built on first use, so it exists whichever caller comes first.
SchemeStore &store()
{
    static SchemeStore s;
    return s;
}

QString assetFolder()
{
    SchemeStore &s = store();
    QMutexLocker lock(&s.mutex);
    if (s.assetFolderSet)
        return s.assetFolder;
    // Without an explicit folder the application's setting decides at each request, so a later
    // change of it takes effect without a call here. With no application object the result is
    // empty, and asset requests then end as not found.
    const App *a = App::instance();
    if (!a)
        return QString();
    return a->mapAssetFolder.isEmpty() ? shippedWebFolder(a->paths.resources) : a->mapAssetFolder;
}

// Goes by the file name's suffix alone and never reads the content. The three page types are fixed
// here, so that their answer does not depend on the MIME definitions of the system; the rest are
// looked up.
QByteArray mimeFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("js"))
        return "application/javascript";
    if (suffix == QLatin1String("css"))
        return "text/css";
    if (suffix == QLatin1String("html"))
        return "text/html";
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
}

// Answers two hosts: "page" from the shared store and "assets" from the asset folder. Every path
// through requestStarted ends in one reply or one failure, since a job left unanswered would keep
// the page waiting.
class MapSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        if (url.host() == QLatin1String("page")) {
            QByteArray body;
            {
                SchemeStore &s = store();
                QMutexLocker lock(&s.mutex);
                // The path is "/" plus the key, so the first character is dropped before the
                // lookup.
                const auto it = s.pages.constFind(url.path().mid(1));
                if (it == s.pages.cend()) {
                    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                    return;
                }
                // The copy shares the stored bytes and stays valid if the page is removed from the
                // store once the lock is released.
                body = it.value();
            }
            reply(job, "text/html", body);
            return;
        }
        if (url.host() == QLatin1String("assets")) {
            const QString folder = assetFolder();
            // Cleaning first folds inner steps, so "js/../../x" becomes "../x" and is caught by
            // the test for a leading "..".
            const QString relative = QDir::cleanPath(url.path().mid(1));
            if (folder.isEmpty() || relative.isEmpty() || relative.startsWith(QLatin1String(".."))
                || QDir::isAbsolutePath(relative)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            // Only files inside the folder, also through links.
            const QString root = QFileInfo(folder).canonicalFilePath();
            const QString file = QFileInfo(QDir(folder).filePath(relative)).canonicalFilePath();
            QFile f(file);
            // A missing file has an empty canonical path. The slash after the root matters: with
            // root "/a/web", the file "/a/web2/x.js" would otherwise pass as being inside.
            if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/'))
                || !f.open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            reply(job, mimeFor(file), f.readAll());
            return;
        }
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
    }

private:
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &body)
    {
        // The job reads the buffer after this function has returned, so the buffer belongs to the
        // job and goes with it. The data must be set before opening, as QBuffer ignores setData
        // while open.
        auto *buffer = new QBuffer(job);
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }
};

// Views share a profile, so the handler is installed once per profile and owned by it, not by the
// first view, which may close earlier.
void installHandler(QWebEngineProfile *profile)
{
    if (profile->urlSchemeHandler(mapSchemeName))
        return;
    profile->installUrlSchemeHandler(mapSchemeName, new MapSchemeHandler(profile));
}

QString argumentScript(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return jsStringLiteral(v.toString());
    }
}

} // namespace

void MapView::registerScheme()
{
    // An unknown scheme comes back with an empty name, so this test makes a second call do
    // nothing.
    if (QWebEngineUrlScheme::schemeByName(mapSchemeName).name() == mapSchemeName)
        return;
    QWebEngineUrlScheme scheme(mapSchemeName);
    // Host syntax gives the addresses a host part, which the handler uses to tell pages from
    // assets. Syntax and flags must be set before registering, which fixes them for the whole run.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Applies to all map views at once, from the next asset request on; pages already drawn are not
// reloaded.
void MapView::setAssetFolder(const QString &folder)
{
    SchemeStore &s = store();
    QMutexLocker lock(&s.mutex);
    s.assetFolder = folder;
    s.assetFolderSet = true;
}

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWebEngineView *MapView::ensureView()
{
    // The web engine starts with the first page: a window that never shows a map never pays for it.
    if (!web) {
        web = new QWebEngineView(this);
        layout()->addWidget(web);
        // The handler must be in place before the first load, or the page address would have
        // nobody to answer it.
        installHandler(web->page()->profile());
        connect(web, &QWebEngineView::loadFinished, this, &MapView::pageLoaded);
        connect(web, &QWebEngineView::titleChanged, this, &MapView::onTitle);
        if (newWindowsOutside)
            takeNewWindows();
    }
    return web;
}

void MapView::openNewWindowsOutside()
{
    // A second connection would open each requested address twice. The flag also remembers the
    // wish when there is no view yet; ensureView then makes the connection.
    if (newWindowsOutside)
        return;
    newWindowsOutside = true;
    if (web)
        takeNewWindows();
}

void MapView::takeNewWindows()
{
    // The request is never given a page to open in, so no window appears inside the program;
    // addresses other than http and https are dropped.
    connect(web->page(), &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest &request) {
        const QUrl url = request.requestedUrl();
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return;
        if (App::instance() && App::instance()->urlOpener)
            App::instance()->urlOpener->openUrl(url);
    });
}

MapView::~MapView()
{
    // The key is empty if showPage never got as far as making one. The store outlives the views,
    // so without this the last page would stay in memory until the program ends.
    if (!pageKey.isEmpty()) {
        SchemeStore &s = store();
        QMutexLocker lock(&s.mutex);
        s.pages.remove(pageKey);
    }
}

QWebEnginePage *MapView::page()
{
    return ensureView()->page();
}

// Unlike page(), this does not start the web engine just to ask: without a view the title is
// empty.
QString MapView::title() const
{
    return web ? web->title() : QString();
}

bool MapView::showPage(const QString &html, Access access)
{
    // The libraries ship with the program: a page is drawn with or without a network, and the
    // page itself says when its tiles cannot come.
    if (html.isEmpty())
        return false;
    ensureView();
    const QString previous = pageKey;
    // A new key for each page gives a new address, so the engine cannot take a repeated page for
    // the one it already shows.
    pageKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Both rights are set on every call, because the view is reused and would otherwise keep those
    // of the page before.
    web->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, access == Access::LocalFiles);
    web->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, access == Access::LocalFiles);
    if (access == Access::LocalFiles) {
        // A file page may show files of this computer; it goes to the run's private folder.
        const QString file = QDir(runTempFolder()).filePath(pageKey + QStringLiteral(".html"));
        try {
            writeWholeFile(file, html.toUtf8());
        } catch (const FileWriteError &e) {
            Message_OK(unwrittenFileMessage(e)); // a cut page would show half a map
            return false;
        }
        web->load(QUrl::fromLocalFile(file));
    } else {
        {
            SchemeStore &s = store();
            QMutexLocker lock(&s.mutex);
            // Stored before the load starts, since the handler fails a key it does not find.
            s.pages.insert(pageKey, html.toUtf8());
        }
        web->load(QUrl(QLatin1String(mapSchemeName) + QStringLiteral("://page/") + pageKey));
    }
    // The earlier page may have been of either kind, so both places are cleared; removing what is
    // not there does nothing.
    if (!previous.isEmpty()) {
        SchemeStore &s = store();
        QMutexLocker lock(&s.mutex);
        s.pages.remove(previous);
        QFile::remove(QDir(runTempFolder()).filePath(previous + QStringLiteral(".html")));
    }
    return true;
}

void MapView::loadUrl(const QUrl &url)
{
    ensureView();
    // An outside page must not inherit the file access that a photo page may have left switched
    // on.
    web->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    web->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    web->load(url);
}

void MapView::callFunction(const QString &name, const QVariantList &arguments,
                           const std::function<void(const QVariant &)> &result)
{
    // The name goes into the script unquoted, so anything but a plain identifier ends the call
    // here: no script runs and the callback is not called.
    static const QRegularExpression identifier(QStringLiteral("\\A[A-Za-z_$][A-Za-z0-9_$]*\\z"));
    if (!identifier.match(name).hasMatch())
        return;
    QStringList args;
    for (const QVariant &v : arguments)
        args << argumentScript(v);
    // For the name f with the arguments 3 and a text a, the script is f(3,"a"); and it runs in
    // whatever page the view holds at that moment.
    const QString script = name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QStringLiteral(");");
    ensureView();
    if (result)
        web->page()->runJavaScript(script, result);
    else
        web->page()->runJavaScript(script);
}

void MapView::onTitle(const QString &title)
{
    // The raw title goes out first for every change. After it at most one position signal follows,
    // since the forms are tried in turn and the first that parses wins.
    emit titleChanged(title);
    if (const auto w = parseMovedWaypoint(title))
        emit waypointMoved(w->index, w->latitude, w->longitude, w->elevation);
    else if (const auto p = parsePickedPosition(title))
        emit positionPicked(p->latitude, p->longitude, p->elevation);
    else if (const auto f = parseFinderPosition(title))
        emit finderMoved(f->latitude, f->longitude);
}

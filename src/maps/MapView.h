#pragma once

#include "maps/MapTitles.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QWebEnginePage;
class QWebEngineView;

// The one web view of the windows that show map pages. It loads a page text of any size (served
// from memory under the program's own URL scheme, or for the photo page from a file in the run's
// private temporary folder), runs named page functions with safely encoded arguments and turns
// the pages' title messages into signals.
class MapView : public QWidget
{
    Q_OBJECT
public:
    enum class Access { Network, LocalFiles };

    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // Registers the URL scheme of the pages; must run before the QApplication is created.
    static void registerScheme();
    // The folder whose files are served under the local asset root (by default the app's setting,
    // or the web folder beside the program's pictures).
    static void setAssetFolder(const QString &folder);

    // Loads a page; false when it is empty. LocalFiles lets the page show files of this computer
    // (the photo page).
    bool showPage(const QString &html, Access access = Access::Network);
    // Loads an outside page by its address (the online viewer); whether the program may go
    // online is the caller's matter.
    void loadUrl(const QUrl &url);
    // From now on, a link or script of the page that asks for a new window (target "_blank",
    // window.open) opens its http or https address in the system's browser, through the
    // UrlOpener seam, instead of nowhere.
    void openNewWindowsOutside();

    // Runs name(arguments): numbers go in as number text, every other value as a string literal.
    // Names must be plain identifiers. The callback, if any, gets the call's result.
    void callFunction(const QString &name, const QVariantList &arguments = {},
                      const std::function<void(const QVariant &)> &result = {});

    // The web view, created with the first page (or here).
    QWebEngineView *view() { return ensureView(); }
    bool hasView() const { return web != nullptr; }
    QWebEnginePage *page();
    QString title() const;

signals:
    void pageLoaded(bool ok);
    // Every title change, as it stands.
    void titleChanged(const QString &title);
    // Title messages in their strict forms.
    void positionPicked(double latitude, double longitude, int elevation);
    void finderMoved(double latitude, double longitude);
    void waypointMoved(int index, double latitude, double longitude, int elevation);

private:
    QWebEngineView *ensureView();
    void onTitle(const QString &title);

    void takeNewWindows();

    QWebEngineView *web = nullptr;
    QString pageKey;
    bool newWindowsOutside = false;
};

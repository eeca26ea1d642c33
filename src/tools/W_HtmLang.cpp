/*
 * Shows an online translation sheet in a web window filling the screen. Creating the window
 * displays a note and then loads the address held by App; calling openTranslationSheet again just
 * brings the open window forward.
 */
#include "tools/W_HtmLang.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "maps/MapView.h"
#include "tools/WebToolWindows.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

W_HtmLang::W_HtmLang()
{
    viewer = buildWebToolWindow(this, {607, 588}, {20, 24, 567, 515});
    QWidget *panel = centralWidget();
    closeButton = ::closeButton(panel, {556, 549, 28, 28});
    auto *anchors = new Anchors(panel);
    anchors->lock(closeButton, Anchors::Right | Anchors::Bottom);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    installWebToolMenus(this, viewer, 0);

    resize(607, 588);
    coverScreen(this);
    Event_Open();
}

void W_HtmLang::Event_Open()
{
    // Runs from the constructor, so the note and the load happen once per window and a sheet
    // already open is not reloaded.
    App &a = app();
    Message_OK(a.T(TextTranslationNote));
    // The online service's own page, not a map page: it is loaded whatever the internet flag.
    viewer->view()->load(QUrl(a.translationSheetUrl));
    viewer->update();
}

void W_HtmLang::closeEvent(QCloseEvent *event)
{
    app().FinderRes = false;
    event->accept();
}

void openTranslationSheet()
{
    W_HtmLang *w = W_HtmLang::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

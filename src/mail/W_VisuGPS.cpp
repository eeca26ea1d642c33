#include "mail/W_VisuGPS.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "app/seams/UrlOpener.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "mail/TrackUpload.h"
#include "mail/W_Upload_IGC.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "common/WindowPlacement.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {
QPushButton *iconButton(QWidget *parent, const char *name, const QImage &picture, const QRect &geometry)
{
    QPushButton *b = Placer().button(parent, name, geometry);
    b->setIcon(QPixmap::fromImage(picture));
    b->setIconSize(geometry.size() - QSize(6, 6));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    QLabel *l = Placer().label(parent, name, geometry, text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Bold, italic and underlined at 10 points, centred: the credit and the browser hint.
void markLabel(QLabel *l)
{
    QFont f = l->font();
    f.setPointSize(10);
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
}
} // namespace

QUrl W_VisuGPS::address()
{
    const App &a = app();
    return QUrl(viewerAddress(a.VisuURL, a.ServerURL, a.UploadIGC));
}

W_VisuGPS::W_VisuGPS()
{
    Placer placer;
    setObjectName(QStringLiteral("W_VisuGPS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    MenuBar1::instance().installOn(this);

    App &a = app(); // the pictures load on first use
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    panel->resize(625, 588);

    viewer = placer.make<MapView>(panel, "HTMLViewer1", {19, 24, 585, 495});
    viewer->openNewWindowsOutside();
    closeButton = iconButton(panel, "bv_Close", a.Exit22(), {577, 549, 28, 28});
    line1 = label(panel, "Lb_1", QStringLiteral("11/04/2013 15H30 - 16h50 2h52 Nombre de points : 2456"),
                  {20, 523, 486, 17});
    line2 = label(panel, "Lb_2",
                  QStringLiteral("Alti max GPS : 2456m  Vario maximum : +4.5 m/s  Vitesse maximum : 63 kmh"),
                  {20, 543, 486, 17});
    refreshButton = iconButton(panel, "bv_Refresh", a.Refresh(), {544, 549, 28, 28});
    refreshButton->setToolTip(QStringLiteral("Refresh"));
    browserButton = iconButton(panel, "bv_Externe", a.Outside(), {513, 549, 28, 28});
    credit = label(panel, "Label1", QStringLiteral("Réalisation : VisuGPS"), {8, 4, 170, 18});
    markLabel(credit);
    doarama = label(panel, "lb_Doarama", QStringLiteral("zDoarama -> navigateur externe ->"), {246, 566, 260, 18});
    markLabel(doarama);
    alwaysBrowser = placer.make<QCheckBox>(panel, "Ch_Visu_Browser", {20, 565, 290, 20});
    QFont bold = alwaysBrowser->font();
    bold.setPointSize(10);
    bold.setBold(true);
    alwaysBrowser->setFont(bold);

    // The summary lines, the browser hint and the box each have a row of their own below the
    // page, so that no caption runs into another in any language; the hint stays beside the
    // browser button it points to.
    auto *anchors = new Anchors(panel);
    anchors->lock(viewer, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    for (QWidget *w : {static_cast<QWidget *>(closeButton), static_cast<QWidget *>(refreshButton),
                       static_cast<QWidget *>(browserButton), static_cast<QWidget *>(doarama)})
        anchors->lock(w, Anchors::Bottom | Anchors::Right);
    anchors->lock(alwaysBrowser, Anchors::Bottom | Anchors::Left);
    anchors->lock(line1, Anchors::Bottom | Anchors::Left | Anchors::Right);
    anchors->lock(line2, Anchors::Bottom | Anchors::Left | Anchors::Right);
    anchors->lock(credit, Anchors::Top | Anchors::Left);
    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(this, QSize(625, 588));
    resize(625, 588 + menuWidget()->sizeHint().height());

    connect(viewer, &MapView::titleChanged, this, &W_VisuGPS::HTMLViewer1_TitleChanged);
    connect(closeButton, &QPushButton::clicked, this, &W_VisuGPS::bv_Close_Action);
    connect(refreshButton, &QPushButton::clicked, this, &W_VisuGPS::bv_Refresh_Action);
    connect(browserButton, &QPushButton::clicked, this, &W_VisuGPS::bv_Externe_Action);
    // The user's clicks only: the box's state set by code is no choice.
    connect(alwaysBrowser, &QCheckBox::clicked, this, &W_VisuGPS::Ch_Visu_Browser_Action);

    Event_Open();
    // Opened over the whole screen, with its frame and close box (maximised where a window
    // manager does that, sized to the screen where none does).
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void W_VisuGPS::Event_Open()
{
    const App &a = app();
    browserButton->setToolTip(a.T(TextShowInBrowser));
    alwaysBrowser->setText(a.T(TextAlwaysBrowser));
}

bool W_VisuGPS::fillSummary(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const std::pair<const char *, QLabel *> fields[] = {{"Lb_1", line1}, {"Lb_2", line2}, {"lb_Doarama", doarama}};
    for (const auto &[key, target] : fields) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString())
            target->setText(v.toString());
    }
    return true;
}

void W_VisuGPS::DoUpload()
{
    W_Upload_IGC::run();
}

void W_VisuGPS::bv_Close_Action()
{
    close();
}

void W_VisuGPS::bv_Refresh_Action()
{
    viewer->loadUrl(address());
    viewer->update();
}

void W_VisuGPS::bv_Externe_Action()
{
    if (App::instance() && app().urlOpener)
        app().urlOpener->openUrl(address());
}

void W_VisuGPS::Ch_Visu_Browser_Action()
{
    App &a = app();
    if (!alwaysBrowser->isChecked()) {
        a.VisuGPSNav = false;
        return;
    }
    // Saved with the other settings when they are next written.
    a.VisuGPSNav = true;
    if (a.urlOpener)
        a.urlOpener->openUrl(address());
}

void W_VisuGPS::HTMLViewer1_TitleChanged(const QString &title)
{
    Titre_Page = title;
}

void registerOnlineViewer()
{
    Openers::add(MainOpeners::UploadIGC, std::function<void()>(W_Upload_IGC::run));
    Openers::add(MainOpeners::VisuGPS, Openers::Opener([](const QString &summary) {
        W_VisuGPS *w = W_VisuGPS::instance();
        w->raise();
        w->fillSummary(summary);
        w->DoUpload();
        return true;
    }));
}

/*
 * Builds the preview window of the track in App::Thread_Trace, with a map, two tabs that act as
 * commands, and a mail form. The constructor creates the pages, wires the mail client and the
 * buttons, then calls Event_Open, which sets the captions, records the track's file as the latest
 * one and draws the map. Later tab changes go through wPanel_Change, which starts the command and
 * returns to the map. Each step takes the track from App::Thread_Trace again, so a command acts on
 * the track held at that moment. The free functions at the end register the preview with the rest
 * of the program and open it.
 */
#include "flight/W_TraceOrdi.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/RecentFiles.h"
#include "app/TextRows.h"
#include "common/ErrorProvider.h"
#include "common/WindowPlacement.h"
#include "common/Outils_Dialog.h"
#include "flight/FlightWindows.h"
#include "flight/W_HTMLVisu.h"
#include "instruments/W_ComGPS.h"
#include "jobs/TraceOrdiStep.h"
#include "mail/MailWindowParts.h"
#include "mail/SmtpSender.h"
#include "main/W_Main.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "tools/W_About.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void registerFlightScoring(); // W_HTMLVisuScore.cpp

namespace {
// These values are tab indexes, so they must follow the order of the addTab calls in the
// constructor; Traduction and wPanel_Change both depend on them.
enum : int { MapTab = 0, DetailsTab = 1, ViewerTab = 2, MailTab = 3 };

void setPointSize(QWidget *w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}
} // namespace

W_TraceOrdi::W_TraceOrdi()
{
    setObjectName(QStringLiteral("W_TraceOrdi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    installFlightMenus(this, 10);
    MenuBar1::instance().registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });

    auto *central = new QWidget(this);
    setCentralWidget(central);
    panel = new QTabWidget(central);
    panel->setObjectName(QStringLiteral("wPanel"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(20, 0, 20, 10);
    outer->addWidget(panel);

    auto *mapPage = new QWidget;
    auto *mapLayout = new QVBoxLayout(mapPage);
    mapLayout->setContentsMargins(7, 7, 7, 7);
    viewer = new MapView(mapPage);
    viewer->setObjectName(QStringLiteral("MapViewer"));
    mapLayout->addWidget(viewer);
    panel->addTab(mapPage, QString());
    // This page and the next stay empty because wPanel_Change leaves them as soon as they are
    // selected. The captions left blank here are set by Traduction.
    panel->addTab(new QWidget, QString());
    panel->addTab(new QWidget, QStringLiteral("VisuGPS"));
    panel->addTab(buildMailPage(), QStringLiteral("Mail"));

    signs = new ErrorProvider(this);
    client = new SmtpSender(this);
    client->setObjectName(QStringLiteral("IPCSocket1"));
    connect(client, &SmtpSender::mailSent, this, &W_TraceOrdi::IPCSocket1_MailSent);
    connect(client, &SmtpSender::serverError, this, &W_TraceOrdi::IPCSocket1_ServerError);
    connect(client, &SmtpSender::connectionError, this, &W_TraceOrdi::IPCSocket1_Error);
    // Editing the sender or the recipients removes every error sign, not just the sign of the
    // field being edited. This also happens when code sets the text, which matters to
    // bt_Support_Action.
    connect(from, &QLineEdit::textChanged, signs, &ErrorProvider::ClearAll);
    connect(to, &QPlainTextEdit::textChanged, signs, &ErrorProvider::ClearAll);
    clearCopySignOnEdit(*signs, cc);
    connect(sendButton, &QPushButton::clicked, this, &W_TraceOrdi::bt_Mail_Send_Action);
    connect(cancelButton, &QPushButton::clicked, this, &W_TraceOrdi::bt_Mail_Cancel_Action);
    connect(supportButton, &QPushButton::clicked, this, &W_TraceOrdi::bt_Support_Action);

    // menuWidget() is used without a null test, so the menu bar has to be installed before this
    // point. Its height is added so that the content keeps 450 pixels.
    resize(619, 450 + menuWidget()->sizeHint().height());
    // Centred over the window it is opened from.
    centreOnParentWhenShown(this, QApplication::activeWindow());
    Event_Open();
    // Connected last, so that adding the pages and filling the window do not reach wPanel_Change.
    connect(panel, &QTabWidget::currentChanged, this, &W_TraceOrdi::wPanel_Change);
}

QWidget *W_TraceOrdi::buildMailPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Each label is appended to mailLabels as it is made. Traduction gives out the captions by
    // position, so the order of the label() calls below must match its rows array.
    const auto label = [this, page](const char *name) {
        auto *l = new QLabel(page);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setPointSize(l, 12);
        mailLabels << l;
        return l;
    };
    const auto area = [page](const char *name, int lines) {
        auto *e = new QPlainTextEdit(page);
        e->setObjectName(QLatin1String(name));
        setPointSize(e, 12);
        e->setTabChangesFocus(true);
        // A positive line count fixes the height: with a line spacing of 20 pixels, two lines give
        // 2 * 20 + 12 = 52. Zero leaves the height free, which lets the body fill the stretching
        // grid row.
        if (lines > 0)
            e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 12);
        return e;
    };
    from = new QLineEdit(page);
    from->setObjectName(QStringLiteral("tx_Mail_From"));
    setPointSize(from, 12);
    to = area("tx_Mail_To", 1);
    cc = area("tx_Mail_Cc", 2);
    subject = new QLineEdit(page);
    subject->setObjectName(QStringLiteral("tx_Mail_Subject"));
    setPointSize(subject, 12);
    body = area("tx_Mail_Body", 0);
    body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    attachTrack = new QCheckBox(page);
    attachTrack->setObjectName(QStringLiteral("ch_Mail_Trace"));
    attachTrack->setChecked(true);
    sendButton = new QPushButton(page);
    sendButton->setObjectName(QStringLiteral("bt_Mail_Send"));
    cancelButton = new QPushButton(page);
    cancelButton->setObjectName(QStringLiteral("bt_Mail_Cancel"));
    supportButton = new QPushButton(page);
    supportButton->setObjectName(QStringLiteral("bt_Support"));
    progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    // Equal limits turn the bar into a busy indicator, since the sending reports no percentage
    // here.
    progress->setRange(0, 0);
    progress->hide();

    grid->addWidget(label("lb_Mail_From"), 0, 0);
    grid->addWidget(from, 0, 1);
    grid->addWidget(label("lb_Mail_To"), 1, 0);
    grid->addWidget(to, 1, 1);
    grid->addWidget(supportButton, 1, 2);
    grid->addWidget(label("lb_Mail_Cc"), 2, 0);
    grid->addWidget(cc, 2, 1);
    grid->addWidget(label("lb_Mail_Subject"), 3, 0);
    grid->addWidget(subject, 3, 1);
    grid->addWidget(label("lb_Mail_Body"), 4, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(body, 4, 1, 1, 2);
    grid->addWidget(attachTrack, 5, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(progress);
    bottom->addStretch();
    bottom->addWidget(cancelButton);
    bottom->addWidget(sendButton);
    grid->addLayout(bottom, 6, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(from, to);
    setTabOrder(to, cc);
    setTabOrder(cc, subject);
    setTabOrder(subject, body);
    setTabOrder(body, attachTrack);
    setTabOrder(attachTrack, sendButton);
    setTabOrder(sendButton, cancelButton);
    setTabOrder(cancelButton, supportButton);
    return page;
}

void W_TraceOrdi::Event_Open()
{
    Traduction();
    App &a = app();
    const std::shared_ptr<TraceIGC> trace = a.Thread_Trace;
    if (trace && !trace->fOrigine.isEmpty()) {
        // The absolute path stays valid if the working directory changes later.
        a.LastTrace = QFileInfo(trace->fOrigine).absoluteFilePath();
        Ajoute_Recent_Trace(a.LastTrace);
    } else {
        // A track without a source file, or no track at all, must not leave the path of an earlier
        // one behind.
        a.LastTrace.clear();
    }
    Maj_Map();
}

void W_TraceOrdi::Traduction()
{
    const App &a = app();
    panel->setTabText(MapTab, a.T(TextMap));
    panel->setTabText(DetailsTab, a.T(TextDetails));
    // Same order as the labels in buildMailPage: From, To, Cc, Subject, Body. A label added there
    // needs a row here, or the loop reads past the end of this array.
    const int rows[] = {TextFrom, TextTo, TextCc, TextSubject, TextBody};
    for (int i = 0; i < mailLabels.size(); ++i)
        mailLabels[i]->setText(a.T(rows[i]));
    sendButton->setText(a.T(TextSend));
    cancelButton->setText(a.T(TextCancel));
    supportButton->setText(a.T(TextSupport));
    attachTrack->setText(a.T(TextAttachTrack));
    // With no pilot address stored, the sender field keeps what it holds.
    if (!a.MailPilote.isEmpty())
        from->setText(a.MailPilote);
}

void W_TraceOrdi::Maj_Map()
{
    const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
    // A track without a good point has no line to draw.
    if (!trace || trace->Tb_Good_Points.empty())
        return;
    LeafMap map;
    map.LeafTrace = trace;
    map.Data_PM(true);
    const QString built = map.Html_PM();
    // Counted before the test for an empty result, so mapBuilds() includes a build that produced
    // no page.
    ++builds;
    if (built.isEmpty())
        return;
    // Reached only with a built page; on the earlier returns both the stored page and the viewer
    // stay as they were.
    page = map.BuiltPage;
    viewer->showPage(page);
}

void W_TraceOrdi::wPanel_Change(int tab)
{
    if (tab == DetailsTab) {
        openFlightView();
        // This emits currentChanged again and re-enters wPanel_Change with MapTab, which matches
        // neither branch, so the recursion ends there. Going back to the map also lets the same
        // tab be clicked again to repeat its command.
        panel->setCurrentIndex(MapTab);
    } else if (tab == ViewerTab) {
        Lance_VisuGPS();
        panel->setCurrentIndex(MapTab);
    }
}

void W_TraceOrdi::Lance_VisuGPS()
{
    // The local pointer keeps the track alive during the launch even if App::Thread_Trace is
    // replaced; without a track nothing is started.
    if (const std::shared_ptr<TraceIGC> trace = app().Thread_Trace)
        launchOnlineViewer(trace);
}

void showTrackPreview()
{
    const std::shared_ptr<TraceIGC> trace = app().Thread_Trace;
    // Tested before instance() is called, because creating the window already reads the track and
    // draws its map.
    if (!trace || !trace->Decodage)
        return;
    W_TraceOrdi *w = W_TraceOrdi::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void registerTrackPreviewAndScoring()
{
    // The same function is registered by two routes, as the track preview hook and under
    // TrackPreviewOpener, so both lead to the one window.
    registerTrackPreview(showTrackPreview);
    Openers::add(TrackPreviewOpener, std::function<void()>(showTrackPreview));
    registerFlightScoring();
}

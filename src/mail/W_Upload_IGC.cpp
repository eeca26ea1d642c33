/*
 * Runs one track upload in a modal dialog that is driven entirely by a 100 ms timer. Event_Open
 * starts the timer and the TrackUpload, and each tick reads the upload's state rather than waiting
 * for its signal. Cancel, Escape and the close box only set Arret; the next tick acts on it. Each
 * way out goes through end(), which stops the timer before the dialog closes.
 */
#include "mail/W_Upload_IGC.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "mail/TrackUpload.h"
#include "mail/W_VisuGPS.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

int &W_Upload_IGC::idleTimeoutMs()
{
    // Handed out by reference, so a caller can change it. Event_Open reads it, so a new value
    // applies from the next upload on.
    static int ms = 60000;
    return ms;
}

void W_Upload_IGC::run()
{
    if (W_Upload_IGC *running = ifOpen()) {
        running->raise();
        return;
    }
    W_Upload_IGC *w = instance();
    w->Event_Open();
    w->exec();
}

W_Upload_IGC::W_Upload_IGC()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Upload_IGC"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QString());
    resize(389, 152);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centres on the free screen area: 1920 by 1040 at the origin puts the 389 by 152 window
        // at 765, 444.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    progress = placer.make<QProgressBar>(this, "CountProgress", {20, 66, 349, 20});
    progress->setRange(0, 0); // no end known: the bar only shows that something goes on
    progress->setTextVisible(false);
    stop = placer.button(this, "bt_Stop", {289, 112, 80, 20}, app().T(TextCancel));
    // Otherwise Enter would press Cancel, as QDialog makes its buttons auto-default.
    stop->setAutoDefault(false);
    description = placer.label(this, "lb_Description", {20, 25, 341, 20},
                               app().T(OwnText::byteCount).arg(FormatLen(0)));
    description->setTextFormat(Qt::PlainText);

    timer = new QTimer(this);
    timer->setInterval(100);
    upload = new TrackUpload(this);

    connect(stop, &QPushButton::clicked, this, &W_Upload_IGC::bt_Stop_Action);
    connect(timer, &QTimer::timeout, this, &W_Upload_IGC::UpdateTimer_Action);
}

void W_Upload_IGC::Event_Open()
{
    Arret = false;
    progress->setVisible(true);
    timer->start();
    App &a = app();
    upload->setIdleTimeout(idleTimeoutMs());
    upload->start(a.UploadIGC, a.ServerURL);
}

void W_Upload_IGC::bt_Stop_Action()
{
    Arret = true;
}

// The base version is not called, so the dialog stays up until a tick has aborted the transfer.
void W_Upload_IGC::reject()
{
    bt_Stop_Action();
}

void W_Upload_IGC::UpdateTimer_Action()
{
    description->setText(app().T(OwnText::byteCount).arg(FormatLen(upload->BytesEnv())));
    // A stop wins over an answer that came since the last tick.
    if (Arret) {
        upload->abort();
        if (W_VisuGPS *viewer = W_VisuGPS::ifOpen())
            viewer->close();
        end(QDialog::Rejected);
        return;
    }
    if (!upload->allFinished())
        return;
    if (upload->succeeded()) {
        Actu_VisuGPS();
        end(QDialog::Accepted);
        return;
    }
    // The viewer would show a track the server does not have.
    const QString why = upload->failure();
    if (W_VisuGPS *viewer = W_VisuGPS::ifOpen())
        viewer->close();
    // Ends first, so no further tick can report the same failure while the message is up. The text
    // was copied beforehand because the upload belongs to this window.
    end(QDialog::Rejected);
    Message_OK(why);
}

void W_Upload_IGC::end(int result)
{
    progress->hide();
    description->hide();
    timer->stop();
    // Closes through done(), since reject() here would only ask for a stop.
    QDialog::done(result);
}

void W_Upload_IGC::Actu_VisuGPS()
{
    App &a = app();
    if (a.VisuGPSNav) {
        // The browser takes over, so a viewer window left open would still show the earlier track.
        if (W_VisuGPS *viewer = W_VisuGPS::ifOpen())
            viewer->close();
        if (a.urlOpener)
            a.urlOpener->openUrl(W_VisuGPS::address());
        return;
    }
    W_VisuGPS::instance()->bv_Refresh_Action();
}

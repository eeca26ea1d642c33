#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TrackUpload;

// The small modal window of a track upload: it sends App::UploadIGC to the online viewer's
// server, shows the bytes sent on its timer and a Cancel button, and when the server has taken
// the track points the online viewer at it (in the viewer window, or in the browser with
// App::VisuGPSNav). A failed upload closes the viewer window and tells the user why; a stop
// closes it silently. Each upload has a window of its own.
class W_Upload_IGC : public QDialog, public SingleWindow<W_Upload_IGC>
{
    Q_OBJECT

public:
    // Opens the window, uploads App::UploadIGC and returns once the window has closed.
    static void run();

    // The stop the user asked for; the next tick acts on it.
    bool Arret = false;

    // Starts the upload and the timer, without the modal loop (run() adds it).
    void Event_Open();
    void bt_Stop_Action();
    // One tick: shows the count, then ends the window on a stop or once the upload is over.
    void UpdateTimer_Action();
    // Points the online viewer at the uploaded copy.
    void Actu_VisuGPS();

    QProgressBar *CountProgress() const { return progress; }
    QPushButton *bt_Stop() const { return stop; }
    QLabel *lb_Description() const { return description; }
    QTimer *UpdateTimer() const { return timer; }
    TrackUpload *MyPostSocket() const { return upload; }

    // How long a transfer may make no progress before it counts as failed.
    static int &idleTimeoutMs();

protected:
    // Escape and the close box ask for a stop, like Cancel: the tick closes the window.
    void reject() override;

private:
    friend class SingleWindow<W_Upload_IGC>;
    W_Upload_IGC();

    // Stops the timer and the count, and closes the window.
    void end(int result);

    QProgressBar *progress;
    QPushButton *stop;
    QLabel *description;
    QTimer *timer;
    TrackUpload *upload;
};

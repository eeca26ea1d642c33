#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class ErrorProvider;
class MapView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class SmtpSender;

// The preview of a track that is not in the logbook (a file, or a flight of an instrument or a
// card), held in App::Thread_Trace: its map, built once when the window opens; the details and
// online-viewer tabs, which act as commands on the track App::Thread_Trace holds then and
// return to the map; and a mail form that sends the track as IGC and GPX files. Nothing here
// writes to the logbook. The mail form is in W_TraceOrdiMail.cpp.
class W_TraceOrdi : public QMainWindow, public SingleWindow<W_TraceOrdi>
{
    Q_OBJECT

public:
    void Traduction();
    void wPanel_Change(int tab);
    // The track's map page into MapViewer.
    void Maj_Map();
    // Checks the viewer's two servers, writes the upload copy and starts the upload.
    void Lance_VisuGPS();

    // The mail form.
    bool Mail_Verif();
    void Mail_Expe();
    void bt_Mail_Send_Action();
    void bt_Mail_Cancel_Action();
    void bt_Support_Action();
    void IPCSocket1_MailSent();
    void IPCSocket1_ServerError(int code, const QString &text);
    void IPCSocket1_Error(const QString &detail);

    QTabWidget *wPanel() const { return panel; }
    MapView *MapViewer() const { return viewer; }
    QLineEdit *tx_Mail_From() const { return from; }
    QPlainTextEdit *tx_Mail_To() const { return to; }
    QPlainTextEdit *tx_Mail_Cc() const { return cc; }
    QLineEdit *tx_Mail_Subject() const { return subject; }
    QPlainTextEdit *tx_Mail_Body() const { return body; }
    QCheckBox *ch_Mail_Trace() const { return attachTrack; }
    QPushButton *bt_Mail_Send() const { return sendButton; }
    QPushButton *bt_Mail_Cancel() const { return cancelButton; }
    QPushButton *bt_Support() const { return supportButton; }
    QProgressBar *ProgressBar1() const { return progress; }
    ErrorProvider *ErrorProvider1() const { return signs; }
    SmtpSender *IPCSocket1() const { return client; }

    // The map page built at opening (empty when none was), and how many were built.
    QString mapPage() const { return page; }
    int mapBuilds() const { return builds; }

private:
    friend class SingleWindow<W_TraceOrdi>;
    W_TraceOrdi();
    void Event_Open();
    QWidget *buildMailPage();

    QTabWidget *panel;
    MapView *viewer;
    QList<QLabel *> mailLabels;
    QLineEdit *from;
    QPlainTextEdit *to;
    QPlainTextEdit *cc;
    QLineEdit *subject;
    QPlainTextEdit *body;
    QCheckBox *attachTrack;
    QPushButton *sendButton;
    QPushButton *cancelButton;
    QPushButton *supportButton;
    QProgressBar *progress;
    ErrorProvider *signs;
    SmtpSender *client;
    bool mailError = false; // the sending under way met a relay error
    QString page;
    int builds = 0;
};

// Shows App::Thread_Trace in the preview: the open preview comes to the front, else a new one
// opens on it. Nothing without a decoded track.
void showTrackPreview();

// The preview, the reading of track files into it, and the flight view's scoring.
void registerTrackPreviewAndScoring();

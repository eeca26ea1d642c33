#pragma once

#include "common/SingleWindow.h"

#include <QString>
#include <QWidget>

class ErrorProvider;
class FormPoster;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct FormAnswer;

// The support request: the pilot's name, address and usual instrument, a subject and a
// message, posted as a web form to the support page with the installation's description
// appended. The page's answer decides: an empty page means the request was taken. The opener
// calls Traduction once on the fresh window, then showModal.
class W_Support : public QWidget, public SingleWindow<W_Support>
{
    Q_OBJECT

public:
    void Traduction();
    // Shows the window and waits until it closes.
    void showModal();

    void pbSend_Action();
    void pbCancel_Action();
    bool Valid_Mail();
    static bool ValidEmailAdress(const QString &text);
    void Post_Mail();
    // The block appended to the message: usual instrument, version, system and folders.
    QString Param_Vantil() const;
    void socket1_PageReceived(const FormAnswer &answer);

    QLabel *lib_From() const { return fromLabel; }
    QLabel *lib_AdMail() const { return addressLabel; }
    QLabel *lib_xGPS() const { return gpsLabel; }
    QLabel *lib_Subject() const { return subjectLabel; }
    QLabel *lib_Body() const { return bodyLabel; }
    QLineEdit *tx_From() const { return from; }
    QLineEdit *tx_Admail() const { return address; }
    QPlainTextEdit *Tx_GPS() const { return gps; }
    QComboBox *PopSubject() const { return subject; }
    QPlainTextEdit *tx_Body() const { return body; }
    QPushButton *pbSend() const { return send; }
    QPushButton *pbCancel() const { return cancel; }
    ErrorProvider *ErrorProvider1() const { return signs; }
    FormPoster *socket1() const { return client; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_Support>;
    W_Support();
    void AddMenuHandlers();
    void tx_Admail_LostFocus();

    QLabel *fromLabel, *addressLabel, *gpsLabel, *subjectLabel, *bodyLabel;
    QLineEdit *from;
    QLineEdit *address;
    QPlainTextEdit *gps;
    QComboBox *subject;
    QPlainTextEdit *body;
    QPushButton *send, *cancel;
    ErrorProvider *signs;
    FormPoster *client;
};

// The support menu command: a fresh support window, filled and shown modally. A window
// already open is brought to the front instead.
void openSupportWindow();

#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Sending a flight's track copy to the online viewer's server, and the address at which the
// viewer then shows it.
//
// The server's script reads one multipart/form-data body in the form it was written for: the
// boundary parameter follows the media type after a comma, the field "userfile" comes twice
// (first the file's name as a plain value, then the file itself with its own length), and the
// body ends with the closing delimiter and two line ends. The body is built here by hand, byte
// for byte, rather than by a generic multipart writer.

// The boundary: eight hyphens and "0xKhTmLbOuNdArY". Delimiter lines put "--" in front of it.
inline constexpr char UploadBoundary[] = "--------0xKhTmLbOuNdArY";
// The request's Content-Type header value.
QByteArray uploadContentType();

// The content type of a file part: by the file's extension as the program's file dialogs
// declare it ("trace/igc" for track files); the type name "text" is "text/plain"; anything else
// "application/octet-stream".
QString GetInternetType(const QString &fileName);
// A byte count in plain decimal digits.
QString FormatLen(qint64 count);

// The whole request body for one file sent under `fieldName`.
QByteArray uploadBody(const QString &fieldName, const QString &fileName, const QByteArray &content);

// Where the upload goes: the server's folder followed directly by "transfert.php".
QUrl uploadAddress(const QString &serverUrl);
// The viewer page for an uploaded copy: the viewer's address, the server's folder and the
// copy's file name, joined as they stand.
QString viewerAddress(const QString &visuUrl, const QString &serverUrl, const QString &uploadCopy);

// One upload of a track copy. It posts the body without waiting; the caller polls
// allFinished() (or takes finished()). The upload counts as done only when the server took
// the request (a 2xx answer) and then serves the copy at its folder, as the viewer will fetch
// it there; anything else (no connection, no answer within the idle time-out, an error status,
// a copy the server does not serve) is a failure with a text for the user.
class TrackUpload : public QObject
{
    Q_OBJECT

public:
    explicit TrackUpload(QObject *parent = nullptr);
    ~TrackUpload() override;

    // How long the transfer may go without any progress before it is given up.
    void setIdleTimeout(int ms) { idleMs = ms; }

    // Reads the copy and posts it to uploadAddress(serverUrl). A copy that cannot be read ends
    // the upload at once as a failure, with nothing posted.
    void start(const QString &uploadCopy, const QString &serverUrl);
    // Stops the transfer; the upload is over, neither done nor failed.
    void abort();

    // Body bytes sent so far.
    qint64 BytesEnv() const { return sent; }
    qint64 bodySize() const { return bodyBytes; }
    // The upload is over: done, failed or stopped.
    bool allFinished() const { return over; }
    bool succeeded() const { return over && done && failureText.isEmpty(); }
    // Why it failed, for the user; empty otherwise.
    QString failure() const { return failureText; }

signals:
    void finished(bool ok);

private:
    void watch(QNetworkReply *r);
    void posted();
    void checked();
    void timedOut();
    void fail(const QString &why);
    void succeed();
    void drop();

    std::unique_ptr<QNetworkAccessManager> network;
    QPointer<QNetworkReply> reply;
    QTimer *idle;
    int idleMs = 60000;
    QUrl storedAt;
    qint64 sent = 0;
    qint64 bodyBytes = 0;
    bool over = false;
    bool done = false;
    QString failureText;
};

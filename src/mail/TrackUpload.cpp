/*
 * Uploads a track copy to the server in two steps and reports the end through finished. start
 * posts the file as a multipart form, posted judges the answer and asks for the headers of the
 * stored copy, and checked decides whether the copy is really there. Both requests share the reply
 * pointer and the idle timer, so drop must release the first before watch takes the second. Once
 * over is set, late events are ignored.
 */
#include "mail/TrackUpload.h"

#include "app/OwnTexts.h"
#include "app/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {
const QByteArray crlf = QByteArrayLiteral("\r\n");

QByteArray delimiterLine()
{
    return QByteArrayLiteral("--") + UploadBoundary + crlf;
}

// The file types the program's dialogs declare, by extension, with their type names.
struct DeclaredType
{
    const char *extension;
    const char *typeName;
};
constexpr DeclaredType declaredTypes[] = {{"igc", "trace/igc"}, {"txt", "text"}};
} // namespace

QByteArray uploadContentType()
{
    return QByteArrayLiteral("multipart/form-data, boundary=") + UploadBoundary;
}

// The case of the extension does not matter: "flight.IGC" gives "trace/igc". A declared name of
// just "text" is completed to "text/plain", and an unlisted extension counts as raw bytes.
QString GetInternetType(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const DeclaredType &t : declaredTypes) {
        if (extension == QLatin1String(t.extension)) {
            const QString name = QString::fromLatin1(t.typeName);
            return name == QLatin1String("text") ? QStringLiteral("text/plain") : name;
        }
    }
    return QStringLiteral("application/octet-stream");
}

QString FormatLen(qint64 count)
{
    return QString::number(count);
}

// The boundary here must be the one uploadContentType announces, or the server could not split the
// parts.
QByteArray uploadBody(const QString &fieldName, const QString &fileName, const QByteArray &content)
{
    const QByteArray field = fieldName.toUtf8();
    const QByteArray name = fileName.toUtf8();
    QByteArray body;
    body.reserve(content.size() + 400);
    // The file's name as a plain value, then the file itself under the same field.
    body += delimiterLine();
    body += "Content-Disposition: form-data; name=\"" + field + "\"" + crlf + crlf;
    body += name + crlf;
    body += delimiterLine();
    body += "Content-Disposition: form-data; name=\"" + field + "\"; filename=\"" + name + "\"" + crlf;
    body += "Content-Type: " + GetInternetType(fileName).toLatin1() + crlf;
    body += "Content-Length: " + FormatLen(content.size()).toLatin1() + crlf;
    body += "Content-Transfer-Encoding: binary" + crlf + crlf;
    body += content;
    // This line end belongs to the delimiter that follows and not to the content, so the track
    // keeps its exact length.
    body += crlf;
    // The closing delimiter, then two line ends.
    body += QByteArrayLiteral("--") + UploadBoundary + "--" + crlf + crlf;
    return body;
}

// Joined as plain text, so serverUrl must bring its own closing slash, here as for the stored
// copy's address.
QUrl uploadAddress(const QString &serverUrl)
{
    return QUrl(serverUrl + QStringLiteral("transfert.php"));
}

QString viewerAddress(const QString &visuUrl, const QString &serverUrl, const QString &uploadCopy)
{
    return visuUrl + serverUrl + QFileInfo(uploadCopy).fileName();
}

TrackUpload::TrackUpload(QObject *parent)
    : QObject(parent), network(std::make_unique<QNetworkAccessManager>()), idle(new QTimer(this))
{
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, &TrackUpload::timedOut);
}

TrackUpload::~TrackUpload()
{
    drop();
}

// A copy that cannot be read is reported before this returns, so finished has to be connected
// before the call.
void TrackUpload::start(const QString &uploadCopy, const QString &serverUrl)
{
    QFile file(uploadCopy);
    if (uploadCopy.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        fail(T(OwnText::uploadCopyUnreadable) + QLatin1Char(' ') + uploadCopy);
        return;
    }
    const QByteArray content = file.readAll();
    // A read that breaks off would otherwise send a shortened track as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        fail(T(OwnText::uploadCopyUnreadable) + QLatin1Char(' ') + uploadCopy);
        return;
    }
    const QString name = QFileInfo(uploadCopy).fileName();
    const QByteArray body = uploadBody(QStringLiteral("userfile"), name, content);
    bodyBytes = body.size();
    storedAt = QUrl(serverUrl + name);

    QNetworkRequest request(uploadAddress(serverUrl));
    request.setHeader(QNetworkRequest::ContentTypeHeader, uploadContentType());
    // A redirected POST would arrive as a GET without the track: a 3xx answer is not a success.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *r = network->post(request, body);
    connect(r, &QNetworkReply::uploadProgress, this, [this](qint64 bytesSent, qint64) {
        sent = std::max(sent, bytesSent); // the end of a transfer may report 0
        idle->start(idleMs);
    });
    connect(r, &QNetworkReply::finished, this, &TrackUpload::posted);
    watch(r);
}

// The reply in progress; any sign of life from it restarts the idle time-out.
void TrackUpload::watch(QNetworkReply *r)
{
    reply = r;
    connect(r, &QNetworkReply::metaDataChanged, idle, [this] { idle->start(idleMs); });
    connect(r, &QNetworkReply::readyRead, idle, [this] { idle->start(idleMs); });
    idle->start(idleMs);
}

namespace {
// Why a finished reply is not a success; empty when it is one.
QString refusal(QNetworkReply *r)
{
    // The status goes before the reply's own error, so a 404 reads "HTTP 404". It also catches a
    // 302, which is no error to Qt when redirects are not followed.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 0 && (status < 200 || status > 299))
        return QStringLiteral("HTTP %1").arg(status);
    if (r->error() != QNetworkReply::NoError)
        return r->errorString();
    if (status == 0)
        return T(OwnText::uploadNoAnswer);
    return {};
}
} // namespace

void TrackUpload::posted()
{
    QNetworkReply *r = reply;
    if (!r || over)
        return;
    // Read before drop, which lets go of the reply.
    const QString why = refusal(r);
    drop();
    if (!why.isEmpty()) {
        fail(why);
        return;
    }
    // The server took the request; the viewer will fetch the copy from its folder.
    QNetworkRequest request(storedAt);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // HEAD brings the status and the type without loading the track again. Redirects may be
    // followed here, as no body can be lost, but not from https to http.
    QNetworkReply *check = network->head(request);
    connect(check, &QNetworkReply::finished, this, &TrackUpload::checked);
    watch(check);
}

void TrackUpload::checked()
{
    QNetworkReply *r = reply;
    if (!r || over)
        return;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A page served in place of the copy (a "not found" page with status 200) is HTML; a track is not.
    const bool page = r->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QLatin1String("text/html"), Qt::CaseInsensitive);
    const bool stored = r->error() == QNetworkReply::NoError && status >= 200 && status <= 299 && !page;
    drop();
    if (!stored) {
        fail(T(OwnText::uploadNotStored));
        return;
    }
    succeed();
}

// Serves both requests: silence during the check fails the upload just as silence during the post
// does.
void TrackUpload::timedOut()
{
    if (over)
        return;
    drop();
    fail(T(OwnText::uploadNoAnswer));
}

// The state is complete before the signal, so a slot that asks for the outcome finds it.
void TrackUpload::fail(const QString &why)
{
    over = true;
    done = false;
    failureText = T(OwnText::uploadFailed) + QLatin1Char(' ') + why;
    emit finished(false);
}

void TrackUpload::succeed()
{
    over = true;
    done = true;
    emit finished(true);
}

// Ends the upload without emitting finished; a caller that aborts must not wait for the signal.
void TrackUpload::abort()
{
    drop();
    over = true;
}

// Disconnects from both receivers, since watch ties its signals to the timer and the others go to
// this object. That comes before abort(), which emits finished at once and would call back into
// posted or checked. The deletion is put off because this may run inside a signal of that same
// reply.
void TrackUpload::drop()
{
    idle->stop();
    if (QNetworkReply *r = reply) {
        reply.clear();
        r->disconnect(this);
        r->disconnect(idle);
        if (!r->isFinished())
            r->abort();
        r->deleteLater();
    }
}

/*
 * Streams the body of one network reply into a FileWriter and commits it after a good end. Chunks
 * go through store as they arrive, and transferEnded writes the remainder, checks the status and
 * commits. The reply pointer marks a running transfer; the paths that end one clear it and drop
 * the writer before emitting finished, so a slot may call start again.
 */
#include "common/FileDownload.h"

#include "common/FileWriting.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

FileDownload::FileDownload(QObject *parent) : QObject(parent), network(std::make_unique<QNetworkAccessManager>()) {}

FileDownload::~FileDownload()
{
    abort();
}

void FileDownload::start(const QUrl &address, const QString &targetPath, int idleMs)
{
    abort();
    target = targetPath;
    try {
        out = std::make_unique<FileWriter>(target);
    } catch (const FileWriteError &e) {
        const QString why = unwrittenFileMessage(e);
        // Deferred to the event loop so that finished does not fire while start is still running.
        QTimer::singleShot(0, this, [this, why] { emit finished(false, why); });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(idleMs);
    reply = network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (reply)
            store(reply->readAll());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &FileDownload::progress);
    connect(reply, &QNetworkReply::finished, this, &FileDownload::transferEnded);
}

bool FileDownload::store(const QByteArray &bytes)
{
    try {
        if (out)
            out->write(bytes);
        return bool(out);
    } catch (const FileWriteError &e) {
        const QString why = unwrittenFileMessage(e);
        // Aborting first clears the reply, so transferEnded cannot report the same transfer a
        // second time.
        abort();
        emit finished(false, why);
        return false;
    }
}

void FileDownload::transferEnded()
{
    QNetworkReply *r = reply;
    if (!r)
        return;
    const QByteArray rest = r->readAll();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = r->error() == QNetworkReply::NoError && status == 200;
    const QString error = r->errorString();
    reply.clear();
    r->deleteLater();
    if (!ok) {
        // The status is 0 when no HTTP answer came; then the network's own text is given.
        fail(status > 0 ? QStringLiteral("HTTP %1").arg(status) : error);
        return;
    }
    // A failed store has already emitted finished, so nothing more is reported here.
    if (!store(rest))
        return;
    try {
        out->commit();
    } catch (const FileWriteError &e) {
        fail(unwrittenFileMessage(e));
        return;
    }
    out.reset();
    emit finished(true, {});
}

void FileDownload::fail(const QString &why)
{
    out.reset(); // an unfinished file never reaches its name
    emit finished(false, why);
}

void FileDownload::abort()
{
    if (QNetworkReply *r = reply) {
        reply.clear();
        // Disconnecting must come before abort(), which makes the reply emit finished and would
        // otherwise lead into transferEnded.
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    out.reset();
}

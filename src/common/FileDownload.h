#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class FileWriter;
class QNetworkAccessManager;
class QNetworkReply;

// One GET whose body goes into a file through the checked writer: the file takes its name only
// once the whole answer arrived with status 200, so a broken transfer never leaves a partial
// file. A transfer that stays silent for `idleMs` is ended. `finished` comes once, on the
// event loop, unless abort() came first.
class FileDownload : public QObject
{
    Q_OBJECT

public:
    explicit FileDownload(QObject *parent = nullptr);
    ~FileDownload() override;

    void start(const QUrl &address, const QString &targetPath, int idleMs = 30000);
    // Stops the transfer; nothing reaches the target. No `finished` follows.
    void abort();

    bool running() const { return !reply.isNull(); }
    QString path() const { return target; }

signals:
    void progress(qint64 received, qint64 total);
    // ok: the body is at path(). Otherwise `why` says what failed (HTTP status, the network's
    // reason or the file that could not be written) and the target is unchanged.
    void finished(bool ok, const QString &why);

private:
    bool store(const QByteArray &bytes);
    void transferEnded();
    void fail(const QString &why);

    std::unique_ptr<QNetworkAccessManager> network;
    QPointer<QNetworkReply> reply;
    QString target;
    std::unique_ptr<FileWriter> out;
};

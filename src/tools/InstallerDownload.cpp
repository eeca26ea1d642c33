#include "tools/InstallerDownload.h"

#include "app/App.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <algorithm>
#include <cmath>

int downloadProgressValue(qint64 received, qint64 total, int maximum)
{
    if (total <= 0)
        return -1;
    const double v = std::round(double(received) / double(total) * maximum);
    return int(std::clamp(v, 0.0, double(maximum)));
}

bool verifyDetachedSignature(const QString &file, const QString &signature, const QString &keyring, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (keyring.isEmpty() || !QFileInfo(keyring).isFile())
        return refuse(app().T(OwnText::installerNoSigningKey));
    // gpgv keeps nothing, but wants a home: a private one, never the user's.
    const QString home = QDir(runTempFolder()).filePath(QStringLiteral("gnupg"));
    QDir().mkpath(home);
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess gpgv;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GNUPGHOME"), home);
    gpgv.setProcessEnvironment(env);
    gpgv.setProcessChannelMode(QProcess::MergedChannels);
    gpgv.start(QStringLiteral("gpgv"), {QStringLiteral("--homedir"), home, QStringLiteral("--keyring"),
                                         QFileInfo(keyring).absoluteFilePath(), QStringLiteral("--"),
                                         signature, file});
    if (!gpgv.waitForStarted(10000))
        return refuse(app().T(OwnText::installerCheckerMissing));
    if (!gpgv.waitForFinished(60000)) {
        gpgv.kill();
        gpgv.waitForFinished(1000);
        return refuse(app().T(OwnText::installerCheckerSilent));
    }
    if (gpgv.exitStatus() != QProcess::NormalExit || gpgv.exitCode() != 0)
        return refuse(app().T(OwnText::installerSignatureRejected) + QLatin1Char(' ')
                      + QString::fromLocal8Bit(gpgv.readAll()).trimmed());
    return true;
}

InstallerDownload::InstallerDownload(QObject *parent)
    : QObject(parent), network(std::make_unique<QNetworkAccessManager>())
{
}

InstallerDownload::~InstallerDownload()
{
    if (running())
        abort();
}

void InstallerDownload::start(const QUrl &url, const QString &folder, const QString &fileName)
{
    address = url;
    targetPath = QDir(folder).filePath(fileName);
    signaturePath = targetPath + QStringLiteral(".sig");
    fetchingSignature = false;
    // A file left by an earlier download in this run is replaced, never written through.
    QFile::remove(targetPath);
    QFile::remove(signaturePath);
    if (begin(targetPath))
        fetch(address, true);
}

bool InstallerDownload::begin(const QString &path)
{
    try {
        out = std::make_unique<FileWriter>(path);
    } catch (const FileWriteError &e) {
        fail(unwrittenFileMessage(e));
        return false;
    }
    return true;
}

bool InstallerDownload::store(const QByteArray &bytes)
{
    try {
        if (!out)
            return false;
        out->write(bytes);
    } catch (const FileWriteError &e) {
        abort();
        fail(unwrittenFileMessage(e));
        return false;
    }
    return true;
}

void InstallerDownload::fetch(const QUrl &url, bool reportProgress)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply = network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (reply)
            store(reply->readAll());
    });
    if (reportProgress)
        connect(reply, &QNetworkReply::downloadProgress, this, &InstallerDownload::progress);
    connect(reply, &QNetworkReply::finished, this, &InstallerDownload::transferEnded);
}

void InstallerDownload::transferEnded()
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
        fail(app().T(OwnText::installerDownloadFailed) + QLatin1Char(' ')
             + (status > 0 ? QStringLiteral("HTTP %1").arg(status) : error));
        return;
    }
    if (!store(rest))
        return;
    try {
        out->commit();
    } catch (const FileWriteError &e) {
        fail(unwrittenFileMessage(e));
        return;
    }
    out.reset();
    if (!fetchingSignature) {
        fetchingSignature = true;
        if (!begin(signaturePath))
            return;
        QUrl sigUrl = address;
        sigUrl.setPath(address.path() + QStringLiteral(".sig"));
        fetch(sigUrl, false);
        return;
    }
    QString why;
    if (!verifyDetachedSignature(targetPath, signaturePath, app().installerKeyring, &why)) {
        fail(why);
        return;
    }
    QFile::remove(signaturePath);
    emit finished(true, {});
}

void InstallerDownload::fail(const QString &why)
{
    removeFiles();
    emit finished(false, why);
}

void InstallerDownload::removeFiles()
{
    out.reset(); // an unfinished file never reaches its name
    QFile::remove(targetPath);
    QFile::remove(signaturePath);
}

void InstallerDownload::abort()
{
    if (QNetworkReply *r = reply) {
        reply.clear();
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    removeFiles();
}

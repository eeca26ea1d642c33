/*
 * Fetches an installer and then its signature, one after the other through a single FileDownload,
 * and reports success only once gpgv has accepted the pair. start() sets the paths and begins the
 * first transfer; the end of a transfer arrives in transferEnded(), where fetchingSignature tells
 * which of the two it was. A failed transfer or a refused signature goes through fail(), which
 * clears the folder before it reports.
 */
#include "tools/InstallerDownload.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/FileDownload.h"
#include "common/RunTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>

int downloadProgressValue(qint64 received, qint64 total, int maximum)
{
    if (total <= 0)
        return -1;
    // 1 byte of 3 on a bar of 200 gives 66.67, so 67; when more bytes arrive than were announced,
    // the bar stops at 200.
    const double v = std::round(double(received) / double(total) * maximum);
    return int(std::clamp(v, 0.0, double(maximum)));
}

bool installerCanBeChecked()
{
    const QString keyring = app().installerKeyring;
    return !keyring.isEmpty() && QFileInfo(keyring).isFile();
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
    // Merged so that readAll() below also returns what gpgv writes to standard error, which ends
    // up in the refusal text.
    gpgv.setProcessChannelMode(QProcess::MergedChannels);
    // "--" ends the options, so a path beginning with "-" is not read as one. The keyring path is
    // made absolute because gpgv looks for a bare file name in its home folder.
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

InstallerDownload::InstallerDownload(QObject *parent) : QObject(parent), transfer(new FileDownload(this))
{
    connect(transfer, &FileDownload::progress, this, [this](qint64 received, qint64 total) {
        // Only the installer's bytes move the bar; those of the signature would send it back to
        // the start.
        if (!fetchingSignature)
            emit progress(received, total);
    });
    connect(transfer, &FileDownload::finished, this, &InstallerDownload::transferEnded);
}

InstallerDownload::~InstallerDownload()
{
    // Only a transfer under way is undone: after a finished download the installer must outlive
    // this object.
    if (running())
        abort();
}

bool InstallerDownload::running() const
{
    return transfer->running();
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
    transfer->start(address, targetPath);
}

void InstallerDownload::transferEnded(bool ok, const QString &why)
{
    if (!ok) {
        fail(app().T(OwnText::installerDownloadFailed) + QLatin1Char(' ') + why);
        return;
    }
    if (!fetchingSignature) {
        fetchingSignature = true;
        QUrl sigUrl = address;
        // The suffix goes on the path, so a query stays behind it: "/a.bin?x=1" becomes
        // "/a.bin.sig?x=1".
        sigUrl.setPath(address.path() + QStringLiteral(".sig"));
        transfer->start(sigUrl, signaturePath);
        return;
    }
    QString reason;
    if (!verifyDetachedSignature(targetPath, signaturePath, app().installerKeyring, &reason)) {
        fail(reason);
        return;
    }
    QFile::remove(signaturePath);
    emit finished(true, {});
}

void InstallerDownload::fail(const QString &why)
{
    // The files go before the signal, so a receiver that calls start() again from it does not lose
    // the new download.
    removeFiles();
    emit finished(false, why);
}

void InstallerDownload::removeFiles()
{
    QFile::remove(targetPath);
    QFile::remove(signaturePath);
}

void InstallerDownload::abort()
{
    transfer->abort();
    removeFiles();
}

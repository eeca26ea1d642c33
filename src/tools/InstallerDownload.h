#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class FileDownload;

// The progress bar's value: received / total of `maximum`, rounded, clamped; -1 when the
// size is not known (the bar then runs without an end).
int downloadProgressValue(qint64 received, qint64 total, int maximum);

// Checks the detached signature `signature` of `file` with gpgv against the public keys in
// `keyring` (an OpenPGP key file). False, with the reason in *why, when there is no key file,
// gpgv cannot run, or the signature does not match.
bool verifyDetachedSignature(const QString &file, const QString &signature, const QString &keyring,
                             QString *why = nullptr);

// True when App::installerKeyring names a key file, so that a downloaded installer can be
// checked; without one no download is offered.
bool installerCanBeChecked();

// Downloads the installer and its detached signature (the same address + ".sig") into a
// folder, each through a FileDownload, so a file takes its name only once received whole (an
// entry already there is replaced, never followed or written through), then checks the
// signature against App::installerKeyring. Anything but status 200 for both, a transfer error
// or a refused signature deletes both files.
class InstallerDownload : public QObject
{
    Q_OBJECT

public:
    explicit InstallerDownload(QObject *parent = nullptr);
    ~InstallerDownload() override;

    void start(const QUrl &address, const QString &folder, const QString &fileName);
    // Stops the transfer and deletes what was written.
    void abort();

    QString filePath() const { return targetPath; }
    bool running() const;

signals:
    void progress(qint64 received, qint64 total);
    // ok: the installer is at filePath() and its signature matched. Otherwise `why` says what
    // failed and nothing is left.
    void finished(bool ok, const QString &why);

private:
    void transferEnded(bool ok, const QString &why);
    void fail(const QString &why);
    void removeFiles();

    FileDownload *transfer;
    QUrl address;
    QString targetPath;
    QString signaturePath;
    bool fetchingSignature = false;
};

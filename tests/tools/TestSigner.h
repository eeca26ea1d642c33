/*
 * Creates a throwaway signing key with GnuPG in a temporary home folder, exports its public half
 * to a keyring file and makes detached signatures with it. Test ready before signing: it stays
 * false when gpg or gpgv is not found or a key step fails.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// A signing key of its own, in a keyring of its own, for the test's packages.
class Signer
{
public:
    Signer()
    {
        if (QStandardPaths::findExecutable("gpg").isEmpty() || QStandardPaths::findExecutable("gpgv").isEmpty())
            return;
        ready = gpg({"--quick-gen-key", "Vantil Test <test@example.org>", "ed25519", "sign", "never"})
                && gpg({"--output", keyring(), "--export"});
    }
    ~Signer()
    {
        // gpg starts an agent for this home folder that outlives the command, so it is stopped
        // before the folder is removed.
        QProcess::execute("gpgconf", {"--homedir", home.path(), "--kill", "gpg-agent"});
    }
    QString keyring() const { return home.filePath("public.gpg"); }
    QByteArray sign(const QByteArray &payload)
    {
        const QString in = home.filePath("payload"), out = home.filePath("payload.sig");
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(payload);
        f.close();
        // In batch mode gpg refuses to overwrite an existing output file.
        QFile::remove(out);
        if (!gpg({"--output", out, "--detach-sign", in}))
            return {};
        QFile s(out);
        s.open(QIODevice::ReadOnly);
        return s.readAll();
    }
    bool ready = false;

private:
    bool gpg(QStringList args)
    {
        args = QStringList{"--homedir", home.path(), "--batch", "--pinentry-mode", "loopback", "--passphrase", ""} + args;
        return QProcess::execute("gpg", args) == 0;
    }
    QTemporaryDir home{QDir::tempPath() + "/vg-XXXXXX"};
};

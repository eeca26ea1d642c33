/*
 * Runs a mail relay script in a Python process and reads back what it leaves on disk. The
 * constructor blocks until the script prints its port, and `port_` is set at that point alone, so
 * the early returns leave it as it was. The other methods look into the `out` folder at the moment
 * they are called, and a test has to let a delivery finish before it reads the result.
 */
#include "support/SmtpRelayProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
QString python()
{
    return QStringLiteral(VANTIL_SYSTEM_PYTHON);
}

QString script(const char *name)
{
    return QStringLiteral(VANTIL_TEST_SUPPORT_DIR "/") + QLatin1String(name);
}

// A file that cannot be opened reads as empty, so envelope() and authLog() return an empty list
// for it.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Importing the module in a real interpreter tests both at once: a missing Python, a missing
// module and a time-out all give false.
bool SmtpRelayProcess::available()
{
    QProcess check;
    check.start(python(), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    return check.waitForFinished(10000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

SmtpRelayProcess::SmtpRelayProcess(const Options &options)
{
    QStringList arguments{script("smtp_relay.py"), QStringLiteral("--out"), dir.filePath(QStringLiteral("out")),
                          QStringLiteral("--mode"), options.mode};
    if (options.tls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("cert.pem"))});
        // Without a certificate the relay is not started at all.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        arguments << QStringLiteral("--cert") << dir.filePath(QStringLiteral("cert.pem")) << QStringLiteral("--key")
                  << dir.filePath(QStringLiteral("key.pem"));
    }
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    // Errors go straight to the test's own output and stay out of the stream searched for the
    // READY line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONWARNINGS"), QStringLiteral("ignore::DeprecationWarning"));
    process.setProcessEnvironment(environment);
    process.start(python(), arguments);
    if (!process.waitForStarted(10000))
        return;
    // The 15 seconds apply to each wait, not to the whole start. The loop also ends when the
    // script exits without a READY line.
    while (process.waitForReadyRead(15000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("READY ")) {
                // "READY 2525" gives 2525.
                port_ = line.mid(6).toInt();
                return;
            }
        }
    }
}

SmtpRelayProcess::~SmtpRelayProcess()
{
    // The wait lets the killed process end before the members it uses are destroyed.
    process.kill();
    process.waitForFinished(5000);
}

// The file exists just for a relay started with `tls`.
QString SmtpRelayProcess::caFile() const
{
    return dir.filePath(QStringLiteral("cert.pem"));
}

int SmtpRelayProcess::messageCount() const
{
    return int(QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
}

QStringList SmtpRelayProcess::envelope(int n) const
{
    const QString text = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("out/%1.env").arg(n))));
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// A second script parses the mail and prints JSON. A time-out, an error exit or output that is not
// a JSON object gives an empty object.
QJsonObject SmtpRelayProcess::parsed(int n) const
{
    QProcess reader;
    reader.start(python(), {script("read_mail.py"), dir.filePath(QStringLiteral("out/%1.eml").arg(n))});
    if (!reader.waitForFinished(15000) || reader.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QStringList SmtpRelayProcess::authLog() const
{
    return QString::fromUtf8(readAll(dir.filePath(QStringLiteral("out/auth.log")))).split(u'\n', Qt::SkipEmptyParts);
}

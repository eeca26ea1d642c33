/*
 * Finds the companion program, runs it once per operation and turns the outcome into a code that
 * avionicsMessage can put into words. run() looks the program up anew each time, builds the
 * arguments, then waits in a local event loop that ends when the program finishes, fails to start
 * or reaches the time limit. The checks after the loop go from the runner's own failures to the
 * program's exit code, and the output is read only when that code is 0.
 */
#include "instruments/AvionicsRunner.h"

#include "app/App.h"
#include "app/OwnTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

QStringList AvionicsRunner::defaultFolders()
{
    return {QStringLiteral("/usr/lib/vantil/Vantil_Lib"), app().paths.library};
}

AvionicsRunner::AvionicsRunner(QStringList folders, int timeoutMs) : folders(std::move(folders)), timeoutMs(timeoutMs)
{
}

QString AvionicsRunner::program() const
{
    for (const QString &folder : folders) {
        // An empty folder name would make QDir look in the current directory.
        if (folder.isEmpty())
            continue;
        const QFileInfo candidate(QDir(folder).filePath(QStringLiteral("avionics")));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

int AvionicsRunner::run(const QString &device, const QString &op, const QString &exchangeFile, QString &output) const
{
    const QString path = program();
    if (path.isEmpty())
        return NotFound;
    // Kept before the start, so lastArguments() also tells what a failed run was given. A run that
    // finds no program leaves the earlier arguments in place.
    arguments = avionicsArguments(device, op, exchangeFile);
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // With the null device as its input, a program that tries to read gets end of file at once and
    // does not wait for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    // Waited for in a local loop that takes no user input: the window keeps drawing, and the
    // program's own serial partner (a simulated instrument in the tests) keeps answering.
    QEventLoop loop;
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start emits no finished signal, so the loop would run on to the time
    // limit. A crash does emit finished, which is why the other errors are passed over here.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    limit.start(timeoutMs);
    // The start may already have failed here. A quit() sent before exec() has no effect, so
    // entering the loop then would mean waiting out the whole limit.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart)
        return Broken;
    if (timedOut) {
        // The wait, at most five seconds, lets the killed program end before the QProcess object
        // is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return TimedOut;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Broken;
    if (process.exitCode() != 0)
        return process.exitCode();
    output = QString::fromLatin1(process.readAllStandardOutput());
    return Success;
}

QStringList avionicsArguments(const QString &device, const QString &op, const QString &exchangeFile)
{
    if (op == u"wr" || op == u"ww")
        return {QStringLiteral("-d"), device, u'-' + op, QStringLiteral("-o"), exchangeFile};
    return {QStringLiteral("-d"), device, QStringLiteral("-f"), op, QStringLiteral("-o"), exchangeFile};
}

QString companionDevicePath(const QString &portName)
{
    if (portName.startsWith(u'/'))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

QString avionicsMessage(int code)
{
    App &a = app();
    // The instrument's code is an offset into the text rows: code 3 shows row 653.
    if (code >= 1 && code <= 7)
        return a.T(650 + code);
    switch (code) {
    case AvionicsRunner::NotFound: return a.T(OwnText::avionicsNotFound);
    case AvionicsRunner::TimedOut: return a.T(OwnText::avionicsTimedOut);
    case AvionicsRunner::Broken: return a.T(OwnText::avionicsBroken);
    default: return a.T(OwnText::avionicsOtherCode).arg(code);
    }
}

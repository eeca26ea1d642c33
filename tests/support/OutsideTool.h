#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Outside programs that read back what we write (xmllint, ogrinfo, gpsbabel...): found on the
// PATH, run with an argument list, their two outputs merged.

// The program's path, or empty when it is not installed.
inline QString outsideTool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

struct ToolRun
{
    int code = -1; // -1: it did not start, crashed or took longer than the time-out
    QString out;
};

inline ToolRun runOutsideTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForFinished(timeoutMs))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

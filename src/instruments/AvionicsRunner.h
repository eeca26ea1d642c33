#pragma once

#include <QString>
#include <QStringList>

// The companion program `avionics`, which serves the newer Flymaster instruments: it talks to
// the instrument over the serial device and leaves what it read in an exchange file. It is run
// with an argument list, never through a shell, and killed when it outlives its time-out.
//
//   op "0" or a flight number n:  -d <device> -f <op> -o <file>   (list, or flight n)
//   op "wr":                      -d <device> -wr -o <file>       (read the waypoints)
//   op "ww":                      -d <device> -ww -o <file>       (send the waypoints)
//
// Exit status 0 is success, its output then being "model;serial;firmware"; 1 to 7 are the
// instrument's failures.
class AvionicsRunner
{
public:
    enum Code : int {
        Success = 0,
        TimedOut = 97, // killed at the time-out
        Broken = 98,   // could not start, or crashed
        NotFound = 99, // no program in any library folder: nothing run
    };
    static constexpr int DefaultTimeoutMs = 5 * 60 * 1000;

    // The library folders looked in, in order: the installed one, then ours beside the program.
    static QStringList defaultFolders();
    explicit AvionicsRunner(QStringList folders = defaultFolders(), int timeoutMs = DefaultTimeoutMs);

    // The first executable "avionics" of the folders; empty when there is none.
    QString program() const;
    // Runs one operation. On success `output` takes the program's output; otherwise it keeps
    // its text.
    int run(const QString &device, const QString &op, const QString &exchangeFile, QString &output) const;

    QStringList lastArguments() const { return arguments; }

private:
    QStringList folders;
    int timeoutMs;
    mutable QStringList arguments;
};

QStringList avionicsArguments(const QString &device, const QString &op, const QString &exchangeFile);
// The device the companion opens for a port: the port's system location ("/dev/ttyUSB0"); a
// name that is a path already stays as it is.
QString companionDevicePath(const QString &portName);
// The message of a failure code: rows 651 to 657 for the instrument's codes, our own texts for
// the others.
QString avionicsMessage(int code);

// avionics: the companion program of the download window for Flymaster instruments. It talks
// to the instrument over a serial device and leaves what it read in an exchange file:
//
//   avionics -d <device> -f 0 -o <file>    identification on stdout, the flight list ($PFMLST lines)
//   avionics -d <device> -f <n> -o <file>  identification on stdout, flight n's date and B records
//   avionics -d <device> -wr -o <file>     the instrument's waypoints ($PFMWPL lines)
//   avionics -d <device> -ww -o <file>     sends the waypoint sentences of the file
//
// Exit status: 0 success, 1 no connection, 3 not a Flymaster, 4 flight number out of range,
// 6 the exchange file cannot be written, 7 a packet still bad after its retries; 2 for a
// command line it does not understand.
#include "common/FileWriting.h"
#include "instruments/FlymasterPackets.h"
#include "instruments/SerialEngine.h"
#include "instruments/SerialRequests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QStringList>

#include <cstdio>

namespace {

enum Status { Ok = 0, NoConnection = 1, Usage = 2, UnknownInstrument = 3, OutOfRange = 4, CannotWrite = 6, BadPacket = 7 };

constexpr char Dc1 = 17;
constexpr char Dc3 = 19;
constexpr int AnswerMs = 3000;
constexpr int PacketMs = 5000;
constexpr int Retries = 10;

struct Options
{
    QString device, op, file;
};

bool parse(const QStringList &args, Options &o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"-d" && i + 1 < args.size())
            o.device = args[++i];
        else if (a == u"-f" && i + 1 < args.size())
            o.op = args[++i];
        else if (a == u"-o" && i + 1 < args.size())
            o.file = args[++i];
        else if (a == u"-wr" || a == u"-ww")
            o.op = a.mid(1);
        else
            return false;
    }
    return !o.device.isEmpty() && !o.op.isEmpty() && !o.file.isEmpty();
}

// A framed text answer: what came between DC3 and DC1, or what came before the time-out.
QByteArray textAnswer(QSerialPort &port, int ms)
{
    QByteArray in;
    QDeadlineTimer deadline(ms);
    while (!in.contains(Dc1) && !deadline.hasExpired()) {
        if (port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            in += port.readAll();
    }
    const qsizetype start = in.indexOf(Dc3);
    if (start >= 0)
        in.remove(0, start + 1);
    const qsizetype end = in.indexOf(Dc1);
    if (end >= 0)
        in.truncate(end);
    return in;
}

void send(QSerialPort &port, const QByteArray &bytes)
{
    port.write(bytes);
    port.waitForBytesWritten(1000);
}

// Through the program's one checked writer: a file that cannot be written whole (a full disk)
// keeps the earlier one.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeWholeFile(path, bytes);
        return true;
    } catch (const FileWriteError &) {
        return false;
    }
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> out;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

// The packets of one flight, each acknowledged, a bad one asked again; empty with `status` set
// when the instrument does not send or a packet stays bad.
QList<QByteArray> packets(QSerialPort &port, int &status)
{
    QList<QByteArray> good;
    QByteArray in;
    int bad = 0;
    for (;;) {
        QDeadlineTimer deadline(PacketMs);
        while (!deadline.hasExpired()) {
            if (in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0xA3 && static_cast<unsigned char>(in[1]) == 0xA3)
                return good;
            if (in.size() >= 3 && in.size() >= static_cast<unsigned char>(in[2]) + 4)
                break;
            if (port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                in += port.readAll();
        }
        if (deadline.hasExpired()) {
            status = good.isEmpty() ? OutOfRange : BadPacket;
            return {};
        }
        const int length = static_cast<unsigned char>(in[2]) + 4;
        const QByteArray packet = in.left(length);
        in.remove(0, length);
        if (Flym_Checksum(packet)) {
            good << packet;
            bad = 0;
            send(port, QByteArray(1, char(0xB1)));
        } else {
            if (++bad > Retries) {
                status = BadPacket;
                return {};
            }
            send(port, QByteArray(1, char(0xB2)));
        }
    }
}

int run(const Options &o)
{
    QSerialPort port;
    port.setPortName(o.device);
    if (!port.open(QIODevice::ReadWrite))
        return NoConnection;
    port.setBaudRate(QSerialPort::Baud57600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl); // DC1 and DC3 are the answers' marks
    port.setDataTerminalReady(false);
    port.clear();

    if (o.op == u"wr") {
        send(port, Ajoute_Checksum(QStringLiteral("$PFMWPL,*")).toLatin1() + "\r\n");
        QByteArray out;
        for (const QByteArray &line : lines(textAnswer(port, AnswerMs)))
            if (line.contains("PFMWPL"))
                out += line + "\r\n";
        return writeFile(o.file, out) ? Ok : CannotWrite;
    }
    if (o.op == u"ww") {
        QFile in(o.file);
        if (!in.open(QIODevice::ReadOnly))
            return CannotWrite;
        for (const QByteArray &line : lines(in.readAll())) {
            send(port, line + "\r\n");
            QByteArray answer;
            QDeadlineTimer deadline(2100);
            while (!answer.contains("ACK") && !deadline.hasExpired())
                if (port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                    answer += port.readAll();
        }
        send(port, flymasterTransferEnd());
        return Ok;
    }

    // The flight operations start with the identification.
    send(port, QByteArrayLiteral("$PBRSNP,*21\r\n"));
    const QByteArray ident = textAnswer(port, AnswerMs).trimmed();
    if (ident.isEmpty())
        return NoConnection;
    if (!ident.startsWith("$PFMSNP,"))
        return UnknownInstrument;
    QList<QByteArray> f = ident.left(ident.indexOf('*')).split(',');
    const QByteArray identity = f.value(1) + ';' + f.value(3) + ';' + f.value(4);

    bool number = false;
    const int flight = o.op.toInt(&number);
    if (!number || flight < 0)
        return OutOfRange;
    QByteArray out;
    if (flight == 0) {
        send(port, QByteArrayLiteral("$PFMDNL,LST,*56\r\n"));
        for (const QByteArray &line : lines(textAnswer(port, AnswerMs)))
            if (line.contains("$PFMLST"))
                out += line + "\r\n";
    } else {
        send(port, Ajoute_Checksum(QStringLiteral("$PFMDNL,%1,*").arg(flight)).toLatin1() + '\r');
        int status = Ok;
        const QList<QByteArray> got = packets(port, status);
        if (status != Ok)
            return status;
        const FlymasterDecoding decoded = flymDecode(got, {}, {}, QDateTime::currentDateTime());
        if (!decoded.igc)
            return OutOfRange;
        for (const QString &line : decoded.igc->split(QStringLiteral("\r\n")))
            if (line.startsWith(u"HFDTE") || line.startsWith(u'B'))
                out += line.toLatin1() + "\r\n";
    }
    if (!writeFile(o.file, out))
        return CannotWrite;
    std::fputs(identity.constData(), stdout);
    return Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication program(argc, argv);
    Options options;
    if (!parse(program.arguments(), options)) {
        std::fputs("avionics -d <device> (-f <0|n> | -wr | -ww) -o <file>\n", stderr);
        return Usage;
    }
    return run(options);
}

/*
 * Plays the instrument's side of a serial line. What the program writes arrives in readMaster(),
 * which cuts it into command lines and one-byte packet replies; answer() picks the reply for the
 * model, and the reply goes through send() into `pendingOut`. writeMaster() empties that buffer as
 * far as the terminal has room, and a notifier resumes it later. Reading and resumed writing both
 * depend on a running event loop.
 */
#include "support/SimulatedInstrument.h"

#include "instruments/SerialRequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr char Dc1 = 17;
constexpr char Dc3 = 19;
// These are 177 and 178 in decimal. They are unsigned because a plain char may be signed, and
// would then not compare equal to them.
constexpr unsigned char Ack = 0xB1;
constexpr unsigned char Nak = 0xB2;

// Without raw mode the terminal would echo input, translate line ends and take DC1 and DC3 for
// flow control, so the program would not get the bytes as sent.
void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// 3725 seconds give "01:02:05".
QString durationText(int seconds)
{
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':')
           + twoDigits(seconds % 60);
}
} // namespace

SimulatedInstrument::SimulatedInstrument(Model model, QObject *parent) : QObject(parent), model(model)
{
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        // A failed pair leaves both descriptors at -1 and no notifiers; isOpen() is then false and
        // send() does nothing.
        master = slave = -1;
        return;
    }
    makeRaw(master);
    makeRaw(slave);
    // Non-blocking, so that the loops that read and write until nothing more goes through come
    // back instead of hanging the test.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    slavePath = QString::fromLocal8Bit(name);
    readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(readNotifier, &QSocketNotifier::activated, this, &SimulatedInstrument::readMaster);
    writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // Off while there is nothing to send: a terminal with room would otherwise fire it without
    // pause.
    writeNotifier->setEnabled(false);
    connect(writeNotifier, &QSocketNotifier::activated, this, &SimulatedInstrument::writeMaster);
}

SimulatedInstrument::~SimulatedInstrument()
{
    hangUp();
}

// The notifiers go before the descriptors they watch are closed. A second call, such as the
// destructor's after a test's own, finds nothing left to do.
void SimulatedInstrument::hangUp()
{
    flood.clear();
    delete readNotifier;
    delete writeNotifier;
    readNotifier = writeNotifier = nullptr;
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    master = slave = -1;
}

void SimulatedInstrument::send(const QByteArray &bytes)
{
    if (master < 0 || bytes.isEmpty())
        return;
    // New bytes queue behind those still waiting, so answers keep their order.
    pendingOut += bytes;
    writeMaster();
}

void SimulatedInstrument::writeMaster()
{
    // A flood is topped up a few times per call, so that the event loop keeps turning.
    for (int refills = 0; master >= 0;) {
        bool full = false;
        while (!pendingOut.isEmpty()) {
            const ssize_t n = ::write(master, pendingOut.constData(), static_cast<size_t>(pendingOut.size()));
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                full = true; // the terminal is full: go on when it takes bytes again
                break;
            }
            sentBytes += n;
            // A write may take just part of the buffer; the rest stays at the front for the next
            // round.
            pendingOut.remove(0, n);
        }
        // At most eight refills per call. The notifier stays enabled while `flood` is set, so the
        // next turn of the event loop carries on.
        if (full || flood.isEmpty() || ++refills > 8)
            break;
        pendingOut = flood;
    }
    if (writeNotifier)
        writeNotifier->setEnabled(!pendingOut.isEmpty() || !flood.isEmpty());
}

void SimulatedInstrument::readMaster()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // `received` keeps the whole input for the test, while `pendingIn` holds what is not yet
        // taken apart.
        received.append(buffer, n);
        pendingIn.append(buffer, n);
    }
    for (;;) {
        // Stray line feeds after a carriage return, and the packet replies.
        while (!pendingIn.isEmpty() && pendingIn[0] == '\n')
            pendingIn.remove(0, 1);
        if (pendingIn.isEmpty())
            return;
        const auto first = static_cast<unsigned char>(pendingIn[0]);
        // Packet replies come without a line end, so they are taken out before the search for one.
        // Outside a download they are dropped.
        if (first == Ack || first == Nak) {
            pendingIn.remove(0, 1);
            if (packetFlight < 0)
                continue;
            // An Ack moves on to the next packet; a Nak leaves the index alone, so sendPacket()
            // repeats the same one.
            if (first == Ack) {
                ++acks;
                ++packetIndex;
            } else {
                ++naks;
            }
            sendPacket();
            continue;
        }
        // A command ends at CR (CR LF, or CR alone) or, as the Flymaster's transfer end, LF.
        qsizetype cr = pendingIn.indexOf('\r');
        const qsizetype lf = pendingIn.indexOf('\n');
        // The earlier of the two ends the command. "AB\r\nCD\r" gives "AB", then the loop drops
        // the left-over LF and finds "CD".
        if (cr < 0 || (lf >= 0 && lf < cr))
            cr = lf;
        // An unfinished command waits in `pendingIn` for the next read.
        if (cr < 0)
            return;
        const QString command = QString::fromLatin1(pendingIn.left(cr));
        pendingIn.remove(0, cr + 1);
        commands.append(command);
        // Emitted before the answer, so a directly connected slot can still change the script for
        // this very command.
        emit commandReceived(command);
        if (!silent)
            answer(command);
    }
}

QByteArray SimulatedInstrument::lineWithChecksum(const QString &sentence) const
{
    return Ajoute_Checksum(sentence).toLatin1() + "\r\n";
}

QByteArray SimulatedInstrument::identity() const
{
    switch (model) {
    case Model::Flytec6020: return lineWithChecksum(QStringLiteral("$PBRSNP,6030,SIM PILOT,12345,1.23*"));
    case Model::Flytec6015: return QByteArrayLiteral("Flytec 6015 SN 4321 V1.10\r\n");
    case Model::IqBasic: return QByteArrayLiteral("IQ-Basic GPS SN 4321 V1.10\r\n");
    case Model::FlymasterOld: return lineWithChecksum(QStringLiteral("$PFMSNP,B1 NAV,SIM PILOT,9876,1.05*"));
    }
    return {};
}

// The models number their flights differently. The third flight is "02" for the 6020, "1002" for
// the old Flymaster and "03" for the 6015 and IQ-Basic.
QByteArray SimulatedInstrument::listAnswer() const
{
    QByteArray out;
    const int count = int(flights.size());
    for (int i = 0; i < count; ++i) {
        const Flight &f = flights[i];
        const QString date = f.start.toString(QStringLiteral("dd.MM.yy"));
        const QString time = f.start.toString(QStringLiteral("HH:mm:ss"));
        switch (model) {
        case Model::Flytec6020:
            out += lineWithChecksum(QStringLiteral("$PBRTL,%1,%2,%3,%4,%5*")
                                        .arg(twoDigits(count), twoDigits(i), date, time, durationText(f.seconds)));
            break;
        case Model::FlymasterOld:
            out += lineWithChecksum(QStringLiteral("$PFMLST,%1,%2,%3,%4,%5*")
                                        .arg(QString::number(count), QString::number(1000 + i), date, time,
                                             durationText(f.seconds)));
            break;
        case Model::Flytec6015:
        case Model::IqBasic:
            out += QStringLiteral("%1;%2;%3;%4\r\n")
                       .arg(twoDigits(i + 1), date, time, durationText(f.seconds))
                       .toLatin1();
            break;
        }
    }
    return out;
}

void SimulatedInstrument::sendText(const QByteArray &text)
{
    if (endless) {
        // Some 64 kB of the answer's lines at a time, never the end mark.
        const QByteArray lines = text.isEmpty() ? QByteArray("\r\n") : text;
        // A text of 100 bytes is repeated 655 times, one longer than 64 kB just once. An empty
        // text was replaced by a line end above, which also avoids a division by zero.
        flood = lines.repeated(qMax<qsizetype>(1, 65536 / lines.size()));
        send(Dc3 + text);
        return;
    }
    QByteArray framed = Dc3 + text + Dc1;
    // The count includes the leading DC3: 5 lets through DC3 and four bytes of text, and 0 sends
    // nothing.
    if (truncateAfter >= 0)
        framed.truncate(truncateAfter);
    send(framed);
}

// Needs a valid `packetFlight`. Once the packets run out, the end packet goes out and -1 closes
// packet mode, so a reply to the end packet is ignored. A flight without packets gets the end
// packet at once.
void SimulatedInstrument::sendPacket()
{
    const Flight &f = flights[packetFlight];
    if (packetIndex >= f.packets.size()) {
        send(QByteArray::fromHex("a3a30000"));
        packetFlight = -1;
        return;
    }
    QByteArray packet = f.packets[packetIndex];
    // removeOne() uses up the entry, so the repeat after a Nak goes out intact; an index listed
    // twice is damaged twice. `packet` is a copy, and the script's own bytes stay as they are.
    if (damagedLeft.removeOne(packetIndex))
        packet.back() = char(packet.back() ^ 0x5A);
    send(packet);
}

// Commands that match no branch, or ask for a flight out of range, get no answer.
void SimulatedInstrument::answer(const QString &command)
{
    const bool flytec = model != Model::FlymasterOld;
    const bool nmea = model == Model::Flytec6020 || model == Model::FlymasterOld;
    // Comes before the other tests because the line after "ACT_32_00" is data, whatever it looks
    // like.
    if (expect6015Line) {
        // The waypoint line that follows "ACT_32_00".
        expect6015Line = false;
        // With room for 2, the third line gets FULL; -1 means no limit.
        if (waypointRoom >= 0 && waypointLines6015.size() >= waypointRoom) {
            send(QByteArrayLiteral("FULL\r\n"));
        } else {
            waypointLines6015.append(command);
            send(QByteArrayLiteral("Done\r\n"));
        }
        return;
    }
    if (command == QLatin1String("ACT_32_00") && (model == Model::Flytec6015 || model == Model::IqBasic)) {
        expect6015Line = true;
    } else if (command == QLatin1String("ACT_31_00") && (model == Model::Flytec6015 || model == Model::IqBasic)) {
        QByteArray out;
        for (const QString &w : waypoints)
            out += w.toLatin1() + "\r\n";
        sendText(out);
    } else if (command.startsWith(QLatin1String("$PBRWPS,")) && model == Model::Flytec6020) {
        QByteArray out;
        for (const QString &w : waypoints)
            out += lineWithChecksum(w);
        sendText(out);
    } else if (command.startsWith(QLatin1String("$PBRSNP,")) && nmea) {
        sendText(identity());
    } else if (command == QLatin1String("ACT_BD_00") && (model == Model::Flytec6015 || model == Model::IqBasic)) {
        sendText(identity());
    } else if (command.startsWith(QLatin1String("$PBRTL,")) && model == Model::Flytec6020) {
        sendText(listAnswer());
    } else if (command == QLatin1String("ACT_20_00") && flytec && !nmea) {
        sendText(listAnswer());
    } else if (command.startsWith(QLatin1String("$PFMDNL,LST,")) && model == Model::FlymasterOld) {
        sendText(listAnswer());
    } else if (command.startsWith(QLatin1String("$PBRTR,")) && model == Model::Flytec6020) {
        // The number lies between the seven characters of "$PBRTR," and the star: "$PBRTR,02*"
        // gives 2.
        const int index = command.mid(7, command.indexOf(QLatin1Char('*')) - 7).toInt();
        if (index >= 0 && index < flights.size())
            sendText(flights[index].igc);
    } else if (command.startsWith(QLatin1String("ACT_21_")) && flytec && !nmea) {
        bool ok = false;
        // The index is hexadecimal and counts from 0, unlike the list: "ACT_21_0A" fetches the
        // flight listed as 11.
        const int index = command.mid(7).toInt(&ok, 16);
        if (ok && index >= 0 && index < flights.size())
            sendText(flights[index].igc);
    } else if (command.startsWith(QLatin1String("$PFMWPL,")) && model == Model::FlymasterOld) {
        QByteArray out;
        for (const QString &w : waypoints)
            out += lineWithChecksum(w);
        sendText(out);
    } else if (command.startsWith(QLatin1String("$PFMWPR,")) && model == Model::FlymasterOld) {
        // Has to follow the "LST" test above, as that command starts with "$PFMDNL," too.
        send(QByteArrayLiteral("ACK\r\n"));
    } else if (command.startsWith(QLatin1String("$PFMDNL,")) && model == Model::FlymasterOld) {
        // Undoes the 1000 that listAnswer() adds, so 1002 is index 2.
        const int index = command.section(QLatin1Char(','), 1, 1).toInt() - 1000;
        if (index >= 0 && index < flights.size()) {
            packetFlight = index;
            packetIndex = 0;
            // A fresh copy for each download, so a second download of the flight meets the same
            // damage again.
            damagedLeft = damagedPackets;
            sendPacket();
        }
    }
}

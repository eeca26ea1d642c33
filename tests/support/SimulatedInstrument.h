#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A serial instrument on a pseudo-terminal pair: the program opens the pair's far end
// (portPath()) as it would open a serial port, and this end answers its commands from a
// script, as fast as the terminal takes the bytes.
//
// Commands are lines ending with CR LF (CR alone for the Flymaster's download). Text answers
// are framed like the instruments': DC3, the text, DC1. A Flymaster download is a stream of
// packets, each waiting for the program's 177 (next) or 178 (the same packet again), then the
// end packet A3A3.
class SimulatedInstrument : public QObject
{
    Q_OBJECT

public:
    enum class Model { Flytec6020, Flytec6015, IqBasic, FlymasterOld };

    struct Flight
    {
        QDateTime start;  // as the instrument lists it
        int seconds = 0;  // listed duration
        QByteArray igc;   // the text a 6020 or 6015 sends for it
        QList<QByteArray> packets; // what a Flymaster sends for it, end packet excluded
    };

    explicit SimulatedInstrument(Model model, QObject *parent = nullptr);
    ~SimulatedInstrument() override;

    bool isOpen() const { return master >= 0; }
    // The device path the program opens.
    QString portPath() const { return slavePath; }

    // ---- Script -------------------------------------------------------------------------
    QList<Flight> flights;
    bool silent = false;      // answers nothing at all
    int truncateAfter = -1;   // cuts every text answer after that many bytes, end mark included
    // Never ends a text answer: after its text the same lines come again and again, as fast as
    // the terminal takes them (a USB serial device ignores the baud rate).
    bool endless = false;
    QList<int> damagedPackets; // packets (by index) sent once with a wrong check byte
    // The waypoints it sends when asked: a Flymaster's or a 6020's "$PFMWPL,...*" or
    // "$PBRWPS,...*" sentences (checksums added when sent), or a 6015's ";" lines.
    QStringList waypoints;
    int waypointRoom = -1; // a 6015 answers FULL to the waypoint lines beyond this many
    QStringList waypointLines6015; // the 6015 lines it took, without their line end

    // ---- What the program sent ------------------------------------------------------------
    QByteArray received;
    qint64 sentBytes = 0; // everything written to the program
    QStringList commands; // complete command lines, without their line end
    int acks = 0, naks = 0;

    // Ends the line, as an unplugged instrument does.
    void hangUp();
    // Writes raw bytes to the program.
    void send(const QByteArray &bytes);

signals:
    void commandReceived(const QString &command);

private:
    void readMaster();
    void writeMaster();
    void answer(const QString &command);
    void sendText(const QByteArray &text);
    void sendPacket();
    QByteArray listAnswer() const;
    QByteArray identity() const;
    QByteArray lineWithChecksum(const QString &sentence) const;

    Model model;
    int master = -1;
    int slave = -1; // kept open so the pair lives while the program reopens its end
    QString slavePath;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
    QByteArray pendingIn;
    QByteArray pendingOut;
    // Packet mode: the flight being sent and the next packet.
    int packetFlight = -1;
    int packetIndex = 0;
    QList<int> damagedLeft;
    QByteArray flood; // what an endless answer repeats; empty when not flooding
    bool expect6015Line = false;
};

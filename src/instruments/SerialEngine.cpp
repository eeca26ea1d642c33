/*
 * Runs one request at a time over the link. send() resets the collected state, arms the timer and
 * writes; bytes then arrive through takeData(), which counts them against the cap and passes them
 * to takeText() or takePackets() by framing. The end of the answer, the time-out and the cap all
 * finish in complete(), which emits answered(); cancel() and a lost line emit no answer.
 */
#include "instruments/SerialEngine.h"

#include "instruments/SerialLink.h"

bool Flym_Checksum(const QByteArray &packet)
{
    if (packet.size() < 4)
        return false;
    // The length byte counts the payload alone: 5 means 9 bytes in all, with two id bytes, the
    // length and the check.
    const int length = static_cast<unsigned char>(packet[2]);
    if (packet.size() != length + 4)
        return false;
    unsigned char sum = 0;
    for (qsizetype i = 2; i < packet.size() - 1; ++i)
        sum ^= static_cast<unsigned char>(packet[i]);
    return sum == static_cast<unsigned char>(packet.back());
}

SerialEngine::SerialEngine(SerialLink &link, QObject *parent) : QObject(parent), link(link)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (pending)
            complete(true);
    });
    connect(&link, &SerialLink::readyRead, this, &SerialEngine::takeData);
    connect(&link, &SerialLink::lost, this, [this](const QString &error) {
        pending = false;
        timer.stop();
        emit lineLost(error);
    });
}

bool SerialEngine::send(const SerialCommand &command)
{
    // Drops the old request first, so even a closed link leaves none waiting.
    cancel();
    if (!link.isOpen())
        return false;
    link.clear();
    rep.clear();
    packetBuffer.clear();
    flyPackets.clear();
    flyPacketId.clear();
    received = 0;
    cap = command.maxBytes > 0 ? command.maxBytes : AnswerCapBytes;
    currentFraming = command.framing;
    pending = true;
    timer.start(command.timeoutMs);
    link.write(command.bytes);
    return true;
}

void SerialEngine::writeOnly(const QByteArray &bytes)
{
    link.write(bytes);
}

void SerialEngine::cancel()
{
    pending = false;
    timer.stop();
}

void SerialEngine::takeData()
{
    const QByteArray bytes = link.readAll();
    if (!pending)
        return; // nobody asked: it belongs to no request
    // Refused packets count too, so endless resending also ends at the cap.
    received += bytes.size();
    if (received > cap) {
        // Whatever it is sending, it is not the answer asked for.
        packetBuffer.clear();
        complete(false, true);
        return;
    }
    if (currentFraming == Framing::Fly) {
        packetBuffer += bytes;
        takePackets();
    } else {
        takeText(bytes);
    }
}

void SerialEngine::takeText(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf(EndMark);
    // Brau text may run over several lines, so only the other framings also end at a line feed.
    if (end < 0 && currentFraming != Framing::Brau)
        end = bytes.indexOf('\n');
    if (end < 0) {
        rep += bytes;
        return;
    }
    // What follows the end in the same chunk answers nothing that was asked.
    rep += bytes.left(end + 1);
    complete(false);
}

void SerialEngine::takePackets()
{
    // One chunk may hold several packets; a partial one stays in the buffer for the next call.
    while (pending && packetBuffer.size() >= 2) {
        flyPacketId = QString::number(static_cast<unsigned char>(packetBuffer[0]), 16).toUpper()
                      + QString::number(static_cast<unsigned char>(packetBuffer[1]), 16).toUpper();
        if (static_cast<unsigned char>(packetBuffer[0]) == 0xA3 && static_cast<unsigned char>(packetBuffer[1]) == 0xA3) {
            complete(false);
            return;
        }
        if (packetBuffer.size() < 4)
            return;
        const int length = static_cast<unsigned char>(packetBuffer[2]);
        if (packetBuffer.size() < length + 4)
            return;
        const QByteArray packet = packetBuffer.left(length + 4);
        packetBuffer.remove(0, length + 4);
        if (Flym_Checksum(packet)) {
            flyPackets.append(packet);
            link.write(QByteArray(1, Ack));
        } else {
            link.write(QByteArray(1, Nak));
        }
    }
}

void SerialEngine::complete(bool timedOut, bool tooLong)
{
    // Cleared before the signal, and the answer is a copy, so a slot can call send() from within
    // answered() without harming either.
    pending = false;
    timer.stop();
    Answer answer{rep, flyPackets, timedOut, tooLong};
    emit answered(answer);
}

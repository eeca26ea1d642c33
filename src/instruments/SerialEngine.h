#pragma once

#include "instruments/SerialRequests.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class SerialLink;

// True when a Flymaster packet [id, id, L, L bytes of payload, check] is whole and its check
// byte is the exclusive or of L and the payload.
bool Flym_Checksum(const QByteArray &packet);

// The request and answer exchange over one serial link: one request at a time, whose answer is
// collected by its framing until its end or its time-out and then handed over exactly once.
//
// Text answers (Brau) end with the end mark DC1, which stays in the text. In packet mode (Fly)
// every packet is checked as it completes: a sound one is kept and acknowledged with 177, a
// damaged one dropped and refused with 178, so that the instrument sends it again; the end
// packet A3A3 completes the answer and is left unread. Sending a request clears the link's
// buffers first, and whatever arrives after an answer was handed over is dropped, so a late
// byte never counts towards the next request. An answer that passes the request's byte cap
// ends at once, as failed, without waiting for its time-out.
class SerialEngine : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        QByteArray text;           // the text received (sRep), end mark included
        QList<QByteArray> packets; // the sound packets of a packet-mode answer (Fly_Packet)
        bool timedOut = false;     // the time-out ended it, not the answer's own end
        bool tooLong = false;      // it passed the request's cap and was cut off: a failure
    };

    static constexpr char Ack = char(0xB1);
    static constexpr char Nak = char(0xB2);

    explicit SerialEngine(SerialLink &link, QObject *parent = nullptr);

    // Clears the link's buffers, writes the command and arms its time-out; any request still
    // waiting is dropped without an answer. False, with nothing sent, when the link is closed.
    bool send(const SerialCommand &command);
    // Writes without waiting for an answer (what ends a waypoint transfer).
    void writeOnly(const QByteArray &bytes);
    // Drops the request in progress: no answer comes for it.
    void cancel();

    bool waiting() const { return pending; }
    Framing framing() const { return currentFraming; }
    // The id of the packet at the head of the buffer ("A0A0", "A2A2", ...; TypeGPS "Fly").
    QString packetId() const { return flyPacketId; }
    int timeoutMs() const { return timer.interval(); }

signals:
    void answered(const SerialEngine::Answer &answer);
    // The line went away; the request in progress, if any, is dropped without an answer.
    void lineLost(const QString &error);

private:
    void takeData();
    void takeText(const QByteArray &bytes);
    void takePackets();
    void complete(bool timedOut, bool tooLong = false);

    SerialLink &link;
    QTimer timer;
    bool pending = false;
    Framing currentFraming = Framing::Brau;
    QByteArray rep;
    qint64 received = 0; // bytes taken for the request in progress
    qint64 cap = AnswerCapBytes;
    QByteArray packetBuffer;
    QList<QByteArray> flyPackets;
    QString flyPacketId;
};

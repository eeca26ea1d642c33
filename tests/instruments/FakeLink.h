#pragma once

#include "instruments/SerialLink.h"

#include <QList>

#include <utility>

// An in-memory serial line: records what is written and hands the engine whatever the test
// delivers, in the chunks the test chooses.
class FakeLink : public SerialLink
{
public:
    bool open(const QString &port) override
    {
        portName = port;
        opened = !refuseOpen;
        return opened;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    int errorCode() const override { return refuseOpen ? 2 : 0; }
    void clear() override
    {
        ++clears;
        incoming.clear();
    }
    void write(const QByteArray &bytes) override { writes.append(bytes); }
    QByteArray readAll() override { return std::exchange(incoming, {}); }

    // Bytes arriving from the instrument.
    void deliver(const QByteArray &bytes)
    {
        incoming += bytes;
        emit readyRead();
    }
    void dropLine()
    {
        opened = false;
        emit lost(QStringLiteral("gone"));
    }

    bool refuseOpen = false;
    bool opened = false;
    QString portName;
    int clears = 0;
    QList<QByteArray> writes;
    QByteArray incoming;
};

#include "instruments/SerialLink.h"

#include <QSerialPort>
#include <QSerialPortInfo>

SerialPortLink::SerialPortLink(QObject *parent) : SerialLink(parent), port(new QSerialPort(this))
{
    connect(port, &QSerialPort::readyRead, this, &SerialLink::readyRead);
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Only a line that went away ends the link; a pin that a device cannot set, or a
        // time-out of the port itself, leaves it usable.
        if (error != QSerialPort::ResourceError || !port->isOpen())
            return;
        const QString text = port->errorString();
        port->close();
        emit lost(text);
    });
}

SerialPortLink::~SerialPortLink() = default;

bool SerialPortLink::open(const QString &name)
{
    if (port->isOpen())
        port->close();
    port->setPortName(name);
    port->setBaudRate(QSerialPort::Baud57600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        lastError = port->error();
        port->clearError();
        return false;
    }
    lastError = 0;
    // Not every device has the pin (a pseudo-terminal has none); that is no failure.
    port->setDataTerminalReady(false);
    port->clearError();
    return true;
}

void SerialPortLink::close()
{
    if (port->isOpen())
        port->close();
}

bool SerialPortLink::isOpen() const
{
    return port->isOpen();
}

int SerialPortLink::errorCode() const
{
    return lastError;
}

void SerialPortLink::clear()
{
    if (port->isOpen()) {
        port->clear(QSerialPort::AllDirections);
        port->readAll(); // what the port had already taken in
    }
}

void SerialPortLink::write(const QByteArray &bytes)
{
    if (port->isOpen())
        port->write(bytes);
}

void SerialPortLink::flush()
{
    if (!port->isOpen())
        return;
    port->flush();
    if (port->bytesToWrite() > 0)
        port->waitForBytesWritten(1000);
}

QByteArray SerialPortLink::readAll()
{
    return port->readAll();
}

QStringList &extraSerialPorts()
{
    static QStringList ports;
    return ports;
}

QStringList serialPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names + extraSerialPorts();
}

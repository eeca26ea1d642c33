#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

// One serial line to an instrument, as the request engine sees it. The program's link is a
// serial port; tests put an in-memory link in its place.
class SerialLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the named port (a system port name, or an absolute device path) at 57600 baud,
    // 8 data bits, no parity, 1 stop bit, without flow control and with DTR off. False when
    // it cannot be opened; errorCode() then tells why.
    virtual bool open(const QString &port) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The code of the last failure to open (the serial port's error number).
    virtual int errorCode() const = 0;
    // Drops what waits in both directions.
    virtual void clear() = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Hands what waits to be written to the line before a close (at most a second).
    virtual void flush() {}
    // Takes everything received so far.
    virtual QByteArray readAll() = 0;

signals:
    void readyRead();
    // The line went away (an instrument unplugged): the link is closed.
    void lost(const QString &error);
};

// The link over a serial port.
//
// Flow control stays off in every mode: with software flow control the line discipline takes
// the DC1 and DC3 bytes for itself, and DC1 is the end mark of every text answer.
class SerialPortLink : public SerialLink
{
    Q_OBJECT

public:
    explicit SerialPortLink(QObject *parent = nullptr);
    ~SerialPortLink() override;

    bool open(const QString &port) override;
    void close() override;
    bool isOpen() const override;
    int errorCode() const override;
    void clear() override;
    void write(const QByteArray &bytes) override;
    void flush() override;
    QByteArray readAll() override;

private:
    QSerialPort *port;
    int lastError = 0;
};

// The names of the system's serial ports in the system's order, followed by the extra ports
// (for the tests: pseudo-terminals, which the system's listing leaves out). The system's
// listing reports no failure of its own: a port it cannot read is simply not listed.
QStringList serialPortNames();
// Device paths a test adds to the port list.
QStringList &extraSerialPorts();

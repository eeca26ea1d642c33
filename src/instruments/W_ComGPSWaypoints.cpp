// Waypoints to and from the serial instruments and the companion program: the read whose answer
// goes to the waypoint manager, and the uploads of the manager's lines.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "instruments/AvionicsFiles.h"
#include "instruments/AvionicsRunner.h"
#include "instruments/SerialLink.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {
// The pause between two lines in sendWaypointLine620, in milliseconds.
constexpr int Line620IntervalMs = 300;

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// One file under Wpath serves both directions: Avionics_Wayp_R reads it and Avionics_Wayp_W writes
// it.
QString exchangeFile()
{
    return QDir(app().Wpath).filePath(QStringLiteral("flymaster.txt"));
}

// The answer's text without the start and end marks of the instruments' framing.
QString answerText(const QByteArray &bytes)
{
    QByteArray text = bytes;
    text.replace(StartMark, QByteArray());
    text.replace(EndMark, QByteArray());
    return QString::fromLatin1(text);
}
} // namespace

// The family is tested first, so a request without a serial family is refused even when it begins
// with "Rwayp" or "Wwayp".
bool W_ComGPS::isWaypointRequest(const QString &request)
{
    if (familyOfRequest(request) == SerialFamily::None)
        return false;
    return request.startsWith(QLatin1String("Rwayp"), Qt::CaseInsensitive)
           || request.startsWith(QLatin1String("Wwayp"), Qt::CaseInsensitive);
}

// Sends one command for the current request. For "Wwayp615" and "WwaypFly" it is the first line of
// the queue, and waypointAnswer calls back through Question_GPS until the queue is empty.
void W_ComGPS::questionWaypoints()
{
    std::optional<SerialCommand> command;
    if (same(GPS_Question, "Wwayp615")) {
        if (Tb_Wp615.isEmpty()) {
            endWaypointTransfer();
            return;
        }
        // The line is only looked at here. It leaves the queue in waypointAnswer, once the
        // instrument has replied.
        command = waypointLine615(Tb_Wp615.first());
    } else if (same(GPS_Question, "WwaypFly")) {
        if (Tb_WpFly.isEmpty()) {
            endWaypointTransfer();
            return;
        }
        command = waypointLineFly(Tb_WpFly.first());
    } else {
        command = requestCommand(GPS_Question); // the reads, and the 6020's identification
    }
    if (!command) {
        hideStatus();
        return;
    }
    // The reply buffer and its end flag are reset before the command goes out, so that nothing of
    // an earlier answer is taken for this one.
    sRep.clear();
    GPS_Fin_Reponse = false;
    showRequestStatus(app().T(TextRequest) + QStringLiteral("..."));
    // A port already open is used again, which lets the lines of one upload follow each other
    // without reopening it.
    if (!link->isOpen() && !link->open(popSerial->currentText())) {
        hideStatus();
        Message_OK(app().T(TextCannotOpenPort));
        retry->show();
        return;
    }
    serial->send(*command);
}

// A read hands its text to the waypoint manager. An upload moves on by a step that depends on the
// family: the 6020 starts a timed series, the other two drop the acknowledged line and ask for the
// next.
void W_ComGPS::waypointAnswer(const SerialEngine::Answer &answer)
{
    const SerialFamily family = familyOfRequest(GPS_Question);
    if (GPS_Question.startsWith(QLatin1String("Rwayp"), Qt::CaseInsensitive)) {
        hideStatus();
        const QString text = answerText(answer.text);
        if (text.trimmed().isEmpty())
            return; // nothing came: the window stays for another try
        // The end command must be written while the link is still in use, before the flush and the
        // closing of the window.
        if (family == SerialFamily::Flymaster)
            serial->writeOnly(flymasterTransferEnd());
        link->flush();
        close();
        Openers::open(WaypointOpeners::Answer, text);
        return;
    }
    switch (family) {
    case SerialFamily::Flytec6020: {
        // The reply is split at commas. "A,B,C,D,EFGHIJ" shows as "B EFGH C": field 1, four
        // characters of field 4, then field 2. A field that is absent beyond the second shows as
        // empty text.
        const QStringList fields = QString::fromLatin1(answer.text).split(QLatin1Char(','));
        if (fields.size() < 2) {
            hideStatus();
            return; // no instrument answered: nothing is sent
        }
        QPalette green = status->palette();
        green.setColor(QPalette::WindowText, QColor(0, 128, 0));
        status->setPalette(green);
        status->setText(fields.value(1) + QLatin1Char(' ') + fields.value(4).left(4) + QLatin1Char(' ')
                        + fields.value(2).trimmed());
        status->show();
        sendWaypointLine620(0);
        return;
    }
    case SerialFamily::Flytec6015:
        if (QString::fromLatin1(answer.text).contains(QLatin1String("FULL"), Qt::CaseInsensitive)) {
            endWaypointTransfer(); // the instrument's memory is full
            return;
        }
        status->setText(QString::fromLatin1(answer.text).trimmed());
        if (!Tb_Wp615.isEmpty())
            Tb_Wp615.removeFirst();
        if (Tb_Wp615.isEmpty())
            endWaypointTransfer();
        else
            Question_GPS();
        return;
    case SerialFamily::Flymaster:
        if (!Tb_WpFly.isEmpty())
            Tb_WpFly.removeFirst();
        if (!Tb_WpFly.isEmpty()) {
            Question_GPS();
            return;
        }
        // The end command goes out after the last line only, when the queue has run empty.
        serial->writeOnly(flymasterTransferEnd());
        endWaypointTransfer();
        return;
    case SerialFamily::None: break;
    }
}

// Writes one line without waiting for a reply and books the next with a timer. Three lines go out
// at about 0, 300 and 600 ms, and the call at about 900 ms finds the index past the end and
// closes. Since the window is the timer's context, destroying it cancels the pending call.
void W_ComGPS::sendWaypointLine620(int index)
{
    if (!same(GPS_Question, "Wwayp620"))
        return; // the transfer was left for another request
    if (index >= Tb_Wp620.size()) {
        endWaypointTransfer();
        return;
    }
    serial->writeOnly(waypointLine620(Tb_Wp620[index]).bytes);
    QTimer::singleShot(Line620IntervalMs, this, [this, index] { sendWaypointLine620(index + 1); });
}

void W_ComGPS::endWaypointTransfer()
{
    if (link->isOpen())
        link->flush();
    hideStatus();
    close();
}

// The text is held in a local variable, so it outlives the closing of the window and can be passed
// to the opener.
void W_ComGPS::Avionics_Wayp_R()
{
    const QString text = readWaypointSentences(exchangeFile());
    close();
    Openers::open(WaypointOpeners::Answer, text);
}

// The lines come from Tb_WpFly. The companion program runs only once the exchange file is written,
// and any code other than 0 is shown as a message. The window closes in every case.
void W_ComGPS::Avionics_Wayp_W()
{
    if (!writeWaypointSentences(exchangeFile(), Tb_WpFly)) {
        Message_OK(app().T(OwnText::waypointExchangeUnwritten).arg(QDir::toNativeSeparators(exchangeFile())));
        close();
        return;
    }
    const int code = Avionics_Com(popSerial->currentText(), QStringLiteral("ww"));
    if (code != 0)
        Message_OK(avionicsMessage(code));
    close();
}

// The serial exchange of the download window: sending the request named by GPS_Question and
// handling its answer, which chooses the next request.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "instruments/FlymasterPackets.h"
#include "instruments/SerialLink.h"
#include "logbook/FlightInsert.h"
#include "track/TraceIGC.h"

#include <QClipboard>
#include <QComboBox>
#include <QToolButton>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

namespace {
void toClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// The 6015 is recognised by a name in its answer, the other families by its shape: at least two
// commas. "a,b,c" splits into three parts and passes, "a,b" gives two and fails, and an empty
// answer gives one and fails.
bool identifies(SerialFamily family, const QString &answer)
{
    if (family == SerialFamily::Flytec6015)
        return answer.contains(QLatin1String("Flytec"), Qt::CaseInsensitive)
               || answer.contains(QLatin1String("IQ-Basic"), Qt::CaseInsensitive);
    return answer.split(QLatin1Char(',')).size() > 2;
}
} // namespace

void W_ComGPS::showRequestStatus(const QString &text)
{
    QPalette red = status->palette();
    red.setColor(QPalette::WindowText, QColor(204, 0, 0));
    status->setPalette(red);
    status->setText(text);
    status->show();
    // A range of 0 to 0 makes the bar show activity without a percentage.
    progress->setRange(0, 0);
    progress->show();
}

void W_ComGPS::hideStatus()
{
    status->hide();
    progress->hide();
}

// Waypoint, volume and companion words are handed to their own methods first; what remains must be
// a serial test, list or download. For these the method returns once the command is sent, and the
// answer arrives later in Retour_GPS.
void W_ComGPS::Question_GPS()
{
    if (isWaypointRequest(GPS_Question)) {
        questionWaypoints();
        return;
    }
    if (GPS_Question.compare(QLatin1String("volUSB"), Qt::CaseInsensitive) == 0) {
        Vol_sec_USB();
        return;
    }
    if (GPS_Question.compare(QLatin1String("carnetUSB"), Qt::CaseInsensitive) == 0) {
        Maj_Carnet_USB();
        return;
    }
    if (GPS_Question.compare(QLatin1String("carnetFlySD"), Qt::CaseInsensitive) == 0) {
        Avionics_Maj();
        return;
    }
    if (GPS_Question.compare(QLatin1String("volFlySD"), Qt::CaseInsensitive) == 0) {
        Vol_sec_FlySD();
        return;
    }
    // Kept from before GPS_Question can be rewritten: the failure paths below use it to put the
    // list word back after a download that could not start.
    const bool download = isDownloadRequest(GPS_Question);
    if (!isTestRequest(GPS_Question) && !isListRequest(GPS_Question) && !download) {
        hideStatus();
        return; // no serial request of this window
    }
    std::optional<SerialCommand> command;
    QString text = app().T(TextRequest) + QStringLiteral("...");
    if (download) {
        // A flight is asked for only while one is queued; otherwise the list is on show again.
        if (Tb_Vol_Load.isEmpty()) {
            GPS_Question = listRequest(familyOfRequest(GPS_Question));
            hideStatus();
            updateButtons();
            return;
        }
        // The flight is read but not removed here. It leaves the queue only once stored, so a
        // retry asks for the same one.
        const GPS_Vol &flight = Tb_Vol_Load.first();
        text = app().T(TextRequestFlight) + QLatin1Char(' ') + flight.number;
        command = downloadCommand(GPS_Question, flight.Ref_Vol, flight.Duree_Min, TimerLong);
    } else {
        command = requestCommand(GPS_Question);
    }
    if (!command) {
        // A row without an identifier names no flight to ask for.
        if (download)
            GPS_Question = listRequest(familyOfRequest(GPS_Question));
        hideStatus();
        updateButtons();
        return;
    }
    // The previous answer is cleared before sending, so that text or packets of an earlier flight
    // cannot be taken for this one.
    sRep.clear();
    GPS_Fin_Reponse = false;
    Fly_Packet.clear();
    showRequestStatus(text);
    // The port stays open from one request to the next and is opened only when closed, as after a
    // lost line.
    if (!link->isOpen() && !link->open(popSerial->currentText())) {
        hideStatus();
        Message_OK(app().T(TextCannotOpenPort));
        if (download)
            GPS_Question = listRequest(familyOfRequest(GPS_Question));
        retry->show();
        updateButtons();
        return;
    }
    if (isTestRequest(GPS_Question))
        setWaitCursor(true);
    serial->send(*command);
    updateButtons();
}

// Reads GPS_Question to know what was asked, so the word must not change between the sending and
// this call. An overlong answer is turned away before anything of it is copied.
void W_ComGPS::Retour_GPS(const SerialEngine::Answer &answer)
{
    setWaitCursor(false);
    if (answer.tooLong) {
        answerTooLong();
        return;
    }
    // Latin-1 maps each byte to one character, so no byte is lost or merged in the conversion.
    sRep = QString::fromLatin1(answer.text);
    Fly_Packet = answer.packets;
    GPS_Fin_Reponse = true;
    if (answer.timedOut)
        toClipboard(sRep); // what came, for the pilot to look at
    if (isWaypointRequest(GPS_Question)) {
        waypointAnswer(answer);
        return;
    }
    // Taken now because the identification branch overwrites GPS_Question, and the family could
    // not be read from it afterwards.
    const SerialFamily family = familyOfRequest(GPS_Question);
    if (isTestRequest(GPS_Question)) {
        const bool found = identifies(family, sRep);
        // The caller's request has to be back in place before RepGPS, which names it for the
        // instrument found.
        GPS_Question = GPS_Question_First;
        const int code = codeOfFamily(family);
        if (found) {
            hideStatus();
            if (family != SerialFamily::Flymaster)
                app().SerialCom = popSerial->currentText();
            RepGPS(code, true);
        } else {
            hideStatus();
            RepGPS(code, false);
            link->close();
            retry->show();
        }
    } else if (isListRequest(GPS_Question)) {
        hideStatus();
        // A timeout alone is no failure: if some text came, the list is filled with it.
        if (answer.timedOut && answer.text.isEmpty()) {
            // Silent since it said who it is: the port is let go for a new try.
            link->close();
            retry->show();
        } else {
            fillFlightList(family, answer.text);
        }
    } else if (isDownloadRequest(GPS_Question)) {
        takeFlight(family);
    }
    updateButtons();
}

bool W_ComGPS::Nouvel_Essai()
{
    return Question_OK_Annuler(app().T(TextRetry));
}

void W_ComGPS::dropExchange()
{
    // Read before cancel(), which ends the exchange; without one in progress the request word and
    // the status are left alone.
    const bool running = serial->waiting();
    serial->cancel();
    setWaitCursor(false);
    if (!running)
        return;
    if (isTestRequest(GPS_Question))
        GPS_Question = GPS_Question_First;
    else if (isDownloadRequest(GPS_Question))
        stopDownloads(familyOfRequest(GPS_Question));
    hideStatus();
    updateButtons();
}

// Unlike the other endings, this one leaves the status line visible, since it carries the message;
// only the progress bar started by showRequestStatus is hidden again.
void W_ComGPS::lineLost()
{
    setWaitCursor(false);
    if (isTestRequest(GPS_Question))
        GPS_Question = GPS_Question_First;
    else if (isDownloadRequest(GPS_Question))
        stopDownloads(familyOfRequest(GPS_Question));
    showRequestStatus(app().T(OwnText::instrumentLineLost));
    progress->hide();
    link->close();
    retry->show();
    updateButtons();
}

void W_ComGPS::answerTooLong()
{
    // Nothing of it is taken: the request failed, and the line is let go so that the device's
    // flood is not read any more.
    if (isTestRequest(GPS_Question))
        GPS_Question = GPS_Question_First;
    else if (isDownloadRequest(GPS_Question))
        stopDownloads(familyOfRequest(GPS_Question));
    hideStatus();
    progress->hide();
    link->close();
    retry->show();
    updateButtons();
    Message_OK(app().T(OwnText::instrumentAnswerTooLong));
}

// Goes back to the list without emptying the queue. If two flights were stored before a third
// failed, the main list is refreshed once here, and the zeroed counter keeps a later stop from
// refreshing it again for the same two.
void W_ComGPS::stopDownloads(SerialFamily family)
{
    GPS_Question = listRequest(family);
    progress->hide();
    if (storedThisRun > 0) {
        storedThisRun = 0;
        refreshMainYears();
    }
}

// Checks the received flight, then previews or stores it according to Maj_Carnet. After a stored
// flight it asks for the next one in the queue, so a run of downloads alternates between this
// method and Question_GPS until the queue is empty or a step fails.
void W_ComGPS::takeFlight(SerialFamily family)
{
    if (family == SerialFamily::Flymaster) {
        App &a = app();
        const FlymasterDecoding decoded = flymDecode(Fly_Packet, {a.Def_Pilote, a.Def_Voile},
                                                     {a.MajorVersion, a.MinorVersion, a.BugVersion},
                                                     QDateTime::currentDateTime());
        if (!decoded.igc) {
            // No flight in the packets: what was built goes to the clipboard, no message.
            toClipboard(decoded.partial);
            stopDownloads(family);
            hideStatus();
            return;
        }
        sRep = *decoded.igc;
    } else if (!(Valid_Trace(sRep) && sRep.size() > 100)) {
        // GPS_Question still holds the download word at this point, which is what lets
        // Question_GPS repeat the request.
        if (Nouvel_Essai()) {
            // The same flight again, waiting longer.
            toClipboard(sRep);
            // The first retry raises the factor from 1 to 2. It is not lowered here, so later
            // downloads of the run wait longer too.
            ++TimerLong;
            Question_GPS();
        } else {
            stopDownloads(family);
            hideStatus();
        }
        return;
    }
    // The list word is set before the preview and storing steps, so their early returns leave it
    // in place; only the loop below changes it back to a download.
    GPS_Question = listRequest(family);
    status->setPalette(QPalette());
    status->setText(app().T(TextFileImported));
    status->show();
    if (!Maj_Carnet) {
        progress->hide();
        Vol_Sec_IGC(sRep);
        return;
    }
    TraceIGC trace;
    trace.ficIGC = sRep;
    trace.Decode_IGC(true);
    if (!trace.Decodage) {
        stopDownloads(family);
        Message_OK(app().T(TextIgcDecodingProblem));
        return;
    }
    trace.sEngin = trace.sVoile;
    if (Insere_Vol(trace) == InsertResult::Failed) {
        // The database said why; the flight stays ticked and NEW for the next update.
        stopDownloads(family);
        return;
    }
    ++storedThisRun;
    // Removed only after the insertion; Ligne gives the table row whose tick and mark are then
    // updated.
    const GPS_Vol done = Tb_Vol_Load.takeFirst();
    if (QTableWidgetItem *box = list->item(done.Ligne, NumberColumn))
        box->setCheckState(Qt::Unchecked);
    if (QTableWidgetItem *mark = list->item(done.Ligne, MarkColumn))
        mark->setText(MarkOld);
    if (!Tb_Vol_Load.isEmpty()) {
        // With two flights queued, storing the first leads here: the second is requested and the
        // method returns, its answer coming through a new Retour_GPS call. The main list is not
        // refreshed yet.
        GPS_Question = downloadRequest(family);
        Question_GPS();
        return;
    }
    // The queue is empty: one refresh serves the whole run, and the counter starts again from zero
    // for the next.
    storedThisRun = 0;
    progress->hide();
    refreshMainYears();
    list->viewport()->update();
}

// The newer Flymaster, served by the companion program: the probe that finds it, its flight
// list NEW or OLD against the logbook, the ticked flights stored and one flight shown.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "instruments/AvionicsFiles.h"
#include "instruments/AvionicsRunner.h"
#include "instruments/FlightListParts.h"
#include "logbook/FlightExists.h"
#include "logbook/FlightInsert.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Each run of the companion is given this same path, and both the flight list and a flight's lines
// are read back from it, so an answer has to be read before the next run starts.
QString exchangeFile()
{
    return QDir(app().Wpath).filePath(QStringLiteral("flymaster.txt"));
}

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. Tying the pair
// to a scope restores the cursor however that scope is left.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

int W_ComGPS::Avionics_Com(const QString &port, const QString &op)
{
    const BusyCursor busy;
    // The call returns only when the run has ended; `busy` outlives the return expression, so the
    // wait cursor covers the whole run.
    return AvionicsRunner().run(companionDevicePath(port), op, exchangeFile(), SerialAvionics);
}

// Probes the port with the request "0". Only a success stores the port as the remembered one and
// goes on to RepGPS; after a failure GPS_Question still holds the caller's request.
void W_ComGPS::askCompanion()
{
    const QString port = popSerial->currentText();
    const int code = Avionics_Com(port, QStringLiteral("0"));
    if (code != 0) {
        Message_OK(avionicsMessage(code));
        return;
    }
    app().SerialCom = port;
    RepGPS(CompanionCode, true);
}

// Turns the caller's word into the companion's own and serves it. A flight list needs no further
// run, because the probe already left it in the exchange file, whereas a waypoint read needs its
// own run with "wr". Any other word is left as it is.
void W_ComGPS::serveCompanion()
{
    if (GPS_Question.compare(QLatin1String("lvol"), Qt::CaseInsensitive) == 0) {
        GPS_Question = QStringLiteral("lvolSD");
        Avionics_List();
    } else if (GPS_Question.compare(QLatin1String("Rwayp"), Qt::CaseInsensitive) == 0) {
        GPS_Question = QStringLiteral("RwaypSD");
        const int code = Avionics_Com(popSerial->currentText(), QStringLiteral("wr"));
        if (code != 0)
            Message_OK(avionicsMessage(code));
        else
            Avionics_Wayp_R();
    } else if (GPS_Question.compare(QLatin1String("Wwayp"), Qt::CaseInsensitive) == 0) {
        GPS_Question = QStringLiteral("WwaypSD");
        Avionics_Wayp_W();
    }
}

void W_ComGPS::Avionics_List()
{
    const QString identification = avionicsIdentification(SerialAvionics);
    if (!identification.isEmpty()) {
        status->setPalette(QPalette());
        status->setText(identification);
        status->show();
    }
    const QStringList lines = readExchangeLines(exchangeFile());
    // Without lines the rows, the window height and the request word stay as they were.
    if (lines.isEmpty())
        return;
    nb_Maj = 0;
    list->setRowCount(0);
    const QLocale locale;
    for (const AvionicsFlight &flight : parseAvionicsList(lines)) {
        const int row = list->rowCount();
        list->insertRow(row);
        // A flight counts as known by its start and its duration in seconds; an unknown one gets a
        // ticked box, the NEW mark and a place in nb_Maj.
        const bool known = Vol_Existe_GPS(app().db, flight.start, flight.durationSeconds);
        auto *number = tickableCell(flight.number, !known);
        // The tag is what the companion is later asked for. It is stored only when there is one,
        // so a row without it reads back as an empty string and is refused by the store and show
        // steps.
        if (!flight.tag.isEmpty())
            number->setData(Qt::UserRole, flight.tag);
        list->setItem(row, NumberColumn, number);
        list->setItem(row, StartColumn,
                      readOnlyCell(locale.toString(flight.start.date(), QLocale::ShortFormat) + u' ' + flight.startTime));
        list->setItem(row, DurationColumn, readOnlyCell(flight.duration));
        list->setItem(row, MarkColumn, readOnlyCell(known ? MarkOld : MarkNew));
        // The reference column keeps the date line because companionFlight hands it back when the
        // flight's text is built.
        list->setItem(row, ReferenceColumn, readOnlyCell(flight.dateLine));
        if (!known)
            ++nb_Maj;
    }
    GPS_Question = QStringLiteral("lvolFlySD");
    if (nb_Maj > 0)
        update->show();
    setContentHeight(ListHeight);
    progress->hide();
    updateButtons();
}

// Builds the flight's text from the exchange file, so Avionics_Com must have succeeded for this
// same row just before; otherwise the row's date line would be paired with another answer.
QString W_ComGPS::companionFlight(int row)
{
    const App &a = app();
    return Avionics_Flight(SerialAvionics, list->item(row, ReferenceColumn)->text(), exchangeFile(), a.Def_Pilote,
                           a.Def_Voile, {a.MajorVersion, a.MinorVersion, a.BugVersion}, QDateTime::currentDateTime());
}

// Handles the ticked rows one by one within a single call. A row that fails is passed over and
// keeps its tick and its NEW mark: with three ticked rows and a failure on the second, the first
// and third end unticked and OLD, and the second is tried again at the next update.
void W_ComGPS::Avionics_Maj()
{
    progress->setRange(0, 0);
    progress->show();
    // repaint() draws at once, while update() would wait for an event loop this method does not
    // return to before its end.
    progress->repaint();
    const QString port = popSerial->currentText();
    for (int row = 0; row < list->rowCount(); ++row) {
        QTableWidgetItem *box = list->item(row, NumberColumn);
        if (!box || box->checkState() != Qt::Checked)
            continue;
        status->setText(app().T(TextRequestFlight) + QStringLiteral(" : ") + list->item(row, StartColumn)->text());
        status->show();
        status->repaint();
        const QString tag = box->data(Qt::UserRole).toString();
        if (tag.isEmpty()) {
            // A flight without a number cannot be asked for.
            Message_OK(app().T(TextUnreadableTrack));
            continue;
        }
        if (Avionics_Com(port, tag) != 0)
            continue; // skipped without a message; the row stays ticked and NEW
        const QString text = companionFlight(row);
        // A text of 100 characters is refused and one of 101 goes on to the decoder.
        if (text.size() <= 100) {
            Message_OK(app().T(TextUnreadableTrack));
            continue;
        }
        TraceIGC trace;
        trace.ficIGC = text;
        trace.Decode_IGC(true);
        if (!trace.Decodage) {
            Message_OK(app().T(TextIgcDecodingProblem));
            continue;
        }
        trace.sEngin = trace.sVoile;
        // The row changes only after the insertion, so a tick still standing means a flight not
        // stored by this run.
        if (Insere_Vol(trace) == InsertResult::Failed)
            continue;
        box->setCheckState(Qt::Unchecked);
        list->item(row, MarkColumn)->setText(MarkOld);
    }
    refreshMainYears();
    hideStatus();
    Message_OK(app().T(TextLogbookUpdated));
    list->viewport()->update();
    GPS_Question = QStringLiteral("lvolFlySD");
    updateButtons();
}

void W_ComGPS::Vol_sec_FlySD()
{
    hideStatus();
    const QList<QTableWidgetItem *> selected = list->selectedItems();
    // Set before the first early return, so that every way out leaves the list's word and not
    // "volFlySD".
    GPS_Question = QStringLiteral("lvolFlySD");
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    const QString tag = list->item(row, NumberColumn)->data(Qt::UserRole).toString();
    if (tag.isEmpty()) {
        Message_OK(app().T(TextUnreadableTrack));
        return;
    }
    const int code = Avionics_Com(popSerial->currentText(), tag);
    if (code != 0) {
        Message_OK(avionicsMessage(code));
        return;
    }
    const QString text = companionFlight(row);
    if (text.size() > 100)
        Vol_Sec_IGC(text);
    else
        Message_OK(app().T(TextUnreadableTrack));
}

// The flight list of the download window, its buttons and the single-flight preview.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "instruments/FlightListParts.h"
#include "main/W_Main.h"
#include "track/TraceIGC.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

// The table and nb_Maj are rebuilt from nothing on each answer, so a second listing leaves no row
// or count of the first behind. Rows follow the order of parseFlightList.
void W_ComGPS::fillFlightList(SerialFamily family, const QByteArray &answer)
{
    list->setRowCount(0);
    nb_Maj = 0;
    const QList<InstrumentFlight> flights = parseFlightList(family, answer);
    QSqlDatabase &db = app().db;
    for (const InstrumentFlight &flight : flights) {
        const int row = list->rowCount();
        list->insertRow(row);
        QString mark;
        // A flight that is not readable keeps an empty mark: its row is shown, but it is neither
        // ticked nor counted in nb_Maj.
        if (flight.readable())
            mark = isStored(db, family, flight) ? MarkOld : MarkNew;
        auto *number = tickableCell(flight.number, mark == MarkNew);
        // The tag travels with the number cell under Qt::UserRole, where queued() picks it up to
        // build the flight's reference.
        if (!flight.tag.isEmpty())
            number->setData(Qt::UserRole, flight.tag);
        list->setItem(row, NumberColumn, number);
        list->setItem(row, StartColumn, readOnlyCell(startText(flight)));
        list->setItem(row, DurationColumn, readOnlyCell(flight.duration));
        list->setItem(row, MarkColumn, readOnlyCell(mark));
        list->setItem(row, ReferenceColumn, readOnlyCell(QString()));
        if (mark == MarkNew)
            ++nb_Maj;
    }
    setContentHeight(ListHeight);
}

// Turns a row back into a download order from its cells alone. A missing number cell gives an
// empty tag and number, a missing duration cell gives 0 minutes. Ligne is left for the caller to
// set.
GPS_Vol W_ComGPS::queued(SerialFamily family, int row) const
{
    const QTableWidgetItem *number = list->item(row, NumberColumn);
    const QTableWidgetItem *duration = list->item(row, DurationColumn);
    GPS_Vol flight;
    flight.Ref_Vol = Ref_Vol(family, row, number ? number->data(Qt::UserRole).toString() : QString());
    flight.Duree_Min = duration ? Duree_Min(duration->text()) : 0;
    flight.number = number ? number->text() : QString();
    return flight;
}

// The answer is the shared flag Def_Pilote_Valid as it stands once the opener has returned.
// pb_Maj_Action sets it to true beforehand.
bool W_ComGPS::askPilot()
{
    App &a = app();
    Openers::open(MainOpeners::Pilote);
    return a.Def_Pilote_Valid;
}

void W_ComGPS::updateButtons()
{
    // While a flight is on its way, no button may queue another one.
    const bool busy = serial->waiting();
    update->setEnabled(!busy);
    simpleView->setEnabled(!busy);
}

void W_ComGPS::pb_Unselect_Action()
{
    untickAll(list);
}

// Queues the ticked rows of a serial list, then turns the list request into the matching download
// request and hands over to Question_GPS. Maj_Carnet is true here and false in pb_Vol_Sec_Action,
// which tells storing from a mere preview.
void W_ComGPS::pb_Maj_Action()
{
    if (serial->waiting())
        return;
    Tb_Vol_Load.clear();
    storedThisRun = 0;
    // Both values are derived from the list request, so they must be taken before GPS_Question is
    // rewritten below.
    const bool serialList = isListRequest(GPS_Question);
    const SerialFamily family = familyOfRequest(GPS_Question);
    // With serialList false the loop does not run and Tb_Vol_Load stays empty.
    for (int row = 0; serialList && row < list->rowCount(); ++row) {
        const QTableWidgetItem *box = list->item(row, NumberColumn);
        if (!box || box->checkState() != Qt::Checked)
            continue;
        GPS_Vol flight = queued(family, row);
        flight.Ligne = row;
        Tb_Vol_Load.append(flight);
    }
    App &a = app();
    TimerLong = 1;
    Maj_Carnet = true;
    a.Def_Pilote_Valid = true;
    const QString listWord = GPS_Question;
    bool pilot = false;
    if (same(GPS_Question, "lvol620")) {
        GPS_Question = QStringLiteral("vol620");
    } else if (same(GPS_Question, "lvolFly")) {
        GPS_Question = QStringLiteral("volFly");
        pilot = true;
    } else if (same(GPS_Question, "lvol615")) {
        GPS_Question = QStringLiteral("vol615");
    } else if (same(GPS_Question, "lvolUSB")) {
        GPS_Question = QStringLiteral("carnetUSB");
    } else if (same(GPS_Question, "lvolFlySD")) {
        GPS_Question = QStringLiteral("carnetFlySD");
        pilot = true;
    }
    if (pilot && !askPilot()) {
        GPS_Question = listWord; // nothing was asked: the list is on show as before
        return;
    }
    Question_GPS();
}

// Works on the first selected row, whatever is ticked. Without a selection the request word is
// left as it was, so the list can still be used.
void W_ComGPS::pb_Vol_Sec_Action()
{
    if (serial->waiting())
        return;
    Tb_Vol_Load.clear();
    Maj_Carnet = false;
    const QList<QTableWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty()) {
        Message_OK(app().T(TextSelectFlight));
        return;
    }
    const int row = selected.first()->row();
    // Read before downloadRequest replaces the word it is derived from.
    const SerialFamily family = familyOfRequest(GPS_Question);
    if (isListRequest(GPS_Question)) {
        if (family == SerialFamily::Flymaster)
            askPilot(); // the flight is shown whatever the answer
        Tb_Vol_Load.append(queued(family, row));
        TimerLong = 1;
        GPS_Question = downloadRequest(family);
    } else if (same(GPS_Question, "lvolUSB")) {
        GPS_Question = QStringLiteral("volUSB");
    } else if (same(GPS_Question, "lvolFlySD")) {
        GPS_Question = QStringLiteral("volFlySD");
    }
    Question_GPS();
}

// A text of 100 characters or fewer is refused before any decoding. A longer one that yields no
// track shows the failure message that came with the result.
void W_ComGPS::Vol_Sec_IGC(const QString &text)
{
    if (text.size() <= 100) {
        Message_OK(app().T(TextIgcDecodingProblem));
        return;
    }
    const RowTrack got = decodedIgcText(text);
    if (!got.track) {
        Message_OK(got.failure);
        return;
    }
    previewInstrumentTrack(got.track);
}

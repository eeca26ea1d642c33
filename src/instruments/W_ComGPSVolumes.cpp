// The instruments whose memory mounts as a folder: finding the volume, listing its IGC files
// NEW or OLD against the logbook, showing one of them and storing the ticked ones.
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "flight/TrackFiles.h"
#include "instruments/FlightListParts.h"
#include "instruments/VolumeFlights.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/reversale/ReversaleEntries.h"
#include "instruments/skytraxx/SkytraxxEntries.h"
#include "logbook/FlightInsert.h"
#include "main/W_Main.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int SyrideCode = 10;
constexpr int ReversaleCode = 5;

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// For these codes askVolume puts the wait display around the search for the volume.
bool longReading(int code)
{
    return code == 3 || code == 7 || code == 8 || code == 9 || code == 12;
}

void redraw(QWidget *w)
{
    w->repaint();
}
} // namespace

// The accepted codes are not one run: 4 and 11 lie between them and give false.
bool W_ComGPS::isVolumeInstrument(int code)
{
    switch (code) {
    case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 14: return true;
    default: return false;
    }
}

// The search runs in this thread, so the wait display has to be painted before it and removed
// before RepGPS reports the result.
void W_ComGPS::askVolume(int code)
{
    if (longReading(code))
        Warning_Long_On();
    const bool found = GPS_Usb::detect(code);
    if (longReading(code))
        Warning_Long_Off();
    RepGPS(code, found);
}

// The red goes into a copy of the label's palette and stays until another palette is set, as
// Warning_Long_On does with a default one.
void W_ComGPS::tellNotMounted(int code)
{
    const App &a = app();
    QPalette red = status->palette();
    red.setColor(QPalette::WindowText, QColor(204, 0, 0));
    status->setPalette(red);
    status->setText(code == SyrideCode ? a.T(OwnText::syrideFolderMissing)
                                       : a.T(OwnText::volumeNotMounted).arg(a.GPS_List.value(code)));
    status->show();
}

// The instrument code decides first and the request word second. Codes 6, 13, 5 and 10 have their
// own branches and return, so the general listing and waypoint handling below is not reached for
// them.
void W_ComGPS::serveVolume(int code)
{
    hideStatus();
    if (code == 6 || code == 13) {
        serveSkytraxx(code, GPS_Question);
        return;
    }
    if (code == ReversaleCode) {
        // The card's own windows: the flight list read under the wait window, the waypoints.
        if (same(GPS_Question, "lvol"))
            startReversaleReading();
        else if (same(GPS_Question, "Wwayp"))
            Openers::open(QStringLiteral("W_ReverWwayp"));
        else if (same(GPS_Question, "Rwayp"))
            Openers::open(QStringLiteral("Revers_R_Wp"));
        return;
    }
    if (code == SyrideCode) {
        if (same(GPS_Question, "lvol"))
            Openers::open(MainOpeners::Syride);
        else
            Message_OK(app().T(TextNoDirectTransfer) + u'\n' + app().T(TextUseOziAndCompanion));
        return;
    }
    if (same(GPS_Question, "lvol")) {
        List_USB_Vols(code);
        return;
    }
    if (same(GPS_Question, "Rwayp") || same(GPS_Question, "Wwayp")) {
        // The volume waypoint windows belong to the waypoint manager.
        const QString folder = GPS_Usb::waypointFolder(code);
        // Codes 3 and 9 are answered before the folder is looked at. For the others the folder
        // must exist before a waypoint window is opened on it.
        if (code == 3 || code == 9)
            Message_OK(app().T(TextNoWaypoints));
        else if (folder.isEmpty() || !QFileInfo(folder).isDir())
            Message_OK(app().T(TextNoWaypointFolder));
        else if (same(GPS_Question, "Rwayp"))
            Openers::open(WaypointOpeners::ReadVolume, folder);
        else
            Openers::open(WaypointOpeners::WriteVolume,
                          QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("folder"), folder},
                                                                      {QStringLiteral("idGPS"), code}})
                                                .toJson(QJsonDocument::Compact)));
    }
}

// A range of 0 to 0 turns the bar into a busy indicator without a percentage. Both widgets are
// repainted at once because the work that follows holds up the event loop, and an ordinary update
// would appear only after it.
void W_ComGPS::Warning_Long_On()
{
    progress->setRange(0, 0);
    progress->show();
    redraw(progress);
    status->setPalette(QPalette());
    status->setText(app().T(TextLongReading));
    status->show();
    redraw(status);
}

void W_ComGPS::Warning_Long_Off()
{
    hideStatus();
}

// Fills the table from the volume's flight folder. A flight the logbook does not know is ticked,
// marked NEW and counted in nb_Maj; a known one is unticked and marked OLD.
void W_ComGPS::List_USB_Vols(int code)
{
    Warning_Long_On();
    list->setRowCount(0);
    nb_Maj = 0;
    const QLocale locale;
    // The leading :: is needed: without it the member of the same name would hide the free
    // function that reads the folder.
    const QList<VolumeFlight> flights = ::List_USB_Vols(GPS_Usb::flightFolder(code), app().db);
    for (const VolumeFlight &flight : flights) {
        const int row = list->rowCount();
        list->insertRow(row);
        auto *number = tickableCell(flight.numberText(), !flight.known);
        list->setItem(row, NumberColumn, number);
        list->setItem(row, StartColumn,
                      readOnlyCell(locale.toString(flight.start.date(), QLocale::ShortFormat) + u' '
                           + locale.toString(flight.start.time(), QLocale::ShortFormat)));
        list->setItem(row, DurationColumn, readOnlyCell(QStringLiteral(" ")));
        list->setItem(row, MarkColumn, readOnlyCell(flight.known ? MarkOld : MarkNew));
        // This cell is the row's only link to its file. Vol_sec_USB and Maj_Carnet_USB both read
        // the path from here, so it must stay the unaltered path.
        list->setItem(row, ReferenceColumn, readOnlyCell(flight.path));
        list->setItem(row, SqlDateColumn, readOnlyCell(flight.start.date().toString(Qt::ISODate)));
        if (!flight.known)
            ++nb_Maj;
    }
    // The request becomes "lvolUSB" only when there is something to list; pb_Maj_Action and
    // pb_Vol_Sec_Action recognise the volume list by that word. With an empty folder the request
    // stays as it was.
    if (!flights.isEmpty()) {
        GPS_Question = QStringLiteral("lvolUSB");
        if (nb_Maj > 0)
            update->show();
        setContentHeight(ListHeight);
    }
    Warning_Long_Off();
    updateButtons();
}

// previewSelectedFile gets two steps: the first turns a row into its path, the second a path into
// a track. An unreadable file or one of 100 characters or fewer gives an empty RowTrack.
void W_ComGPS::Vol_sec_USB()
{
    hideStatus();
    GPS_Question = QStringLiteral("lvolUSB");
    previewSelectedFile(
        list,
        [this](int row) {
            const QTableWidgetItem *path = list->item(row, ReferenceColumn);
            return path ? path->text() : QString();
        },
        [](const QString &path) -> RowTrack {
            QString text;
            if (!readTrackText(path, text) || text.size() <= 100)
                return {};
            return decodedIgcText(text);
        });
}

// Leaves the result in TraceUSB, where Maj_Carnet_USB takes it up, so each call replaces the trace
// before it. The current Def_Pilote and Def_Voile are passed along. A null trace and one that did
// not decode both give false.
bool W_ComGPS::Decodage_Complet(const QString &path)
{
    const App &a = app();
    TraceUSB = ::Decodage_Complet(path, {a.Def_Pilote, a.Def_Voile});
    return TraceUSB && TraceUSB->Decodage;
}

// Stores the ticked rows one after the other. A file that cannot be stored or decoded is passed
// over and its row stays ticked, while the loop goes on with the next.
void W_ComGPS::Maj_Carnet_USB()
{
    QPalette red = status->palette();
    red.setColor(QPalette::WindowText, QColor(204, 0, 0));
    status->setPalette(red);
    status->setText(app().T(TextRequestFlight));
    status->show();
    progress->setRange(0, 0);
    progress->show();
    redraw(status);
    redraw(progress);
    int inserted = 0;
    for (int row = 0; row < list->rowCount(); ++row) {
        QTableWidgetItem *box = list->item(row, NumberColumn);
        const QTableWidgetItem *path = list->item(row, ReferenceColumn);
        if (!box || !path || box->checkState() != Qt::Checked)
            continue;
        // A copy such as "d.IGC.bak" can be shown, never stored.
        if (!insertableTrackName(path->text()) || !Decodage_Complet(path->text()))
            continue;
        // sEngin has to be filled before Insere_Vol receives the trace.
        TraceUSB->sEngin = TraceUSB->sVoile;
        const InsertResult result = Insere_Vol(*TraceUSB);
        if (result == InsertResult::Failed)
            continue; // the database said why; the row stays ticked and NEW
        if (result == InsertResult::Inserted)
            ++inserted;
        // Reached for every result except Failed. The row is unticked and marked OLD, so pressing
        // the button again passes over it.
        box->setCheckState(Qt::Unchecked);
        list->item(row, MarkColumn)->setText(MarkOld);
    }
    refreshMainYears();
    hideStatus();
    Message_OK(app().T(TextLogbookUpdated));
    list->viewport()->update();
    // Puts the list request back, so that the buttons act on the volume list still on show.
    GPS_Question = QStringLiteral("lvolUSB");
    updateButtons();
}

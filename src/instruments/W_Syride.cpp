/*
 * Lists the IGC files of the Syride folder, stores the ticked ones in the logbook and then
 * archives the folder. The registered opener creates the window only after the folder is detected,
 * then has it translated and searched. Cherche_Vols fills Tb_Log and Display_Vols turns it into
 * rows, each carrying its file path in the first cell. Storing, preview and the take-off map all
 * start from those rows, and the first two decode through the shared CurrTrace. Insertion_Carnet
 * leads on to Archivage_Vols, whose success closes the window.
 */
#include "instruments/W_Syride.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "flight/FlightImport.h"
#include "app/Openers.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "flight/MainListHooks.h"
#include "flight/TrackFiles.h"
#include "instruments/FlightListParts.h"
#include "instruments/SyrideFlights.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/W_ComGPS.h"
#include "logbook/FlightInsert.h"
#include "main/W_Main.h"
#include "track/PointIGC.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// The window deletes itself when closed, so no pointer to it may be kept past close(). It shows
// itself at the end, before any text or flight is in it; Traduction and Cherche_Vols supply those.
W_Syride::W_Syride() : CurrTrace(std::make_unique<TraceIGC>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Syride"));
    setWindowTitle(QStringLiteral("Syride"));
    setMinimumSize(64, 64);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    resize(450, 326);

    // The time column is a little wider than the layout's 50, so that a short time is not cut.
    list = flightList(panel, {.name = "Lsb_igc", .at = QRect(20, 20, 410, 247), .columns = 7,
                              .widths = {50, 105, 60, 190}, .hiddenFrom = LatitudeColumn});
    rowMenu().attachTo(list);

    transfer = transferNotice(panel, "lb_Transfert", {8, 98, 404, 42});
    transfer1 = transferNotice(panel, "lb_Transfert1", {8, 154, 404, 42});
    Placer p;
    unselect = p.button(panel, "pb_Unselect", {118, 286, 85, 20});
    update = p.button(panel, "pb_Maj", {215, 286, 166, 20});
    setTabOrder(list, update);
    setTabOrder(update, unselect);
    connect(unselect, &QPushButton::clicked, this, &W_Syride::pb_Unselect_Action);
    connect(update, &QPushButton::clicked, this, &W_Syride::Insertion_Carnet);
    // The offset is half of the 450 by 326 size set above, which centres the window on the one
    // that was active.
    if (QWidget *opener = QApplication::activeWindow())
        move(opener->frameGeometry().center() - QPoint(225, 163));
    show();
}

void W_Syride::Traduction()
{
    const App &a = app();
    unselect->setText(a.T(TextUnselect));
    update->setText(a.T(TextUpdateLogbook));
    transfer->setText(a.T(TextTransferRunning));
    transfer1->setText(a.T(TextDoNotStop));
}

// Swaps the list for the two transfer notices while the folder is read, and Display_Vols swaps
// them back.
void W_Syride::Cherche_Vols()
{
    Tb_Log.clear();
    list->setRowCount(0);
    list->hide();
    transfer->show();
    transfer1->show();
    // The read below blocks the event loop, so the notices are painted now or they would not be
    // seen during it.
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tb_Log = LoadFolderMBS(GPS_Usb::folders().fRepSyride);
    QApplication::restoreOverrideCursor();
    if (Tb_Log.isEmpty()) {
        // Closing schedules the window's deletion, hence the immediate return.
        close();
        return;
    }
    Display_Vols();
}

// Rebuilds the rows from Tb_Log, comparing with the logbook as it stands now. The :: calls the
// free function, which the member of the same name hides.
void W_Syride::Display_Vols()
{
    list->setRowCount(0);
    const QList<SyrideFlight> flights = ::Display_Vols(Tb_Log, app().db);
    for (const SyrideFlight &f : flights) {
        const int row = list->rowCount();
        list->insertRow(row);
        // The same flag sets the tick and the status: an unknown flight is ticked and NEW, a known
        // one unticked and OLD.
        auto *number = tickableCell(syrideRowNumber(row), !f.known);
        number->setData(PathRole, f.path);
        number->setData(StatusRole, f.known ? QStringLiteral("OLD") : QStringLiteral("NEW"));
        list->setItem(row, NumberColumn, number);
        list->setItem(row, DateColumn, readOnlyCell(f.date));
        list->setItem(row, TimeColumn, readOnlyCell(f.time));
        list->setItem(row, SiteColumn, readOnlyCell(f.site));
        list->setItem(row, LatitudeColumn, readOnlyCell(f.latitudeText()));
        list->setItem(row, LongitudeColumn, readOnlyCell(f.longitudeText()));
        list->setItem(row, SqlColumn, readOnlyCell(f.sqlStart));
    }
    list->show();
    transfer->hide();
    transfer1->hide();
}

void W_Syride::pb_Unselect_Action()
{
    untickAll(list);
}

bool W_Syride::Insertion_Dialog(int count)
{
    return noteWithTwoButtons(QString(), flightsToInsertQuestion(count),
                              QStringLiteral("OK"), app().T(TextCancel));
}

// Starts from a new trace each time, so nothing of the file before can linger in CurrTrace. On a
// file that is unreadable or has 100 characters or fewer it returns false and leaves that new
// trace empty.
bool W_Syride::Decodage_Complet(const QString &path)
{
    CurrTrace = std::make_unique<TraceIGC>();
    QString text;
    if (!readTrackText(path, text) || text.size() <= 100)
        return false;
    CurrTrace->ficIGC = text;
    CurrTrace->Decode_IGC(true);
    return CurrTrace->Decodage;
}

// The paths are gathered first, because events are processed during the insertion. Archiving
// follows in two ways: directly after an insertion, or after a question of its own when nothing is
// ticked or the insertion is declined. Declining that question too leaves everything as it was.
void W_Syride::Insertion_Carnet()
{
    QStringList ticked;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *box = list->item(row, NumberColumn);
        if (box && box->checkState() == Qt::Checked)
            ticked << box->data(PathRole).toString();
    }
    // With nothing ticked the test stops at its first half, so no question about inserting 0
    // flights appears.
    if (ticked.isEmpty() || !Insertion_Dialog(int(ticked.size()))) {
        if (!Question_OK_Annuler(app().T(TextArchiving)))
            return;
    } else {
        for (const QString &path : ticked) {
            if (!Decodage_Complet(path))
                continue;
            CurrTrace->sEngin = CurrTrace->sVoile.trimmed();
            Insere_Vol(*CurrTrace);
            // Lets the window repaint and react between two flights, as the loop would otherwise
            // hold it until the last one.
            QCoreApplication::processEvents();
        }
        // Called once after the loop rather than for each flight.
        refreshMainYears();
    }
    list->hide();
    transfer->show();
    transfer1->show();
    Archivage_Vols();
}

// Only Done closes the window. A failed copy or deletion names the file or folder concerned and
// leaves the window open.
void W_Syride::Archivage_Vols()
{
    const GPS_Usb::Folders &f = GPS_Usb::folders();
    const SyrideArchiving result = ::Archivage_Vols(f.fRepSyride, f.fRepSyrideArch);
    switch (result.outcome) {
    case SyrideArchiving::Done: close(); break;
    case SyrideArchiving::NothingToArchive: break;
    case SyrideArchiving::CopyFailed:
        Message_OK(app().T(TextCannotCopy) + QStringLiteral(" : ") + result.failedName);
        break;
    case SyrideArchiving::DeleteFailed:
        Message_OK(app().T(TextCannotDelete) + QStringLiteral(" : ") + result.failedName);
        break;
    }
}

// Decodes the selected row's file into CurrTrace, the same trace that Insertion_Carnet uses, and
// passes the success flag and the trace to handOver.
void W_Syride::Visualisation()
{
    previewSelectedFile(
        list, [this](int row) { return list->item(row, NumberColumn)->data(PathRole).toString(); },
        [this](const QString &path) { return handOver(Decodage_Complet(path), CurrTrace); });
}

// Needs no decoding: the marker text comes from the visible date, time and site cells, the
// position from the hidden latitude and longitude cells.
void W_Syride::Deco_Google_Map()
{
    showSelectedTakeOff(list, [this](int row) {
        const auto text = [&](int column) { return list->item(row, column)->text(); };
        return takeOffPoint(syrideMarkerText(text(DateColumn), text(TimeColumn), text(SiteColumn), app().T(TextTakeOff)),
                            text(LatitudeColumn), text(LongitudeColumn));
    });
}

void W_Syride::contextAction(const QString &tag)
{
    rowMenu().run(tag);
}

// Built afresh on each call, for the constructor as for contextAction. Its actions capture this
// window and must not be run after it is gone.
FlightRowMenu W_Syride::rowMenu()
{
    return {.preview = [this] { Visualisation(); }, .takeOff = [this] { Deco_Google_Map(); }};
}

// When no folder is detected the opener returns before instance(), so no empty window appears.
// Traduction precedes Cherche_Vols because the search shows the two notices, which need their text
// by then.
void registerSyride()
{
    Openers::add(MainOpeners::Syride, std::function<void()>([] {
        if (!GPS_Usb::Detecte_Syride())
            return;
        W_Syride *w = W_Syride::instance();
        w->Traduction();
        w->Cherche_Vols();
    }));
}

/*
 * Drives a window that lists one year of the card's flights with their totals, and carries out the
 * logbook update, the preview, the take-off map and the deletion. Choosing a year leads through
 * PopupYear_Change to Display, which reads the card only when that year is not held or a read is
 * forced; Affichage then writes the totals and Remplit_Lsb_Vols the rows. The data stays in the
 * shared object returned by card(), which may be null. A row's position is also its index in
 * Revers_Ligne, so the table has to keep the order in which it was filled.
 */
#include "instruments/reversale/W_Reversale.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "instruments/FlightListParts.h"
#include "instruments/W_ComGPS.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReverTrace.h"
#include "instruments/reversale/ReversaleCardMail.h"
#include "instruments/reversale/W_ReverAnn.h"
#include "instruments/reversale/W_ReverParam.h"
#include "logbook/FlightInsert.h"
#include "main/W_Main.h"
#include "track/PointIGC.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Compared untrimmed in pb_Maj_Action, so the four trailing spaces, which bring the name to ten
// characters, are part of the value.
const QString DefaultPilot = QStringLiteral("PILOTX    ");

// Paints every cell of a row in the colour of the row's mark (cell 8), white when selected.
class MarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option first; its own text colour would otherwise overwrite the one
        // set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The mark is read from the row's hidden status cell, whichever column is being painted,
        // so the whole row gets one colour.
        const QString mark = index.sibling(index.row(), W_Reversale::StatusColumn).data().toString();
        const QColor colour = rowMarkColour(mark);
        // A mark without a colour of its own leaves the normal palette in place.
        if (!colour.isValid())
            return;
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    }
};

// Lends the object without passing ownership; null means that there is none. Callers fetch it anew
// for each action instead of storing it.
Rever_Acces *card()
{
    return app().Thread_Rever.get();
}

} // namespace

// The order matters: the central widget must exist before CreateControls puts the controls on it,
// and the signals must be connected before Event_Open, which relies on the year's signal for the
// first display.
W_Reversale::W_Reversale()
{
    // Closing the window destroys it, so pointers to it or its controls end there.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Reversale"));
    setWindowTitle(QStringLiteral("Reversale"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setCentralWidget(new QWidget(this));
    // The application's menus stay in reach; this window serves none of their items itself.
    MenuBar1::instance().installOn(this);
    // The controls need 430 pixels of height and the menu bar's height is added on top: a bar of
    // 22 gives 452.
    resize(666, 430 + (menuBar() ? menuBar()->sizeHint().height() : 0));
    CreateControls();
    list->setItemDelegate(new MarkDelegate(list));
    rowMenu().attachTo(list);
    connect(years, &QComboBox::currentIndexChanged, this, [this] { PopupYear_Change(); });
    connect(update, &QPushButton::clicked, this, &W_Reversale::pb_Maj_Action);
    connect(unselect, &QPushButton::clicked, this, &W_Reversale::pb_Unselect_Action);
    connect(settings, &QToolButton::clicked, this, &W_Reversale::bv_Reglages_Action);
    connect(send, &QToolButton::clicked, this, &W_Reversale::bv_Envoi_Action);
    connect(build, &QToolButton::clicked, this, &W_Reversale::bv_Build_Action);
    Event_Open();
}

// Looks only among the direct children of the central widget and returns null for an unknown name.
// The callers here use the result unchecked, so their names must match those given in
// CreateControls exactly.
QLabel *W_Reversale::gridLabel(const QString &name) const
{
    return centralWidget()->findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
}

// ---- Opening, year and totals ---------------------------------------------------------------

void W_Reversale::Event_Open()
{
    {
        // Without the blocker, clearing the combo would signal an index change and start Display
        // in the middle of the reset.
        const QSignalBlocker quiet(years);
        years->clear();
    }
    list->setRowCount(0);
    const Rever_Acces *c = card();
    // CurrYear is negative after a failed read; the upper bound also covers an empty year list.
    if (!c || c->CurrYear < 0 || c->CurrYear >= c->Tb_Year.size()) {
        clearGrid();
        Message_OK(app().T(TextUnreadableCard));
        return;
    }
    const int held = c->CurrYear;
    {
        // Adding items to an empty combo selects the first one. Going back to -1 while signals are
        // blocked makes the later setCurrentIndex a real change, so the display is triggered even
        // when the held year is at index 0.
        const QSignalBlocker quiet(years);
        years->addItems(c->Tb_Year);
        years->setCurrentIndex(-1);
    }
    // Selected as the pilot would: the held year is drawn without being read again.
    years->setCurrentIndex(held);
}

void W_Reversale::PopupYear_Change()
{
    Display(false);
}

void W_Reversale::Display(bool force)
{
    Rever_Acces *c = card();
    // The index is -1 while no year is chosen, and then nothing is read or drawn.
    const int chosen = years->currentIndex();
    if (!c || chosen < 0)
        return;
    const QString year = years->currentText();
    // A card object that holds no year (a failed read) is always read again.
    const bool held = c->CurrYear >= 0 && c->CurrYear < c->Tb_Year.size() && c->Tb_Year.at(c->CurrYear) == year;
    // A year already in memory is only redrawn; force is for callers that have changed the logbook
    // or the card.
    if (held && !force) {
        Affichage();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The outcome is judged by CurrYear alone: negative after the call means that the read failed.
    c->Lit_Ann_Txt(year);
    if (c->CurrYear >= 0) {
        // The combo was filled from Tb_Year in the same order, so its index serves as the year's
        // index there.
        c->CurrYear = chosen;
        Affichage();
    } else {
        // Nothing may act on rows of a year that is no longer held.
        list->setRowCount(0);
        clearGrid();
    }
    QApplication::restoreOverrideCursor();
    // Reported after the cursor is restored, so that the dialog does not appear under the wait
    // cursor.
    if (c->CurrYear < 0)
        Message_OK(app().T(TextUnreadableCard));
}

void W_Reversale::clearGrid()
{
    // The zeros have the same number of digits as the padded values written by Affichage.
    for (int m = 1; m <= 12; ++m) {
        const QString n = paddedNumber(m, 2);
        gridLabel(QStringLiteral("Nb_Vol_") + n)->setText(QStringLiteral("000"));
        gridLabel(QStringLiteral("Nb_Hr_") + n)->setText(QStringLiteral("00"));
        gridLabel(QStringLiteral("Nb_Mn_") + n)->setText(QStringLiteral("00"));
    }
    gridLabel(QStringLiteral("Nb_Vol_Total"))->setText(QStringLiteral("000"));
    gridLabel(QStringLiteral("Nb_Hr_Total"))->setText(QStringLiteral("00"));
    gridLabel(QStringLiteral("Nb_Mn_Total"))->setText(QStringLiteral("00"));
    logCount->setText(app().T(TextLogFolder) + app().T(OwnText::labelColon) + QStringLiteral("0"));
    competCount->setText(app().T(TextCompetFolder) + QStringLiteral(" : 0"));
}

void W_Reversale::Affichage()
{
    const Rever_Acces *c = card();
    if (!c)
        return;
    for (int m = 1; m <= 12; ++m) {
        // The months are stored from 0 but the labels are named from 01: July is entry 6 and goes
        // to "Nb_Vol_07".
        const Month_Total &t = c->Revers_Mois[size_t(m - 1)];
        const QString n = paddedNumber(m, 2);
        gridLabel(QStringLiteral("Nb_Vol_") + n)->setText(paddedNumber(t.Nb_Vols, 3));
        gridLabel(QStringLiteral("Nb_Hr_") + n)->setText(paddedNumber(t.Heures, 2));
        gridLabel(QStringLiteral("Nb_Mn_") + n)->setText(paddedNumber(t.Minutes, 2));
    }
    gridLabel(QStringLiteral("Nb_Vol_Total"))->setText(paddedNumber(c->Revers_Year.Nb_Vols, 3));
    gridLabel(QStringLiteral("Nb_Hr_Total"))->setText(paddedNumber(c->Revers_Year.Heures, 2));
    gridLabel(QStringLiteral("Nb_Mn_Total"))->setText(paddedNumber(c->Revers_Year.Minutes, 2));
    logCount->setText(app().T(TextLogFolder) + app().T(OwnText::labelColon) + QString::number(c->NbLogYear));
    competCount->setText(app().T(TextCompetFolder) + QStringLiteral(" : ") + QString::number(c->NbCompetYear));
    Remplit_Lsb_Vols();
}

// ---- The list -------------------------------------------------------------------------------

void W_Reversale::Remplit_Lsb_Vols()
{
    // Emptied before the card is checked, so a missing card leaves no old rows behind and a refill
    // cannot duplicate any.
    list->setRowCount(0);
    const Rever_Acces *c = card();
    if (!c)
        return;
    // The table starts with three columns and Traduction may have raised it to five. The rest are
    // added here up to nine, with 5 to 8 hidden; they must exist before the rows are filled, as
    // other methods read their cells.
    if (list->columnCount() < ColumnCount) {
        const int shown = list->columnCount();
        list->setColumnCount(ColumnCount);
        for (int col = shown; col < ColumnCount; ++col)
            list->setColumnHidden(col, col >= LatitudeColumn);
    }
    // Each flight is compared with the logbook at this moment, so a refill after an import can
    // change its mark.
    const QList<CardFlightRow> rows = cardFlightRows(c->Revers_Ligne, years->currentText(), app().db);
    for (const CardFlightRow &r : rows) {
        const int row = list->rowCount();
        list->insertRow(row);
        // The box starts ticked for flights that the logbook does not know, so an update takes
        // them unless the pilot unticks them.
        auto *number = tickableCell(r.number, !r.known);
        // Stored as text and read back with toInt, which gives 0 when the data is missing.
        number->setData(DayRole, QString::number(r.dayRank));
        list->setItem(row, NumberColumn, number);
        list->setItem(row, DateColumn, readOnlyCell(r.date));
        list->setItem(row, TimeColumn, readOnlyCell(r.time));
        list->setItem(row, DurationColumn, readOnlyCell(r.duration));
        list->setItem(row, AltitudeColumn, readOnlyCell(r.altitude));
        list->setItem(row, LatitudeColumn, readOnlyCell(r.latitude));
        list->setItem(row, LongitudeColumn, readOnlyCell(r.longitude));
        list->setItem(row, IndexColumn, readOnlyCell(QString::number(r.index)));
        // These exact words are compared in Maj_Carnet, shownRows and Del_Vol and also choose the
        // row's colour, so they must not be translated.
        list->setItem(row, StatusColumn, readOnlyCell(r.known ? QStringLiteral("OLD") : QStringLiteral("NEW")));
    }
}

// Rebuilds the rows from the table's cells for deleteCardFlight. Altitude and position are not
// filled in.
QList<CardFlightRow> W_Reversale::shownRows() const
{
    QList<CardFlightRow> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        CardFlightRow row;
        // The position in the table is used here, not the hidden index cell.
        row.index = r;
        row.number = list->item(r, NumberColumn)->text();
        row.date = list->item(r, DateColumn)->text();
        row.time = list->item(r, TimeColumn)->text();
        row.duration = list->item(r, DurationColumn)->text();
        // A missing or unreadable rank reads as 0 and is raised to 1, the first flight of the day.
        row.dayRank = qMax(1, list->item(r, NumberColumn)->data(DayRole).toInt());
        row.known = list->item(r, StatusColumn)->text() == u"OLD";
        rows << row;
    }
    return rows;
}

void W_Reversale::pb_Unselect_Action()
{
    untickAll(list);
}

int W_Reversale::selectedRow() const
{
    return selectedFlightRow(list);
}

// Serves both the list's own menu and contextAction, so both run the same methods. The actions
// capture this window and must not outlive it.
FlightRowMenu W_Reversale::rowMenu()
{
    return {.preview = [this] { Visualisation(); },
            .takeOff = [this] { Deco_Google_Map(); },
            .remove = [this] { Del_Vol(); }};
}

void W_Reversale::contextAction(const QString &tag)
{
    rowMenu().run(tag);
}

// ---- Captions -------------------------------------------------------------------------------

void W_Reversale::Traduction()
{
    const App &a = app();
    // The unit labels are found by their text, either the "mn" given at creation or the translated
    // unit.
    for (QLabel *unit : findChildren<QLabel *>())
        if (unit->text() == u"mn" || unit->text() == a.T(OwnText::minuteUnit))
            unit->setText(a.T(OwnText::minuteUnit));
    const int shown = 5;
    // Raises the count to five when needed but never lowers it, which would drop the hidden cells.
    if (list->columnCount() < shown)
        list->setColumnCount(shown);
    const int widths[shown] = {50, 75, 60, 50, 50};
    list->horizontalHeader()->show();
    const QStringList headings{QStringLiteral("No"), a.T(TextDate), a.T(TextTime), a.T(TextDuration), a.T(TextElev)};
    list->setHorizontalHeaderLabels(headings);
    // A column at least as wide as its heading in the window's language.
    const int margins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->horizontalHeader()) + 6;
    // The listed width is a minimum: with margins of 14, a heading 70 pixels wide widens a 50
    // pixel column to 84.
    for (int col = 0; col < shown; ++col)
        list->setColumnWidth(col, std::max(widths[col],
                                           list->horizontalHeader()->fontMetrics().horizontalAdvance(headings[col]) + margins));
    update->setText(a.T(TextUpdateLogbook));
    unselect->setText(a.T(TextUnselect));
    settings->setToolTip(a.T(TextSettings));
    send->setToolTip(a.T(TextVgpZip));
    build->setToolTip(a.T(TextBuild));
    // One comma-separated text holds the names in calendar order; a missing name gives an empty
    // caption.
    const QStringList months = a.T(TextMonthNames).split(u',');
    for (int m = 1; m <= 12; ++m)
        gridLabel(QStringLiteral("Lb_Tot_") + paddedNumber(m, 2))->setText(months.value(m - 1));
    gridLabel(QStringLiteral("Lb_Total"))->setText(a.T(TextTotals));
    // The thirteenth label belongs to the totals row.
    for (int m = 1; m <= 13; ++m)
        gridLabel(QStringLiteral("Lb_Vol_") + paddedNumber(m, 2))->setText(a.T(TextFlights));
    transfer->setText(a.T(TextTransferRunning));
    transfer1->setText(a.T(TextDoNotStop));
}

// ---- Logbook update -------------------------------------------------------------------------

void W_Reversale::pb_Maj_Action()
{
    App &a = app();
    const Rever_Acces *c = card();
    // A missing card gives an empty name, which takes the branch that opens the pilot window.
    const QString pilot = c ? c->Param.NomDuPilote : QString();
    // The instrument's factory name, or no name at all (parameters unread), is no pilot.
    if (!pilot.trimmed().isEmpty() && pilot != DefaultPilot) {
        a.Def_Pilote = pilot;
        a.Def_Voile = c->Param.NomDeVoile;
        a.Def_Pilote_Valid = true;
    } else {
        Openers::open(MainOpeners::Pilote);
    }
    // The update needs a valid pilot, whether taken from the card above or marked valid elsewhere.
    if (a.Def_Pilote_Valid)
        Maj_Carnet();
}

// Calls must come in pairs, since override cursors are stacked: a missing false would leave the
// wait cursor on.
void W_Reversale::setBusy(bool busy)
{
    list->setVisible(!busy);
    transfer->setVisible(busy);
    transfer1->setVisible(busy);
    if (busy) {
        // Paints the notices at once; an ordinary update would wait for an event loop that the
        // coming work holds up.
        repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void W_Reversale::Maj_Carnet()
{
    App &a = app();
    setBusy(true);
    const QString year = years->currentText();
    for (int i = 0; i < list->rowCount(); ++i) {
        const QTableWidgetItem *box = list->item(i, NumberColumn);
        // Fetched for each row because processEvents lets other code run between two rows.
        const Rever_Acces *c = card();
        // Only a ticked NEW row that still has a line on the card is taken; a ticked OLD row is
        // passed over.
        const bool taken = c && box && box->checkState() == Qt::Checked
                           && list->item(i, StatusColumn)->text() == u"NEW" && i < c->Revers_Ligne.size();
        if (taken) {
            Rever_Trace trace(i, box->data(DayRole).toInt(), year, c->Revers_Ligne.at(i), c->No_Volume);
            if (trackEnv)
                trace.Trace->env = trackEnv;
            // A track that cannot be found is reported and the loop goes on with the next row.
            if (trace.Trace_Locate()) {
                // Has to be set before the insertion, which receives the trace.
                trace.Trace->sEngin = trace.Trace->sVoile;
                Insere_Vol(*trace.Trace);
            } else {
                Message_OK(a.T(TextUnreadableTrack));
            }
        }
        // The window is drawn meanwhile; the pilot's clicks wait for the end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    refreshMainYears();
    // The list and the cursor come back before the display, which may show a message.
    setBusy(false);
    // Forced because the year is already held: the rows are compared with the logbook again and
    // imported flights can come back as OLD.
    Display(true);
}

// ---- Companion windows ----------------------------------------------------------------------

void W_Reversale::bv_Reglages_Action()
{
    openReverParam();
}

void W_Reversale::bv_Envoi_Action()
{
    Mail_Zip_VGP();
}

void W_Reversale::bv_Build_Action()
{
    W_ReverAnn *w = W_ReverAnn::instance();
    w->Traduction();
    w->exec();
}

// ---- One flight: map, track, deletion -------------------------------------------------------

void W_Reversale::Deco_Google_Map()
{
    // The position comes from the hidden latitude and longitude cells, so the card is not read.
    showSelectedTakeOff(list, [this](int row) {
        const auto text = [&](int column) { return list->item(row, column)->text(); };
        // The second line names the duration, the cell it shows.
        return takeOffMarker(text(DateColumn), text(TimeColumn), app().T(TextDuration), text(DurationColumn),
                             text(LatitudeColumn), text(LongitudeColumn));
    });
}

void W_Reversale::Visualisation()
{
    // The callback hands back a track, or no track with a message when the row has no line on the
    // card.
    previewSelectedRow(list, [this](int row) -> RowTrack {
        const Rever_Acces *c = card();
        if (!c || row >= c->Revers_Ligne.size())
            return {nullptr, app().T(TextUnreadableCard)};
        Rever_Trace trace(row, list->item(row, NumberColumn)->data(DayRole).toInt(), years->currentText(),
                          c->Revers_Ligne.at(row), c->No_Volume);
        if (trackEnv)
            trace.Trace->env = trackEnv;
        if (!trace.Trace_Locate())
            return {};
        return {trace.Trace, {}};
    });
}

// Handed to deleteCardFlight as its backup step.
bool W_Reversale::Sauvegarde_Vol(const QString &f)
{
    const App &a = app();
    const Rever_Acces *c = card();
    // The application's clock, when set, replaces the system time, which makes the backup time
    // controllable.
    const QDateTime now = a.clock ? a.clock->now() : QDateTime::currentDateTime();
    if (!c || c->fRepVols.isEmpty()) {
        Message_OK(a.T(TextAccessProblem));
        return false;
    }
    const CardBackup b = backupCardFlight(a.Wpath, f, childCI(c->fRepVols, annFileName(years->currentText())), now);
    if (b.whole())
        return true;
    if (b.missing) {
        Message_OK(a.T(TextAccessProblem));
        return false;
    }
    // The flight may be in no logbook yet: without its backup it must stay on the card.
    QString why;
    // Each failure adds its own detail under the common heading; an incomplete backup gives the
    // copied and the expected counts, such as 1 and 2.
    switch (b.failure) {
    case CardBackup::Failure::NoFolder:
        why = a.T(OwnText::reversaleBackupNoFolder) + u'\n' + QDir::toNativeSeparators(b.failedFile);
        break;
    case CardBackup::Failure::CopyFailed:
        why = unwrittenFileMessage(FileWriteError(b.failedFile, b.reason));
        break;
    case CardBackup::Failure::Incomplete:
        why = a.T(OwnText::reversaleBackupIncomplete).arg(b.copied).arg(b.expected) + u'\n'
              + QDir::toNativeSeparators(b.failedFile);
        break;
    case CardBackup::Failure::None:
        break;
    }
    Message_OK(a.T(OwnText::reversaleBackupFailed) + u'\n' + why);
    return false;
}

void W_Reversale::Del_Vol()
{
    const App &a = app();
    const int row = selectedRow();
    if (row < 0) {
        Message_OK(a.T(TextSelectFlight));
        return;
    }
    const QString date = list->item(row, DateColumn)->text();
    const QString duration = list->item(row, DurationColumn)->text();
    QString question = a.T(TextDeletingFlight) + u' ' + date + u' ' + a.T(TextDuration) + QStringLiteral(" : ")
                       + duration + QStringLiteral(" ?");
    if (list->item(row, StatusColumn)->text() == u"NEW")
        question = a.T(TextNotImported) + u'\n' + question;
    if (!noteWithTwoButtons(QString(), question, QStringLiteral("OK"), a.T(TextCancel)))
        return;

    // Fetched only after the question is answered, because the dialog lets other events run while
    // it is open.
    Rever_Acces *c = card();
    if (!c) {
        Message_OK(a.T(TextNoVolsFolder));
        return;
    }
    setBusy(true);
    DeletedFlight flight;
    flight.row = row;
    flight.date = date;
    flight.duration = duration;
    flight.dayRank = qMax(1, list->item(row, NumberColumn)->data(DayRole).toInt());
    const QString year = years->currentText();
    // Receives the rows as shown and calls back for the backup; the outcome decides below whether
    // the list is read again.
    const DeletionResult result = deleteCardFlight(
        *c, shownRows(), flight, year, [this](const QString &track) { return Sauvegarde_Vol(track); }, trackEnv, fileOps);
    setBusy(false);
    switch (result.outcome) {
    case DeletionOutcome::NoTrack:
        Message_OK(a.T(TextUnreadableTrack));
        return;
    case DeletionOutcome::BadMonth:
    case DeletionOutcome::NoCard:
        Message_OK(a.T(TextNoVolsFolder));
        return;
    case DeletionOutcome::RemoveRefused:
        Message_OK(a.T(OwnText::reversaleTrackNotRemoved) + u'\n' + QDir::toNativeSeparators(result.track));
        return;
    // Unlike the refusals above, this one does not return, so the card is read again and the list
    // shows its present state.
    case DeletionOutcome::RenameRefused:
        Message_OK(a.T(OwnText::reversaleTrackNotRenamed));
        break;
    case DeletionOutcome::BackupFailed:
        return; // the backup said why
    case DeletionOutcome::Deleted:
        break;
    }
    // Without force, Display would find the year held and redraw the deleted flight from memory.
    Display(true);
}

/*
 * Lists the flights of one year folder of a Skytraxx reading and acts on them. Event_Open takes
 * the reading and fills the year pop-up; Cherche_Vols collects the chosen folder's files in
 * Tb_Log, and Display_Vols turns them into rows and ends the search. Later actions work from the
 * rows alone: the number cell gives the file's path, the hidden cells the take-off.
 * Decodage_Complet puts the decoded flight in CurrTrace, which both the logbook insertion and the
 * preview then use, so one decoded flight is held at a time.
 */
#include "instruments/skytraxx/W_Skytraax.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "flight/FlightImport.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "flight/MainListHooks.h"
#include "flight/TrackFiles.h"
#include "instruments/FlightListParts.h"
#include "instruments/SyrideFlights.h"
#include "instruments/W_ComGPS.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyFlights.h"
#include "instruments/skytraxx/W_SkyParam.h"
#include "logbook/FlightInsert.h"
#include "main/W_Main.h"
#include "track/PointIGC.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

namespace {
// Starts with a slash because pb_Lire_Action appends it directly to App::urlSite.
constexpr auto HelpPage = "/index.php?id=skytraxx-et-macos";
} // namespace

W_Skytraax::W_Skytraax() : CurrTrace(std::make_unique<TraceIGC>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Skytraax"));
    setWindowTitle(QStringLiteral("Skytraxx"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    // Comes before the resize, which adds the menu bar's height to the content's.
    AddMenuHandlers();
    // 420 x 380 of content below the menu bar.
    resize(420, 380 + (menuBar() ? menuBar()->sizeHint().height() : 0));

    // The layout's widths are 50, 85, 50, 200; the date and time columns take a little more so
    // that the locale's short forms are not cut.
    list = flightList(panel, {.name = "Lsb_igc", .at = QRect(20, 46, 380, 247), .columns = 7,
                              .widths = {50, 95, 70, 160}, .hiddenFrom = LatitudeColumn});
    rowMenu().attachTo(list);

    Placer p;
    unselect = p.button(panel, "pb_Unselect", {106, 314, 95, 20});
    update = p.button(panel, "pb_Maj", {209, 314, 163, 20});
    years = p.popup(panel, "PopupYear", {161, 14, 80, 20});
    transfer = transferNotice(panel, "lb_Transfert", {8, 124, 404, 42}, 25);
    transfer1 = transferNotice(panel, "lb_Transfert1", {8, 180, 404, 42}, 25);
    settings = p.make<QToolButton>(panel, "bv_Reglages", {381, 6, 30, 30});
    settings->setFocusPolicy(Qt::NoFocus);
    settings->setIcon(QIcon(QPixmap::fromImage(app().Settings())));
    settings->setIconSize(QSize(24, 24));
    // Two lines where one does not hold the hint in every language.
    readHint = p.label(panel, "Lb_Lire", {8, 338, 318, 36}, {}, Qt::AlignRight | Qt::AlignVCenter);
    readHint->setWordWrap(true);
    QFont hintFont = readHint->font();
    hintFont.setItalic(true);
    hintFont.setPointSize(10);
    readHint->setFont(hintFont);
    read = p.button(panel, "pb_Lire", {332, 347, 72, 20});

    setTabOrder(list, unselect);
    setTabOrder(unselect, update);
    setTabOrder(update, years);
    setTabOrder(years, read);
    connect(unselect, &QPushButton::clicked, this, &W_Skytraax::pb_Unselect_Action);
    connect(update, &QPushButton::clicked, this, &W_Skytraax::Insertion_Carnet);
    connect(years, &QComboBox::currentIndexChanged, this, [this] { Cherche_Vols(); });
    connect(settings, &QToolButton::clicked, this, &W_Skytraax::bv_Reglages_Action);
    connect(read, &QPushButton::clicked, this, &W_Skytraax::pb_Lire_Action);
    // Comes last: it fills the pop-up and may run a whole search, which needs the list and both
    // transfer notices to exist.
    Event_Open();
}

void W_Skytraax::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.installOn(this);
    bar.registerHandler(this, QStringLiteral("About"), [] {
        Openers::open(MainOpeners::About);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
}

void W_Skytraax::Event_Open()
{
    App &a = app();
    sky = a.Thread_Sky;
    CurrTrace = std::make_unique<TraceIGC>();
    // The first search is timed from the application's Compteur; endSearch then sets Chrono to 0,
    // so a later change of year starts its own timing.
    Chrono = a.Compteur;
    // Clearing and filling the pop-up would emit currentIndexChanged and start searches on a
    // half-filled list. The signals stay blocked to the end of the method, which is why the search
    // below is called directly.
    const QSignalBlocker quiet(years);
    years->clear();
    if (!sky)
        return;
    // Entries keep the order of Tb_Year, because Cherche_Vols uses the pop-up's index to find the
    // folder. Only the last part of the path is shown: a folder ending in /2024 appears as 2024.
    for (const QString &year : sky->Tb_Year)
        years->addItem(QFileInfo(year).fileName());
    // Adding the first item to an empty pop-up selects it, so the selection is taken off again. A
    // CurrYear outside the list leaves it that way and starts no search.
    years->setCurrentIndex(-1);
    settings->setVisible(true);
    if (sky->CurrYear >= 0 && sky->CurrYear < years->count()) {
        years->setCurrentIndex(sky->CurrYear);
        Cherche_Vols();
    }
}

void W_Skytraax::Traduction()
{
    const App &a = app();
    unselect->setText(a.T(TextUnselect));
    update->setText(a.T(TextUpdateLogbook));
    transfer->setText(a.T(TextTransferRunning));
    transfer1->setText(a.T(TextDoNotStop));
    read->setText(a.T(TextRead));
    read->setVisible(true);
    readHint->setText(a.T(TextReadHint));
    readHint->setVisible(true);
}

void W_Skytraax::Cherche_Vols()
{
    // Emptied before the checks, so that no selected year (index -1) or no reading leaves an empty
    // list rather than the rows of another year.
    Tb_Log.clear();
    list->setRowCount(0);
    const int index = years->currentIndex();
    if (!sky || index < 0 || index >= sky->Tb_Year.size())
        return;
    list->hide();
    transfer->show();
    transfer1->show();
    // The search runs on this thread and holds up the event loop, so the notices are drawn now.
    repaint();
    // Override cursors stack, so each way out must restore exactly once: the empty-folder branch
    // does it itself, the other leaves it to endSearch by way of Display_Vols.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Chrono == 0)
        Chrono = skytraxxTicks();
    const QString folder = sky->Tb_Year[index];
    Explo_Folder_Annuel(folder, Tb_Log);
    if (Tb_Log.isEmpty()) {
        // Restored before the message, which would otherwise be shown under the wait cursor.
        QApplication::restoreOverrideCursor();
        Message_OK(app().T(TextNoTracks) + QFileInfo(folder).fileName() + app().T(TextUnreadableMemory));
        list->show();
        transfer->hide();
        transfer1->hide();
        return;
    }
    Display_Vols();
}

// Undoes what Cherche_Vols set up: the notices, the hidden list, the wait cursor and the running
// timing. It must be paired with that set-up, since it pops one override cursor.
void W_Skytraax::endSearch()
{
    list->show();
    transfer->hide();
    transfer1->hide();
    setWindowTitle(elapsedTitle(skytraxxTicks() - Chrono));
    Chrono = 0;
    QApplication::restoreOverrideCursor();
}

void W_Skytraax::Display_Vols()
{
    list->setRowCount(0);
    // The global function of the same name, not this method; it gets the database and marks the
    // flights already known.
    const QList<SyrideFlight> flights = ::Display_Vols(Tb_Log, app().db);
    for (const SyrideFlight &f : flights) {
        const int row = list->rowCount();
        list->insertRow(row);
        const QString state = f.known ? QStringLiteral("OLD") : QStringLiteral("NEW");
        // A flight the logbook does not know starts ticked, so Insertion_Carnet takes it unless
        // the user unticks it.
        auto *number = tickableCell(syrideRowNumber(row), !f.known);
        number->setData(PathRole, f.path);
        number->setData(StatusRole, state);
        list->setItem(row, NumberColumn, number);
        list->setItem(row, DateColumn, readOnlyCell(f.date));
        list->setItem(row, TimeColumn, readOnlyCell(f.time));
        list->setItem(row, SiteColumn, readOnlyCell(f.site));
        // Hidden, but needed: Deco_Google_Map reads the position back from these two cells instead
        // of decoding the file.
        list->setItem(row, LatitudeColumn, readOnlyCell(f.latitudeText()));
        list->setItem(row, LongitudeColumn, readOnlyCell(f.longitudeText()));
        list->setItem(row, SqlColumn, readOnlyCell(f.sqlStart));
        // A selected row is drawn in the selection's text colour whatever its state.
        for (int c = 0; c < list->columnCount(); ++c)
            list->item(row, c)->setForeground(rowMarkColour(state));
    }
    endSearch();
}

void W_Skytraax::pb_Unselect_Action()
{
    untickAll(list);
}

bool W_Skytraax::Insertion_Dialog(int count)
{
    return noteWithTwoButtons(QString(), flightsToInsertQuestion(count),
                              QStringLiteral("OK"), app().T(TextCancel));
}

bool W_Skytraax::Decodage_Complet(const QString &path)
{
    const App &a = app();
    CurrTrace = ::Decodage_Complet(path, {a.Def_Pilote, a.Def_Voile});
    // A null result is replaced by an empty trace, so CurrTrace can still be dereferenced. A trace
    // that came back with Decodage false is a failure too, but stays in CurrTrace.
    if (!CurrTrace) {
        CurrTrace = std::make_unique<TraceIGC>();
        return false;
    }
    return CurrTrace->Decodage;
}

void W_Skytraax::Insertion_Carnet()
{
    QStringList ticked;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *box = list->item(row, NumberColumn);
        if (box && box->checkState() == Qt::Checked)
            ticked << box->data(PathRole).toString();
    }
    // Asked even when no row is ticked, with a count of 0.
    if (!Insertion_Dialog(int(ticked.size())))
        return;
    int inserted = 0;
    QStringList unreadable;
    for (const QString &path : ticked) {
        if (!Decodage_Complet(path)) {
            unreadable << QFileInfo(path).fileName();
            continue;
        }
        // Insere_Vol receives the trace with sEngin replaced by the trimmed sVoile, whatever the
        // decoding had put there.
        CurrTrace->sEngin = CurrTrace->sVoile.trimmed();
        // With 5 files ticked, 1 unreadable and 4 inserted, the message gives 4 and names the
        // unreadable one. An unreadable file does not stop those after it.
        if (Insere_Vol(*CurrTrace) == InsertResult::Inserted)
            ++inserted;
    }
    refreshMainYears();
    // The count and the files that could not be read, so that a partial failure is not
    // reported as a plain success.
    QString message = app().T(TextLogbookUpdated) + u'\n' + app().T(OwnText::skytraxxFlightsInserted).arg(inserted);
    if (!unreadable.isEmpty())
        message += u'\n' + app().T(OwnText::skytraxxFlightsUnreadable) + u'\n' + unreadable.join(u'\n');
    Message_OK(message);
}

int W_Skytraax::selectedRow() const
{
    return selectedFlightRow(list);
}

void W_Skytraax::Visualisation()
{
    previewSelectedFile(
        list, [this](int row) { return list->item(row, NumberColumn)->data(PathRole).toString(); },
        [this](const QString &path) { return handOver(Decodage_Complet(path), CurrTrace); });
}

void W_Skytraax::Deco_Google_Map()
{
    showSelectedTakeOff(list, [this](int row) {
        const auto text = [&](int column) { return list->item(row, column)->text(); };
        return takeOffPoint(
            skytraxxMarkerText(text(DateColumn), text(TimeColumn), text(SiteColumn), app().T(TextTakeOff)),
            text(LatitudeColumn), text(LongitudeColumn));
    });
}

void W_Skytraax::Del_Vol()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QTableWidgetItem *box = list->item(row, NumberColumn);
    const App &a = app();
    // The wording follows the box as it stands now, not the NEW or OLD mark kept under StatusRole.
    const QString question = deleteQuestion(box->checkState() == Qt::Checked, a.T(TextNotImported),
                                            a.T(TextDeletingFlight), box->text(), list->item(row, DateColumn)->text());
    if (!Question_OK_Annuler(question))
        return;
    // Copied out of the cell; Cherche_Vols below empties the table and deletes its items, so box
    // must not be used after it.
    const QString path = box->data(PathRole).toString();
    // A file that is already gone, as when the instrument was unplugged, ends the action without a
    // message and leaves the list as it is.
    if (!QFileInfo::exists(path))
        return;
    if (!QFile::remove(path))
        Message_OK(a.T(OwnText::flightFileNotDeleted) + QLatin1Char('\n') + QDir::toNativeSeparators(path));
    // Runs whether or not the removal worked, so the rows again follow what the folder holds.
    Cherche_Vols();
}

void W_Skytraax::bv_Reglages_Action()
{
    // The settings open only on a reading whose ParamOK is set; otherwise the click does nothing.
    if (!sky || !sky->ParamOK)
        return;
    W_SkyParam::openOn(sky);
}

void W_Skytraax::pb_Lire_Action()
{
    const App &a = app();
    if (a.urlOpener)
        a.urlOpener->openUrl(QUrl(a.urlSite + QLatin1String(HelpPage)));
}

void W_Skytraax::contextAction(const QString &tag)
{
    rowMenu().run(tag);
}

// Builds a new set of callbacks at each call, bound to this window: one is attached to the list by
// the constructor, another serves contextAction.
FlightRowMenu W_Skytraax::rowMenu()
{
    return {.preview = [this] { Visualisation(); },
            .takeOff = [this] { Deco_Google_Map(); },
            .remove = [this] { Del_Vol(); }};
}

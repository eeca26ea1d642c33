/*
 * Lists the track files of a folder in a table, then either imports the ticked ones into the
 * logbook or removes the unticked ones from the disk. Ini_Folder3 is the centre: it empties the
 * table, sets the headings and has CurrFolder scanned, so CurrFolder must be set before it is
 * called. Each row carries its own tick and, in a hidden column, its full path, which lets both
 * actions work from the table alone in whatever order it is sorted. The import is handed to a job
 * under the wait window, while the cleaning runs directly and rebuilds the list at its end.
 */
#include "flight/W_Import.h"

#include "app/App.h"
#include "app/seams/FolderChooser.h"
#include "common/Outils_Dialog.h"
#include "flight/FlightImport.h"
#include "flight/FlightWindows.h"
#include "flight/FolderClean.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {
// Columns 0 to 3 are shown and 4 to 6 are hidden. Only PathColumn, 6, of the hidden ones is
// filled.
constexpr int ColumnCount = 7;
constexpr int SortKeyRole = Qt::UserRole + 1;

// The date column sorts by the take-off key, whatever the short date form shows.
class DateItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        // Called by sortItems. Compared as shown, 02/01/2024 would come before 31/12/2023; the key
        // avoids this as long as its text order is also its time order.
        return data(SortKeyRole).toString() < other.data(SortKeyRole).toString();
    }
};

// Leaves out the editable and checkable flags, so only the date cell, made in addRow, has a tick
// box. The table owns the item once setItem has taken it.
QTableWidgetItem *cell(const QString &text, const QString &tip = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}
} // namespace

W_Import::W_Import()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    installFlightMenus(this, 5);

    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    select = new QPushButton(QStringLiteral("Sélection dossier"), panel);
    select->setGeometry(27, 16, 227, 20);
    list = new QTableWidget(0, ColumnCount, panel);
    list->setGeometry(20, 59, 520, 234);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setDragEnabled(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setWordWrap(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    for (int c = 4; c < ColumnCount; ++c)
        list->setColumnHidden(c, true);
    unselect = new QPushButton(QStringLiteral("Décocher"), panel);
    unselect->setGeometry(80, 314, 85, 20);
    maj = new QPushButton(QStringLiteral("Mise à jour carnet"), panel);
    maj->setGeometry(191, 314, 143, 20);
    clean = new QPushButton(QStringLiteral("Nettoyage dossier"), panel);
    clean->setGeometry(357, 314, 145, 20);
    setTabOrder(list, unselect);
    setTabOrder(unselect, select);
    setTabOrder(select, maj);
    setTabOrder(maj, clean);
    // 354 is the height for the panel, to which the menu's height is added. menuWidget() would be
    // null without a menu, so installFlightMenus has to come earlier.
    resize(560, 354 + menuWidget()->sizeHint().height());

    connect(select, &QPushButton::clicked, this, &W_Import::pb_Select_Action);
    connect(unselect, &QPushButton::clicked, this, &W_Import::pb_Unselect_Action);
    connect(maj, &QPushButton::clicked, this, &W_Import::pb_Maj_Action);
    connect(clean, &QPushButton::clicked, this, &W_Import::pb_Clean_Action);
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, &W_Import::sortByColumn);
    Event_Open();
}

// When the folder in the settings is empty or no longer exists, the window opens with CurrFolder
// and the list as they are.
W_Import *W_Import::openFromMain()
{
    W_Import *w = instance();
    const QString folder = app().Wimport;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        w->CurrFolder = folder;
        w->Ini_Folder3();
    }
    w->show();
    w->raise();
    return w;
}

void W_Import::Event_Open()
{
    Traduction();
    CurrTrace = TraceIGC();
}

// The numbers are rows of the text table. Row 35 also serves as the title of the folder chooser
// and row 207 as the start of the cleaning question.
void W_Import::Traduction()
{
    const App &a = app();
    select->setText(a.T(35));
    unselect->setText(a.T(46));
    maj->setText(a.T(127));
    clean->setText(a.T(207));
}

void W_Import::Ini_Folder3()
{
    list->setRowCount(0);
    // 520 points in all; the time column takes what the short time form needs here, from the
    // name column, so that it is never cut.
    const QString sampleTime = QLocale().toString(QTime(23, 59, 59), QLocale::ShortFormat);
    // With a sample 60 points wide, the time column gets 74 and the name column 160 - 24 = 136, so
    // 110 + 74 + 136 + 200 is still 520. A sample of 30 gives 44, which is raised to the minimum
    // of 50.
    const int timeWidth = std::max(50, list->fontMetrics().horizontalAdvance(sampleTime) + 14);
    const int widths[] = {110, timeWidth, 160 - (timeWidth - 50), 200};
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, widths[c]);
    const App &a = app();
    list->setHorizontalHeaderLabels({a.T(3), a.T(7), a.T(136), a.T(8)});
    list->horizontalHeader()->show();
    list->horizontalHeader()->setSortIndicatorShown(false);
    // No column has this number, so the first click on any heading after a rebuild sorts in
    // ascending order.
    sortedColumn = -1;
    // Both lists must be emptied here, because LoadFolderMBS appends to them; otherwise files of
    // the former folder would reach the next import job.
    unreadableFiles.clear();
    undatedFiles.clear();
    LoadFolderMBS(CurrFolder);
}

void W_Import::LoadFolderMBS(const QString &folder)
{
    if (folder.isEmpty())
        return; // no folder chosen yet: an empty list with its headings
    const FolderScan scan = scanTrackFolder(folder, CurrTrace, logbookDb());
    for (const ScannedFile &file : scan.files)
        addRow(file);
    unreadableFiles += scan.unreadable;
    undatedFiles += scan.undated;
}

// Filling cell by cell relies on the table not sorting by itself: with setSortingEnabled, a row
// could move between two setItem calls and the remaining cells would land in another row.
void W_Import::addRow(const ScannedFile &file)
{
    const int row = list->rowCount();
    list->insertRow(row);
    const QLocale locale;
    auto *date = new DateItem(locale.toString(file.takeOff.date(), QLocale::ShortFormat));
    date->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    date->setData(SortKeyRole, file.sqlKey);
    date->setCheckState(file.ticked ? Qt::Checked : Qt::Unchecked);
    list->setItem(row, DateColumn, date);
    const QTime time(file.takeOff.hour(), file.takeOff.minute(), file.takeOff.second());
    list->setItem(row, TimeColumn, cell(locale.toString(time, QLocale::ShortFormat), file.sqlKey));
    list->setItem(row, NameColumn, cell(file.displayName, file.path));
    list->setItem(row, PilotColumn, cell(file.pilot));
    list->setItem(row, PathColumn, cell(file.path));
}

// A click on a new column sorts ascending and a repeated click reverses it: three clicks on the
// name give ascending, descending, ascending. Columns past PilotColumn are hidden and are ignored.
void W_Import::sortByColumn(int column)
{
    if (column < 0 || column > PilotColumn)
        return;
    sortOrder = column == sortedColumn && sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortedColumn = column;
    list->sortItems(column, sortOrder);
    list->horizontalHeader()->setSortIndicatorShown(true);
    list->horizontalHeader()->setSortIndicator(column, sortOrder);
}

// Returns the paths in the order now on screen. Sorting moves whole rows, so a tick and its path
// stay together.
QStringList W_Import::rowPaths(bool ticked) const
{
    QStringList paths;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *box = list->item(row, DateColumn);
        const QTableWidgetItem *path = list->item(row, PathColumn);
        if (box && path && (box->checkState() == Qt::Checked) == ticked)
            paths.append(path->text());
    }
    return paths;
}

void W_Import::pb_Select_Action()
{
    // The choose button says "Select" in every language.
    const App &a = app();
    const QString chosen =
        a.folderChooser ? a.folderChooser->chooseFolder(a.T(35), QStringLiteral("Select"), CurrFolder) : QString();
    // Empty when no folder came back or there is no chooser; the current folder and its list are
    // then kept.
    if (chosen.isEmpty())
        return;
    CurrFolder = chosen;
    Ini_Folder3();
}

// Unticked rows are what pb_Clean_Action removes, so after this every listed file is up for
// removal there.
void W_Import::pb_Unselect_Action()
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (QTableWidgetItem *box = list->item(row, DateColumn))
            box->setCheckState(Qt::Unchecked);
    }
}

void W_Import::pb_Maj_Action()
{
    Insertion_Carnet();
}

// The count may be 0: Insertion_Carnet asks even when no row is ticked.
bool W_Import::Insertion_Dialog(int count)
{
    return Question_OK_Annuler(flightsToInsertQuestion(count));
}

void W_Import::Insertion_Carnet()
{
    const QStringList paths = rowPaths(true);
    if (!Insertion_Dialog(int(paths.size())))
        return;
    const App &a = app();
    // The job gets the database's name and not the open connection, which Qt ties to the thread
    // that created it. The two lists of files set aside by the last listing go along with the
    // paths.
    auto job = std::make_unique<ImportFlights>(logbookDb().databaseName(), paths,
                                               TrackDefaults{a.Def_Pilote, a.Def_Voile}, unreadableFiles,
                                               undatedFiles);
    W_Wait::start(std::move(job), ImportOperation, 294);
}

// Works on the unticked rows, whether the scan left them so or the user cleared them. With none
// there is no question, only a fresh list.
void W_Import::pb_Clean_Action()
{
    const QStringList paths = rowPaths(false);
    if (!paths.isEmpty()) {
        const QString question = app().T(207) + QStringLiteral(" : ") + QString::number(paths.size()) +
            QStringLiteral("\n") + QDir::toNativeSeparators(CurrFolder) + QStringLiteral(" ?");
        if (!Question_OK_Annuler(question))
            return;
        // The removal runs once, before the first message; the loop then goes through the failures
        // it returned, one message each.
        for (const CleanFailure &failure : removeTrackFiles(paths))
            Message_OK(QString::number(failure.code) + QStringLiteral(" : ") + QFileInfo(failure.path).fileName());
    }
    // Also discards ticks changed by hand, since each row takes its state from the new scan. A
    // refused question returns earlier and keeps them.
    Ini_Folder3();
}

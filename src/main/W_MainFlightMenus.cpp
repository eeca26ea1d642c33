// The flight list's two menus and the operations on the selected flights.
#include "main/W_Main.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/seams/Clock.h"
#include "common/Outils_Dialog.h"
#include "sites/W_Site_Dlg.h"
#include "flight/W_Vol.h"
#include "flight/W_VolManu.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightList.h"
#include "main/FlightListWidget.h"
#include "main/FlightMerge.h"
#include "main/FlightRepairs.h"
#include "main/FlightSites.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>

namespace {
// A menu entry: row picks the caption from the text table, tag names the operation. A tag must
// match a branch of runMenuChoice exactly, or choosing the entry does nothing.
struct MenuItem
{
    int row;
    const char *tag;
};

// The contextual click's menu and the space bar's.
constexpr MenuItem ContextItems[] = {{59, "Del"},   {248, "EditSite"}, {249, "DemSite"},
                                     {403, "LocSite"}, {164, "Fusion"},  {397, "Voile"},
                                     {400, "UTC"},   {610, "AttSite"},  {695, "DiffSite"}};
// "Edit" is offered only here, while "AttSite" and "DiffSite" are only in the contextual list.
constexpr MenuItem KeyboardItems[] = {{58, "Edit"},    {59, "Del"},     {248, "EditSite"}, {249, "DemSite"},
                                      {403, "LocSite"}, {164, "Fusion"}, {397, "Voile"},    {400, "UTC"}};

// Holds the wait cursor for the length of a scope, so early returns and exceptions give the old
// cursor back too. Qt stacks override cursors, which is why each set needs exactly one restore and
// copying is forbidden: a copy would restore twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
} // namespace

// The window is the menu's parent, yet both callers hold the result in a unique_ptr and delete it
// after one use. Otherwise menus would pile up until the window closes.
QMenu *W_Main::buildContextMenu(bool keyboard)
{
    auto *menu = new QMenu(this);
    // The site form and a different site open the site sheet, which another area provides.
    const bool siteSheet = Openers::has(MainOpeners::SiteSheet);
    // The tag travels as the action's data, so the choice is recognised whatever language the
    // caption is in.
    auto add = [&](const MenuItem &item) {
        QAction *action = menu->addAction(app().T(item.row));
        const QString tag = QString::fromLatin1(item.tag);
        action->setData(tag);
        if (tag == u"EditSite" || tag == u"DiffSite")
            action->setEnabled(siteSheet);
    };
    if (keyboard) {
        for (const MenuItem &item : KeyboardItems)
            add(item);
    } else {
        for (const MenuItem &item : ContextItems)
            add(item);
    }
    return menu;
}

namespace {
// Returns the chosen entry's tag, or an empty string when the menu is dismissed. A popUp function,
// when set, answers in place of the blocking QMenu::exec.
QString showMenu(const std::function<QString(QMenu *, const QPoint &)> &popUp, QMenu *menu, const QPoint &at)
{
    if (popUp)
        return popUp(menu, at);
    const QAction *chosen = menu->exec(at);
    return chosen ? chosen->data().toString() : QString();
}
} // namespace

void W_Main::Lst_Vol_CellClick(const QPoint &globalPosition)
{
    std::unique_ptr<QMenu> menu(buildContextMenu(false));
    const QString tag = showMenu(popUpMenu, menu.get(), globalPosition);
    // The tag is a copy, so the menu can go before the operation starts, which may open dialogs or
    // refill the list.
    menu.reset();
    if (!tag.isEmpty())
        runMenuChoice(tag, false);
}

// The keyboard signal brings no position, so the menu opens at the mouse pointer.
void W_Main::Menu_Contextuel()
{
    std::unique_ptr<QMenu> menu(buildContextMenu(true));
    const QString tag = showMenu(popUpMenu, menu.get(), QCursor::pos());
    menu.reset();
    if (!tag.isEmpty())
        runMenuChoice(tag, true);
}

void W_Main::runMenuChoice(const QString &tag, bool keyboard)
{
    if (tag == u"Edit") {
        if (!CurrTrace || Id_Vol.isEmpty())
            return;
        // A flight with track text opens in the track window, one without in the manual flight
        // window. Both receive the list row as well as the flight's id.
        if (!CurrTrace->ficIGC.isEmpty()) {
            W_Vol *window = W_Vol::instance();
            window->IniTrace(*CurrTrace, Id_Vol.toLongLong());
            window->pListeIndex = c.Lst_Vol->selectedRow();
            window->show();
        } else {
            W_VolManu *manual = W_VolManu::instance();
            manual->Id_Vol = Id_Vol.toLongLong();
            manual->pListeIndex = c.Lst_Vol->selectedRow();
            manual->Ini_VolManu(0);
        }
    } else if (tag == u"Del") {
        Del_Vol();
    } else if (tag == u"EditSite") {
        Edite_Site();
    } else if (tag == u"DemSite") {
        Dem_Site();
    } else if (tag == u"LocSite") {
        Dem_Site_Une_Trace();
    } else if (tag == u"Fusion") {
        // From the keyboard the flight records are merged without asking. The contextual menu asks
        // first: answer 2 merges the tracks, 1 the records, and another answer leaves everything
        // as it was.
        if (keyboard) {
            Fusion_Vols();
            return;
        }
        switch (Question_Trois(app().T(620))) {
        case 2:
            Fusion_IGC();
            break;
        case 1:
            Fusion_Vols();
            break;
        default:
            break;
        }
    } else if (tag == u"Voile") {
        Change_Voile();
    } else if (tag == u"UTC") {
        Corrige_UTC();
    } else if (tag == u"AttSite") {
        Dem_Site_Vols_Manu();
    } else if (tag == u"DiffSite") {
        Dem_Site_Different();
    }
}

// Each row's tag holds the flight's V_ID, so the ids come out in the order selectedRows gives the
// rows.
QList<qint64> W_Main::selectedFlights() const
{
    QList<qint64> ids;
    for (int row : c.Lst_Vol->selectedRows())
        ids.append(c.Lst_Vol->rowTag(row).toLongLong());
    return ids;
}

// Deletes one flight even when several rows are selected. The list is refilled, with its first row
// selected, only when Execute_Confirme reports success.
void W_Main::Del_Vol()
{
    const int row = c.Lst_Vol->selectedRow();
    if (row < 0)
        return;
    const QString question = deleteQuestion(c.Lst_Vol->cellText(row, 0), c.Lst_Vol->cellText(row, 2));
    // Asks, deletes and commits, or shows the database's message.
    if (Execute_Confirme(app().db, QStringLiteral("DELETE FROM Vol WHERE V_ID = ?"),
                         {c.Lst_Vol->rowTag(row).toLongLong()}, question))
        Maj_Carnet(0);
}

// The site is found by the name in column 3, not by an id. When no site has that name, the sheet
// opens for a new one, filled from the loaded track.
void W_Main::Edite_Site()
{
    const int row = c.Lst_Vol->selectedRow();
    if (row < 0 || !CurrTrace)
        return;
    if (const std::optional<qint64> site = siteIdByName(app().db, c.Lst_Vol->cellText(row, 3)))
        Openers::open(MainOpeners::SiteSheet, siteSheetForSite(*site, row));
    else
        Dem_Site_Different();
}

// Position and altitude come from CurrTrace and the flight from Id_Vol, so the selected row has to
// be the loaded flight.
void W_Main::Dem_Site_Different()
{
    const int row = c.Lst_Vol->selectedRow();
    if (row < 0 || !CurrTrace)
        return;
    Openers::open(MainOpeners::SiteSheet, siteSheetForNewSite(CurrTrace->LatDeco, CurrTrace->LongDeco,
                                                              CurrTrace->Alt_Deco_GPS, Id_Vol, row));
}

// Works on every listed flight, not only the selected ones. The selection just decides which row
// is shown afterwards: with rows 2 and 5 selected it is 5, with none it is 0.
void W_Main::Dem_Site()
{
    WaitCursor wait;
    QList<qint64> flights;
    int rowToSelect = 0;
    for (int row = 0; row < c.Lst_Vol->rowCount(); ++row) {
        flights.append(c.Lst_Vol->rowTag(row).toLongLong());
        if (c.Lst_Vol->isRowSelected(row))
            rowToSelect = row;
    }
    if (!flights.isEmpty())
        Id_Vol = QString::number(flights.last());
    assignSitesFromTracks(app().db, flights);
    Maj_Carnet(rowToSelect);
}

// Places only the loaded flight, at its first good point. The list is refilled only if
// assignSiteAt returns true, and the row is read beforehand because refilling empties the list.
void W_Main::Dem_Site_Une_Trace()
{
    const int row = c.Lst_Vol->selectedRow();
    if (!CurrTrace || CurrTrace->ficIGC.isEmpty()) {
        Message_OK(app().T(352));
        return;
    }
    // A track left without any good point has no take-off to place.
    if (CurrTrace->Tb_Good_Points.empty())
        return;
    const PointIGC &first = *CurrTrace->Tb_Good_Points.front();
    if (!assignSiteAt(app().db, Id_Vol.toLongLong(), first.Latitude, first.Longitude, first.AltiGPS))
        return;
    Maj_Carnet(row);
}

// Merges the selected flights' tracks; the last argument of planMerge sets this apart from
// Fusion_Vols. Fusion_Duree is zeroed first, so that an abandoned merge does not leave the
// duration of an earlier one.
void W_Main::Fusion_IGC()
{
    App &a = app();
    Fusion_Duree = 0;
    const std::optional<MergePlan> plan = planMerge(a.db, selectedFlights(), a.clock->now(), true);
    if (!plan)
        return;
    Fusion_Duree = plan->duration;
    const QString error = mergeTracks(a.db, *plan);
    if (!error.isEmpty()) {
        Message_OK(error);
        return;
    }
    refillYears();
}

void W_Main::Fusion_Vols()
{
    App &a = app();
    Fusion_Duree = 0;
    const std::optional<MergePlan> plan = planMerge(a.db, selectedFlights(), a.clock->now(), false);
    if (!plan)
        return;
    Fusion_Duree = plan->duration;
    // The merge must have begun in the database before the manual flight window opens, since that
    // window ends it. If it cannot begin, no window appears.
    if (!beginRecordMerge(a.db, *plan))
        return;
    Id_Vol = QString::number(plan->kept);
    Fusion_Comment = mergeComment(plan->count);
    // The manual flight window commits the merge on OK and rolls it back on any other close.
    W_VolManu *manual = W_VolManu::instance();
    manual->Id_Vol = plan->kept;
    manual->Fusion_Duree = Fusion_Duree;
    manual->Fusion_Comment = Fusion_Comment;
    manual->pListeIndex = c.Lst_Vol->selectedRow();
    manual->Ini_VolManu(2);
}

void W_Main::Change_Voile()
{
    App &a = app();
    // Def_Pilote_Valid is read right after this block, so the answer must be in it by the time
    // open returns.
    if (Openers::has(MainOpeners::Pilote)) {
        Openers::open(MainOpeners::Pilote);
    } else {
        // Until the preferences area has its pilot window: the glider alone.
        const QStringList gliders = a.Tb_Voiles.isEmpty() ? QStringList{a.Def_Voile} : a.Tb_Voiles;
        bool ok = false;
        // The list is editable, so a glider not yet flown can be typed. Cancelling leaves
        // Def_Voile as it was.
        const QString chosen = QInputDialog::getItem(this, a.T(397), a.T(9), gliders, 0, true, &ok);
        a.Def_Pilote_Valid = ok;
        if (ok)
            a.Def_Voile = chosen;
    }
    if (!a.Def_Pilote_Valid)
        return;
    // Each entry keeps its row next to the id, because the refill afterwards selects a row,
    // counts.firstRow, and not a flight.
    QList<ListedFlight> flights;
    for (int row : c.Lst_Vol->selectedRows())
        flights.append({row, c.Lst_Vol->rowTag(row).toLongLong(), c.Lst_Vol->cellText(row, 1)});
    const RepairCounts counts = changeGlider(a.db, flights, a.Def_Voile);
    Maj_Carnet(counts.firstRow);
    Message_OK(countsMessage(counts));
}

void W_Main::Corrige_UTC()
{
    App &a = app();
    QList<ListedFlight> flights;
    for (int row : c.Lst_Vol->selectedRows())
        flights.append({row, c.Lst_Vol->rowTag(row).toLongLong(), c.Lst_Vol->cellText(row, 1)});
    const RepairCounts counts = repairOffsets(a.db, flights);
    Maj_Carnet(counts.firstRow);
    Message_OK(countsMessage(counts));
}

// Gives one chosen site to all selected flights. The wait cursor starts only after the site has
// been picked and read, so it does not cover the dialog.
void W_Main::Dem_Site_Vols_Manu()
{
    App &a = app();
    const std::optional<qint64> siteId = pickSite ? pickSite() : W_Site_Dlg::chooseSiteId(this);
    if (!siteId)
        return;
    const std::optional<SiteChoice> site = readSiteChoice(a.db, *siteId);
    if (!site)
        return;
    WaitCursor wait;
    const QList<int> rows = c.Lst_Vol->selectedRows();
    const int lastRow = rows.isEmpty() ? 0 : rows.last();
    if (!rows.isEmpty())
        Id_Vol = c.Lst_Vol->rowTag(lastRow);
    allocateSite(a.db, selectedFlights(), *site);
    Maj_Carnet(lastRow);
}

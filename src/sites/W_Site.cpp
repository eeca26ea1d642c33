/*
 * Fills a list from database queries and carries out actions on its rows. The filter button turns
 * the field texts into a query through Rech_Filtre and Maj_Sites shows the result, while the
 * simple search works on the rows already listed. Actions arrive from the context menu through
 * runAction or from the menu bar through the registered handlers; they take row ids from the list
 * and use the records in app().db for the sheet, the map page, a file or the waypoint manager. The
 * two file imports and the download window first leave this window's name in app().Fen_Origine.
 */
#include "sites/W_Site.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "imports/ImportStarters.h"
#include "logbook/LogbookSchema.h"
#include "maps/LeafMap.h"
#include "flight/FlightWindows.h"
#include "sites/SiteListBox.h"
#include "sites/SiteListFile.h"
#include "sites/SiteWaypoints.h"
#include "sites/W_Site_Fiche_M.h"
#include "sites/W_Sites_Web.h"
#include "tools/W_About.h"
#include "tools/W_Html.h"
#include "track/PointIGC.h"
#include "waypoints/WaypointFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

namespace {
const QList<int> Widths{200, 180, 60, 50, 140};

QLabel *smallLabel(QWidget *parent, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    QFont font = l->font();
    font.setPointSize(9);
    l->setFont(font);
    l->setGeometry(geometry);
    return l;
}

// Serves both default choosers. A cancelled dialog gives an empty path, which the export and
// import methods take as the sign to stop.
QString dialogFile(bool save, const QString &title, const QString &folder, const QString &filter)
{
    return save ? QFileDialog::getSaveFileName(nullptr, title, folder, filter)
                : QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}
} // namespace

// With `picker` false an unused part is written null or vide; with it true it is written * and a
// last line on the two plus signs is added. The later branches can test `lang` alone, because the
// first two have already taken English and French without the picker. For another language no line
// is set and the result is an empty string.
QString siteFilterHelp(int lang, bool picker)
{
    QStringList lines;
    if (lang == 1 && !picker)
        lines = {QStringLiteral(" Syntax is Name + Locality + Zip Code"), QStringLiteral(" null for no selection"),
                 QStringLiteral("SE+null+null  all sites whose name starts with SE"),
                 QStringLiteral("null+CHA+null  all sites whose locality starts with CHA"),
                 QStringLiteral("null+CHA+74 all sites whose locality starts with CHA and Zip Code with 74"),
                 QStringLiteral("null+null+74  all sites whose zip code starts with 74")};
    else if (lang == 2 && !picker)
        lines = {QStringLiteral(" La syntaxe est Nom + Localité + CP"), QStringLiteral(" vide pour ne faire aucune sélection"),
                 QStringLiteral("SE+vide+vide   tous les sites dont le nom commençe par SE"),
                 QStringLiteral("vide+CHA+vide   tous les sites dont la localité commence par CHA"),
                 QStringLiteral("vide+CHA+74 tous les sites dont la localité commence par CHA pour le département 74"),
                 QStringLiteral("vide+vide+74  tous les sites pour le département 74")};
    else if (lang == 1)
        lines = {QStringLiteral(" Syntax is Name + Locality + Zip Code"), QStringLiteral(" * for no selection"),
                 QStringLiteral("SE+*+*  all sites whose name starts with SE"),
                 QStringLiteral("*+CHA+*  all sites whose locality starts with CHA"),
                 QStringLiteral("*+CHA+74 all sites whose locality starts with CHA and Zip Code with 74"),
                 QStringLiteral("*+*+74  all sites whose zip code starts with 74"),
                 QStringLiteral(" two + symbols are imperative")};
    else if (lang == 2)
        lines = {QStringLiteral(" La syntaxe est Nom + Localité + CP"), QStringLiteral(" * pour ne faire aucune sélection"),
                 QStringLiteral("SE+*+*   tous les sites dont le nom commençe par SE"),
                 QStringLiteral("*+CHA+*   tous les sites dont la localité commence par CHA"),
                 QStringLiteral("*+CHA+74 tous les sites dont la localité commence par CHA pour le département 74"),
                 QStringLiteral("*+*+74  tous les sites pour le département 74"),
                 QStringLiteral(" les deux symboles + sont impératifs")};
    QString help;
    for (const QString &line : lines)
        help += line + QLatin1Char('\n');
    return help;
}

// The order matters: the controls must exist before Traduction writes their captions and Maj_Sites
// fills the list, and the menu bar must be installed before its height is added to the window's.
// On an empty table the closing Maj_Sites asks its question before the constructor has returned.
W_Site::W_Site()
{
    setObjectName(QStringLiteral("W_Site"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    MenuBar1::instance().installOn(this);
    // Defaults only: a test can put its own functions in place once the window is built, since the
    // methods call the choosers through these members.
    chooseSaveFile = [](const QString &t, const QString &f, const QString &filter) { return dialogFile(true, t, f, filter); };
    chooseOpenFile = [](const QString &t, const QString &f, const QString &filter) { return dialogFile(false, t, f, filter); };
    buildControls();
    AddMenuHandlers();
    setMinimumSize(64, 64);
    // 690 by 488 below the menu bar.
    resize(690, 488 + (menuBar() ? menuBar()->sizeHint().height() : 0));
    Traduction();
    Maj_Sites(0);
}

void W_Site::buildControls()
{
    auto *area = new QWidget(this);
    setCentralWidget(area);
    list = new SiteListBox(area);
    list->setGeometry(20, 25, 650, 385);
    filterFrame = siteGreyFrame(area, QRect(190, 422, 480, 46));
    const auto field = [&](const QRect &g) {
        auto *e = new QLineEdit(area);
        e->setGeometry(g);
        keepUpperCase(e);
        return e;
    };
    // The type pop-up is wider than laid out, so that its entries show whole in every language;
    // the name field gives up what it takes.
    filterName = field(QRect(276, 437, 88, 22));
    filterLocality = field(QRect(366, 437, 112, 22));
    filterPostcode = field(QRect(479, 437, 51, 22));
    filterButton = siteIconButton(area, app().Filter(), QRect(634, 430, 30, 30));
    // The captions are placed a little wider than the fields so that every language fits.
    lb_Depart = smallLabel(area, QRect(464, 419, 72, 20));
    filterCountry = field(QRect(532, 437, 100, 22));
    typePopup = new QComboBox(area);
    // These texts are overwritten by position in Traduction. Rech_Filtre passes on the chosen
    // index and not the text, so the order of the entries must stay in step with what
    // siteFilterQuery takes.
    typePopup->addItems({QStringLiteral("Tous"), QStringLiteral("Déco"), QStringLiteral("Att"), QStringLiteral("Nul")});
    QFont small = typePopup->font();
    small.setPointSize(9);
    typePopup->setFont(small);
    typePopup->setGeometry(193, 439, 80, 18);
    lb_Nom = smallLabel(area, QRect(272, 419, 90, 20));
    lb_Localite = smallLabel(area, QRect(362, 419, 100, 20));
    searchFrame = siteGreyFrame(area, QRect(20, 422, 164, 46));
    simpleText = field(QRect(25, 432, 119, 24));
    simpleButton = siteIconButton(area, app().Search(), QRect(148, 426, 30, 34));
    lb_Pays = smallLabel(area, QRect(538, 419, 94, 20));
    // Captions reach down to y 439 while the fields start at 437. Those created after the fields
    // would lie over their top two pixels, so the fields are brought back to the front.
    for (QWidget *w : std::initializer_list<QWidget *>{filterName, filterLocality, filterPostcode, filterButton,
                                                       lb_Depart, filterCountry, typePopup})
        w->raise();
    for (QWidget *w : std::initializer_list<QWidget *>{simpleText, simpleButton})
        w->raise();

    setTabOrder(list, filterName);
    setTabOrder(filterName, filterLocality);
    setTabOrder(filterLocality, filterPostcode);
    setTabOrder(filterPostcode, filterCountry);
    setTabOrder(filterCountry, typePopup);
    setTabOrder(typePopup, simpleText);

    // Return only moves the focus; no key starts a search.
    connect(filterName, &QLineEdit::returnPressed, filterLocality, qOverload<>(&QWidget::setFocus));
    connect(filterLocality, &QLineEdit::returnPressed, filterPostcode, qOverload<>(&QWidget::setFocus));
    connect(filterPostcode, &QLineEdit::returnPressed, filterButton, qOverload<>(&QWidget::setFocus));
    connect(filterCountry, &QLineEdit::returnPressed, filterPostcode, qOverload<>(&QWidget::setFocus));
    // The fields are read at the moment of the click; typing alone changes nothing in the list.
    connect(filterButton, &QToolButton::clicked, this, [this] { Maj_Sites(0, Rech_Filtre()); });
    connect(simpleButton, &QToolButton::clicked, this, [this] { Rech_Simple(simpleText->text()); });
    connect(list, &SiteListBox::contextClicked, this, &W_Site::showContextMenu);
}

// Can be run again on the built window. The pop-up's entries are renamed in place rather than
// cleared and added anew, which keeps the chosen type selected.
void W_Site::Traduction()
{
    lb_Nom->setText(app().T(65));
    lb_Localite->setText(app().T(66));
    lb_Depart->setText(app().T(69));
    lb_Pays->setText(app().T(61));
    const App &a = app();
    const QStringList types{a.T(177), a.T(OwnText::siteTypeTakeOff), a.T(OwnText::siteTypeLanding),
                            a.T(OwnText::siteTypeNone)};
    for (int i = 0; i < types.size(); ++i)
        typePopup->setItemText(i, types[i]);
    filterButton->setToolTip(siteFilterHelp(app().Lang, false));
}

void W_Site::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    // Wraps a plain action into the handler form the menu bar takes, with true as its answer. The
    // action is captured by value because the handler is called long after this function has
    // ended; fromUtf8 is needed for names with accents such as AideIndexgénéral.
    const auto handle = [&](const char *name, std::function<void()> action) {
        bar.registerHandler(this, QString::fromUtf8(name), [action] {
            action();
            return true;
        });
    };
    handle("About", [] { W_About::instance()->exec(); });
    handle("AideIndexgénéral", [] { app().openHelpPage(7); });
    handle("Demarrer", [] { app().openHelpPage(1); });
    handle("EditSelectAll", [this] { list->selectAllRows(); });
    handle("SitesExportSitesFFVL", [this] { exportFromMenu(); });
    handle("SitesImportFichier", [this] { Import_Csv(); });
    handle("SitesReset", [this] { Del_All_Sites(); });
    handle("SitesImportPGE", [this] { Select_PGEarth(); });
    handle("SitesCommunes", [this] { Maj_Communes(); });
    handle("SitesDownload", [this] { openDownloadWindow(); });
}

// A filter without a match is treated like an empty table or a failed query: the question is asked
// and the method returns before the list is touched. On success the list is filled first, since
// `row` is a position among the new rows.
void W_Site::Maj_Sites(int row, const SiteQuery &query)
{
    const std::optional<QList<SiteListRow>> rows = runSiteQuery(app().db, query);
    if (!rows || rows->isEmpty()) {
        if (Question_OK_Annuler(app().T(611)))
            Add_New_Site();
        return;
    }
    list->fill(*rows, Widths, true);
    list->selectOnly(row);
    list->setFocus();
}

// Only builds the query; the caller hands it to Maj_Sites to run it.
SiteQuery W_Site::Rech_Filtre() const
{
    return siteFilterQuery({filterName->text(), filterLocality->text(), filterPostcode->text(), filterCountry->text(),
                            typePopup->currentIndex()});
}

void W_Site::Rech_Simple(const QString &text)
{
    list->selectFirstStartingWith(text);
}

// Reloading without a filter comes first, so that a site which the current filter hides can still
// be found by its name.
void W_Site::Repos_Db(const QString &name)
{
    Maj_Sites(0);
    Rech_Simple(name);
}

// The question starts with the number of selected rows, as in "3 ...", and is also asked when that
// number is 0. True means the user agreed.
bool W_Site::Comptage_Select()
{
    return Question_OK_Annuler(QString::number(list->selectedRowIndexes().size()) + QLatin1Char(' ') + app().T(330));
}

// The sheet is a single shared window, so its id and list position are set at each opening;
// otherwise those of a site edited before would remain. The value -1 in both stands for a site
// without a row. raise brings forward a sheet that was already open behind this window.
void W_Site::Add_New_Site()
{
    W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
    sheet->pID_Site = QStringLiteral("-1");
    sheet->SiteListIndex = -1;
    sheet->Ini_Fiche_Site(SheetMode::AddFromList);
    sheet->show();
    sheet->raise();
}

// Each entry carries its action as a number in its data, so the choice doesn't depend on the
// translated text. exec returns null when the menu is dismissed, and nothing runs. The chosen
// entry belongs to the local menu and must be used before this function ends.
void W_Site::showContextMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    const QList<QPair<int, Action>> items{{510, Action::Map},      {58, Action::Edit},      {205, Action::Del},
                                          {84, Action::Add},       {405, Action::Doublons}, {133, Action::Csv},
                                          {329, Action::Wayp}};
    for (const auto &[row, action] : items)
        menu.addAction(app().T(row))->setData(static_cast<int>(action));
    if (QAction *chosen = menu.exec(globalPos))
        runAction(static_cast<Action>(chosen->data().toInt()));
}

void W_Site::runAction(Action action)
{
    switch (action) {
    case Action::Map:
        Aff_Google_Map();
        break;
    case Action::Edit: Edit_Site(); break;
    case Action::Del: Del_Site(); break;
    case Action::Add: Add_New_Site(); break;
    case Action::Doublons: Rech_Doublons(); break;
    case Action::Csv: Export_CSV(); break;
    case Action::Wayp: Export_WaypFull(); break;
    }
}

// Builds one marker for each selected site that can be read. Its comment holds the name, a line
// break and the altitude in metres. A coordinate text that isn't a number converts to 0, so such a
// site still gets a marker.
void W_Site::Aff_Google_Map()
{
    LeafMap map(MapSettings::current());
    for (qint64 id : list->selectedIds()) {
        const std::optional<SiteRecord> s = readSiteRecord(app().db, id);
        if (!s)
            continue;
        auto p = std::make_shared<PointIGC>();
        p->Comment = s->name + QStringLiteral("<BR>") + app().T(77) + QStringLiteral(" : ") + s->altitude + QStringLiteral(" m");
        p->Latitude = s->latitude.toDouble();
        p->Longitude = s->longitude.toDouble();
        map.Tb_Coord.push_back(p);
    }
    // Reached with nothing selected or no record read: no page is opened.
    if (map.Tb_Coord.empty())
        return;
    // Several markers take two steps, the data before the page, and a single one has its own page
    // form. Either way the result is read from BuiltPage, so one of the branches must have run
    // before the page is shown.
    if (map.Tb_Coord.size() >= 2) {
        map.Data_X_Markers();
        map.Html_X_Markers();
    } else {
        map.Html_Marker();
    }
    W_Html::showMapPage(map.BuiltPage);
}

// Works on the current row, even when several rows are selected, and does nothing without one. The
// row goes to the sheet along with the id as its place in this list.
void W_Site::Edit_Site()
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
    sheet->pID_Site = QString::number(list->rowId(row));
    sheet->SiteListIndex = row;
    sheet->Ini_Fiche_Site(SheetMode::EditFromList);
    sheet->show();
    sheet->raise();
}

// Replaces the listed rows with the sites found by a coordinate box around the current one.
// Without a current row, a readable record or a result, the list stays as it is and, unlike in
// Maj_Sites, no question is asked. The narrowed list remains until the next refill.
void W_Site::Rech_Doublons()
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    const std::optional<SiteRecord> s = readSiteRecord(app().db, list->rowId(row));
    if (!s)
        return;
    const std::optional<QList<SiteListRow>> rows =
        runSiteQuery(app().db, duplicatesQuery(duplicateBox(s->latitude.toDouble(), s->longitude.toDouble())));
    if (!rows || rows->isEmpty())
        return;
    list->fill(*rows, Widths, true);
    list->selectOnly(0);
    list->setFocus();
}

// Each selected row gets its own question with the site's name. The list isn't refilled inside the
// loop, because the row numbers were taken beforehand and would then point at other sites. The
// reload at the end runs without a query, so an active filter is dropped.
void W_Site::Del_Site()
{
    for (int row : list->selectedRowIndexes())
        Execute_Confirme(app().db, QStringLiteral("DELETE FROM Site WHERE S_ID = ?"), {list->rowId(row)},
                         app().T(76) + QLatin1Char(' ') + list->rowName(row) + QStringLiteral(" ?"));
    Maj_Sites(0);
}

// The second question is put only after the first was accepted. If the deletion fails, the error
// is shown and the rows stay listed. On success the list is cleared directly; Maj_Sites would find
// the table empty and offer to create a site.
void W_Site::Del_All_Sites()
{
    if (!Question_OK_Annuler(app().T(406)) || !Question_OK_Annuler(app().T(407)))
        return;
    QSqlQuery q(app().db);
    if (!q.exec(QStringLiteral("DELETE FROM Site"))) {
        Message_OK(q.lastError().text());
        return;
    }
    list->clear();
}

// Writes the selected sites from their ids, so the content comes from the database and not from
// the columns on screen. A write failure arrives as FileWriteError and ends in a message.
void W_Site::Export_CSV()
{
    const QString path = chooseSaveFile(app().T(130), app().Wpath,
                                        QStringLiteral("CSV File (*.csv);;Text File (*.txt)"));
    if (path.isEmpty())
        return;
    try {
        writeWholeFile(path, siteListFile(app().db, list->selectedIds()));
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
    }
}

// The menu command asks for the count first; the context menu's Csv action goes straight to
// Export_CSV.
void W_Site::exportFromMenu()
{
    if (Comptage_Select())
        Export_CSV();
}

void W_Site::Export_WaypFull()
{
    if (!Comptage_Select())
        return;
    // The rows are read once, before the destination is known, so the manager and a file receive
    // the same waypoints.
    const WaypointRows rows = siteWaypoints(app().db, list->selectedIds());
    try {
        // The test is false while no receiver is installed. With one, the rows are handed over and
        // no file dialog appears.
        if (const SiteWaypointReceiver &manager = siteWaypointReceiver()) {
            manager(rows);
            return;
        }
        // Without the manager, the waypoints go into a file of the user's choice.
        const QList<WaypointFormat> formats{WaypointFormat::Ozi, WaypointFormat::Kml, WaypointFormat::Pcx,
                                            WaypointFormat::CompeGps, WaypointFormat::Cup, WaypointFormat::Gpx};
        QStringList filters;
        for (WaypointFormat f : formats) {
            const WaypointFileType type = waypointFileType(f);
            // Gives one dialog filter for each format, such as "name (*.ext)"; two semicolons
            // separate them, as Qt's file dialogs expect.
            filters.append(type.name + QStringLiteral(" (*.") + type.extension + QLatin1Char(')'));
        }
        const QString path = chooseSaveFile(app().T(129), app().Wpath, filters.join(QStringLiteral(";;")));
        if (path.isEmpty())
            return;
        // The chooser returns only a path, so the format follows from its suffix and not from the
        // filter picked in the dialog. The suffix is compared in lower case. A name with no
        // suffix, or one that isn't in the list, is written as GPX under the name given. If two
        // formats shared an extension, the earlier one in `formats` would win.
        WaypointFormat format = WaypointFormat::Gpx;
        const QString suffix = QFileInfo(path).suffix().toLower();
        for (WaypointFormat f : formats)
            if (waypointFileType(f).extension == suffix) {
                format = f;
                break;
            }
        writeWaypointFile(path, format, rows, WaypointWriteContext::current(path));
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
    }
}

void W_Site::Import_Csv()
{
    const QString path = chooseOpenFile(app().T(131), app().Wpath, QStringLiteral("sites/csv (*.csv)"));
    if (path.isEmpty())
        return;
    // Set before the import starts, as it names the window the import was launched from.
    app().Fen_Origine = QStringLiteral("W_Site");
    Lance_Import_CSV(path, Import_CSV::Source::Picked);
}

void W_Site::Select_PGEarth()
{
    const QString path = chooseOpenFile(app().T(322), app().Wpath, QStringLiteral("waypoints/gpx (*.gpx)"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Lance_Import_PGE takes no argument: the path travels through app().Thread_Kml_Fic, which
    // must therefore be set before the call.
    app().Thread_Kml_Fic = path;
    app().Fen_Origine = QStringLiteral("W_Site");
    Lance_Import_PGE();
}

// The leading :: in the body is essential, since without it the method would call itself without
// end instead of the free function of the same name.
void W_Site::Maj_Communes()
{
    ::Maj_Communes();
}

void W_Site::openDownloadWindow()
{
    app().Fen_Origine = QStringLiteral("W_Site");
    W_Sites_Web *w = W_Sites_Web::instance();
    w->show();
    w->raise();
}

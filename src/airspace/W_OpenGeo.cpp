/*
 * Drives the airspace window: opening a set, showing its map and class tree, narrowing it by
 * selection or floor, and drawing new zones. An OpenAir file either has a current zone database
 * beside it, which is opened directly, or goes through a decoding job that ends in
 * Retour_Decodage(); both ways meet in Affiche_OpenBrut(). The database, the map file and the zone
 * list live in the shared openAirLib() object, and the methods here set its fields before calling
 * it. The map page is driven by calling its script functions, and it answers through its title,
 * which is kept in Titre_Page. SourceView and Draw_Recup decide how later refreshes and titles are
 * taken.
 */
#include "airspace/W_OpenGeo.h"

#include "airspace/AirspaceFileDialog.h"
#include "airspace/AirspaceFiles.h"
#include "airspace/AirspaceMapPage.h"
#include "airspace/OpenAirDecodeJob.h"
#include "airspace/OpenAirLib.h"
#include "airspace/W_OpenDraw.h"
#include "airspace/ZoneColours.h"
#include "airspace/ZoneTree.h"
#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/RecentFiles.h"
#include "app/TextRows.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "jobs/W_Wait2.h"
#include "maps/MapView.h"
#include "tools/WebToolWindows.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
enum : int {
    HelpAirspace = 3,
};

// The character a key stands for, as the key filters compare it; a null character for a key
// that types nothing by itself (a modifier).
QChar keyCharacter(const QKeyEvent &key)
{
    // Named keys come first because key.text() cannot tell them all apart: the arrows type no
    // text, and the keypad's Enter would look like Return. Enter becomes 3 and Return 13.
    switch (key.key()) {
    case Qt::Key_Enter: return QChar(3);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    case Qt::Key_Return: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Left: return QChar(28);
    case Qt::Key_Right: return QChar(29);
    case Qt::Key_Up: return QChar(30);
    case Qt::Key_Down: return QChar(31);
    case Qt::Key_Delete: return QChar(127);
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock: return {};
    default: break;
    }
    const QString text = key.text();
    // A key without text, such as F5, gets 0xFFFF and not a null character, so a filter treats it
    // as an unknown character instead of letting it pass as a modifier.
    return text.isEmpty() ? QChar(0xFFFF) : text.front();
}

} // namespace

W_OpenGeo::W_OpenGeo()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_OpenGeo"));
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // Has to come first: the menus, the signal connections and the captions all use the pointers
    // in c, which are null until then.
    createControls();
    AddMenuHandlers();
    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(this, QSize(780, 650));
    // The menu exists by now, so its height is added to the layout's 650 pixels; with a menu 25
    // pixels high the window becomes 675 high.
    resize(780, 650 + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    wireControls();
    Event_Open();
}

W_OpenGeo *W_OpenGeo::showWindow()
{
    // The window may already be open behind others, so it is also raised and activated.
    W_OpenGeo *w = instance();
    w->showFullScreen();
    w->raise();
    w->activateWindow();
    return w;
}

void W_OpenGeo::wireControls()
{
    connect(c.bt_Open, &QPushButton::clicked, this, [this] { bt_Open_Action(); });
    connect(c.bv_Close, &QPushButton::clicked, this, [this] { bv_Close_Action(); });
    connect(c.HTMLViewer1, &MapView::titleChanged, this, [this](const QString &t) { HTMLViewer1_TitleChanged(t); });
    connect(c.bt_AnnulSelect, &QPushButton::clicked, this, [this] { bt_AnnulSelect_Action(); });
    connect(c.bt_ValidSelect, &QPushButton::clicked, this, [this] { bt_ValidSelect_Action(); });
    connect(c.bt_Selection, &QPushButton::clicked, this, [this] { bt_Selection_Action(); });
    // Key presses of this field, and of tx_Sky_fName below, reach eventFilter() before the field
    // itself sees them.
    c.tx_Limite->installEventFilter(this);
    connect(c.TreeView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *node) { TreeView1_NodeMouseDown(node); });
    connect(c.TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int) { TreeView1_NodeAction(node); });
    connect(c.bt_RefreshMap, &QPushButton::clicked, this, [this] { bt_RefreshMap_Action(); });
    connect(c.bt_Reversale, &QPushButton::clicked, this, [this] { bt_Reversale_Action(); });
    connect(c.bt_Skytraxx, &QPushButton::clicked, this, [this] { bt_Skytraxx_Action(); });
    c.tx_Sky_fName->installEventFilter(this);
    connect(c.bt_Sky_Go, &QPushButton::clicked, this, [this] { bt_Sky_Go_Action(); });
    connect(c.bt_Fusion, &QPushButton::clicked, this, [this] { bt_Fusion_Action(); });
    connect(c.bt_Export, &QPushButton::clicked, this, [this] { bt_Export_Action(); });
    connect(c.bt_Draw, &QPushButton::clicked, this, [this] { bt_Draw_Action(); });
    connect(c.Bt_Draw_Rec, &QPushButton::clicked, this, [this] { Bt_Draw_Rec_Action(); });
}

bool W_OpenGeo::eventFilter(QObject *watched, QEvent *event)
{
    // The cast below is valid only for key events, so the type is tested first. Returning true
    // keeps the key from the field.
    if (event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (watched == c.tx_Limite)
            return tx_Limite_KeyDown(key);
        if (watched == c.tx_Sky_fName)
            return tx_Sky_fName_KeyDown(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The menus of the map windows: the help item opens the airspace page, the edit items act on
// the page while it has the focus.
void W_OpenGeo::AddMenuHandlers()
{
    installWebToolMenus(this, c.HTMLViewer1, HelpAirspace);
}

void W_OpenGeo::Event_Open()
{
    // The control characters are those keyCharacter() gives for Enter, Backspace, Tab, Return,
    // Left and Right. Escape, Up, Down and Delete have other codes and are not in the list.
    CaracNumeriques = QStringLiteral("0123456789.") + QChar(3) + QChar(8) + QChar(9) + QChar(13) + QChar(28) + QChar(29);
    Traduction();
}

void W_OpenGeo::Traduction()
{
    const App &a = app();
    c.bt_Selection->setText(a.T(TextSelect));
    c.bt_AnnulSelect->setText(a.T(TextCancel));
    c.bt_ValidSelect->setText(a.T(TextOk));
    c.bt_RefreshMap->setText(a.T(TextRefresh));
    c.bt_Export->setText(a.T(TextExport));
    c.bt_Fusion->setText(a.T(TextMerge));
    c.Lb_Limite->setText(a.T(TextMaxFloor));
    c.Bt_Draw_Rec->setText(a.T(TextSave));
    c.bt_Draw->setText(a.T(TextDraw));
}

void W_OpenGeo::Aff_Wait()
{
    c.Rect_Wait->show();
}

void W_OpenGeo::Hide_Wait()
{
    c.Rect_Wait->hide();
}

// ---- Opening a set -------------------------------------------------------------------------

void W_OpenGeo::bt_Open_Action()
{
    const App &a = app();
    // Starts in the folder of the last set opened, which Open_Dbz() remembers, or in the documents
    // folder when that one is unset or gone.
    const QString start = !a.WOpenAir.isEmpty() && QFileInfo(a.WOpenAir).isDir()
        ? a.WOpenAir
        : a.paths.documents;
    const QString file = chooseAirspaceFile({false, QStringLiteral("OpenAir"), start, openAirOpenFilter()});
    if (!file.isEmpty())
        Open_Dbz(file);
}

void W_OpenGeo::Open_Dbz(const QString &file)
{
    Cache_Cmd();
    // Ends a recording still waiting for its drawing, so that a title of the new map is not taken
    // for one.
    Draw_Recup = false;
    c.Rect_Draw->hide();
    OpenAirLib &lib = openAirLib();
    // The set being left is kept with all its zones shown.
    if (lib.hasZones())
        lib.Reset_Visu();
    // Comes after Reset_Visu(), which works on the set that is still open.
    lib.closeDbz();
    c.HTMLViewer1->hide();
    const QFileInfo info(file);
    CurrOpenFile = info.completeBaseName();
    app().WOpenAir = info.absolutePath();
    const bool dbzChosen = info.suffix().compare(u"dbz", Qt::CaseInsensitive) == 0;
    // Only the last extension is replaced: "zones.fr.txt" looks for "zones.fr.dbz" in the same
    // folder.
    const QString candidate = dbzChosen ? info.absoluteFilePath()
                                        : QDir(info.absolutePath()).filePath(CurrOpenFile + QStringLiteral(".dbz"));
    // A zone database is only as good as the file it was decoded from: when that file was
    // replaced or changed (or the database does not say which it was), the file is decoded again.
    const QString source = dbzChosen ? dbzSourceFile(candidate) : info.absoluteFilePath();
    // The database is reused when it exists and either matches its source or, if it was itself
    // chosen, names no source to compare with. Otherwise the source is decoded, and an empty
    // source makes Decodage_OA() return at once.
    if (!QFileInfo(candidate).isFile() || (!source.isEmpty() && !dbzIsCurrent(candidate, source))) {
        Decodage_OA(dbzChosen ? source : file);
        return;
    }
    // Only a result of 2 makes this the current database and shows the set; after any other the
    // strips hidden by Cache_Cmd() stay hidden.
    if (lib.Ouvre_Dbz(candidate) == 2) {
        CurrDbz = candidate;
        Affiche_OpenBrut();
    }
}

void W_OpenGeo::Decodage_OA(const QString &file)
{
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Message_OK(app().T(TextAccessProblem));
        return;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return;
    // The job takes no text as an argument: name, source, label for unnamed zones and text are
    // left in the library, so they must all be set before the job starts.
    OpenAirLib &lib = openAirLib();
    c.Lb_FicName->setText(QFileInfo(file).fileName());
    lib.Nom_Dbz = QFileInfo(file).completeBaseName();
    // Made from the same bytes that are decoded, so the record of the source cannot differ from
    // the text used.
    lib.Source_OA = dbzSourceOf(file, bytes);
    lib.Forme_SansNom = app().T(OwnText::airspaceUnnamedZone);
    lib.Texte_OA = openAirText(bytes);
    // The wait panel is shown only if the job did start. The work goes on in Retour_Decodage().
    if (W_Wait2::start(std::make_unique<OpenAir_Db>(app().WOpenAir), QStringLiteral("Decode_OA"), TextDecoding))
        Aff_Wait();
}

void W_OpenGeo::Retour_Decodage()
{
    OpenAirLib &lib = openAirLib();
    Hide_Wait();
    switch (lib.Statut_OA) {
    case 0:
        // The job leaves the path of the database it made in Dbz_Cree; the window connects to it
        // here before anything is shown from it.
        if (!lib.connectDbz(lib.Dbz_Cree)) {
            Message_OK(app().T(TextCannotConnect));
            return;
        }
        CurrDbz = lib.Dbz_Cree;
        // Sets the label back to the plain file name, so the time has to be added after it. For
        // 1500 ms the label "zones" becomes "zones [1.50 s ]".
        Affiche_OpenBrut();
        // The decoding time stays beside the set's name until another set is shown.
        c.Lb_FicName->setText(c.Lb_FicName->text() + QStringLiteral(" [") + QString::number(lib.Duree_OA / 1000.0, 'f', 2)
                              + QStringLiteral(" s ]"));
        break;
    case 1: Message_OK(app().T(TextNoDatabase)); break;
    case 2: Message_OK(app().T(TextNoZone)); break;
    default: break;
    }
    // The zones of unreadable records were left out: say which lines.
    if (const QString problems = decodingProblemsMessage(lib.Problemes); !problems.isEmpty())
        Message_OK(problems);
}

void W_OpenGeo::Affiche_OpenBrut()
{
    c.Lb_FicName->setText(CurrOpenFile);
    Affiche_Cmd();
    // Cleared before Maj_Tree() reads it, so the tree and the map cover the whole set and not an
    // earlier selection.
    SourceView = false;
    // Also writes the highest floor into tx_Limite, which the next call reads. The first map of a
    // set is thus made with that floor as its limit.
    Maj_Tree();
    if (!openAirLib().Carte_Zones(c.tx_Limite->text().trimmed(), false))
        return;
    Hide_Wait();
    loadMapPage();
    // Reached only once the map was made, so a set that could not be mapped does not enter the
    // recent files.
    if (!CurrDbz.isEmpty() && QFileInfo(CurrDbz).isFile()) {
        app().LastOpenAir = QFileInfo(CurrDbz).absoluteFilePath();
        Ajoute_Recent_OA(app().LastOpenAir);
    }
}

bool W_OpenGeo::loadMapPage()
{
    // Carte_Zones() has to have succeeded before, as the page is read from the file named in
    // Fichier_Carte. When it cannot be opened the view keeps what it shows.
    QFile page(openAirLib().Fichier_Carte);
    if (!page.open(QIODevice::ReadOnly))
        return false;
    c.HTMLViewer1->show();
    c.HTMLViewer1->showPage(QString::fromUtf8(page.readAll()));
    return true;
}

bool W_OpenGeo::pageReady() const
{
    return c.HTMLViewer1->hasView();
}

void W_OpenGeo::Maj_Tree()
{
    ZoneTreeData data;
    QString error;
    // Everything is read before the tree is touched, so a failed read leaves the old nodes and the
    // old limit in place.
    if (!readZoneTree(openAirLib().Db_Zones(), SourceView, data, &error)) {
        Message_OK(app().T(TextFileError));
        return;
    }
    const QIcon folder(QPixmap::fromImage(app().FolderIconNormal()));
    const QIcon document(QPixmap::fromImage(app().DocumentIconNormal()));
    QTreeWidget *tree = c.TreeView1;
    // A change of a check mark would reach TreeView1_NodeAction(), which writes to the database.
    // The tree's signals are therefore blocked until the rebuild is over.
    const QSignalBlocker quiet(tree);
    tree->setUpdatesEnabled(false);
    tree->clear();
    // Raised class by class below: highest floors of 1500, 3000 and 2400 give 3000, and a set
    // without classes gives 0.
    Floormax = 0;
    QList<QTreeWidgetItem *> classes;
    for (const ZoneTreeClass &cl : std::as_const(data.classes)) {
        auto *node = new QTreeWidgetItem(QStringList{classNodeText(cl.classe, cl.count)});
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Checked);
        node->setIcon(0, folder);
        node->setForeground(0, QBrush(Couleur_Classe_Octets(cl.classe)));
        // Class nodes carry ClassRole and zone nodes ZoneIdRole; TreeView1_NodeAction() relies on
        // this to tell which database change to make.
        node->setData(0, ClassRole, cl.classe);
        for (const ZoneTreeZone &z : cl.zones) {
            auto *zone = new QTreeWidgetItem(node, QStringList{z.name, z.limits});
            zone->setToolTip(0, z.name + QStringLiteral(" : ") + z.limits);
            zone->setFlags(zone->flags() | Qt::ItemIsUserCheckable);
            zone->setCheckState(0, Qt::Checked);
            zone->setIcon(0, document);
            zone->setData(0, ZoneIdRole, z.id);
        }
        classes << node;
        Floormax = std::max(Floormax, cl.maxFloor);
    }
    // The nodes are added together once complete, and the tree owns them from here on.
    tree->addTopLevelItems(classes);
    c.tx_Limite->setText(QString::number(Floormax));
    tree->setUpdatesEnabled(true);
}

void W_OpenGeo::Affiche_Cmd()
{
    // bt_Selection is listed by itself because bt_Selection_Action() hides it on its own.
    // Rect_SkyCopy and Rect_Draw are left out, so showing a set does not bring them up.
    for (QWidget *w : {static_cast<QWidget *>(c.Rect_Haut), static_cast<QWidget *>(c.bt_Selection),
                       static_cast<QWidget *>(c.Rect_Limite), static_cast<QWidget *>(c.TreeView1),
                       static_cast<QWidget *>(c.Rect_Actu), static_cast<QWidget *>(c.Rect_Disque),
                       static_cast<QWidget *>(c.Rect_GPS), static_cast<QWidget *>(c.Rect_ficName)})
        w->show();
}

void W_OpenGeo::Cache_Cmd()
{
    for (QWidget *w : {static_cast<QWidget *>(c.Rect_Haut), static_cast<QWidget *>(c.Rect_Limite),
                       static_cast<QWidget *>(c.TreeView1), static_cast<QWidget *>(c.Rect_Actu),
                       static_cast<QWidget *>(c.Rect_Disque), static_cast<QWidget *>(c.Rect_GPS),
                       static_cast<QWidget *>(c.Rect_SkyCopy), static_cast<QWidget *>(c.Rect_ficName)})
        w->hide();
}

void W_OpenGeo::bv_Close_Action()
{
    OpenAirLib &lib = openAirLib();
    if (lib.hasZones())
        lib.Reset_Visu();
    lib.closeDbz();
    close();
}

// ---- Page titles and the selection ---------------------------------------------------------

void W_OpenGeo::HTMLViewer1_TitleChanged(const QString &title)
{
    // Stored even when no drawing is awaited, since Affiche_Selection() later takes the selection
    // from the last title.
    Titre_Page = title;
    if (!Draw_Recup)
        return;
    OpenAirLib &lib = openAirLib();
    lib.Texte_Page = Titre_Page;
    lib.Decodage_Dessin();
    // A title that yields no zone leaves the recording armed, so the drawing may still come with a
    // later title.
    if (lib.Tb_ZA.isEmpty())
        return;
    // One hand-over per press of the record button: a later title (the page's own, a map's
    // bounds) is no drawing.
    Draw_Recup = false;
    W_OpenDraw *dialog = W_OpenDraw::instance();
    // An instance that is already open still holds the rows of the earlier drawing, so it is
    // filled again.
    dialog->fill();
    dialog->Traduction();
    dialog->show();
    dialog->raise();
}

void W_OpenGeo::bt_Selection_Action()
{
    if (pageReady())
        c.HTMLViewer1->callFunction(QStringLiteral("Add_Rect"));
    // Confirm and cancel take the place of the select button until one of them is pressed; both
    // ways put it back.
    c.bt_ValidSelect->show();
    c.bt_AnnulSelect->show();
    c.bt_Selection->hide();
}

void W_OpenGeo::bt_ValidSelect_Action()
{
    Affiche_Selection();
}

void W_OpenGeo::bt_AnnulSelect_Action()
{
    if (pageReady())
        c.HTMLViewer1->callFunction(QStringLiteral("Remove_Rect"));
    c.bt_AnnulSelect->hide();
    c.bt_ValidSelect->hide();
    c.bt_Selection->show();
}

void W_OpenGeo::Affiche_Selection()
{
    c.bt_AnnulSelect->hide();
    c.bt_ValidSelect->hide();
    c.bt_Selection->show();
    OpenAirLib &lib = openAirLib();
    lib.Texte_Page = Titre_Page;
    // Works from the title just stored in Texte_Page. On failure SourceView is false, and the tree
    // and the map stay as they are.
    SourceView = lib.Cree_Vue_Selection();
    if (!SourceView)
        return;
    // Reads the selection now that SourceView is true, and resets the limit to the highest floor
    // within it before the map is made.
    Maj_Tree();
    if (lib.Carte_Zones(c.tx_Limite->text().trimmed(), true)) {
        Hide_Wait();
        loadMapPage();
    }
}

// ---- The tree and the floor limit ----------------------------------------------------------

void W_OpenGeo::TreeView1_NodeMouseDown(QTreeWidgetItem *node)
{
    // Only zones are searched on the map. The parent test is needed besides the child count
    // because a class without zones has no children either.
    if (!node || node->childCount() > 0 || !node->parent())
        return;
    if (pageReady())
        c.HTMLViewer1->callFunction(QStringLiteral("Search_Zone"), {node->text(0).trimmed()});
}

void W_OpenGeo::TreeView1_NodeAction(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const bool visible = node->checkState(0) == Qt::Checked;
    QString error;
    // A node with a parent is a zone and is changed by its Z_ID; a top-level node with a class
    // name changes the whole class. The map is not redrawn here but by Refresh_Map().
    const bool ok = node->parent() || node->data(0, ClassRole).isNull()
        ? setZoneVisible(openAirLib().Db_Zones(), node->data(0, ZoneIdRole).toString(), visible, &error)
        : setClassVisible(openAirLib().Db_Zones(), node->data(0, ClassRole).toString(), visible, &error);
    if (!ok)
        Message_OK(app().T(TextFileError) + QStringLiteral(" :  ") + error);
}

bool W_OpenGeo::tx_Limite_KeyDown(const QKeyEvent &key)
{
    const QChar ch = keyCharacter(key);
    // Modifiers alone and Ctrl combinations go on to the field, so its shortcuts keep working.
    if (ch.isNull() || (key.modifiers() & Qt::ControlModifier))
        return false;
    // "5" is in the list and is typed; "a", "-" or F5 is not, so it beeps and the key is
    // swallowed.
    if (CaracNumeriques.contains(ch))
        return false;
    QApplication::beep();
    return true;
}

void W_OpenGeo::bt_RefreshMap_Action()
{
    Refresh_Map();
}

void W_OpenGeo::Refresh_Map()
{
    // SourceView is passed on so that a refresh stays within the selection in force. If no map can
    // be made, the page shown remains.
    if (openAirLib().Carte_Zones(c.tx_Limite->text().trimmed(), SourceView)) {
        Hide_Wait();
        loadMapPage();
    }
}

// ---- Drawing -------------------------------------------------------------------------------

void W_OpenGeo::bt_Draw_Action()
{
    Cache_Cmd();
    // The drawing page may set titles of its own while it loads; none counts as a drawing until
    // Bt_Draw_Rec_Action() arms the flag.
    Draw_Recup = false;
    c.Rect_Draw->show();
    c.HTMLViewer1->show();
    const App &a = app();
    c.HTMLViewer1->showPage(airspaceDrawPage(a.FinderLat, a.FinderLong));
}

void W_OpenGeo::Bt_Draw_Rec_Action()
{
    // Armed before the page is asked for its shapes, so the title that answers cannot arrive while
    // the flag is still off.
    Draw_Recup = true;
    if (pageReady())
        c.HTMLViewer1->callFunction(QStringLiteral("How_Shapes"));
}

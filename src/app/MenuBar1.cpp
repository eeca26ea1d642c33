/*
 * Builds one set of menus shared by the windows, routes a chosen item to the code that serves it,
 * and keeps items enabled or disabled to match. The constructor creates the menus and records
 * their actions by name; that name then links captions, handlers and enabled state. Windows
 * register handlers for their items, and dispatch tries the front window, then the
 * application-wide handlers, then the built-in actions. Registrations, a change of focus window
 * and the opening of a bar menu each recompute what is usable.
 */
#include "app/MenuBar1.h"

#include "app/App.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QMetaObject>
#include <QWindow>

#include <algorithm>

namespace {
struct CaptionRow
{
    const char16_t *item;
    // Row of the text table; Config_Menu takes the column from the current language.
    int row;
};

// The captions from the text table, in the order they are set.
constexpr CaptionRow CaptionRows[] = {
    {u"FileMenu", 228},             {u"FichierConfiguration", 230}, {u"FileQuit", 229},
    {u"EditCancel", 231},           {u"LastOpenTrack", 686},        {u"LastOpenOA", 687},
    {u"EditMenu", 232},             {u"EditCut", 233},              {u"EditCopy", 234},
    {u"EditPaste", 235},            {u"EditSelectAll", 236},        {u"Affichage", 639},
    {u"Aff_Origine", 630},          {u"OutilMenu", 210},            {u"OutilsMnu_Photos", 423},
    {u"OutilsExport", 129},         {u"OutilsImport", 660},         {u"OutilsSites", 317},
    {u"SitesDownload", 619},        {u"SitesImportFichier", 134},   {u"SitesImportPGE", 612},
    {u"SitesCommunes", 613},        {u"SitesExportSitesFFVL", 133}, {u"SitesReset", 406},
    {u"EnvoiCarnet", 350},          {u"ExportCarnetcsv", 348},      {u"CopieCarnet", 492},
    {u"OutilsMaint", 563},          {u"Maint_Support", 565},        {u"Maint_Rep", 668},
    {u"Maint_SQL", 566},            {u"Maint_Lang", 221},           {u"Aide", 227},
    {u"AideIndexgénéral", 225},     {u"Demarrer", 226},             {u"About", 281},
    {u"Notifications", 548},
};

// The edit items no window of ours serves fall to the focused text field, the way the
// platform's standard editing answers them.
const char *editingSlot(const QString &itemName)
{
    // The results are slot names that runBuiltIn looks up on the focused widget, so they must
    // match Qt's spelling exactly.
    if (itemName == u"EditCancel")
        return "undo";
    if (itemName == u"EditCopy")
        return "copy";
    if (itemName == u"EditCut")
        return "cut";
    if (itemName == u"EditPaste")
        return "paste";
    if (itemName == u"EditSelectAll")
        return "selectAll";
    return nullptr;
}

QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}
} // namespace

MenuBar1 &MenuBar1::instance()
{
    App &a = app();
    // The pointer is stored after the constructor returns. Nothing the constructor runs may call
    // instance(), which would still find no bar and start building another.
    if (!a.MenuBar)
        a.MenuBar = std::shared_ptr<MenuBar1>(new MenuBar1());
    return *a.MenuBar;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    // The order of these five calls is the order of the menus on the bar, because installOn and
    // installAbove walk barMenus as filled.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    // What is usable depends on the window in front.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this, [this] { updateAllEnabled(); });
    for (const auto &m : barMenus)
        connect(m.get(), &QMenu::aboutToShow, this, [this] { updateAllEnabled(); });
    // Items got their state as they were added, but a menu's state depends on its entries, so it
    // can be worked out only now.
    updateAllEnabled();
}

MenuBar1::~MenuBar1() = default;

void MenuBar1::Untitled0()
{
    // The captions given in these builders are placeholders that Config_Menu replaces.
    // Aff_Netbook, OutilsMapFinder and OutilsFlynet have no entry in CaptionRows and keep the text
    // given here.
    QMenu *m = addMenu({u"FileMenu", u"&Fichier", Kind::Menu});
    add(m, {u"FichierConfiguration", u"Configuration", Kind::Item, {}, QAction::PreferencesRole});
    add(m, {u"LastOpenTrack", u"zDenière Trace", Kind::SubMenu});
    add(m, {u"LastOpenOA", u"zDernier OpenAir", Kind::SubMenu});
    add(m, {u"UntitledItem1", u"-", Kind::Separator});
    add(m, {u"FileQuit", u"Quitter", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole});
}

void MenuBar1::Untitled1()
{
    QMenu *m = addMenu({u"EditMenu", u"Edition", Kind::Menu});
    add(m, {u"EditCancel", u"zAnnuler", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_Z)});
    add(m, {u"UntitledMenu1", u"-", Kind::Separator});
    add(m, {u"EditCopy", u"Copier", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_C)});
    add(m, {u"EditCut", u"Couper", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_X)});
    add(m, {u"EditPaste", u"Coller", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_V)});
    add(m, {u"UntitledSeparator", u"-", Kind::Separator});
    add(m, {u"EditSelectAll", u"Tout Sélectionner", Kind::Item, QKeySequence(Qt::CTRL | Qt::Key_A)});
}

void MenuBar1::Untitled2()
{
    QMenu *m = addMenu({u"Affichage", u"zAffichage", Kind::Menu});
    add(m, {u"Aff_Origine", u"zTaille origine", Kind::Item});
    add(m, {u"Aff_Netbook", u"Netbook", Kind::Item});
}

void MenuBar1::Untitled3()
{
    QMenu *m = addMenu({u"OutilMenu", u"Outils", Kind::Menu});
    add(m, {u"OutilsMnu_Photos", u"Explorateur Photos", Kind::Item});
    add(m, {u"OutilsMapFinder", u"Map Finder", Kind::Item});
    add(m, {u"OutilsExport", u"zExport", Kind::SubMenu});
    // The sub-menu must have been added first: menu() returns null for an unknown name, and add()
    // uses its parent without a check.
    QMenu *exportMenu = menu(QStringLiteral("OutilsExport"));
    add(exportMenu, {u"EnvoiCarnet", u"Envoi_Backup", Kind::Item});
    add(exportMenu, {u"CopieCarnet", u"Copie_Carnet", Kind::Item});
    add(exportMenu, {u"ExportCarnetcsv", u"Export_Carnet", Kind::Item});
    add(m, {u"OutilsImport", u"zImport Vols", Kind::Item});
    add(m, {u"OutilsSites", u"Sites", Kind::SubMenu});
    QMenu *sites = menu(QStringLiteral("OutilsSites"));
    add(sites, {u"SitesDownload", u"zTéléchargement", Kind::Item});
    add(sites, {u"SitesImportPGE", u"Import PG Earth", Kind::Item});
    add(sites, {u"SitesImportFichier", u"Import CSV", Kind::Item});
    add(sites, {u"SitesCommunes", u"zCommunes", Kind::Item});
    add(sites, {u"SitesExportSitesFFVL", u"Export Sites", Kind::Item});
    add(sites, {u"SitesReset", u"Remise à zéro", Kind::Item});
    add(m, {u"OutilsFlynet", u"Flynet", Kind::Item});
    add(m, {u"OutilsMaint", u"zMaintenance", Kind::SubMenu});
    QMenu *maint = menu(QStringLiteral("OutilsMaint"));
    add(maint, {u"Maint_Support", u"zSupport", Kind::Item});
    add(maint, {u"Maint_Rep", u"zReparation", Kind::Item});
    add(maint, {u"Maint_SQL", u"zSQL", Kind::Item});
    add(maint, {u"Maint_Lang", u"zLangues", Kind::Item});
}

void MenuBar1::Untitled4()
{
    QMenu *m = addMenu({u"Aide", u"Aide", Kind::Menu});
    // The name, accents included, must be the one in CaptionRows, or Config_Menu throws.
    add(m, {u"AideIndexgénéral", u"Index général", Kind::Item});
    add(m, {u"Demarrer", u"Démarrer", Kind::Item});
    add(m, {u"Notifications", u"Notifications", Kind::Item});
    add(m, {u"About", u"A propos", Kind::Item, {}, QAction::AboutRole});
}

QMenu *MenuBar1::addMenu(const ItemDef &def)
{
    // The bar's menus belong to no window: they live as long as the bar, whichever windows
    // come and go.
    barMenus.push_back(std::make_unique<QMenu>());
    QMenu *m = barMenus.back().get();
    const QString name = str(def.name);
    m->setObjectName(name);
    m->setTitle(str(def.caption));
    m->menuAction()->setObjectName(name);
    // A menu is recorded through its action, whose text is the menu's title, so captions and
    // enabled state are set the same way for menus and plain items.
    items.insert(name, m->menuAction());
    menusByName.insert(name, m);
    order.append(name);
    return m;
}

void MenuBar1::add(QMenu *parent, const ItemDef &def)
{
    const QString name = str(def.name);
    QAction *action = nullptr;
    switch (def.kind) {
    case Kind::Separator:
        action = parent->addSeparator();
        break;
    case Kind::SubMenu: {
        QMenu *sub = parent->addMenu(str(def.caption));
        sub->setObjectName(name);
        menusByName.insert(name, sub);
        action = sub->menuAction();
        break;
    }
    case Kind::Menu:
    case Kind::Item:
        action = parent->addAction(str(def.caption));
        action->setShortcut(def.shortcut);
        // The name is captured by value because the connection outlives this call.
        connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
        break;
    }
    action->setObjectName(name);
    // Roles matter on macOS, where Qt moves the preferences, quit and about items into the
    // application menu.
    action->setMenuRole(def.role);
    items.insert(name, action);
    // A menu enters the list before its entries, which updateAllEnabled relies on.
    order.append(name);
    // The recent-file sub-menus stay off until they hold an entry.
    if (def.kind == Kind::Item || name == u"LastOpenTrack" || name == u"LastOpenOA")
        updateEnabled(name);
}

QAction *MenuBar1::item(const QString &name) const
{
    return items.value(name, nullptr);
}

QMenu *MenuBar1::menu(const QString &name) const
{
    return menusByName.value(name, nullptr);
}

QList<QMenu *> MenuBar1::menus() const
{
    QList<QMenu *> out;
    for (const auto &m : barMenus)
        out.append(m.get());
    return out;
}

QMenuBar *MenuBar1::installOn(QMainWindow *window)
{
    // Each window gets a bar of its own, but the menus on it are the shared ones: addMenu takes no
    // ownership, so deleting a window leaves them intact.
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    for (const auto &m : barMenus)
        bar->addMenu(m.get());
    window->setMenuBar(bar);
    return bar;
}

QMenuBar *MenuBar1::installAbove(QWidget *window, QWidget *content)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    for (const auto &m : barMenus)
        bar->addMenu(m.get());
    // For a window that is a plain widget. It must not have a layout yet, as Qt does not replace
    // an existing one; the bar is set as the layout's menu bar, above the content.
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(bar);
    column->addWidget(content);
    return bar;
}

void MenuBar1::registerHandler(QWidget *window, const QString &itemName, Handler handler)
{
    // Connects to destroyed once per window, at its first handler. When the signal arrives the
    // widget part is already gone, so the pointer serves only as a key.
    if (!windowHandlers.contains(window)) {
        connect(window, &QObject::destroyed, this, [this](QObject *gone) {
            windowHandlers.remove(gone);
            updateAllEnabled();
        });
    }
    windowHandlers[window].insert(itemName, std::move(handler));
    updateAllEnabled();
}

void MenuBar1::unregisterHandler(QWidget *window, const QString &itemName)
{
    const auto w = windowHandlers.find(window);
    // The window's table stays even when it becomes empty, so a later registration does not
    // connect to destroyed a second time.
    if (w != windowHandlers.end() && w->remove(itemName) > 0)
        updateAllEnabled();
}

void MenuBar1::registerAppHandler(const QString &itemName, Handler handler)
{
    appHandlers.insert(itemName, std::move(handler));
    updateAllEnabled();
}

bool MenuBar1::dispatch(const QString &itemName)
{
    return dispatch(itemName, QApplication::activeWindow());
}

bool MenuBar1::dispatch(const QString &itemName, QWidget *frontWindow)
{
    // The first handler found decides: its result is returned as it is, and a false does not pass
    // the item on. With a handler for EditCopy in the front window, the focused text field's own
    // copy is not called.
    if (frontWindow) {
        const auto w = windowHandlers.constFind(frontWindow);
        if (w != windowHandlers.cend()) {
            const auto h = w->constFind(itemName);
            if (h != w->cend())
                return (*h)();
        }
    }
    const auto h = appHandlers.constFind(itemName);
    if (h != appHandlers.cend())
        return (*h)();
    return runBuiltIn(itemName);
}

bool MenuBar1::runBuiltIn(const QString &itemName)
{
    if (itemName == u"FileQuit") {
        // Closing goes through each window's close event, so a window may refuse; true means that
        // the item was handled, not that the program ends.
        QApplication::closeAllWindows();
        return true;
    }
    if (const char *slot = editingSlot(itemName)) {
        QWidget *focus = QApplication::focusWidget();
        // indexOfSlot wants the full signature, "copy()" for copy, while invokeMethod takes the
        // bare name. The test keeps a focused widget without that slot, such as a button, from
        // being called.
        if (focus && focus->metaObject()->indexOfSlot(QByteArray(slot).append("()").constData()) >= 0)
            return QMetaObject::invokeMethod(focus, slot);
    }
    return false;
}

bool MenuBar1::serves(const QString &itemName, QWidget *frontWindow) const
{
    // These do not depend on the front window, so the edit items stay enabled even when no text
    // field has the focus.
    if (appHandlers.contains(itemName) || itemName == u"FileQuit" || editingSlot(itemName))
        return true;
    // Choosing an item runs the front window's handler: an item only another window serves
    // would do nothing. A front window that serves nothing (none, or a dialog of its own)
    // leaves the items of the windows that do.
    const auto front = windowHandlers.constFind(frontWindow);
    if (frontWindow && front != windowHandlers.cend())
        return front->contains(itemName);
    // Example: window A serves OutilsImport and window B serves only Aff_Origine. With B in front
    // OutilsImport is off; with a dialog that registered nothing in front, this loop finds A and
    // it is on.
    for (auto it = windowHandlers.cbegin(); it != windowHandlers.cend(); ++it)
        if (it->contains(itemName))
            return true;
    return false;
}

void MenuBar1::updateEnabled(const QString &itemName)
{
    QAction *action = item(itemName);
    if (!action || action->isSeparator())
        return;
    if (QMenu *m = menu(itemName)) {
        // A sub-menu is usable when it holds something usable.
        const QList<QAction *> entries = m->actions();
        // An empty sub-menu gives false, which keeps a recent-file menu off while it has no entry.
        action->setEnabled(
            std::any_of(entries.cbegin(), entries.cend(), [](const QAction *e) { return e->isEnabled(); }));
        return;
    }
    action->setEnabled(serves(itemName, QApplication::activeWindow()));
}

// Walks the list backwards, so Maint_SQL is settled before OutilsMaint, and that before OutilMenu.
// Forwards, a menu would be judged by the previous state of its entries.
void MenuBar1::updateAllEnabled()
{
    // Children before the menus that hold them.
    for (auto name = order.crbegin(); name != order.crend(); ++name)
        updateEnabled(*name);
}

// Sets the captions in the current language: with Lang at 2, FileQuit takes row 229, column 2. The
// text table must be filled first, and a change of language shows in the menus after another call.
void Config_Menu()
{
    App &a = app();
    MenuBar1 &bar = MenuBar1::instance();
    for (const CaptionRow &c : CaptionRows) {
        QAction *action = bar.item(str(c.item));
        // A name in CaptionRows that no builder added stops here rather than leaving a placeholder
        // on screen.
        if (!action)
            throw MissingObject("the menu bar has no item " + str(c.item).toStdString());
        action->setText(a.LangRef(c.row, a.Lang));
    }
}

void InstallAppMenuHandlers(std::function<void()> showPreferences)
{
    // Registered for the application, so the item works whichever window is in front, unless that
    // window has its own handler for it.
    MenuBar1::instance().registerAppHandler(QStringLiteral("FichierConfiguration"),
                                            [show = std::move(showPreferences)] {
                                                show();
                                                // The callback returns nothing, so the handler
                                                // itself reports the item as served.
                                                return true;
                                            });
}

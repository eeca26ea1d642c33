#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: five menus, 43 items addressed by name (the item's objectName).
// Linux has no bar shared by all windows, so the menus are built once and every window that
// carries them gets its own QMenuBar holding the same QMenu objects: a caption set once shows
// in every window.
//
// A window serves an item by registering a handler under the item's name; the application has
// handlers of its own. Choosing an item runs the front window's handler, else the
// application's, else nothing. An item that would do nothing with the window in front is
// disabled.
class MenuBar1 : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool()>;

    // The single bar, kept in app().MenuBar; built on the first call.
    static MenuBar1 &instance();
    ~MenuBar1() override;

    // The item of that name at any level (a menu or sub-menu as its menu action), or nullptr.
    QAction *item(const QString &name) const;
    // The menu or sub-menu of that name, or nullptr.
    QMenu *menu(const QString &name) const;
    // Every item's name in building order, separators included.
    QStringList itemNames() const { return order; }
    // The five menus of the bar, in order.
    QList<QMenu *> menus() const;

    // Gives `window` a menu bar of its own holding the shared menus.
    QMenuBar *installOn(QMainWindow *window);
    // The same for a dialog or plain window: the bar on top, `content` (which holds the
    // window's controls) below it, taking the rest of the window.
    QMenuBar *installAbove(QWidget *window, QWidget *content);

    // Handlers of one window; they go when the window is destroyed.
    void registerHandler(QWidget *window, const QString &itemName, Handler handler);
    // Withdraws a window's handler, when what it served is gone.
    void unregisterHandler(QWidget *window, const QString &itemName);
    // Handlers of the application, used when the front window has none for the item.
    void registerAppHandler(const QString &itemName, Handler handler);
    // Runs the handler for the item: the front window's, else the application's. True when a
    // handler ran.
    bool dispatch(const QString &itemName);
    bool dispatch(const QString &itemName, QWidget *frontWindow);
    // Whether choosing the item with `frontWindow` in front runs a handler.
    bool serves(const QString &itemName, QWidget *frontWindow) const;
    // Enables the item when choosing it does something with the active window in front (a
    // sub-menu: when it holds an enabled entry). Handler registration does this itself; code
    // that fills a sub-menu calls it afterwards.
    void updateEnabled(const QString &itemName);
    // The same for every item; runs whenever another window comes to the front and before a
    // menu opens.
    void updateAllEnabled();

    // Item accessors, named like the items.
    QAction *Aide() const { return item(QStringLiteral("Aide")); }
    QAction *About() const { return item(QStringLiteral("About")); }
    QAction *Notifications() const { return item(QStringLiteral("Notifications")); }
    QAction *Demarrer() const { return item(QStringLiteral("Demarrer")); }
    QAction *AideIndexgeneral() const { return item(QStringLiteral("AideIndexgénéral")); }
    QAction *OutilMenu() const { return item(QStringLiteral("OutilMenu")); }
    QAction *OutilsMaint() const { return item(QStringLiteral("OutilsMaint")); }
    QAction *Maint_Lang() const { return item(QStringLiteral("Maint_Lang")); }
    QAction *Maint_SQL() const { return item(QStringLiteral("Maint_SQL")); }
    QAction *Maint_Rep() const { return item(QStringLiteral("Maint_Rep")); }
    QAction *Maint_Support() const { return item(QStringLiteral("Maint_Support")); }
    QAction *SitesReset() const { return item(QStringLiteral("SitesReset")); }
    QAction *SitesExportSitesFFVL() const { return item(QStringLiteral("SitesExportSitesFFVL")); }
    QAction *SitesCommunes() const { return item(QStringLiteral("SitesCommunes")); }
    QAction *SitesImportFichier() const { return item(QStringLiteral("SitesImportFichier")); }
    QAction *SitesImportPGE() const { return item(QStringLiteral("SitesImportPGE")); }
    QAction *SitesDownload() const { return item(QStringLiteral("SitesDownload")); }
    QAction *OutilsImport() const { return item(QStringLiteral("OutilsImport")); }
    QAction *OutilsExport() const { return item(QStringLiteral("OutilsExport")); }
    QAction *ExportCarnetcsv() const { return item(QStringLiteral("ExportCarnetcsv")); }
    QAction *CopieCarnet() const { return item(QStringLiteral("CopieCarnet")); }
    QAction *EnvoiCarnet() const { return item(QStringLiteral("EnvoiCarnet")); }
    QAction *OutilsMnu_Photos() const { return item(QStringLiteral("OutilsMnu_Photos")); }
    QAction *Affichage() const { return item(QStringLiteral("Affichage")); }
    QAction *Aff_Origine() const { return item(QStringLiteral("Aff_Origine")); }
    QAction *EditMenu() const { return item(QStringLiteral("EditMenu")); }
    QAction *EditSelectAll() const { return item(QStringLiteral("EditSelectAll")); }
    QAction *EditCut() const { return item(QStringLiteral("EditCut")); }
    QAction *EditCopy() const { return item(QStringLiteral("EditCopy")); }
    QAction *EditCancel() const { return item(QStringLiteral("EditCancel")); }
    QAction *FileMenu() const { return item(QStringLiteral("FileMenu")); }
    QAction *FileQuit() const { return item(QStringLiteral("FileQuit")); }
    QAction *LastOpenOA() const { return item(QStringLiteral("LastOpenOA")); }
    QAction *LastOpenTrack() const { return item(QStringLiteral("LastOpenTrack")); }
    QAction *FichierConfiguration() const { return item(QStringLiteral("FichierConfiguration")); }

private:
    MenuBar1();

    enum class Kind { Menu, SubMenu, Item, Separator };
    struct ItemDef
    {
        const char16_t *name;
        const char16_t *caption;
        Kind kind;
        QKeySequence shortcut = {};
        QAction::MenuRole role = QAction::NoRole;
    };

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    QMenu *addMenu(const ItemDef &def);
    void add(QMenu *parent, const ItemDef &def);
    bool runBuiltIn(const QString &itemName);

    QHash<QString, QAction *> items;
    QHash<QString, QMenu *> menusByName;
    QStringList order;
    std::vector<std::unique_ptr<QMenu>> barMenus;
    QHash<QObject *, QHash<QString, Handler>> windowHandlers;
    QHash<QString, Handler> appHandlers;
};

// Gives the items their captions in the current language. The paste, netbook, map-finder,
// sites and Flynet items keep their default captions.
void Config_Menu();

// Registers the application's own handler for the preferences item.
void InstallAppMenuHandlers(std::function<void()> showPreferences);

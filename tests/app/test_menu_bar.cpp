/*
 * Checks the one menu bar the program shares among its windows: its item tree and defaults, its
 * captions per language, and which handler an item runs. Each test builds a TestApp before it
 * touches MenuBar1::instance(), then registers handlers for windows or for the whole application
 * and triggers items or calls dispatch. Handlers append to a list, so the expected lists prove
 * both which one ran and that no other did. Whether an item is enabled follows from the same
 * registrations and from the window in front, so several tests activate a window before they look.
 */
#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "main/W_Main.h"
#include "support/TestApp.h"

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// Every item as the bar shows it, depth first: indentation gives the level.
QStringList walk(const QList<QAction *> &actions, int depth = 0)
{
    // Gives one flat list of lines, so a whole tree compares with a single QCOMPARE. A line is two
    // spaces per level, the object name, "=" and the caption, with "-" in place of a separator's
    // caption: SitesReset, two levels down, gives "    SitesReset=Remise à zéro". A menu's own
    // line comes before those of its items.
    QStringList out;
    for (QAction *a : actions) {
        out << QString(depth * 2, u' ') + a->objectName() + u'=' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->menu())
            out << walk(a->menu()->actions(), depth + 1);
    }
    return out;
}

QList<QAction *> barActions(MenuBar1 &bar)
{
    // Collects the menus' own actions, the same pointers a QMenuBar lists in actions(), so the
    // result can be compared with an installed bar by identity as well as walked.
    QList<QAction *> top;
    for (QMenu *m : bar.menus())
        top << m->menuAction();
    return top;
}

// The caption rows and the English text of each row.
const QList<QPair<QString, int>> CaptionRows = {
    {"FileMenu", 228},        {"FichierConfiguration", 230}, {"FileQuit", 229},      {"EditCancel", 231},
    {"LastOpenTrack", 686},   {"LastOpenOA", 687},           {"EditMenu", 232},      {"EditCut", 233},
    {"EditCopy", 234},        {"EditPaste", 235},            {"EditSelectAll", 236},        {"Affichage", 639},     {"Aff_Origine", 630},
    {"OutilMenu", 210},       {"OutilsMnu_Photos", 423},     {"OutilsExport", 129},  {"OutilsImport", 660},    {"OutilsSites", 317},
    {"SitesDownload", 619},   {"SitesImportFichier", 134},   {"SitesImportPGE", 612}, {"SitesCommunes", 613},
    {"SitesExportSitesFFVL", 133}, {"SitesReset", 406},      {"EnvoiCarnet", 350},   {"ExportCarnetcsv", 348},
    {"CopieCarnet", 492},     {"OutilsMaint", 563},          {"Maint_Support", 565}, {"Maint_Rep", 668},
    {"Maint_SQL", 566},       {"Maint_Lang", 221},           {"Aide", 227},          {"AideIndexgénéral", 225},
    {"Demarrer", 226},        {"About", 281},                {"Notifications", 548},
};

void fillCaptionTexts(App &a)
{
    // Row 235 is absent here and is filled after the loop. Each row of CaptionRows must get a text
    // in one of the two places, or the caption test would compare against a text nobody set.
    const QHash<int, QString> english = {
        {228, "File"}, {230, "Configuration"}, {229, "Quit"}, {231, "Undo"}, {686, "Last track"},
        {687, "Last OpenAir"}, {232, "Edit"}, {233, "Cut"}, {234, "Copy"}, {236, "Select All"}, {639, "Display"},
        {630, "Original size"}, {210, "Tools"}, {423, "Images Explorer"}, {129, "Export"}, {660, "Flights Import"},
        {317, "Sites"}, {619, "Download"}, {134, "CSV Import"}, {612, "PG Earth Import"}, {613, "Localities update"},
        {133, "Sites export "}, {406, "Delete all sites"}, {350, "Send backup logbook"}, {348, "Logbook export"},
        {492, "Logbook(s) copy"}, {563, "Maintenance"}, {565, "Support"}, {668, "Recover"}, {566, "Database"},
        {221, "Language"}, {227, "Help"}, {225, "Online help"}, {226, "Quick start"}, {281, "About"},
        {548, "Notifications"}};
    // Columns 0, 1 and 2 are German, English and French. The made-up texts carry their row number,
    // as in "de 228" and "fr 228", so a caption taken from the wrong row or column cannot pass by
    // chance.
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        a.LangRef(it.key(), 0) = QStringLiteral("de %1").arg(it.key());
        a.LangRef(it.key(), 1) = it.value();
        a.LangRef(it.key(), 2) = QStringLiteral("fr %1").arg(it.key());
    }
    // Has to follow the loop, which has just written "de 230" into this cell. The accented texts
    // also check that non-ASCII captions arrive whole.
    a.LangRef(230, 0) = QStringLiteral("Geräteeinstellungen");
    a.LangRef(235, 0) = QStringLiteral("Einfügen");
    a.LangRef(235, 1) = QStringLiteral("Paste");
    a.LangRef(235, 2) = QStringLiteral("Coller");
}

void activate(QWidget *w)
{
    // Handlers are chosen by the window in front, so a test must not go on until the window system
    // has really made this one active. A failed check leaves only this helper: the test is marked
    // as failed, but the calling test function continues.
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::activeWindow(), w);
}
} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void barHoldsTheItemsInOrderWithTheirDefaults()
    {
        TestApp t;
        MenuBar1 &bar = MenuBar1::instance();
        // Repeated calls must give the same object, and the application's MenuBar pointer must
        // hold that very bar; otherwise handlers could be registered on one bar and looked up on
        // another.
        QCOMPARE(&MenuBar1::instance(), &bar);
        QCOMPARE(t.app.MenuBar.get(), &bar);
        const QStringList expected = {
            "FileMenu=&Fichier",
            "  FichierConfiguration=Configuration",
            "  LastOpenTrack=zDenière Trace",
            "  LastOpenOA=zDernier OpenAir",
            "  UntitledItem1=-",
            "  FileQuit=Quitter",
            "EditMenu=Edition",
            "  EditCancel=zAnnuler",
            "  UntitledMenu1=-",
            "  EditCopy=Copier",
            "  EditCut=Couper",
            "  EditPaste=Coller",
            "  UntitledSeparator=-",
            "  EditSelectAll=Tout Sélectionner",
            "Affichage=zAffichage",
            "  Aff_Origine=zTaille origine",
            "  Aff_Netbook=Netbook",
            "OutilMenu=Outils",
            "  OutilsMnu_Photos=Explorateur Photos",
            "  OutilsMapFinder=Map Finder",
            "  OutilsExport=zExport",
            "    EnvoiCarnet=Envoi_Backup",
            "    CopieCarnet=Copie_Carnet",
            "    ExportCarnetcsv=Export_Carnet",
            "  OutilsImport=zImport Vols",
            "  OutilsSites=Sites",
            "    SitesDownload=zTéléchargement",
            "    SitesImportPGE=Import PG Earth",
            "    SitesImportFichier=Import CSV",
            "    SitesCommunes=zCommunes",
            "    SitesExportSitesFFVL=Export Sites",
            "    SitesReset=Remise à zéro",
            "  OutilsFlynet=Flynet",
            "  OutilsMaint=zMaintenance",
            "    Maint_Support=zSupport",
            "    Maint_Rep=zReparation",
            "    Maint_SQL=zSQL",
            "    Maint_Lang=zLangues",
            "Aide=Aide",
            "  AideIndexgénéral=Index général",
            "  Demarrer=Démarrer",
            "  Notifications=Notifications",
            "  About=A propos",
        };
        QCOMPARE(walk(barActions(bar)), expected);

        // The names are derived from the expected lines: trimming drops the indentation and
        // section keeps what precedes "=", so "    SitesReset=Remise à zéro" gives SitesReset.
        // itemNames() must therefore list menus and separators too, depth first.
        QStringList names;
        for (const QString &line : expected)
            names << line.trimmed().section(u'=', 0, 0);
        QCOMPARE(bar.itemNames(), names);
        for (const QString &name : names)
            QCOMPARE(bar.item(name)->objectName(), name);
        QVERIFY(bar.item(QStringLiteral("NoSuchItem")) == nullptr);
        // The accessor is spelled without accents while the item's name has them; both must lead
        // to the same action.
        QCOMPARE(bar.AideIndexgeneral(), bar.item(QStringLiteral("AideIndexgénéral")));

        // Gathers every item that has a shortcut, so one added by mistake fails as surely as one
        // missing. toString() uses the portable form by default, which reads "Ctrl+Q" on every
        // platform.
        QStringList shortcuts;
        for (const QString &name : names)
            if (!bar.item(name)->shortcut().isEmpty())
                shortcuts << name + u' ' + bar.item(name)->shortcut().toString();
        QCOMPARE(shortcuts, QStringList({"FileQuit Ctrl+Q", "EditCancel Ctrl+Z", "EditCopy Ctrl+C", "EditCut Ctrl+X",
                                         "EditPaste Ctrl+V", "EditSelectAll Ctrl+A"}));
        // On macOS, Qt moves actions into the application menu by their role. Without an explicit
        // role it guesses from the caption, which changes here with the language; NoRole keeps an
        // item where it was put.
        QCOMPARE(bar.FichierConfiguration()->menuRole(), QAction::PreferencesRole);
        QCOMPARE(bar.FileQuit()->menuRole(), QAction::QuitRole);
        QCOMPARE(bar.About()->menuRole(), QAction::AboutRole);
        QCOMPARE(bar.EditCopy()->menuRole(), QAction::NoRole);
    }

    void captionsComeFromTheTextTable_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }
    void captionsComeFromTheTextTable()
    {
        QFETCH(int, lang);
        TestApp t;
        fillCaptionTexts(t.app);
        // The language and the texts must be in place before Config_Menu(), which puts the
        // captions on the items.
        t.app.Lang = lang;
        Config_Menu();
        MenuBar1 &bar = MenuBar1::instance();
        for (const auto &[item, row] : CaptionRows)
            QCOMPARE(bar.item(item)->text(), t.app.LangRef(row, lang));
        // Items the table leaves out keep their defaults in every language.
        QCOMPARE(bar.item(QStringLiteral("Aff_Netbook"))->text(), QStringLiteral("Netbook"));
        QCOMPARE(bar.item(QStringLiteral("OutilsMapFinder"))->text(), QStringLiteral("Map Finder"));
        QCOMPARE(bar.item(QStringLiteral("OutilsFlynet"))->text(), QStringLiteral("Flynet"));
        // The loop above takes its expected text from the table itself. These literals pin the
        // real words, so a table filled wrongly would show.
        if (lang == 0)
            QCOMPARE(bar.FichierConfiguration()->text(), QStringLiteral("Geräteeinstellungen"));
        if (lang == 1)
            QCOMPARE(walk(bar.menu(QStringLiteral("FileMenu"))->actions()),
                     QStringList({"FichierConfiguration=Configuration", "LastOpenTrack=Last track",
                                  "LastOpenOA=Last OpenAir", "UntitledItem1=-", "FileQuit=Quit"}));
    }

    void everyWindowGetsItsOwnBarWithTheSameMenus()
    {
        TestApp t;
        fillCaptionTexts(t.app);
        MenuBar1 &bar = MenuBar1::instance();
        // Allocated on the heap because the test deletes it halfway through, while the second
        // window lives on.
        auto *first = new QMainWindow;
        QMainWindow second;
        QMenuBar *firstBar = bar.installOn(first);
        QMenuBar *secondBar = bar.installOn(&second);
        QVERIFY(firstBar != secondBar);
        QCOMPARE(first->menuBar(), firstBar);
        // Compares pointers, not captions: the two bars are separate widgets but must show the
        // very same actions.
        QCOMPARE(firstBar->actions(), barActions(bar));
        QCOMPARE(secondBar->actions(), barActions(bar));

        // A caption set once shows in every window.
        t.app.Lang = 1;
        Config_Menu();
        QCOMPARE(secondBar->actions().first()->text(), QStringLiteral("File"));

        // The menus outlive a window that carried them.
        delete first;
        // Had the deleted window's bar owned the menus, their actions would have gone with it. The
        // 43 lines are the full tree, with separators and nested items counted.
        QCOMPARE(secondBar->actions(), barActions(bar));
        QCOMPARE(walk(secondBar->actions()).size(), 43);
    }

    void frontWindowsHandlerRunsFirstThenTheApplications()
    {
        TestApp t;
        MenuBar1 &bar = MenuBar1::instance();
        QMainWindow main;
        QMainWindow sites;
        bar.installOn(&main);
        bar.installOn(&sites);
        QStringList ran;
        // Makes a handler that notes its tag and returns true. The tag is copied into the handler
        // because the argument is gone by the time it runs; the list is held by reference, so all
        // handlers write to the same one.
        auto handler = [&ran](const QString &who) {
            return [&ran, who] {
                ran << who;
                return true;
            };
        };
        QVERIFY(!bar.SitesReset()->isEnabled());
        bar.registerHandler(&main, QStringLiteral("SitesDownload"), handler("main download"));
        bar.registerHandler(&sites, QStringLiteral("SitesDownload"), handler("sites download"));
        bar.registerHandler(&sites, QStringLiteral("SitesReset"), handler("sites reset"));
        bar.registerAppHandler(QStringLiteral("FichierConfiguration"), handler("app prefs"));
        // No window has been activated yet, and a handler belonging to one of them is enough to
        // enable the item.
        QVERIFY(bar.SitesReset()->isEnabled());

        activate(&sites);
        bar.SitesDownload()->trigger();
        bar.SitesReset()->trigger();
        // The sites window registered nothing for this item, so the call falls through to the
        // application's handler.
        bar.FichierConfiguration()->trigger();
        QCOMPARE(ran, QStringList({"sites download", "sites reset", "app prefs"}));

        ran.clear();
        activate(&main);
        bar.SitesDownload()->trigger();
        // Calls dispatch directly for its result: false means that nothing ran. The sites window's
        // handler is still registered but must not be borrowed while another window is in front.
        QVERIFY(!bar.dispatch(QStringLiteral("SitesReset"))); // the main window does not serve it
        // Registered after the application's handler for the same item, it still goes first, and
        // the application's does not run as well: the list holds only "main prefs".
        bar.registerHandler(&main, QStringLiteral("FichierConfiguration"), handler("main prefs"));
        bar.FichierConfiguration()->trigger();
        QCOMPARE(ran, QStringList({"main download", "main prefs"}));

        // A shortcut of the shared items works in whichever window is in front.
        ran.clear();
        bar.registerHandler(&sites, QStringLiteral("EditCancel"), handler("sites undo"));
        bar.registerHandler(&main, QStringLiteral("EditCancel"), handler("main undo"));
        // The main window is still active from the step above. Both windows carry the same action
        // with the same shortcut, so the key must reach the handler of the window that received
        // it.
        QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
        activate(&sites);
        QTest::keyClick(&sites, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ran, QStringList({"main undo", "sites undo"}));

        // No front window: the application's handler.
        ran.clear();
        // The sites window is still active and the main window has its own handler for this item;
        // the explicit null skips both.
        QVERIFY(bar.dispatch(QStringLiteral("FichierConfiguration"), nullptr));
        QCOMPARE(ran, QStringList({"app prefs"}));
    }

    void itemsNoOneServesAreDisabled()
    {
        TestApp t;
        MenuBar1 &bar = MenuBar1::instance();
        QVERIFY(!bar.SitesReset()->isEnabled());
        QVERIFY(!bar.About()->isEnabled());
        QVERIFY(!bar.LastOpenTrack()->isEnabled()); // no recent file yet
        // Quit and Copy are enabled although this test has registered no handler for them.
        QVERIFY(bar.FileQuit()->isEnabled());
        QVERIFY(bar.EditCopy()->isEnabled());
        {
            // The block limits the window's life. Its handler is never removed by hand, so the
            // checks after the block prove that the registration ends with the window, and that
            // dispatch finds nothing left to call.
            QMainWindow sites;
            bar.registerHandler(&sites, QStringLiteral("SitesReset"), [] { return true; });
            QVERIFY(bar.SitesReset()->isEnabled());
        }
        QVERIFY(!bar.SitesReset()->isEnabled());
        QVERIFY(!bar.dispatch(QStringLiteral("SitesReset"), nullptr));
    }

    void itemsFollowTheWindowInFront()
    {
        TestApp t;
        MenuBar1 &bar = MenuBar1::instance();
        QMainWindow main;
        QMainWindow flight;
        bar.installOn(&main);
        bar.installOn(&flight);
        bar.registerHandler(&main, QStringLiteral("Aff_Origine"), [] { return true; });
        bar.registerHandler(&flight, QStringLiteral("Demarrer"), [] { return true; });

        activate(&main);
        QVERIFY(bar.Aff_Origine()->isEnabled());
        QVERIFY(bar.Affichage()->isEnabled());
        QVERIFY(!bar.Demarrer()->isEnabled());
        // In front, the flight window serves only its own: the main window's items would do nothing.
        activate(&flight);
        QVERIFY(!bar.Aff_Origine()->isEnabled());
        QVERIFY(!bar.Affichage()->isEnabled()); // a menu with nothing usable
        QVERIFY(bar.Demarrer()->isEnabled());
        QVERIFY(bar.FileQuit()->isEnabled());
        // An application handler serves every window.
        bar.registerAppHandler(QStringLiteral("Aff_Origine"), [] { return true; });
        // The flight window is still in front and nothing was activated again, so registering
        // alone must refresh both the item and the menu that holds it.
        QVERIFY(bar.Aff_Origine()->isEnabled());
        QVERIFY(bar.Affichage()->isEnabled());
    }

    void editItemsReachTheFocusedField()
    {
        TestApp t;
        MenuBar1 &bar = MenuBar1::instance();
        QMainWindow w;
        bar.installOn(&w);
        auto *field = new QLineEdit(QStringLiteral("Annecy"), &w);
        w.setCentralWidget(field);
        activate(&w);
        field->setFocus();
        // Clears any existing selection, so that the selected text found below can only come from
        // the menu item.
        field->deselect();
        bar.EditSelectAll()->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("Annecy"));
    }

    void mainWindowCarriesTheBarAndOpensHelp()
    {
        TestApp t;
        t.app.urlSite = QStringLiteral("https://help.test");
        // Called once urlSite is set; the addresses expected below begin with that site.
        t.app.Ini_Aide();
        t.app.Lang = 1;
        W_Main *main = W_Main::instance();
        QCOMPARE(main->menuBar()->actions(), barActions(MenuBar1::instance()));
        activate(main);
        MenuBar1::instance().AideIndexgeneral()->trigger();
        MenuBar1::instance().Notifications()->trigger();
        QCOMPARE(t.urlOpener->opened,
                 QList<QUrl>({QUrl("https://help.test/index.php?id=documentation_en"),
                              QUrl("https://help.test/index.php?id=news&setlang=en")}));
        // A page that opens must do so without a message. It also shows that no dialog was
        // recorded before the failing case, which expects exactly one.
        QVERIFY(t.dialogs->calls.isEmpty());
        // No browser starts: the item says so and gives the address.
        t.urlOpener->succeeds = false;
        MenuBar1::instance().Notifications()->trigger();
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(OwnText::browserNotStarted)
                                                    + "\nhttps://help.test/index.php?id=news&setlang=en"});
        // The main window is deleted by hand while the TestApp still exists, since locals are
        // destroyed only when the function ends.
        delete main;
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TestMenuBar)
#include "test_menu_bar.moc"

#include "main/W_Main.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Outils_Prefs.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSqlDatabase>

W_Main::W_Main() : anchors(new Anchors(this))
{
    setObjectName(QStringLiteral("W_Main"));
    setWindowTitle(QStringLiteral("Vantil"));
    resize(900, 681);
    MenuBar1::instance().installOn(this);
    AddMenuHandlers();
}

void W_Main::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    auto help = [this, &bar](const QString &item, int row) {
        bar.registerHandler(this, item, [row] {
            app().openHelpPage(row);
            return true;
        });
    };
    help(QStringLiteral("AideIndexgénéral"), 0);
    help(QStringLiteral("Demarrer"), 1);
    help(QStringLiteral("Notifications"), 11);
}

void W_Main::Event_Open()
{
    App &a = app();
    if (!a.db.isValid())
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
    a.Ini_Langues();
    a.Lang = startLanguage(a.LangageOS);
    if (a.Main_Width > 0 && a.Main_Height > 0)
        resize(a.Main_Width, a.Main_Height);
    a.Ini_GPSList();
    a.Ini_Aide();
    Config_Menu();
    Traduction();
}

void W_Main::Traduction()
{
    setWindowTitle(QStringLiteral("Vantil"));
}

void W_Main::closeEvent(QCloseEvent *event)
{
    App &a = app();
    a.Main_Width = width();
    a.Main_Height = height();
    Ecrit_Prefs();
    if (a.db.isValid() && a.db.isOpen()) {
        a.db.commit();
        a.db.close();
    }
    event->accept();
    QCoreApplication::quit();
}

/*
 * Creates, registers and takes down the single application object that the rest of the program
 * reaches through app(). The constructor installs an in-memory credential store and the system
 * clock, so these two seams are usable before the program sets its own; the others start as null
 * pointers.
 */
#include "app/App.h"

#include "app/VantilVersion.h"
#include "app/seams/Clock.h"
#include "app/seams/CredentialStore.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
App *registered = nullptr;

QString systemLanguageName()
{
    return QLocale::system().language() == QLocale::French ? QStringLiteral("Français")
                                                           : QStringLiteral("Anglais");
}
} // namespace

App::App()
    : MajorVersion(VantilVersion::Major), MinorVersion(VantilVersion::Minor), BugVersion(VantilVersion::Bug),
      LangageOS(systemLanguageName()), credentials(std::make_shared<MemoryCredentialStore>()),
      clock(std::make_shared<SystemClock>())
{
    if (registered)
        throw std::logic_error("the application object exists already");
    registered = this;
}

App::~App()
{
    // Qt keeps a connection until its name is removed, and a name can be removed only once no
    // handle to it is left.
    const QString connection = db.connectionName();
    if (db.isOpen())
        db.close();
    // Assigning an empty handle drops this member's hold on the connection, which is why the name
    // was read beforehand.
    db = QSqlDatabase();
    if (!connection.isEmpty())
        QSqlDatabase::removeDatabase(connection);
    if (registered == this)
        registered = nullptr;
}

App *App::instance()
{
    return registered;
}

App &app()
{
    if (!registered)
        throw MissingObject("the application object does not exist yet");
    return *registered;
}

void App::quitNow()
{
    // exit() only asks the loop to end and then returns, so code that runs after this call can
    // test the flag.
    quitting = true;
    QCoreApplication::exit(0);
}

void App::Event_Open()
{
    Main_Width = 900;
    Main_Height = 681;
}

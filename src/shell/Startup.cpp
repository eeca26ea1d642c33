#include "shell/Startup.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "shell/CompletionRegistration.h"
#include "shell/ExceptionTrap.h"
#include "shell/KeychainCredentialStore.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "shell/QtDialogs.h"
#include "shell/VantilApplication.h"
#include "shell/WebSandbox.h"
#include "app/seams/Clock.h"
#include "app/seams/HostResolver.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"
#include "jobs/JobRunner.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "tools/W_Pref.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {
// Opens the main window; keeps no reference to it.
void OpenDefaultWindow()
{
    W_Main *main = W_Main::instance();
    main->Event_Open();
    main->show();
}

// Windows may still reach the application object while they are destroyed, so they go first.
// The shared menus are top-level widgets too; the menu bar deletes them itself.
void closeAllWindows(App &a)
{
    a.MenuBar.reset();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> alive(windows.cbegin(), windows.cend());
    for (const QPointer<QWidget> &w : alive)
        if (w && !w->parentWidget())
            delete w.data();
}
} // namespace

void installApplicationMenuHandlers()
{
    InstallAppMenuHandlers([] { W_Pref::instance()->show(); });
    // Every window of ours shows the same about box.
    MenuBar1::instance().registerAppHandler(QStringLiteral("About"),
                                            [] { return Openers::open(MainOpeners::About); });
}

void installSystemSeams(App &a)
{
    a.paths = Paths::fromSystem(QCoreApplication::applicationDirPath());
    a.dialogs = std::make_shared<QtDialogs>();
    a.folderChooser = std::make_shared<QtFolderChooser>();
    a.credentials = std::make_shared<FallbackCredentialStore>(
        std::make_unique<KeychainCredentialStore>(), [] {
            Message_OK(app().T(OwnText::passwordStoreUnreachable));
        });
    a.urlOpener = std::make_shared<DesktopUrlOpener>();
    a.hostResolver = std::make_shared<NetworkHostResolver>();
    a.clock = std::make_shared<SystemClock>();
}

int StartApplication(VantilApplication &qapp, const std::function<void(App &)> &installSeams)
{
    int status = 0;
    try {
        App application;
        application.ExecutableFile = QCoreApplication::applicationFilePath();
        installSeams(application);
        MenuBar1::instance();
        installApplicationMenuHandlers();
        registerCompletionSteps();
        try {
            application.Event_Open();
            OpenDefaultWindow();
            status = qapp.exec();
        } catch (const std::exception &e) {
            reportUnhandledException(QString::fromUtf8(e.what()));
            status = 1;
        }
        // The loop may also end by a quit from elsewhere; a job's thread still uses the
        // application object, so it goes only once every job has ended.
        JobRunner::waitForJobs(-1);
        closeAllWindows(application);
    } catch (const std::exception &e) {
        reportUnhandledException(QString::fromUtf8(e.what()));
        status = 1;
    }
    return status;
}

int ApplicationMain(int argc, char **argv)
{
    // Map pages are served under the program's own URL scheme, which must be known before the
    // application object exists.
    MapView::registerScheme();
    allowWebPagesForRoot();
    VantilApplication qapp(argc, argv);
    return StartApplication(qapp);
}

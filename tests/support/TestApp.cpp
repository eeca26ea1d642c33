/*
 * Fills an application object with test seams and keeps typed handles to them, so a test can
 * script answers and read records while the application uses the same objects.
 */
#include "support/TestApp.h"

namespace {
const QDateTime TestNow(QDate(2015, 7, 14), QTime(13, 5, 22));
}

void installTestSeams(App &app, const TempHome &home)
{
    app.paths = home.paths();
    app.dialogs = std::make_shared<RecordingDialogs>();
    app.folderChooser = std::make_shared<ScriptedFolderChooser>();
    app.credentials = std::make_shared<MemoryCredentialStore>();
    app.urlOpener = std::make_shared<RecordingUrlOpener>();
    app.hostResolver = std::make_shared<FakeHostResolver>();
    app.clock = std::make_shared<FixedClock>(TestNow);
}

TestApp::TestApp()
{
    installTestSeams(app, home);
    // These casts are unchecked and hold only while installTestSeams stores exactly these types,
    // so change both together.
    dialogs = std::static_pointer_cast<RecordingDialogs>(app.dialogs);
    folders = std::static_pointer_cast<ScriptedFolderChooser>(app.folderChooser);
    credentials = std::static_pointer_cast<MemoryCredentialStore>(app.credentials);
    urlOpener = std::static_pointer_cast<RecordingUrlOpener>(app.urlOpener);
    hostResolver = std::static_pointer_cast<FakeHostResolver>(app.hostResolver);
    clock = std::static_pointer_cast<FixedClock>(app.clock);
}

/*
 * Starts the import jobs and registers them as openers for the main window. Each starter builds a
 * job with the logbook's file name and passes it to the wait window with an operation name and a
 * title row. The operation name selects the completion step, so registerImports must run before a
 * job is started.
 */
#include "imports/ImportStarters.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/seams/Clock.h"
#include "imports/ImportCompletion.h"
#include "imports/LocalityUpdate.h"
#include "imports/ParaWingImport.h"
#include "imports/SiteDirectoryImport.h"
#include "jobs/W_Wait2.h"
#include "main/W_Main.h"

namespace {
// Title rows of the wait window.
constexpr int SiteDirectoryTitleRow = 612;
constexpr int SiteFileTitleRow = 134;
constexpr int FlightsTitleRow = 660;
constexpr int LocalitiesTitleRow = 613;

QString logbookFile()
{
    // Gives the job a file name instead of the connection itself; the name is empty when no
    // logbook connection is valid.
    return app().db.isValid() ? app().db.databaseName() : QString();
}

QDate today()
{
    // Taken from the application's clock rather than the system's, so a replaced clock also sets
    // the date the jobs receive.
    return app().clock->now().date();
}
} // namespace

bool Lance_Import_PGE()
{
    return W_Wait2::startStepping(std::make_unique<Import_PGE>(logbookFile(), app().Thread_Kml_Fic, today()),
                                  ImportOperations::SiteDirectory, SiteDirectoryTitleRow);
}

bool Lance_Import_CSV(const QString &file, Import_CSV::Source source)
{
    return W_Wait2::startStepping(std::make_unique<Import_CSV>(logbookFile(), file, source, today()),
                                  ImportOperations::SiteFile, SiteFileTitleRow);
}

bool Lance_Import_Vols(const QString &file)
{
    return W_Wait2::startStepping(std::make_unique<Import_ParaWing>(logbookFile(), file), ImportOperations::Flights,
                                  FlightsTitleRow);
}

bool Maj_Communes()
{
    // Set before the start because the completion step reads it to choose the count text and the
    // refresh of the site list.
    app().Fen_Origine = QStringLiteral("W_Site");
    return W_Wait2::startStepping(std::make_unique<Maj_Localites>(logbookFile(), today()),
                                  ImportOperations::Localities, LocalitiesTitleRow);
}

void registerImports()
{
    registerImportSteps();
    Openers::add(MainOpeners::ImportFlightsCsv, Openers::Opener([](const QString &file) {
        return Lance_Import_Vols(file);
    }));
    Openers::add(MainOpeners::ImportSitesCsv, Openers::Opener([](const QString &file) {
        return Lance_Import_CSV(file, Import_CSV::Source::Picked);
    }));
    // The main window has put the file into App::Thread_Kml_Fic and also hands it over.
    Openers::add(MainOpeners::ImportSitesGpx, Openers::Opener([](const QString &file) {
        // Must come before the start, which reads the path from this field; an empty argument
        // leaves the path already there in use.
        if (!file.isEmpty())
            app().Thread_Kml_Fic = file;
        return Lance_Import_PGE();
    }));
}

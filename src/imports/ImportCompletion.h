#pragma once

#include <QString>

class WaitWindow;

// The operations of the import jobs, each the name of its completion step.
namespace ImportOperations {
inline const QString SiteDirectory = QStringLiteral("ImportPGE");
inline const QString SiteFile = QStringLiteral("ImportCSV");
inline const QString Flights = QStringLiteral("ImportVols");
inline const QString Localities = QStringLiteral("MajCommunes");
} // namespace ImportOperations

// The entry of Openers that the sites area registers: the sites window, opened when it is not,
// lists every site again with row 0 selected (W_Site.Maj_Sites(0, "")). Until it is registered
// the end of a site import refreshes nothing.
inline const QString SiteListRefresh = QStringLiteral("Maj_Sites");

// The common end of the imports: closes the wait window, then, by App::Fen_Origine, shows the
// count and what went wrong and refreshes the window that asked (importEnd).
void Fin_Import(WaitWindow &window);

// Registers Fin_Import as the completion step of the four import operations; once, at start-up.
void registerImportSteps();

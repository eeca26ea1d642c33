/*
 * Fills the help-page table from the site address and opens its pages in the browser. Ini_Aide
 * joins urlSite to fixed paths, helpPage picks the column for the current language, and
 * openHelpPage hands the result to openInBrowser, which falls back to a message.
 */
#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"

#include <QUrl>

namespace {
struct HelpTopic
{
    const char16_t *key;
    const char16_t *english;
    const char16_t *french;
};

// Paths on the program's web site; the English pages mark their language in three ways.
constexpr HelpTopic HelpTopics[] = {
    {u"Aide_Index", u"/index.php?id=documentation_en", u"/index.php?id=documentation"},
    {u"Aide_Quickstart", u"/index.php?id=documentation_en", u"/index.php?id=documentation"},
    {u"Aide_DropBox", u"/index.php?id=utiliser-un-dossier-cloud&setlang=en", u"/index.php?id=utiliser-un-dossier-cloud"},
    {u"Aide_Espaces", u"/index.php?id=zones-aeriennes&lang=en", u"/index.php?id=zones-aeriennes"},
    {u"Aide_Waypoint", u"/index.php?id=waypoints&lang=en", u"/index.php?id=waypoints"},
    {u"Aide_Import_Disque", u"/index.php?id=import-disque&lang=en", u"/index.php?id=import-disque"},
    {u"Aide_Configuration", u"/index.php?id=configuration&lang=en", u"/index.php?id=configuration"},
    {u"Aide_Gestion_Sites", u"/index.php?id=gestion-des-sites&lang=en", u"/index.php?id=gestion-des-sites"},
    {u"Aide_Export_Carnet", u"/index.php?id=export-carnet&lang=en", u"/index.php?id=export-carnet"},
    {u"Aide_Map_Finder", u"/index.php?id=map-finder&lang=en", u"/index.php?id=map-finder"},
    {u"Aide_Details", u"/index.php?id=details&lang=en", u"/index.php?id=details"},
    {u"Notifications", u"/index.php?id=news&setlang=en", u"/index.php?id=news"},
};
} // namespace

// The addresses are built here once, so urlSite must be set before the call, and a later change of
// it needs another call. A row number is the topic's position in HelpTopics: Aide_Espaces, fourth
// in the list, is row 3. Inserting a topic in the middle would shift the rows that callers pass to
// openHelpPage.
void App::Ini_Aide()
{
    int row = 0;
    for (const HelpTopic &t : HelpTopics) {
        HelpRef(row, 0) = QString::fromUtf16(t.key);
        HelpRef(row, 1) = urlSite + QString::fromUtf16(t.english);
        HelpRef(row, 2) = urlSite + QString::fromUtf16(t.french);
        ++row;
    }
}

QString App::helpPage(int row) const
{
    return HelpRef(row, Lang == 2 ? 2 : 1);
}

void App::openHelpPage(int row)
{
    openInBrowser(QUrl(helpPage(row)));
}

bool App::openInBrowser(const QUrl &url)
{
    // A missing opener and one that reports failure end the same way: the message is shown and the
    // result is false.
    if (urlOpener && urlOpener->openUrl(url))
        return true;
    // Without a browser the click would do nothing at all: give the address to copy.
    Message_OK(T(OwnText::browserNotStarted) + QLatin1Char('\n') + url.toString());
    return false;
}

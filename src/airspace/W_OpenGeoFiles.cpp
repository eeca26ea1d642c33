// The airspace window's writers: the export, the merge and the copies to the instruments.
#include "airspace/W_OpenGeo.h"

#include "airspace/AirspaceFileDialog.h"
#include "airspace/AirspaceFiles.h"
#include "airspace/AirspaceTransfers.h"
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirParser.h"
#include "app/App.h"
#include "app/TextRows.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "maps/MapView.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QString SaveTypes = QStringLiteral("txt (*.txt);;fsa (*.fsa)");
} // namespace

void W_OpenGeo::bt_Export_Action()
{
    // Wpath is checked before any dialog opens, so an empty or missing folder is reported before
    // the user has chosen a name.
    if (app().Wpath.trimmed().isEmpty() || !QFileInfo(app().Wpath).isDir()) {
        Message_OK(app().T(TextAccessProblem));
        return;
    }
    const QString folder = airspaceFolder();
    if (folder.isEmpty())
        return;
    QString file = chooseAirspaceFile({true, QString(), folder, SaveTypes});
    if (file.isEmpty())
        return;
    // The extension is settled before writing, because the same name then serves both
    // Ecrit_OpenAir and removeSiblingDbz.
    file = withTxtWhenNoExtension(file);
    if (!openAirLib().Ecrit_OpenAir(file, SourceView, c.tx_Limite->text(), QString())) {
        Message_OK(app().T(TextAccessProblem));
        return;
    }
    // A set decoded earlier under this name is not this file any more.
    removeSiblingDbz(file);
}

// Merges the shown text with a second file: the addition is chosen and checked first, then the
// target. The returns before Ecrit_OpenAir come before the merged file is written and leave the
// zones on display alone.
void W_OpenGeo::bt_Fusion_Action()
{
    if (app().Wpath.trimmed().isEmpty() || !QFileInfo(app().Wpath).isDir()) {
        Message_OK(app().T(TextAccessProblem));
        return;
    }
    const QString folder = airspaceFolder();
    if (folder.isEmpty())
        return;
    const App &a = app();
    if (!Question_OK_Annuler(a.T(TextMergeAdd) + QStringLiteral(" ?")))
        return;
    const QString added = chooseAirspaceFile({false, a.T(TextMergeAdd), folder, openAirOpenFilter()});
    if (added.isEmpty())
        return;
    QString addedText;
    if (!readOpenAirFile(added, addedText)) {
        Message_OK(a.T(TextAccessProblem));
        return;
    }
    if (addedText.isEmpty())
        return;
    if (Compte_Zones(addedText) < 1) {
        Message_OK(a.T(TextNoZone));
        return;
    }
    if (!Question_OK_Annuler(a.T(TextMergeName)))
        return;
    const QString merged = chooseAirspaceFile({true, a.T(TextMergeName), folder, SaveTypes});
    if (merged.isEmpty())
        return;
    if (!openAirLib().Ecrit_OpenAir(merged, SourceView, c.tx_Limite->text(), addedText)) {
        Message_OK(a.T(TextAccessProblem));
        return;
    }
    removeSiblingDbz(merged);
    // The merged file is already written at this point, so refusing only skips its display.
    if (!Question_OK_Annuler(a.T(TextMerged) + u' ' + QFileInfo(added).fileName() + QStringLiteral("\r\n")
                             + a.T(TextDisplayNow) + QStringLiteral(" ?")))
        return;
    // The merged file replaces the set shown, decoded as a new one.
    Cache_Cmd();
    HTMLViewer1()->hide();
    OpenAirLib &lib = openAirLib();
    // The old zones leave the view and their database is closed before CurrOpenFile and WOpenAir
    // change to the new file, which Decodage_OA then loads.
    if (lib.hasZones())
        lib.Reset_Visu();
    lib.closeDbz();
    const QFileInfo info(merged);
    // completeBaseName drops only the last suffix: "alps.v2.txt" gives "alps.v2".
    CurrOpenFile = info.completeBaseName();
    app().WOpenAir = info.absolutePath();
    Decodage_OA(merged);
}

void W_OpenGeo::bt_Reversale_Action()
{
    Rever_Copie();
}

// The leading :: in the body selects the free function of the same name. Without it the lookup
// would stop at this member, which takes no arguments.
void W_OpenGeo::Rever_Copie()
{
    ::Rever_Copie(SourceView, c.tx_Limite->text());
}

void W_OpenGeo::bt_Skytraxx_Action()
{
    c.Rect_SkyCopy->show();
    c.tx_Sky_fName->setFocus();
}

// Returns true only for Escape, which also closes the name strip.
bool W_OpenGeo::tx_Sky_fName_KeyDown(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Escape) {
        Cache_Sky_Copy();
        return true;
    }
    return false;
}

void W_OpenGeo::bt_Sky_Go_Action()
{
    // An empty result means the typed name is unusable: the focus goes back to the field and
    // fSky_OA_Name keeps its earlier value.
    const QString name = skytraxxFileName(c.tx_Sky_fName->text());
    if (name.isEmpty()) {
        QApplication::beep();
        c.tx_Sky_fName->setFocus();
        return;
    }
    // Stored first, because Sky_Copy takes no argument and reads the name from this member.
    fSky_OA_Name = name;
    Sky_Copy();
}

void W_OpenGeo::Sky_Copy()
{
    ::Sky_Copy(fSky_OA_Name, SourceView, c.tx_Limite->text());
}

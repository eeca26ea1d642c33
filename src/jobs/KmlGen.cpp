#include "jobs/KmlGen.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/UrlOpener.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "kml/Kml.h"
#include "track/TraceIGC.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {
// Where a document the viewer could not show is kept: the work folder's Export folder, under
// the flight's name, beside (never over) an earlier one.
QString keepInExportFolder(const QString &document, const Kml &writer)
{
    const App &a = app();
    const QDir folder(QDir(a.Wpath.isEmpty() ? QDir::homePath() : a.Wpath).filePath(QStringLiteral("Export")));
    if (!folder.mkpath(QStringLiteral(".")))
        throw FileWriteError(folder.path(), QStringLiteral("the folder cannot be made"));
    QString base = writer.KmlTrace ? writer.KmlTrace->SuggNomTrace() : QString();
    if (base.isEmpty() || base == QLatin1String("_"))
        base = QStringLiteral("flight");
    QString target = folder.filePath(base + QStringLiteral(".kmz"));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder.filePath(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".kmz"));
    copyWholeFile(document, target);
    return target;
}

// After a good run: the clipboard, the viewer, and a word on where the document was saved.
// A viewer that cannot start is no failure of the run: the document is kept and the pilot told.
void handOver(Kml &writer)
{
    App &a = app();
    if (!writer.ClipboardText.isEmpty()) {
        if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            gui->clipboard()->setText(writer.ClipboardText);
    }
    QString saved = writer.Kml_Rec ? writer.Kml_Path : QString();
    const bool viewerMissing = !writer.ViewerFile.isEmpty()
        && !(a.urlOpener && a.urlOpener->openUrl(QUrl::fromLocalFile(writer.ViewerFile)));
    if (viewerMissing && saved.isEmpty()) {
        try {
            saved = keepInExportFolder(writer.ViewerFile, writer);
        } catch (const FileWriteError &error) {
            Message_OK(unwrittenFileMessage(error));
            return;
        }
    }
    if (saved.isEmpty())
        return;
    const QString where = QDir::toNativeSeparators(saved);
    Message_OK((viewerMissing ? a.T(OwnText::kmlViewerMissing) : a.T(OwnText::kmlSavedHere)) + QLatin1Char('\n') + where);
}
} // namespace

void KmlGen::Event_Run()
{
    App &a = app();
    const std::shared_ptr<Kml> writer = a.Thread_Kml;
    a.Thread_Bad_Kml = false;
    a.Thread_Bad_Kml_Msg.clear();
    if (!writer) {
        // Nothing to run: the report of a writer that holds nothing.
        Kml().mEnvoi_Probleme();
        return;
    }
    writer->mMakeKml();
}

void registerKmlGenStep(KmlMailOpener openMail, std::function<void()> closeOptions)
{
    CompletionSteps::add(
        QStringLiteral("Kml_Gen"),
        [openMail, closeOptions](WaitWindow &window) {
            window.closeWindow();
            if (closeOptions)
                closeOptions();
            App &a = app();
            const std::shared_ptr<Kml> writer = a.Thread_Kml;
            if (writer && !a.Thread_Bad_Kml)
                handOver(*writer);
            if (!openMail)
                return;
            if (a.Thread_Bad_Kml) {
                QString trackFile;
                try {
                    if (a.Thread_Trace)
                        trackFile = a.Thread_Trace->Export_Temp();
                } catch (const std::exception &) {
                    // The report goes without the track when it cannot be written.
                }
                openMail(trackFile, QString());
            } else if (a.Thread_Kml_Mail) {
                openMail(a.Thread_Kml_Fic, a.Thread_Bad_Kml_Msg);
            }
        },
        CompletionSteps::Options{.wait2Only = false, .closing = CompletionSteps::Closing::ByStep});
}

#include "jobs/KmlGen.h"

#include "app/App.h"
#include "app/seams/UrlOpener.h"
#include "jobs/CompletionSteps.h"
#include "kml/Kml.h"
#include "track/TraceIGC.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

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
            if (writer && !a.Thread_Bad_Kml) {
                if (!writer->ClipboardText.isEmpty()) {
                    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                        gui->clipboard()->setText(writer->ClipboardText);
                }
                if (!writer->ViewerFile.isEmpty()
                    && !(a.urlOpener && a.urlOpener->openUrl(QUrl::fromLocalFile(writer->ViewerFile))))
                    writer->mEnvoi_Probleme();
            }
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

// The aircraft replay document: the track carrying the aircraft model and the tour of camera
// views behind it. Runs on the main thread and tells the user itself how it went.

#include "kml/Kml.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/Dialogs.h"
#include "app/seams/UrlOpener.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "track/TraceIGC.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

int Kml::aircraftReductionStep(int upperBound)
{
    if (upperBound <= 1000)
        return 1;
    return static_cast<int>(std::lround(upperBound / 1000.0));
}

void Kml::mMakeCessna()
{
    App &a = app();
    if (!KmlTrace)
        throw KmlRunError("the KML writer holds no track");
    Kml_Reduc = aircraftReductionStep(static_cast<int>(KmlTrace->Tb_Good_Points.size()) - 1);
    const auto tell = [&a](const QString &message) {
        if (a.dialogs)
            a.dialogs->messageOk(message);
    };
    try {
        // The whole text first: a failure while it is built touches no file.
        QString document = kml_A_Header_Deb() + kml_B_Style() + kml_C_Track_Simple(true);
        if (T_Replay)
            document += kml_L_Anim_Cessna();
        document += kml_Z_Header_Fin();

        if (Kml_Rec && Kml_Path.isEmpty())
            throw KmlRunError("no file chosen");
        // The temporary file lies in the run's private folder; the checked writer replaces an
        // older one only once the new text is wholly written.
        const QString path = Kml_Rec ? Kml_Path : QDir(runTempFolder()).filePath(QStringLiteral("tempi.kml"));
        writeWholeFile(path, document.toUtf8());

        if (Kml_Debug) {
            if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                gui->clipboard()->setText(document);
        }
        if (Kml_GE_Launch) {
            if (!(a.urlOpener && a.urlOpener->openUrl(QUrl::fromLocalFile(path))))
                throw KmlRunError("the globe viewer cannot be started");
        } else {
            tell(a.T(TextFileGenerationComplete));
        }
    } catch (const std::exception &) {
        tell(QString::fromUtf8("Problème d'élaboration du fichier kml"));
    }
}

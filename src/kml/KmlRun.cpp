// One KML run: the thinning step, the sections in document order, the file and its legend
// pictures, and what the run hands over.

#include "kml/Kml.h"

#include "app/App.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "kml/KmlLegendImage.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A folder name that stays one plain path segment of a relative address.
QString safeSegment(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
        out += keep ? c : QLatin1Char('_');
    }
    return out.isEmpty() ? QStringLiteral("kml") : out;
}
} // namespace

void Kml::mMakeKml()
{
    App &a = app();
    ClipboardText.clear();
    ViewerFile.clear();
    Legendes.clear();
    Gauges.clear();
    timeTexts.clear();
    try {
        // Inside the guarded part, so that a run without a track ends with the report too.
        TraceIGC &t = track();
        Kml_Reduc = reductionStep(t.Duree_Vol, static_cast<int>(t.Tb_Good_Points.size()) - 1);

        if (Kml_Rec && Kml_Path.isEmpty())
            throw KmlRunError("no file chosen");
        const QString path = Kml_Rec ? Kml_Path : QDir(runTempFolder()).filePath(QStringLiteral("tempi.kml"));
        sLegendFolder = safeSegment(QFileInfo(path).completeBaseName()) + QStringLiteral("_legends");

        // The document is built as its UTF-8 bytes, the long sections straight into it.
        const bool coloured = T_Deg_Vario || T_Deg_Alti || T_Deg_Speed;
        KmlOut document(static_cast<qsizetype>(t.Tb_Good_Points.size()) / qMax(1, Kml_Reduc) * (coloured ? 1800 : 150)
                        + 32768);
        document.raw(kml_A_Header_Deb());
        document.raw(kml_B_Style());
        appendTrackSimple(document, false);
        if (coloured) {
            document.raw(kml_D_Folder_Rad_Deb());
            if (T_Deg_Vario)
                appendTrackClimb(document);
            if (T_Deg_Alti)
                appendTrackAlti(document);
            if (T_Deg_Speed)
                appendTrackSpeed(document);
            document.raw(kml_H_Folder_Rad_Fin());
        }
        if (T_CFD)
            document.raw(kml_I_CFD());
        if (T_Thermique)
            document.raw(kml_J_Analyse());
        if (T_Replay)
            document.raw(kml_L_Anim_Compteur());
        document.raw(kml_Z_Header_Fin());

        writeLegends(path);
        // The checked writer: a full disk keeps the earlier file and fails the run.
        writeWholeFile(path, document.bytes());

        if (Kml_Debug)
            ClipboardText = document.text();
        if (a.Thread_Kml_Mail) {
            a.Thread_Kml_Fic = path;
            mEnvoi_Normal();
        }
        if (Kml_GE_Launch)
            ViewerFile = path;
    } catch (...) {
        ClipboardText.clear();
        ViewerFile.clear();
        mEnvoi_Probleme();
    }
}

void Kml::writeLegends(const QString &documentPath)
{
    if (Legendes.empty() && Gauges.empty())
        return;
    const QDir beside = QFileInfo(documentPath).absoluteDir();
    if (!beside.mkpath(sLegendFolder))
        throw KmlRunError("the legend folder cannot be made");
    for (const KmlLegend &legend : Legendes)
        writeWholeFile(beside.filePath(legend.href), legendPng(legend));
    for (const KmlGauge &gauge : Gauges)
        writeWholeFile(beside.filePath(gauge.href), gaugePng(gauge));
}

// One KML run: the thinning step, the sections in document order, the file and its legend
// pictures, and what the run hands over.

#include "kml/Kml.h"

#include "app/App.h"
#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "kml/KmlLegendImage.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

namespace {
// One entry of the archive from memory, deflated, stamped with the time of the run.
void addEntry(zipFile archive, const QString &name, const QByteArray &bytes)
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo entry{};
    entry.tmz_date.tm_sec = uInt(now.time().second());
    entry.tmz_date.tm_min = uInt(now.time().minute());
    entry.tmz_date.tm_hour = uInt(now.time().hour());
    entry.tmz_date.tm_mday = uInt(now.date().day());
    entry.tmz_date.tm_mon = uInt(now.date().month() - 1);
    entry.tmz_date.tm_year = uInt(now.date().year());
    if (zipOpenNewFileInZip(archive, name.toUtf8().constData(), &entry, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        throw KmlRunError("the archive entry cannot be begun");
    const bool written = bytes.isEmpty() || zipWriteInFileInZip(archive, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    if (zipCloseFileInZip(archive) != ZIP_OK || !written)
        throw KmlRunError("the archive entry cannot be written");
}
} // namespace

QByteArray kmzBytes(const QByteArray &document, const std::vector<std::pair<QString, QByteArray>> &pictures)
{
    // minizip writes to a file: a scratch file in the run's folder, read back whole.
    QTemporaryFile scratch(QDir(runTempFolder()).filePath(QStringLiteral("kmz-XXXXXX")));
    if (!scratch.open())
        throw KmlRunError("no scratch file for the archive");
    scratch.close();
    zipFile archive = zipOpen(QFile::encodeName(scratch.fileName()).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        throw KmlRunError("the archive cannot be begun");
    try {
        // The document comes first: a viewer opens the archive's first KML entry.
        addEntry(archive, QStringLiteral("doc.kml"), document);
        for (const auto &[name, bytes] : pictures)
            addEntry(archive, name, bytes);
    } catch (...) {
        zipClose(archive, nullptr);
        throw;
    }
    if (zipClose(archive, nullptr) != ZIP_OK)
        throw KmlRunError("the archive cannot be closed");
    if (!scratch.open())
        throw KmlRunError("the archive cannot be read back");
    return scratch.readAll();
}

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
        const QString path = Kml_Rec ? Kml_Path : QDir(runTempFolder()).filePath(QStringLiteral("tempi.kmz"));
        sLegendFolder = QStringLiteral("files");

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

        // One KMZ archive, the document with its pictures, that can be mailed or moved whole;
        // the checked writer: a full disk keeps the earlier file and fails the run.
        writeWholeFile(path, kmzBytes(document.bytes(), pictures()));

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

std::vector<std::pair<QString, QByteArray>> Kml::pictures() const
{
    std::vector<std::pair<QString, QByteArray>> all;
    all.reserve(Legendes.size() + Gauges.size());
    for (const KmlLegend &legend : Legendes)
        all.emplace_back(legend.href, legendPng(legend));
    for (const KmlGauge &gauge : Gauges)
        all.emplace_back(gauge.href, gaugePng(gauge));
    return all;
}

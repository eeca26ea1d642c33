/*
 * Makes thumbnails, counts and copies photos, and prepares the folder that ties a flight to its
 * photos and its track. Dossier_Photos_Vol leads that preparation: it gets the path from
 * flightPhotoFolder, has Ecrit_Trace_Temp write the track and Liste_Photos count the photos.
 * Writing goes through helpers that throw FileWriteError, which is caught here and turned into a
 * return code.
 */
#include "photos/PhotoFiles.h"

#include "common/FileWriting.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

QImage Charge_Vignette(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // QImageReader::size reports the stored size without the orientation tag, so with the
    // transform off the shape test below and the decoded pixels speak of the same sides.
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    // The reduced size has to be set before read, so that the reader can decode straight to it:
    // 4000 x 3000 becomes 500 x 375. A side under 8 pixels would divide to 0, so such a picture is
    // decoded in full.
    if (full.isValid() && full.width() >= 8 && full.height() >= 8)
        reader.setScaledSize(QSize(full.width() / 8, full.height() / 8));
    QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    // The photo's own shape decides: the reported size when the reader gave one.
    const QSize shape = full.isValid() ? full : decoded.size();
    const QSize thumb = shape.height() < shape.width() ? QSize(172, 115) : QSize(115, 172);
    QImage out(thumb, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter g(&out);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(QPoint(0, 0), thumb), decoded, decoded.rect());
    g.end();
    return out;
}

void makeThumbnails(std::vector<std::shared_ptr<GeoPhoto>> &photos)
{
    // blockingMap returns once the whole list is done. Each call writes to the record of its own
    // entry, so no lock is needed as long as no record is listed twice.
    QtConcurrent::blockingMap(photos, [](std::shared_ptr<GeoPhoto> &p) {
        if (p)
            p->Thumbnail = Charge_Vignette(p->sPath);
    });
}

int Liste_Photos(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int n = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : entries) {
        if (!f.isDir() && f.fileName().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            ++n;
    }
    return n;
}

int Ecrit_Trace_Temp(const QString &folder, const QString &igc)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return -1;
    try {
        writeWholeFile(QDir(folder).filePath(QStringLiteral("trace.igc")), igc.toUtf8());
    } catch (const FileWriteError &) {
        return -1;
    }
    return 0;
}

QString flightPhotoFolder(const QString &workFolder, const QString &flightName)
{
    QString name = flightName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Joined to the path, "." would mean the Photos folder itself and ".." the work folder, so
    // neither may serve as a flight's folder.
    if (workFolder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QDir(QDir(workFolder).filePath(QStringLiteral("Photos"))).filePath(name);
}

int Dossier_Photos_Vol(const QString &workFolder, const QString &flightName, const QString &igc,
                       QString &imagesFolder)
{
    if (workFolder.isEmpty() || !QFileInfo(workFolder).isDir())
        return -1;
    const QString photos = QDir(workFolder).filePath(QStringLiteral("Photos"));
    if (!QFileInfo(photos).isDir() && !QDir().mkpath(photos))
        return -1;
    const QString folder = flightPhotoFolder(workFolder, flightName);
    if (folder.isEmpty())
        return -1;
    if (QFileInfo(folder).isDir()) {
        // A trace.igc already in the folder is kept as it is; igc is written just where the file
        // is absent.
        if (!QFileInfo(QDir(folder).filePath(QStringLiteral("trace.igc"))).exists()
            && Ecrit_Trace_Temp(folder, igc) != 0) {
            imagesFolder.clear();
            return -1;
        }
        imagesFolder = folder;
        return Liste_Photos(folder);
    }
    if (!QDir().mkpath(folder))
        return -1;
    if (Ecrit_Trace_Temp(folder, igc) != 0) {
        imagesFolder.clear();
        return -1;
    }
    // Set after the track is written, because Exif_Tag later looks for trace.igc in this folder. A
    // folder made a moment ago holds no photos, hence the 0 without a count.
    imagesFolder = folder;
    return 0;
}

QStringList subFolders(const QString &folder)
{
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &f : entries) {
        if (f.isDir())
            out << f.absoluteFilePath();
    }
    return out;
}

CopyResult copyPhotoInto(const QString &source, const QString &folder, QString *error)
{
    const QFileInfo src(source);
    if (!src.isFile() || !QFileInfo(folder).isDir())
        return CopyResult::Missing;
    const QString target = QDir(folder).filePath(src.fileName());
    const QFileInfo dst(target);
    // Canonical paths resolve links, so a photo reached by another route is still recognised as
    // the same file and is not copied onto itself.
    if (dst.exists() && dst.canonicalFilePath() == src.canonicalFilePath())
        return CopyResult::SameFile;
    try {
        copyWholeFile(source, target);
    } catch (const FileWriteError &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

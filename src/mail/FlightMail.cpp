/*
 * Writes the files that accompany a flight's mail and returns their paths as attachments. The
 * track comes from the flight's own exports; the photo is encoded here and named by photoFileName.
 */
#include "mail/FlightMail.h"

#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "track/TraceIGC.h"

#include <QBuffer>
#include <QDir>

QList<MailAttachment> writeTrackAttachments(const TraceIGC &flight)
{
    if (flight.ficIGC.isEmpty())
        return {};
    return {MailAttachment{flight.Export_Temp()}, MailAttachment{flight.Export_Temp_GPX(false)}};
}

std::optional<MailAttachment> writePhotoAttachment(const TraceIGC &flight, const QImage &photo)
{
    if (photo.isNull())
        return std::nullopt;
    // Encoding in memory first means that a failed encoding leaves no file behind.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Without a JPEG writer the message goes without its photo.
    if (!photo.save(&buffer, "JPG"))
        return std::nullopt;
    const QString path = QDir(runTempFolder()).filePath(photoFileName(flight.SuggNomTrace()));
    // One flight gives the same name at each sending, so the earlier file goes first.
    QFile::remove(path);
    writeWholeFile(path, jpeg);
    return MailAttachment{path};
}

QString photoFileName(const QString &suggestedName)
{
    QString name;
    name.reserve(suggestedName.size() + 4);
    for (const QChar c : suggestedName) {
        const char16_t u = c.unicode();
        // "a b/c" becomes "a_b_c"; an accented letter becomes "_" too.
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                           || u == u'_' || u == u'-';
        name += plain ? c : QChar(u'_');
    }
    if (name.isEmpty())
        name = QStringLiteral("photo");
    return name + QStringLiteral(".JPG");
}

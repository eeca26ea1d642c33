#pragma once

#include "mail/MailMessage.h"

#include <QImage>
#include <QString>

class TraceIGC;

// The files the main window's mail page sends with a flight, in the run's private temporary
// folder. Throws FileWriteError when one cannot be written.

// The flight's track as "trace.igc" and "trace.gpx", written anew at every sending even when
// they are not attached. A flight entered by hand has no track, and no file is written.
QList<MailAttachment> writeTrackAttachments(const TraceIGC &flight);

// The flight's photo as a JPEG file named after the pilot and the date and time of the flight;
// nothing when there is no picture.
std::optional<MailAttachment> writePhotoAttachment(const TraceIGC &flight, const QImage &photo);

// The photo's file name: the flight's suggested name reduced to letters, digits, "_" and "-"
// (it comes from the pilot's name in the track file) followed by ".JPG".
QString photoFileName(const QString &suggestedName);

#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

// The flight's own photo, kept in the logbook (column V_Photos of Vol) as one line of Base64
// holding a JPEG file; the main window's photo tab shows it.

// A picture as the photo tab draws it: unscaled, its top-left corner at (x, y) in the canvas
// (negative offsets cut it on both sides).
struct CanvasPhoto
{
    QImage picture;
    int x = 0;
    int y = 0;
};

// A chosen picture fitted to a canvas of `canvas`: shrunk to fit, never enlarged, centred.
// False for a picture of 10 pixels or less in either direction (the flight keeps its photo).
bool Load_Img_Mini(const QImage &source, QSize canvas, CanvasPhoto &out);

// The stored text of a picture: a JPEG at the encoder's default quality in Base64 on one line;
// the empty text for no picture.
QString photoText(const QImage &picture);

// A stored text shown in a canvas of `canvas`: centred, unscaled. A text that does not decode
// gives no picture.
CanvasPhoto Maj_Tab_Photo(const QString &text, QSize canvas);

// Writes `text` into V_Photos of flight `id` with bound values and commits; the database's
// error text on failure (nothing committed), empty otherwise.
QString Db_Img_Mini(QSqlDatabase &db, const QString &id, const QString &text);

// Where the picture viewer draws a picture of `picture` in an area of `area`: shrunk to fit,
// never enlarged, centred, every size and offset cut to whole pixels. An empty rectangle for a
// picture of 10 pixels or less in either direction.
QRect fullPictureRect(QSize picture, QSize area);

/*
 * Turns a chosen picture into the text kept with a flight, and that text back into a picture the
 * photo tab can draw. On the way in, Load_Img_Mini reduces the picture to the canvas, photoText
 * encodes the reduced picture and Db_Img_Mini stores the text. On the way out, Maj_Tab_Photo
 * decodes and centres it without scaling, because the reduction was done before storing. The
 * functions share no state and report failure through what they return.
 */
#include "photos/FlightPhoto.h"

#include <QBuffer>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

bool Load_Img_Mini(const QImage &source, QSize canvas, CanvasPhoto &out)
{
    const int w = source.width();
    const int h = source.height();
    if (source.isNull() || w <= 10 || h <= 10)
        return false;
    const double cw = canvas.width();
    const double ch = canvas.height();
    // The limit of 1.0 prevents enlargement. An 800 x 600 picture in a 400 x 400 canvas gives f =
    // 0.5, so 400 x 300 pixels placed at x = 0, y = 50.
    const double f = std::min({cw / w, ch / h, 1.0});
    const int nw = int(f * w);
    const int nh = int(f * h);
    // A very flat picture can shrink to nothing: 2000 x 11 in 100 x 100 gives f = 0.05 and a
    // height of int(0.55) = 0.
    if (nw <= 0 || nh <= 0)
        return false;
    QImage picture(nw, nh, QImage::Format_RGB32);
    QPainter g(&picture);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, nw, nh), source, source.rect());
    g.end();
    out.picture = picture;
    out.x = int((cw - f * w) / 2);
    out.y = int((ch - f * h) / 2);
    return true;
}

QString photoText(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG"))
        return {};
    return QString::fromLatin1(bytes.toBase64());
}

CanvasPhoto Maj_Tab_Photo(const QString &text, QSize canvas)
{
    CanvasPhoto p;
    if (text.trimmed().isEmpty())
        return p;
    p.picture = QImage::fromData(QByteArray::fromBase64(text.trimmed().toLatin1()));
    if (p.picture.isNull())
        return p;
    p.x = (canvas.width() - p.picture.width()) / 2;
    p.y = (canvas.height() - p.picture.height()) / 2;
    return p;
}

QString Db_Img_Mini(QSqlDatabase &db, const QString &id, const QString &text)
{
    // When no transaction could be started the update still runs, and neither commit nor rollback
    // is called here.
    const bool inTransaction = db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Vol SET V_Photos = ? WHERE V_ID = ?"));
    q.addBindValue(text.isEmpty() ? QStringLiteral("") : text); // removing stores the empty text, not NULL
    q.addBindValue(id.toLongLong());
    if (!q.exec()) {
        const QString error = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        if (inTransaction)
            db.rollback();
        return error;
    }
    if (inTransaction && !db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        return error;
    }
    return {};
}

QRect fullPictureRect(QSize picture, QSize area)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 10 || ph <= 10)
        return {};
    const double r = std::min({double(area.width()) / pw, double(area.height()) / ph, 1.0});
    return {int((area.width() - r * pw) / 2), int((area.height() - r * ph) / 2), int(r * pw), int(r * ph)};
}

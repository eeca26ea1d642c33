/*
 * Shows one photo as large as the window allows. loadFullImage reads and checks the picture, hands
 * it to the window and asks for a repaint. The canvas is a plain widget: eventFilter catches its
 * paint events and Canvas1_Paint draws them, scaling from the full picture each time, so repeated
 * resizing loses no quality.
 */
#include "photos/W_ImgFull.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "photos/FlightPhoto.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

W_ImgFull::W_ImgFull()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(251, 253, 236));
    setPalette(p);
    resize(728, 522);
    canvas = placer.make<QWidget>(this, "Canvas1", {20, 12, 688, 460});
    canvas->installEventFilter(this);
    closeButton = placer.make<QToolButton>(this, "bv_Close", {680, 482, 28, 28});
    closeButton->setIcon(QPixmap::fromImage(app().Exit22()));
    closeButton->setAutoRaise(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    folder = placer.label(this, "Lb_Folder", {20, 482, 500, 20});
    QFont f = folder->font();
    f.setPointSize(10);
    folder->setFont(f);
    folder->hide();
    auto *anchors = new Anchors(this);
    anchors->lock(canvas, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    anchors->lock(closeButton, Anchors::Right | Anchors::Bottom);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    // The available area leaves out space kept by a taskbar or dock; with no primary screen the
    // 728 x 522 size stays.
    if (QScreen *s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
}

bool W_ImgFull::eventFilter(QObject *watched, QEvent *event)
{
    // Qt lets a widget be painted only during its own paint event, which is when this filter runs.
    // Returning true ends the event here, so the canvas's own handler does not follow.
    if (watched == canvas && event->type() == QEvent::Paint) {
        QPainter g(canvas);
        Canvas1_Paint(g);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void W_ImgFull::Canvas1_Paint(QPainter &g)
{
    // Worked out afresh at each paint from the current sizes, so a resize needs no other handling.
    drawn = fullPictureRect(CurrentPicture.size(), canvas->size());
    if (CurrentPicture.isNull() || drawn.isEmpty())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(drawn, CurrentPicture, CurrentPicture.rect());
}

bool loadFullImage(const std::vector<std::shared_ptr<GeoPhoto>> &photos, int row)
{
    if (row < 0 || row >= int(photos.size()) || !photos[size_t(row)])
        return false;
    const QString path = photos[size_t(row)]->sPath;
    QImageReader reader(path);
    // Must be set before read(): it applies the orientation stored in the file, so a 4000 x 3000
    // picture marked as turned a quarter comes out as 3000 x 4000.
    reader.setAutoTransform(true);
    const QImage picture = QFileInfo(path).isFile() ? reader.read() : QImage();
    // A missing file, an unreadable one and a picture with a side of 10 pixels or less all end in
    // the same message; 11 x 11 passes.
    if (picture.isNull() || picture.width() <= 10 || picture.height() <= 10) {
        Message_OK(app().T(TextImageError));
        return false;
    }
    // The window is fetched only once the picture is accepted, so a failed load leaves a picture
    // already on show untouched.
    W_ImgFull *w = W_ImgFull::instance();
    w->CurrentPicture = picture;
    w->Lb_Folder()->setText(QFileInfo(path).absoluteFilePath());
    w->Canvas1()->update();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

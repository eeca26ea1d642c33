#pragma once

#include "common/SingleWindow.h"
#include "photos/GeoPhoto.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QToolButton;

// The full picture viewer: one photo as large as the screen allows, shrunk to fit, centred,
// never enlarged. Both photo windows load their photos into it.
class W_ImgFull : public QWidget, public SingleWindow<W_ImgFull>
{
    Q_OBJECT

public:
    QImage CurrentPicture;

    QWidget *Canvas1() const { return canvas; }
    QToolButton *bv_Close() const { return closeButton; }
    QLabel *Lb_Folder() const { return folder; }
    // Where the last paint drew the photo, in Canvas1 (empty when nothing was drawn).
    QRect drawnRect() const { return drawn; }

    void Canvas1_Paint(QPainter &g);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_ImgFull>;
    W_ImgFull();

    QWidget *canvas;
    QToolButton *closeButton;
    QLabel *folder;
    QRect drawn;
};

// Load_Full_Img of both photo windows: the photo of `row` of `photos` in the viewer, which is
// created when needed and brought to the front. A row with no photo behind it does nothing; a
// file that is missing, not a picture or of 10 pixels or less gives text row 424 and leaves the
// viewer as it was. False when nothing was shown.
bool loadFullImage(const std::vector<std::shared_ptr<GeoPhoto>> &photos, int row);

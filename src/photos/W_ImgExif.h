#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

#include <functional>

class PhotoListBox;
class Position;
class QLabel;
class QTextEdit;
class QToolButton;

// The photo explorer: the photos of a chosen folder (date, time, thumbnail) with the tags of
// the selected one; from it a photo is shown full size, placed on a map, given the position of
// an earlier photo, copied into a flight's photo folder, or has its GPS tags deleted (one
// photo or the whole folder).
class W_ImgExif : public QWidget, public SingleWindow<W_ImgExif>
{
    Q_OBJECT

public:
    int CurrRow = 0;
    QString ImgLat;
    QString ImgLong;
    bool MemPos = false;

    PhotoListBox *LsbImg() const { return c.LsbImg; }
    QLabel *Lb1() const { return c.Lb1; }
    QToolButton *Bv_Folder() const { return c.Bv_Folder; }
    QTextEdit *tx_Res() const { return c.tx_Res; }
    QToolButton *Bv_DelAllGPS() const { return c.Bv_DelAllGPS; }
    QLabel *Lb_Folder() const { return c.Lb_Folder; }
    QToolButton *Bv_GeoTag() const { return c.Bv_GeoTag; }
    QToolButton *Bv_FullImg() const { return c.Bv_FullImg; }
    QToolButton *Bv_DelGPS() const { return c.Bv_DelGPS; }
    QToolButton *Bv_Copie() const { return c.Bv_Copie; }
    QToolButton *Bv_CopieImg() const { return c.Bv_CopieImg; }

    void Bv_Folder_Action();
    void Bv_DelAllGPS_Action();
    void Bv_GeoTag_Action() { Display_Map(); }
    void Bv_FullImg_Action();
    void Bv_DelGPS_Action();
    void Bv_Copie_Action() { MemPos = true; }
    void Bv_CopieImg_Action();
    void Copy_Photo();
    void Display_Exif(int row);
    void Display_Map();
    // The position picked on the map for the photo of CurrRow: asked, then written into that
    // photo. Nothing is written when the list no longer holds the photo the map was opened for.
    void Geo_SelPhoto(const Position &p);
    void Ini_Liste();
    void Load_Full_Img(int row);
    void Traduction();

    // The chooser of a flight's photo folder (W_DirPhotos by default); tests replace it.
    std::function<QString(const QString &photosFolder)> chooseFlightFolder;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_ImgExif>;
    W_ImgExif();

    bool LsbImg_CellBackgroundPaint(QPainter *g, const QRect &cell, int row, int column);
    void showAll(const QString &text);

    QString CurrPath; // the photo the map was opened for
    struct Controls
    {
        PhotoListBox *LsbImg;
        QLabel *Lb1;
        QToolButton *Bv_Folder;
        QTextEdit *tx_Res;
        QToolButton *Bv_DelAllGPS;
        QLabel *Lb_Folder;
        QToolButton *Bv_GeoTag;
        QToolButton *Bv_FullImg;
        QToolButton *Bv_DelGPS;
        QToolButton *Bv_Copie;
        QToolButton *Bv_CopieImg;
    } c{};
};

// The completion step "Img_Exif": the window with its captions and the listed folder; the list
// when the thumbnail job read photos, otherwise text row 413.
void imgExifStep();

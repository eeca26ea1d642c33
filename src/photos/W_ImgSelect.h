#pragma once

#include "common/SingleWindow.h"

#include <QDateTime>
#include <QWidget>

class PhotoListBox;
class QLabel;
class QLineEdit;
class QToolButton;
class UpDownArrows;
class WaitWindow;

// The geotagging window, in four steps: 1 choose the camera's photo folder, 2 list its photos
// with their thumbnails (green when the photo falls inside the flight, orange otherwise), 3 set
// the camera clock against the GPS clock, 4 geotag them against the flight's track into the
// flight's photo folder. Opened narrow (435 pixels, the steps only) and widened to 815 once the
// list is filled.
class W_ImgSelect : public QWidget, public SingleWindow<W_ImgSelect>
{
    Q_OBJECT

public:
    QDateTime dCamera; // naive clock times (Qt::UTC)
    int DecHour = 0;
    int DecMin = 0;
    int DecSecondes = 0;
    QString DecSign;
    QDateTime dGPS;

    PhotoListBox *LsbImg() const { return c.LsbImg; }
    QLabel *Lb1() const { return c.Lb1; }
    QLabel *Lb_Folder() const { return c.Lb_Folder; }
    QLabel *Label5() const { return c.Label5; }
    QLabel *Label6() const { return c.Label6; }
    QLabel *Label7() const { return c.Label7; }
    QLabel *Lb2() const { return c.Lb2; }
    QLabel *Lb4() const { return c.Lb4; }
    QLabel *Label10() const { return c.Label10; }
    QToolButton *Bv_Vign() const { return c.Bv_Vign; }
    QToolButton *Bv_GeoTag() const { return c.Bv_GeoTag; }
    QLabel *LbTrace() const { return c.LbTrace; }
    QToolButton *Bv_Folder() const { return c.Bv_Folder; }
    QToolButton *Bv_Clock() const { return c.Bv_Clock; }
    QLabel *Lb_GPSAffichait() const { return c.Lb_GPSAffichait; }
    UpDownArrows *UpDownArrows1() const { return c.UpDownArrows1; }
    QLineEdit *tx_tGPS() const { return c.tx_tGPS; }
    UpDownArrows *UpDownArrows2() const { return c.UpDownArrows2; }
    QLineEdit *tx_tAppareil() const { return c.tx_tAppareil; }
    QLabel *Lb_AppAffichait() const { return c.Lb_AppAffichait; }
    QLabel *Lb_Decalage() const { return c.Lb_Decalage; }

    void Bv_Vign_Action();
    void Bv_GeoTag_Action();
    void Bv_Folder_Action();
    void Bv_Clock_Action();
    void UpDownArrows1_Up() { stepClock(dGPS, 60, c.tx_tGPS); }
    void UpDownArrows1_Down() { stepClock(dGPS, -60, c.tx_tGPS); }
    void UpDownArrows2_Down() { stepClock(dCamera, -60, c.tx_tAppareil); }
    void UpDownArrows2_Up() { stepClock(dCamera, 60, c.tx_tAppareil); }
    void CalcDiffTime();
    // After the geotag run: closes the wait window, then lists the flight folder's photos with
    // their positions, or says that none was geotagged (row 420).
    void Geo_Retour(WaitWindow *wait);
    void Ini_Liste();
    void ListFirst();
    void Load_Full_Img(int row);
    void Traduction();
    // Writes the flight line into LbTrace, its bold type made smaller when the line would not
    // fit the label's width.
    void setFlightLine(const QString &text);

    // The flight-time test of photo `row` of App::Images_Tb with the current offset; false for
    // a row with no photo behind it.
    bool photoInFlight(int row) const;

private:
    friend class SingleWindow<W_ImgSelect>;
    W_ImgSelect();

    bool LsbImg_CellBackgroundPaint(QPainter *g, const QRect &cell, int row, int column);
    void stepClock(QDateTime &clock, int seconds, QLineEdit *field);
    QString shortTime(const QDateTime &t) const;

    struct Controls
    {
        PhotoListBox *LsbImg;
        QLabel *Lb1;
        QLabel *Lb_Folder;
        QLabel *Label5;
        QLabel *Label6;
        QLabel *Label7;
        QLabel *Lb2;
        QLabel *Lb4;
        QLabel *Label10;
        QToolButton *Bv_Vign;
        QToolButton *Bv_GeoTag;
        QLabel *LbTrace;
        QToolButton *Bv_Folder;
        QToolButton *Bv_Clock;
        QLabel *Lb_GPSAffichait;
        UpDownArrows *UpDownArrows1;
        QLineEdit *tx_tGPS;
        UpDownArrows *UpDownArrows2;
        QLineEdit *tx_tAppareil;
        QLabel *Lb_AppAffichait;
        QLabel *Lb_Decalage;
    } c{};
};

// The flight line of the window: short date, two blanks, "Take off", the take-off time, " - ",
// "Landing" and the landing time.
QString flightLine();

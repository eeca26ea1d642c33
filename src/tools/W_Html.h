#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class MapView;
class Position;

// A map window with two uses. As a viewer it shows the marker pages of the sites and instrument
// windows, which load their page into HTMLViewer1 and show the window. As the position picker
// of the preferences and photo windows it shows the position-finder page, whose title reports
// "latitude%longitude%altitude" each time the marker lands; the window keeps the last title and,
// when the user closes it, hands the position back through App::FinderRes* to the window named
// in Win_Origine.
class W_Html : public QMainWindow, public SingleWindow<W_Html>
{
    Q_OBJECT

public:
    // Set by the callers. Recup_Coord: the close hands a position back; Win_Origine: to whom,
    // "W_Pref" or "W_ImgExif" (anything else delivers nothing beyond the App fields).
    bool Recup_Coord = false;
    QString Titre_Page; // the last title the page reported
    QString Win_Origine;

    MapView *HTMLViewer1() const { return viewer; }

    // The viewer use: the window (made when closed) shows `page`, a marker page, in front.
    static void showMapPage(const QString &page);

    // Every title the page reports is kept, and shows the window.
    void HTMLViewer1_TitleChanged(const QString &title);

    // The photo metadata window's part of the hand-back: it gets the picked position, geotags
    // the photo it asked for and comes to the front. The photo windows set it; the receiver
    // itself checks that its window is still open on that photo, and does nothing otherwise.
    using PhotoReceiver = std::function<void(const Position &)>;
    static void setPhotoReceiver(PhotoReceiver receiver);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_Html>;
    W_Html();

    void Event_Open();
    void Event_Close();
    void deliver(bool picked);

    MapView *viewer;
};

// Opens the picker on the position-finder page centred on (latitude, longitude) for `receiver`
// ("W_Pref" or "W_ImgExif"), with or without a network. False when no page could be shown.
bool openPositionPicker(double latitude, double longitude, const QString &receiver);

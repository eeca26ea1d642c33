#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class MapView;
class QLabel;
class QPushButton;
class TraceIGC;

// The photo map: the geotagged photos of a flight on a map covering the screen, with the
// flight's take-off date, time and duration under it. The wait cursor shows from its opening
// until the first page has loaded. Opening and closing it drop a position the picker handed
// back and nobody took (App::FinderRes).
class W_HtmlFull : public QMainWindow, public SingleWindow<W_HtmlFull>
{
    Q_OBJECT

public:
    MapView *HTMLViewer1() const { return viewer; }
    QPushButton *bv_Close() const { return closeButton; }
    QLabel *Lb_Titre() const { return title; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_HtmlFull>;
    W_HtmlFull();

    void Event_Open();
    void HTMLViewer1_DocumentComplete();

    MapView *viewer;
    QPushButton *closeButton;
    QLabel *title;
};

// The line under the photo map: short date, short time and duration of the flight's take-off,
// one space apart.
QString photoMapCaption(const TraceIGC &flight);

// The wait windows' photo step: the photo page of App::Thread_Trace in the photo map, with its
// caption, drawn with or without a network.
void openPhotoMap();

#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QUrl>

class MapView;
class QCheckBox;
class QLabel;
class QPushButton;

// The online viewer: one flight shown by the outside viewer page, which fetches the track copy
// that the upload window sent to the program's server. Below the page, the flight's summary
// from the opener, reload, browser and close buttons, and a box that makes the browser the way
// to show every later flight (App::VisuGPSNav, saved with the other settings). Links of the
// page that ask for a new window open in the browser.
class W_VisuGPS : public QMainWindow, public SingleWindow<W_VisuGPS>
{
    Q_OBJECT

public:
    // The page's current title.
    QString Titre_Page;

    // The viewer page of the current settings and upload copy, built anew at each call.
    static QUrl address();

    // The captions of the current language; the box stays unchecked.
    void Event_Open();
    // Runs one upload of App::UploadIGC (modal); it loads the page here, or closes this window.
    void DoUpload();
    // The summary the opener hands over: a JSON object {"Lb_1", "Lb_2", "lb_Doarama"}; a key
    // that is missing leaves its label as it is. False when the text is not such an object.
    bool fillSummary(const QString &json);

    void bv_Close_Action();
    void bv_Refresh_Action();
    void bv_Externe_Action();
    void Ch_Visu_Browser_Action();
    void HTMLViewer1_TitleChanged(const QString &title);

    MapView *HTMLViewer1() const { return viewer; }
    QPushButton *bv_Close() const { return closeButton; }
    QLabel *Lb_1() const { return line1; }
    QLabel *Lb_2() const { return line2; }
    QPushButton *bv_Refresh() const { return refreshButton; }
    QPushButton *bv_Externe() const { return browserButton; }
    QLabel *Label1() const { return credit; }
    QLabel *lb_Doarama() const { return doarama; }
    QCheckBox *Ch_Visu_Browser() const { return alwaysBrowser; }

private:
    friend class SingleWindow<W_VisuGPS>;
    W_VisuGPS();

    MapView *viewer;
    QPushButton *closeButton;
    QLabel *line1;
    QLabel *line2;
    QPushButton *refreshButton;
    QPushButton *browserButton;
    QLabel *credit;
    QLabel *doarama;
    QCheckBox *alwaysBrowser;
};

// Registers the upload and the online viewer as the main window's entries.
void registerOnlineViewer();

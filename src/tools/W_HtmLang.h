#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class MapView;
class QPushButton;

// The shared online sheet in which the interface texts are translated, inside the program.
// Opening it first shows a note asking translators to write to the program's contact address,
// then loads the sheet (App::translationSheetUrl); the page is then the online service's own.
// Closing it drops a position the picker handed back and nobody took (App::FinderRes).
class W_HtmLang : public QMainWindow, public SingleWindow<W_HtmLang>
{
    Q_OBJECT

public:
    MapView *HTMLViewer1() const { return viewer; }
    QPushButton *bv_Close() const { return closeButton; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_HtmLang>;
    W_HtmLang();

    void Event_Open();

    MapView *viewer;
    QPushButton *closeButton;
};

// The maintenance menu's "Language" item: the window, created (note, then sheet) when none is
// open, brought to the front.
void openTranslationSheet();

#pragma once

#include "common/HttpGet.h"
#include "common/SingleWindow.h"
#include "tools/CoordinateConverter.h"

#include <QMainWindow>

class MapView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The map finder: a map on the left and, in a column on the right, one position in three
// coordinate forms (converter) above a search of places by name. Opened full screen by the map
// finder command; closing it puts the position's six-line text on the clipboard.
class W_HTMLFinder : public QMainWindow, public SingleWindow<W_HTMLFinder>
{
    Q_OBJECT

public:
    // The map finder command: the window (created and shown when none is open), its captions,
    // the start position of the settings in the DD fields, converted and shown on the map.
    static void Menu_MapFinder();

    // How long a place search waits for the geocoding service.
    static inline HttpWait searchWait{5000, 5000};

    // Sets the captions in the current language.
    void Traduction();
    // Reads one form (1 DD, 2 DMm, 3 DMS), rewrites every field and pop-up, then the map. A
    // field that holds no number stops it with a message and changes nothing (false).
    bool Conversion(int form);
    // Writes a position into the twelve fields and four pop-ups.
    void Maj_Champs(const Position &pos);
    // Shows the DD fields' position on the map (at 0 for a value beyond the poles or the
    // date line), with or without a network.
    void Maj_Map();
    // How many pages Maj_Map built.
    int mapBuilds() const { return builds; }
    // Looks up the places named in the search field; the list fills when the answer comes.
    void Req_Geocoding();
    // Puts the converter's six lines on the clipboard.
    void Copy_Mem();

    // True while Conversion runs: the pop-ups then start no conversion of their own.
    bool Call_Conversion = false;

    // The fields and pop-ups as they stand, and back.
    ConverterFields fields() const;
    void setFields(const ConverterFields &f);

    MapView *HTMLViewer1() const { return viewer; }
    QToolButton *bv_Close() const { return closeButton; }
    QLineEdit *TextField(int n) const { return textFields.at(static_cast<size_t>(n - 1)); }
    QComboBox *pop_Hmm() const { return popHmm; }
    QComboBox *pop_Mmm() const { return popMmm; }
    QComboBox *pop_Hms() const { return popHms; }
    QComboBox *pop_Mms() const { return popMms; }
    QLineEdit *tx_Recherche() const { return search; }
    QPushButton *PushButton1() const { return searchButton; }
    QListWidget *Lst_Communes() const { return places; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_HTMLFinder>;
    W_HTMLFinder();
    void buildControls();
    void AddMenuHandlers();
    void fillFullScreen();

    void HTMLViewer1_TitleChanged(const QString &title);
    void Lst_Communes_CellClick(QListWidgetItem *item);
    void showPlaces(const QString &answer);
    bool coordinateKey(QLineEdit *field, QKeyEvent *key);

    MapView *viewer;
    QToolButton *closeButton;
    std::array<QLineEdit *, 12> textFields{};
    QComboBox *popHmm;
    QComboBox *popMmm;
    QComboBox *popHms;
    QComboBox *popMms;
    QList<QLabel *> dmLabels;     // the group titles: rows 146, 148, 149
    QList<QLabel *> latLabels;    // row 71
    QList<QLabel *> longLabels;   // row 72
    QLineEdit *search;
    QPushButton *searchButton;
    QListWidget *places;
    // Context of the place search still awaited; deleting it drops its answer.
    QObject *pendingSearch = nullptr;
    int builds = 0;
};

// Registers the map finder command with the main window's button and menu item.
void registerMapFinder();

#pragma once

#include "common/SingleWindow.h"
#include "maps/LeafMap.h"
#include "sites/SiteSheet.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class MapView;

// The site sheet: one site of table Site shown, created or edited beside a map whose draggable
// marker reports its position. Opened from the sites window (edit, add) and from the main
// window's flight list (the flight's site, a new site for a flight); it refreshes its opener
// when saved or cancelled.
class W_Site_Fiche_M : public QMainWindow, public SingleWindow<W_Site_Fiche_M>
{
    Q_OBJECT

public:
    // Set by the openers before Ini_Fiche_Site.
    QString pID_Site = QStringLiteral("-1");
    int SiteListIndex = -1;
    int VolListIndex = 0;
    // Modes 0 and 2: the loaded site's name; mode 3: the V_ID of the flight to receive the site.
    QString Old_Name;
    SheetMode ModeEdit = SheetMode::AddFromList;
    // "Open_Page" while the map's next position is to be ignored.
    QString Titre_Depart;
    // The keys the coordinate fields take: digits, ".", "-" and Enter, Backspace, Tab, Return,
    // Left and Right.
    QString CaracNumeriqSignes;

    // The reverse geocoding the title handling asks; replaceable by tests.
    std::function<void(const QString &latLng, QObject *context, std::function<void(const QString &)> done)> geocode;

    // The settings of its map page; replaceable by tests.
    std::function<MapSettings()> mapSettings = &MapSettings::current;

    void Ini_Fiche_Site(SheetMode mode);
    void Ini_Map();
    void HTMLViewer1_TitleChanged(const QString &title);
    void Bt_OK_Action();
    void Bt_Cancel_Action();
    void Traduction();

    QLineEdit *tx_Nom() const { return name; }
    QLineEdit *tx_Localite() const { return locality; }
    QLineEdit *tx_Pays() const { return country; }
    QLineEdit *tx_Lat() const { return lat; }
    QLineEdit *tx_Long() const { return lon; }
    QLineEdit *tx_Orien() const { return orientation; }
    QLineEdit *tx_CP() const { return postcode; }
    QLineEdit *tx_Alt() const { return alt; }
    QTextEdit *tx_Comment() const { return comment; }
    QRadioButton *rd_Deco() const { return takeOff; }
    QRadioButton *rd_Attero() const { return landing; }
    QPushButton *Bt_OK() const { return okButton; }
    QPushButton *Bt_Cancel() const { return cancelButton; }
    MapView *HTMLViewer1() const { return map; }
    QToolButton *bv_RefreshMap() const { return refreshButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_Site_Fiche_M>;
    W_Site_Fiche_M();
    void AddMenuHandlers();
    SiteSheetFields fields() const;

    QLabel *labels[9];
    QLineEdit *name, *locality, *country, *lat, *lon, *orientation, *postcode, *alt;
    QTextEdit *comment;
    QPushButton *cancelButton, *okButton;
    QRadioButton *takeOff, *landing;
    MapView *map;
    QLabel *lb_Marqueur;
    QToolButton *refreshButton;
};

// Opens the sheet for the main window's flight list from the entry's JSON argument (mode 2 or
// 3, pID_Site, VolListIndex, and for mode 3 tx_Lat, tx_Long, tx_Alt and Old_Name).
bool openSiteSheetForFlight(const QString &argument);

#pragma once

#include "common/SingleWindow.h"
#include "sites/SiteQueries.h"

#include <QMainWindow>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class SiteListBox;

// The sites window: the logbook's take-off and landing sites, a filter bar, a search on the
// start of a name, the list's context actions (map, sheet, deletion, duplicates, site list file,
// waypoints) and the Sites menu's commands. Closing discards it; the next opening starts afresh.
class W_Site : public QMainWindow, public SingleWindow<W_Site>
{
    Q_OBJECT

public:
    // File dialogs, replaceable by tests: (title, first folder, filter) to a path, empty for a cancel.
    using FileChooser = std::function<QString(const QString &title, const QString &folder, const QString &filter)>;
    FileChooser chooseSaveFile;
    FileChooser chooseOpenFile;

    SiteListBox *Lst_Sites() const { return list; }
    QLineEdit *tx_rFiltreNom() const { return filterName; }
    QLineEdit *tx_rFiltreLocalite() const { return filterLocality; }
    QLineEdit *tx_rFiltreCp() const { return filterPostcode; }
    QLineEdit *tx_rFiltrePays() const { return filterCountry; }
    QComboBox *PopType() const { return typePopup; }
    QLineEdit *tx_rSimple() const { return simpleText; }
    QToolButton *bv_Filtre() const { return filterButton; }
    QToolButton *bv_Simple() const { return simpleButton; }

    void Traduction();
    // Refills the list from `query` (the whole table when empty) and selects `row`; a failed or
    // empty result keeps the rows and offers to create a site.
    void Maj_Sites(int row, const SiteQuery &query = {});
    SiteQuery Rech_Filtre() const;
    void Rech_Simple(const QString &text);
    // The whole table, then the first site whose name begins with `name`.
    void Repos_Db(const QString &name);
    // Asks to export the selected rows, with their count.
    bool Comptage_Select();
    void Add_New_Site();

    // The context actions.
    enum class Action { Map, Edit, Del, Add, Doublons, Csv, Wayp };
    void runAction(Action action);
    void Aff_Google_Map();
    void Edit_Site();
    void Rech_Doublons();
    void Del_Site();
    void Del_All_Sites();
    void Export_CSV();
    void Export_WaypFull();

    // The Sites menu.
    void Import_Csv();
    void Select_PGEarth();
    void Maj_Communes();
    void openDownloadWindow();
    void exportFromMenu();

private:
    friend class SingleWindow<W_Site>;
    W_Site();
    void buildControls();
    void AddMenuHandlers();
    void showContextMenu(const QPoint &globalPos);

    SiteListBox *list;
    QFrame *filterFrame;
    QFrame *searchFrame;
    QLineEdit *filterName;
    QLineEdit *filterLocality;
    QLineEdit *filterPostcode;
    QLineEdit *filterCountry;
    QComboBox *typePopup;
    QLineEdit *simpleText;
    QToolButton *filterButton;
    QToolButton *simpleButton;
    QLabel *lb_Depart;
    QLabel *lb_Nom;
    QLabel *lb_Localite;
    QLabel *lb_Pays;
};

// The help text of the filter button in English or French; empty in German.
QString siteFilterHelp(int lang, bool picker);

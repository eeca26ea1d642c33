#pragma once

#include "common/SingleWindow.h"
#include "waypoints/WaypointFiles.h"
#include "waypoints/WaypointRow.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

class Anchors;
class LeafMap;
class MapView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The waypoint list: a right click asks for the row menu and leaves the selection as it was.
class WaypointListWidget : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

signals:
    void rowMenuRequested(int row, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The waypoint manager: one list of waypoints beside its map, exchanged with waypoint files,
// instruments, mail, the globe viewer and the logbook's sites. The list box is the only store
// of the waypoints: one row per waypoint, six text cells (0 short name, 1 altitude, 2
// description, 3 latitude, 4 longitude, 5 marker number); the last three are hidden.
class W_Balises_Full : public QWidget, public SingleWindow<W_Balises_Full>
{
    Q_OBJECT

public:
    enum Column { CodeColumn = 0, AltColumn = 1, DescColumn = 2, LatColumn = 3, LonColumn = 4, MarkerColumn = 5 };
    static constexpr int DesignWidth = 777;
    static constexpr int DesignHeight = 599;

    // The text to decode (an instrument's answer or a file handed over as text) and the file it
    // came from (empty for none).
    QString FicBalises;
    QString FolderBalises;
    int Nb_gMarkers = 0;
    QStringList Tb_Wp615, Tb_Wp620, Tb_WpFly;
    // The row handed to the edit dialog (-1: a new waypoint) and copies of its texts.
    int Ed_Ligne = 0;
    QString Ed_Tx_Court, Ed_Tx_Desc, Ed_Tx_Alt;
    // The builder of the map page on show.
    std::unique_ptr<LeafMap> MapBalises;

    ~W_Balises_Full() override;

    // The open manager brought to the front, or a new one with its captions set, shown.
    static W_Balises_Full *shown();

    // ---- Controls -----------------------------------------------------------------------
    MapView *HTMLViewer1() const { return map; }
    QToolButton *bv_Close() const { return closeButton; }
    WaypointListWidget *Lsb_Point() const { return list; }
    QPushButton *PushButton1() const { return send; }
    QComboBox *PopupWrite() const { return popupWrite; }
    QComboBox *PopupNom() const { return popupNom; }
    QPushButton *PushButton2() const { return receive; }
    QPushButton *pbRead() const { return readButton; }
    QLabel *Lb_Nb_Wayp() const { return count; }
    QToolButton *bt_Envoi() const { return mail; }
    QToolButton *bt_GE() const { return globe; }
    QPushButton *bt_NewWayp() const { return newList; }
    QToolButton *bt_Sites() const { return sites; }
    QLabel *LB_Deplacer() const { return hint; }
    QCheckBox *Ch_Balises() const { return shortNames; }

    // ---- The list -----------------------------------------------------------------------
    // Captions, headings and the two pop-ups in the current language; empties the list.
    void Traduction();
    // The rows as waypoints (marker numbers aside).
    WaypointRows rows() const;
    int rowCount() const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Appends a row given its first cell; the altitude cell is right-aligned.
    int appendRow(const QString &code);
    // Replaces the rows, each numbered by its index, then shows the count and the map: what
    // every reader and the site list end with.
    void showList(const WaypointRows &rows);
    // Shows what a reading found: its rows (with the short-name check), or its problems with
    // the list left as it was.
    void showReading(const WaypointReading &reading);

    // ---- The map page -------------------------------------------------------------------
    void OpenMap();
    void FileMap();
    void Load_Carte(const QString &page);
    void Load_Coord();
    void Aff_Nb_Wayp(int n);
    void Ajoute_Carte(const QString &markerText);
    void Modif_Desc_Marker(int marker, const QString &markerText);
    // A dropped marker's position message: the first row of that marker number takes the
    // position and elevation (and a derived short name while Ch_Balises is checked).
    void Modif_Coord(int marker, double latitude, double longitude, int elevation);
    // The marker text of the current language.
    static QString markerTextFor(const QString &description, const QString &altitude);

    // ---- Row actions --------------------------------------------------------------------
    // A plain click shows the row's marker; the row menu's tags are "Del", "Coord", "Edit"
    // and "New".
    void Lsb_Point_CellClick(int row);
    void rowMenu(int row, const QPoint &globalPos);
    void runRowAction(const QString &tag, int row);
    void Del_Waypoint(int row);
    void Modif_Nom(int row);
    void bt_NewWayp_Action();
    // Shows the edit dialog for Ed_Ligne, modally.
    void showEditDialog();

    // ---- Files, mail, globe viewer --------------------------------------------------------
    void pbRead_Action();
    // Reads a file into the list through readFileBytes; an empty file changes nothing.
    void readFile(const QString &path);
    // Reads a file's bytes into the list (readWaypointFile) as the current file `path`.
    void readFileBytes(const QString &path, const QByteArray &bytes);
    // Decodes FicBalises as a file's text.
    void Decodage();
    void PopupWrite_Change();
    // Asks where to save and writes the list in that format.
    void saveAs(WaypointFormat format);
    // Writes the list into a file; false, after telling why, when it could not.
    bool writeList(const QString &path, WaypointFormat format);
    void bt_Envoi_Action();
    void Prepa_Envoi();
    void bt_GE_Action();

    // ---- Instruments ----------------------------------------------------------------------
    void PushButton1_Action();
    void PushButton2_Action();
    // Decodes FicBalises as an instrument's answer.
    void Retour_GPS();
    void bt_Sites_Action();

    // ---- Test seams ---------------------------------------------------------------------
    // The file dialogs (title, folder, filter, suggested name) and the row menu; empty answers
    // cancel. Tests put their own in place; empty functions restore the system's.
    using FileDialog = std::function<QString(QWidget *parent, const QString &title, const QString &folder,
                                             const QString &filter, const QString &suggested)>;
    static FileDialog &openFileDialog();
    static FileDialog &saveFileDialog();
    using MenuChoice = std::function<QString(const QStringList &tags, const QStringList &captions)>;
    static MenuChoice &menuChoice();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The code and altitude columns as wide as their texts, the description taking the rest.
    void fitColumns();
    friend class SingleWindow<W_Balises_Full>;
    W_Balises_Full();
    void buildControls();
    void AddMenuHandlers();
    void runPage(const QString &function, const QVariantList &arguments);
    // The KML of the list in the run's private folder, for the mail or the globe viewer.
    QString temporaryKml(const QString &name);

    MapView *map;
    QToolButton *closeButton;
    WaypointListWidget *list;
    QPushButton *send;
    QComboBox *popupWrite;
    QComboBox *popupNom;
    QPushButton *receive;
    QPushButton *readButton;
    QLabel *count;
    QToolButton *mail;
    QToolButton *globe;
    QPushButton *newList;
    QToolButton *sites;
    QLabel *hint;
    QCheckBox *shortNames;
    Anchors *locks;
    QObject *mailLookUp = nullptr;
};

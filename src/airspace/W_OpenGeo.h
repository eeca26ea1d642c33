#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QString>

class Anchors;
class MapView;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The airspace window: the map of one airspace set on the left; on the right the set's name,
// the selection buttons, the floor limit, the tree of classes and zones, the refresh, export,
// merge and instrument strips. It also draws new zones on a map page of their own. What it
// reads and writes is the airspace library's (openAirLib()): the zone database of the set shown,
// its map page and its zone list.
class W_OpenGeo : public QMainWindow, public SingleWindow<W_OpenGeo>
{
    Q_OBJECT

public:
    // Item data of the tree's nodes: a zone's Z_ID, a class's name as stored.
    static constexpr int ZoneIdRole = Qt::UserRole;
    static constexpr int ClassRole = Qt::UserRole + 1;

    QString CurrOpenFile;  // the name, without extension, of the set's file
    QString CurrDbz;       // the zone database of the set shown
    int Floormax = 0;      // the highest floor of the zones in the tree
    QString Titre_Page;    // the last title of the page shown
    QString CaracNumeriques; // what the floor limit accepts
    bool SourceView = false; // a map selection is in force
    bool Draw_Recup = false; // the drawing page's shapes are being recorded
    QString fSky_OA_Name;  // the Skytraxx file name

    // Controls, named as in the layout.
    QPushButton *bt_Open() const { return c.bt_Open; }
    QPushButton *bv_Close() const { return c.bv_Close; }
    MapView *HTMLViewer1() const { return c.HTMLViewer1; }
    QFrame *Rect_Wait() const { return c.Rect_Wait; }
    QLabel *Label1() const { return c.Label1; }
    QFrame *Rect_Haut() const { return c.Rect_Haut; }
    QPushButton *bt_AnnulSelect() const { return c.bt_AnnulSelect; }
    QPushButton *bt_ValidSelect() const { return c.bt_ValidSelect; }
    QPushButton *bt_Selection() const { return c.bt_Selection; }
    QFrame *Rect_Limite() const { return c.Rect_Limite; }
    QLabel *Lb_m() const { return c.Lb_m; }
    QLineEdit *tx_Limite() const { return c.tx_Limite; }
    QLabel *Lb_Limite() const { return c.Lb_Limite; }
    QTreeWidget *TreeView1() const { return c.TreeView1; }
    QFrame *Rect_Actu() const { return c.Rect_Actu; }
    QPushButton *bt_RefreshMap() const { return c.bt_RefreshMap; }
    QFrame *Rect_GPS() const { return c.Rect_GPS; }
    QPushButton *bt_Reversale() const { return c.bt_Reversale; }
    QPushButton *bt_Skytraxx() const { return c.bt_Skytraxx; }
    QFrame *Rect_SkyCopy() const { return c.Rect_SkyCopy; }
    QLineEdit *tx_Sky_fName() const { return c.tx_Sky_fName; }
    QPushButton *bt_Sky_Go() const { return c.bt_Sky_Go; }
    QFrame *Rect_Disque() const { return c.Rect_Disque; }
    QPushButton *bt_Fusion() const { return c.bt_Fusion; }
    QPushButton *bt_Export() const { return c.bt_Export; }
    QPushButton *bt_Draw() const { return c.bt_Draw; }
    QFrame *Rect_ficName() const { return c.Rect_ficName; }
    QLabel *Lb_FicName() const { return c.Lb_FicName; }
    QFrame *Rect_Draw() const { return c.Rect_Draw; }
    QPushButton *Bt_Draw_Rec() const { return c.Bt_Draw_Rec; }

    // Handlers, as the controls call them.
    void bt_Open_Action();
    void bv_Close_Action();
    void HTMLViewer1_TitleChanged(const QString &title);
    void bt_AnnulSelect_Action();
    void bt_ValidSelect_Action();
    void bt_Selection_Action();
    // True when the key is refused (a beep, nothing typed).
    bool tx_Limite_KeyDown(const QKeyEvent &key);
    void TreeView1_NodeMouseDown(QTreeWidgetItem *node);
    void TreeView1_NodeAction(QTreeWidgetItem *node);
    void bt_RefreshMap_Action();
    void bt_Reversale_Action();
    void bt_Skytraxx_Action();
    // True when the key is taken away from the field (Escape).
    bool tx_Sky_fName_KeyDown(const QKeyEvent &key);
    void bt_Sky_Go_Action();
    void bt_Fusion_Action();
    void bt_Export_Action();
    void bt_Draw_Action();
    void Bt_Draw_Rec_Action();

    // Captions in the user's language.
    void Traduction();
    void Aff_Wait();
    void Hide_Wait();
    // Opens an OpenAir file, or the zone database beside it (or given) without decoding.
    void Open_Dbz(const QString &file);
    // Starts the decoding job of an OpenAir file under the wait window; an empty or unreadable
    // file starts nothing.
    void Decodage_OA(const QString &file);
    // The decoding job's end ("Decode_OA").
    void Retour_Decodage();
    void Affiche_OpenBrut();
    void Affiche_Selection();
    void Refresh_Map();
    void Maj_Tree();
    void Affiche_Cmd();
    void Cache_Cmd();
    void Cache_Sky_Copy() {}
    void Rever_Copie();
    void Sky_Copy();

    // The window as the main window's button and the recent-file entry show it: full screen.
    static W_OpenGeo *showWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_OpenGeo>;
    W_OpenGeo();
    void createControls();
    void wireControls();
    void AddMenuHandlers();
    void Event_Open();
    // Loads the library's map page file into the web view; false when it cannot be read.
    bool loadMapPage();
    bool pageReady() const;

    struct Controls
    {
        QPushButton *bt_Open, *bv_Close;
        MapView *HTMLViewer1;
        QFrame *Rect_Wait;
        QLabel *Label1;
        QFrame *Rect_Haut;
        QPushButton *bt_AnnulSelect, *bt_ValidSelect, *bt_Selection;
        QFrame *Rect_Limite;
        QLabel *Lb_m;
        QLineEdit *tx_Limite;
        QLabel *Lb_Limite;
        QTreeWidget *TreeView1;
        QFrame *Rect_Actu;
        QPushButton *bt_RefreshMap;
        QFrame *Rect_GPS;
        QPushButton *bt_Reversale, *bt_Skytraxx;
        QFrame *Rect_SkyCopy;
        QLineEdit *tx_Sky_fName;
        QPushButton *bt_Sky_Go;
        QFrame *Rect_Disque;
        QPushButton *bt_Fusion, *bt_Export, *bt_Draw;
        QFrame *Rect_ficName;
        QLabel *Lb_FicName;
        QFrame *Rect_Draw;
        QPushButton *Bt_Draw_Rec;
    };
    Controls c{};
    Anchors *anchors = nullptr;
};

// The flight list of the main window, the loaded flight and the flight panel.
#include "main/W_Main.h"

#include "app/App.h"
#include "app/Openers.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "flight/W_Vol.h"
#include "flight/W_VolManu.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightList.h"
#include "main/FlightListWidget.h"
#include "main/OnlineViewer.h"
#include "main/SelectedFlight.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "photos/FlightPhoto.h"
#include "photos/PhotoFiles.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace {
// Positions in wPanel. They must follow the order in which buildControls adds the tabs, because
// wPanel_Change tells the tabs apart by these numbers alone.
constexpr int TabMap = 0;
constexpr int TabDetails = 1;
constexpr int TabPhoto = 2;
constexpr int TabVisuGPS = 3;
constexpr int TabEdit = 4;
constexpr int TabMail = 5;

// True when the work folder's photo folder of that name holds a JPEG file.
bool Verif_Photo(const QString &name)
{
    // Counts the photos on disk at each call, so the answer follows files added or removed since.
    return Liste_Photos(flightPhotoFolder(app().Wpath, name)) > 0;
}

// Draws the flight's photo in the photo tab's canvas, unscaled at its offsets.
class CanvasPainter : public QObject
{
public:
    // Takes the canvas pointer at construction, so Canvas1 must exist by then. The main window is
    // its parent and deletes it.
    CanvasPainter(W_Main *main) : QObject(main), main(main), canvas(main->Canvas1()) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The canvas still sends events while the main window's destructor deletes it; only a
        // paint, which never comes then, may reach into the window.
        if (event->type() == QEvent::Paint && watched == canvas && !main->PictCanvas.isNull()) {
            QPainter g(canvas);
            g.drawImage(QPoint(main->PictCanvasW, main->PictCanvasH), main->PictCanvas);
        }
        // False passes the event on, so the canvas still handles it as usual.
        return false;
    }

private:
    W_Main *main;
    QWidget *canvas;
};
} // namespace

// Connects the list, the tabs and the edit buttons to their handlers. The controls must have been
// built, and it must run once per window: a second call would connect each signal twice and
// install a second painter.
void W_Main::bindFlightList()
{
    connect(c.Lst_Vol, &QTreeWidget::itemSelectionChanged, this, &W_Main::Lst_Vol_Change);
    connect(c.Lst_Vol, &FlightListWidget::contextMenuWanted, this, &W_Main::Lst_Vol_CellClick);
    connect(c.Lst_Vol, &FlightListWidget::keyboardMenuWanted, this, &W_Main::Menu_Contextuel);
    connect(c.wPanel, &QTabWidget::currentChanged, this, [this] { wPanel_Change(); });
    connect(c.Bt_Edit_OK, &QPushButton::clicked, this, &W_Main::Bt_Edit_OK_Action);
    connect(c.Bt_Edit_Cancel, &QPushButton::clicked, this, &W_Main::Bt_Edit_Cancel_Action);
    connect(c.pbFicheSite, &QPushButton::clicked, this, &W_Main::pbFicheSite_Action);
    c.Canvas1->installEventFilter(new CanvasPainter(this));
    // The hook captures no window and asks for the open one at each call, because it can outlive
    // this window.
    mainListHooks().rebuildList = [](int row, qint64) {
        if (W_Main *main = W_Main::ifOpen())
            main->Maj_Carnet(row);
    };
    closeEditTab();
}

// The counterpart of Param_Cache: Maj_Carnet calls this one when there are flights to show and the
// other when there are none.
void W_Main::Param_Affiche()
{
    for (QWidget *w : std::initializer_list<QWidget *>{c.Lst_Vol, c.MapViewer, c.wPanel})
        w->setVisible(true);
    showTotalsPanels();
}

// An empty result means no particular year. It is returned both when nothing is chosen and when
// the entry with text 177 is.
QString W_Main::chosenYear() const
{
    if (c.PopupYear->currentIndex() < 0)
        return {};
    const QString text = c.PopupYear->currentText();
    return text == app().T(177) ? QString() : text;
}

// Rebuilds the list from the database, selects the given row and loads its flight. The operations
// that change flights end here, so that list, totals, chart and panels agree again.
void W_Main::Maj_Carnet(int row)
{
    App &a = app();
    // Removing, adding and selecting rows can fire the selection signal. The flag makes
    // Lst_Vol_Change ignore it, so a refill decodes one flight, at the end. Every way out must
    // clear it, or later selections would load nothing.
    Maj_Liste_Carnet = true;
    c.Lst_Vol->removeAllRows();
    c.Lst_Carnet->clear();
    std::optional<QList<FlightListEntry>> entries;
    if (a.db.isValid() && a.db.isOpen())
        entries = readFlightList(a.db, chosenYear());
    // A closed database and a year without flights end the same way, with the panels hidden.
    if (!entries || entries->isEmpty()) {
        Param_Cache();
        Maj_Liste_Carnet = false;
        return;
    }
    Param_Affiche();
    QList<FlightListRow> rows;
    rows.reserve(entries->size());
    FlightListRowMaker flightListRow;
    for (const FlightListEntry &e : std::as_const(*entries)) {
        // A minus sign in the stored duration, as in "-01:30", sends the flight through
        // Corrige_Negatif, whose result is shown instead. Other durations are formatted from the
        // entry itself.
        const QString duration = e.durationText.contains(QLatin1Char('-'))
                                     ? Corrige_Negatif(a.db, QString::number(e.id))
                                     : listDuration(e);
        rows.append(flightListRow(e, duration));
    }
    c.Lst_Vol->setRows(rows);
    // Taken from the entries just read, so with a year chosen Change_Voile offers only the gliders
    // of that year.
    a.Tb_Voiles = gliderNames(*entries);
    c.Lst_Vol->selectOnly(row);
    if (row > 0)
        c.Lst_Vol->scrollToRow(row);
    c.Lst_Vol->setFocus();
    Openers::open(MainOpeners::TotalsMonthly);
    Openers::open(MainOpeners::TotalsGliders);
    redrawChart();
    Maj_Liste_Carnet = false;
    // The selection is read back instead of trusting the parameter: after a deletion or a change
    // of year the row may no longer exist, and then no flight is loaded.
    const int selected = c.Lst_Vol->selectedRow();
    if (selected >= 0)
        Decode_Vol_Carnet(selected);
}

void W_Main::Lst_Vol_Change()
{
    if (Maj_Liste_Carnet)
        return;
    const int row = c.Lst_Vol->selectedRow();
    if (row >= 0)
        Decode_Vol_Carnet(row);
}

// Clearing editedFlight is what locks the tab: Bt_Edit_OK_Action refuses to save without it.
// Disabling the fields only shows that state.
void W_Main::closeEditTab()
{
    for (QWidget *w : std::initializer_list<QWidget *>{c.Tx_Edit_Engin, c.Tx_Edit_Comment, c.Bt_Edit_OK,
                                                         c.Bt_Edit_Cancel})
        w->setEnabled(false);
    c.Tx_Edit_Engin->clear();
    c.Tx_Edit_Comment->clear();
    c.lb_Nom_Site->clear();
    c.lb_Pays->clear();
    editedFlight.clear();
}

// Loads the row's flight into CurrTrace and fills the edit tab, photo and map from it. Id_Vol
// changes first, so each failing path closes the edit tab, which still holds the previous flight.
// flightLoaded is emitted only when the flight could be shown.
void W_Main::Decode_Vol_Carnet(int row)
{
    App &a = app();
    Id_Vol = c.Lst_Vol->rowTag(row);
    // Must be compared before outliersFlight is overwritten. Only the last flight is remembered:
    // reloading flight 12 does not ask again, but going to 13 and back to 12 does.
    const bool shownAgain = outliersFlight == Id_Vol;
    outliersFlight = Id_Vol;
    const std::optional<StoredFlight> stored = readStoredFlight(a.db, Id_Vol);
    if (!stored) {
        // The panels would go on showing another flight than the one Id_Vol names.
        closeEditTab();
        return;
    }
    CurrTrace = trackOfStoredFlight(Id_Vol, *stored);
    // Without track text there is only the take-off to mark on the map, and nothing to decode or
    // to check for outliers or offset.
    if (CurrTrace->ficIGC.isEmpty()) {
        Maj_Map_NoIGC();
        setPhotoTab(stored->photo);
        Maj_Tab_Edit(stored->country, stored->comment);
        emit flightLoaded(Id_Vol);
        return;
    }
    // The text that could not be decoded goes to the clipboard before the message appears, so the
    // user can paste it elsewhere.
    if (!CurrTrace->Decodage) {
        QGuiApplication::clipboard()->setText(CurrTrace->ficIGC);
        Message_OK(a.T(165));
        closeEditTab();
        return;
    }
    // The threshold itself is still accepted: with a threshold of 10, a track with 10 outliers
    // passes and one with 11 brings up the question.
    if (a.Seuil_Aberrants < CurrTrace->NbPointsAberr) {
        // Asked once per flight: the list is refilled after Preferences, an SQL statement or a
        // stored photo, and the same flight comes back with the answer already given.
        if (!shownAgain)
            outliersLeftOut = Question_OK_Annuler(QString::number(CurrTrace->NbPointsAberr) + QLatin1Char(' ') + a.T(392)
                                                  + QLatin1Char('\n') + a.T(607));
        // Applied on every load, also when the question is skipped, because CurrTrace has just
        // been rebuilt with all its points.
        if (outliersLeftOut)
            CurrTrace->Verif_Tb_Tot_Points(false, true);
    }
    if (offsetNeedsCheck(stored->utc))
        Maj_OldUTC(row);
    Maj_Tab_Edit(stored->country, stored->comment);
    setPhotoTab(stored->photo);
    Maj_Map();
    const bool hasPhotos = Verif_Photo(CurrTrace->SuggNomTrace());
    c.Bv_Photo->setIcon(QPixmap::fromImage(hasPhotos ? a.Diapo3() : a.Exiftool()));
    // Replaces the tool tip Traduction gave the button, according to whether this track's photo
    // folder holds pictures.
    c.Bv_Photo->setToolTip(a.T(hasPhotos ? 461 : 457));
    c.Bv_Photo->update();
    emit flightLoaded(Id_Vol);
}

void W_Main::setPhotoTab(const QString &photo)
{
    // Maj_Tab_Photo: a stored photo is shown centred and unscaled, with its tab in front; the
    // tab comes first, so that the canvas has its shown size.
    const CanvasPhoto decoded = Maj_Tab_Photo(photo, c.Canvas1->size());
    // The first decoding only tells whether there is a picture, the second computes the offsets
    // for the final canvas size. Switching tabs calls wPanel_Change, which does nothing for these
    // two.
    c.wPanel->setCurrentIndex(decoded.picture.isNull() ? TabMap : TabPhoto);
    const CanvasPhoto shown = Maj_Tab_Photo(photo, c.Canvas1->size());
    PictCanvas = shown.picture;
    PictCanvasW = shown.x;
    PictCanvasH = shown.y;
    CurrPicture = PictCanvas;
    c.Bv_Img_Del->setVisible(!PictCanvas.isNull());
    c.Canvas1->update();
}

// Brings the stored offset in line with the decoded track, and the date too when offsetRewriteFor
// asks for it. Only in that case do the cells change: column 0 keeps the full date and time as its
// tag, column 1 shows the short take-off time.
void W_Main::Maj_OldUTC(int row)
{
    const OffsetRewrite what = offsetRewriteFor(*CurrTrace, c.Lst_Vol->cellText(row, 1));
    if (what == OffsetRewrite::None)
        return;
    if (what == OffsetRewrite::OffsetAndDate) {
        c.Lst_Vol->setCellTag(row, 0, CurrTrace->Date_Vol->sqlDateTime());
        c.Lst_Vol->setCellText(row, 1, shortTakeoffTime(*CurrTrace));
    }
    const QString error = writeOffsetRewrite(app().db, Id_Vol, *CurrTrace, what);
    if (!error.isEmpty())
        Message_OK(error);
}

void W_Main::Maj_Tab_Edit(const QString &country, const QString &comment)
{
    for (QWidget *w : std::initializer_list<QWidget *>{c.Tx_Edit_Engin, c.Tx_Edit_Comment, c.Bt_Edit_OK,
                                                         c.Bt_Edit_Cancel})
        w->setEnabled(true);
    // Ties the field contents to this flight; saving and cancelling both compare it with Id_Vol.
    editedFlight = Id_Vol;
    c.Tx_Edit_Engin->setText(CurrTrace->sVoile);
    c.lb_Nom_Site->setText(CurrTrace->sSite);
    c.lb_Pays->setText(country);
    c.Tx_Edit_Comment->setPlainText(comment);
}

// Data_PM prepares the track's data before Html_PM builds the page. An empty result leaves the map
// view on the page it had.
void W_Main::Maj_Map()
{
    LeafMap map;
    map.LeafTrace = CurrTrace;
    map.Data_PM(true);
    const QString page = map.Html_PM();
    if (page.isEmpty())
        return;
    c.MapViewer->setVisible(true);
    c.MapViewer->showPage(map.BuiltPage);
}

void W_Main::Maj_Map_NoIGC()
{
    LeafMap map;
    map.Tb_Coord.push_back(takeoffMarker(*CurrTrace));
    const QString page = map.Html_Marker();
    if (page.isEmpty())
        return;
    c.MapViewer->setVisible(true);
    c.MapViewer->showPage(map.BuiltPage);
}

// The details and VisuGPS tabs work like buttons: with a decoded track they start their action and
// the panel returns to the map. That return calls this method again, with the map's index, which
// has no case, so it ends there.
void W_Main::wPanel_Change()
{
    App &a = app();
    switch (c.wPanel->currentIndex()) {
    case TabDetails:
        if (CurrTrace && CurrTrace->Decodage) {
            a.Thread_Trace = CurrTrace;
            Openers::open(MainOpeners::FlightView);
            c.wPanel->setCurrentIndex(TabMap);
        }
        break;
    case TabVisuGPS:
        if (CurrTrace && CurrTrace->Decodage) {
            Lance_VisuGPS();
            c.wPanel->setCurrentIndex(TabMap);
        }
        break;
    case TabEdit:
        // Only a flight without a track is sent to the manual window; for the others the edit tab
        // itself is used.
        if (CurrTrace && CurrTrace->ficIGC.isEmpty() && !Id_Vol.isEmpty()) {
            W_VolManu *manual = W_VolManu::instance();
            manual->Id_Vol = Id_Vol.toLongLong();
            manual->pListeIndex = c.Lst_Vol->selectedRow();
            manual->Ini_VolManu(0);
        }
        break;
    case TabMail: {
        const int row = c.Lst_Vol->selectedRow();
        // The photo box is offered only when the row's column 5 carries the tag "Photo".
        c.ch_Mail_Photo->setVisible(row >= 0 && c.Lst_Vol->cellTag(row, 5).toString() == QLatin1String("Photo"));
        // With no address in MailPilote, whatever was typed in the field stays.
        if (!a.MailPilote.isEmpty())
            c.tx_Mail_From->setText(a.MailPilote);
        break;
    }
    default:
        break;
    }
}

void W_Main::Bt_Edit_OK_Action()
{
    // The tab holds the values of the flight it was filled for; it is closed when that flight
    // could not be loaded, and never written into another.
    if (editedFlight.isEmpty() || editedFlight != Id_Vol || !c.Bt_Edit_OK->isEnabled())
        return;
    // Site, country, comment and glider are all plain strings, so the compiler would not notice
    // two of them swapped.
    const QString error = saveFlightEdits(app().db, editedFlight, c.lb_Nom_Site->text(), c.lb_Pays->text(),
                                          c.Tx_Edit_Comment->toPlainText(), c.Tx_Edit_Engin->text());
    if (!error.isEmpty())
        Message_OK(error);
    // Runs after a failed save as well, which puts the stored values back into the fields. Without
    // a selection, row -1 becomes 0.
    Maj_Carnet(qMax(0, c.Lst_Vol->selectedRow()));
}

// Reads the stored flight again instead of using CurrTrace, and only when the tab really belongs
// to the current flight.
void W_Main::Bt_Edit_Cancel_Action()
{
    if (W_Vol *record = W_Vol::ifOpen())
        record->close();
    if (!CurrTrace || editedFlight != Id_Vol)
        return;
    // Back to the flight's stored values.
    if (const std::optional<StoredFlight> stored = readStoredFlight(app().db, Id_Vol)) {
        c.Tx_Edit_Engin->setText(stored->glider);
        c.lb_Nom_Site->setText(stored->site);
        c.lb_Pays->setText(stored->country);
        c.Tx_Edit_Comment->setPlainText(stored->comment);
    }
}

void W_Main::pbFicheSite_Action()
{
    Edite_Site();
}

void W_Main::Lance_VisuGPS()
{
    if (CurrTrace)
        launchOnlineViewer(CurrTrace);
}

// The callback holds its own share of the track, so it stays alive and unchanged in hand even if
// another flight is loaded before the servers answer.
void launchOnlineViewer(std::shared_ptr<const TraceIGC> track)
{
    if (!track)
        return;
    App &a = app();
    // The windows go on while the servers are asked; a new request replaces one still awaited.
    static QPointer<QObject> pending;
    // Deleting null is harmless on the first call, and QPointer turns null by itself once the
    // object has gone.
    delete pending;
    pending = new QObject(QCoreApplication::instance());
    viewerServersAnswer(QUrl(a.ServerURL), QUrl(a.VisuURL), pending, [track](bool reachable) {
        // deleteLater waits for the event loop, so the object is not destroyed while its own
        // callback is running.
        if (pending)
            pending->deleteLater();
        if (reachable)
            handToOnlineViewer(*track);
        else if (!app().internetAvailable)
            Message_OK(app().T(382) + QLatin1Char('\n') + app().T(503));
        else
            Message_OK(app().T(503));
    });
}

void handToOnlineViewer(const TraceIGC &track)
{
    App &a = app();
    QString file;
    try {
        // A file that cannot be written is reported to the user. Other exceptions and an empty
        // file name end the hand-over without a message.
        file = track.Export_Visu();
    } catch (const FileWriteError &e) {
        Message_OK(unwrittenFileMessage(e));
        return;
    } catch (const std::exception &) {
        return;
    }
    if (file.isEmpty())
        return;
    // Set before either window opens, because neither receives the file name as an argument.
    a.UploadIGC = file;
    if (a.VisuGPSNav) {
        Openers::open(MainOpeners::UploadIGC);
        return;
    }
    // The window gets its texts as compact JSON whose keys are names of its labels, so they must
    // be spelled exactly like this.
    const ViewerSummary s = viewerSummary(track);
    Openers::open(MainOpeners::VisuGPS,
                  QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("Lb_1"), s.line1},
                                                              {QStringLiteral("Lb_2"), s.line2},
                                                              {QStringLiteral("lb_Doarama"), a.T(646)}})
                                        .toJson(QJsonDocument::Compact)));
}

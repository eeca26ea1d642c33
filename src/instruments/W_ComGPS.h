#pragma once

#include "common/SingleWindow.h"
#include "instruments/FlightListParts.h"
#include "instruments/InstrumentFlights.h"
#include "instruments/SerialEngine.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class SerialLink;
class TraceIGC;

// The waypoint manager's entries that waypoint transfers end in.
namespace WaypointOpeners {
// Argument: the waypoint sentences an instrument sent; the manager (opened when closed) reads
// them into its list.
inline const QString Answer = QStringLiteral("W_Balises_Full.Retour_GPS");
// Argument: a volume instrument's waypoint folder, whose files the reader lists.
inline const QString ReadVolume = QStringLiteral("W_Balises_R_USB");
// Argument: a JSON object {"folder": the waypoint folder, "idGPS": the instrument code}; the
// writer asks for a file name and writes the manager's list there.
inline const QString WriteVolume = QStringLiteral("W_Balises_W_USB");
} // namespace WaypointOpeners

// The instrument download window: the pilot picks an instrument, the window asks it who it is
// on the chosen serial port, lists its flights marked NEW (ticked) or OLD against the logbook,
// and downloads the ticked flights into the logbook one after the other, or shows the selected
// one in the track preview.
//
// Every step reads and rewrites the request word GPS_Question: the caller's "lvol", then the
// identification ("Test620"), the family's list ("lvol620"), a download ("vol620") and the list
// word again once a download has ended, whichever way. The serial exchange runs on the
// engine's signals: the window never waits for the instrument.
//
// Served so far: the serial instruments 6020/6030, 6015 and the older Flymaster (whose flights
// come as binary packets, decoded by flymDecode), and the instruments mounted as volumes
// (Flynet, Oudie, Element, Sensbox, Connect, C Pilot Evo; the Syride's own window; the Skytraxx 2
// and 3 through their reading job, flight window and waypoint windows), and the newer Flymaster
// through the companion program `avionics`. Waypoints ("Rwayp", "Wwayp") go to and from the
// serial instruments and the companion here; an answer goes to the waypoint manager and the
// volume instruments' requests open its reader or writer (WaypointOpeners). The other entries of
// the instrument list are disabled.
class W_ComGPS : public QMainWindow, public SingleWindow<W_ComGPS>
{
    Q_OBJECT

public:
    // A volume instrument's rows keep the file's path in the reference column and the SQL date
    // of its first fix in the last one.
    enum Column { NumberColumn = 0, StartColumn = 1, DurationColumn = 2, MarkColumn = 3, ReferenceColumn = 4,
                  SqlDateColumn = 5 };
    static constexpr int WindowWidth = 381;
    static constexpr int ClosedHeight = 140; // the instrument row and the status
    static constexpr int ListHeight = 425;   // with the flight list and its buttons
    static constexpr int CompanionCode = 11; // the newer Flymaster, served by `avionics`
    static constexpr int FlynetCode = 3;

    ~W_ComGPS() override;

    // A caller's request ("lvol", "Rwayp", "Wwayp"): the window is opened or brought to the
    // front, the request handed over and the pilot's usual instrument selected (the prompt
    // entry when there is none), which starts the exchange.
    static W_ComGPS *openWithRequest(const QString &request);
    // Selects an instrument as a caller does: the change step runs even when that entry was
    // already selected.
    void selectInstrument(int code);
    // Whether the window serves an instrument code yet.
    static bool serves(int code);

    // ---- State shared by the steps ------------------------------------------------------
    QString GPS_Question;
    QString GPS_Question_First;
    QString sRep;            // the last answer's text
    bool GPS_Fin_Reponse = false;
    QList<QByteArray> Fly_Packet;
    QList<GPS_Vol> Tb_Vol_Load;
    bool Maj_Carnet = false;
    int TimerLong = 1;
    int nb_Maj = 0;
    QStringList Tb_Wp620, Tb_Wp615, Tb_WpFly;
    std::unique_ptr<TraceIGC> TraceUSB; // the volume file being stored
    QString SerialAvionics;             // the companion's identification of its last success

    // ---- Controls -----------------------------------------------------------------------
    QComboBox *PopGPS() const { return popGps; }
    QLabel *CanLed() const { return led; }
    QToolButton *bvConfig() const { return config; }
    QToolButton *bv_Retry() const { return retry; }
    QComboBox *PopSerial() const { return popSerial; }
    QLabel *lb_Port() const { return portLabel; }
    QLabel *GPS_Retour() const { return status; }
    QProgressBar *ProgressBar1() const { return progress; }
    QPushButton *pb_Unselect() const { return unselect; }
    QPushButton *pb_Vol_Sec() const { return simpleView; }
    QPushButton *pb_Maj() const { return update; }
    QTableWidget *Lsb_Vols() const { return list; }
    SerialLink &Serial1() const { return *link; }
    SerialEngine &engine() const { return *serial; }

    // ---- Life cycle ---------------------------------------------------------------------
    void Event_Open();
    void Traduction();
    void AddMenuHandlers();

    // ---- Instrument choice and detection ---------------------------------------------------
    void PopGPS_Change();
    void CanLed_DoubleClick();
    void AskGPS(int code);
    // The second step: the LED, then the caller's request named for the instrument.
    void RepGPS(int code, bool found);

    // ---- The serial exchange ------------------------------------------------------------
    // Fills the port pop-up as the window opens and finds the remembered port's row.
    void PopSerial_Open();
    // Opens the chosen port and starts the identification.
    void PopSerial_Change();
    // Refills the port pop-up with no port chosen.
    void List_Serie();
    void bv_Retry_Action();
    // Sends the request named by GPS_Question.
    void Question_GPS();
    // Handles a complete (or timed-out) answer.
    void Retour_GPS(const SerialEngine::Answer &answer);
    bool Nouvel_Essai();

    // ---- The flight list and the download queue --------------------------------------------
    void pb_Unselect_Action();
    void pb_Maj_Action();
    void pb_Vol_Sec_Action();
    // Shows one downloaded flight in the track preview, never storing it.
    void Vol_Sec_IGC(const QString &text);

    // ---- Instruments mounted as volumes ---------------------------------------------------
    // A Flynet XC found: its configuration button, and the offer of a newer firmware.
    void flynetFound();
    // Reads the vario's configuration into its settings window.
    void bvConfig_Action();
    static bool isVolumeInstrument(int code);
    // Lists the IGC files of the instrument's flight folder, newest day first.
    void List_USB_Vols(int code);
    // Shows the selected file ("volUSB").
    void Vol_sec_USB();
    // Stores the ticked files ("carnetUSB").
    void Maj_Carnet_USB();
    // Reads one IGC or GPX file into TraceUSB; true when it decoded.
    bool Decodage_Complet(const QString &path);
    // ---- The newer Flymaster, through the companion program ---------------------------------
    // Runs the companion once on a port; 0, or the code to report (avionicsMessage).
    int Avionics_Com(const QString &port, const QString &op);
    // Fills the list from the exchange file the probe left ("lvolSD").
    void Avionics_List();
    // Stores the ticked flights, each asked for in turn ("carnetFlySD").
    void Avionics_Maj();
    // Shows the selected flight ("volFlySD").
    void Vol_sec_FlySD();

    // ---- Waypoints -----------------------------------------------------------------------
    static bool isWaypointRequest(const QString &request);
    // Sends the waypoint request (a read, or the next step of an upload).
    void questionWaypoints();
    // Handles the answer of a waypoint request.
    void waypointAnswer(const SerialEngine::Answer &answer);
    // The companion's waypoint read and write ("RwaypSD", "WwaypSD").
    void Avionics_Wayp_R();
    void Avionics_Wayp_W();

    // The notice that a first access to a volume can be long.
    void Warning_Long_On();
    void Warning_Long_Off();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_ComGPS>;
    W_ComGPS();

    void buildControls();
    void setContentHeight(int height);
    int instrumentCode() const;
    void showRequestStatus(const QString &text);
    void hideStatus();
    // Ends the exchange in progress, if any, with the request word of the step before it.
    void dropExchange();
    void lineLost();
    void answerTooLong();
    void updateButtons();
    void fillFlightList(SerialFamily family, const QByteArray &answer);
    void takeFlight(SerialFamily family);
    // Ends a download loop that stopped early: the list word again, the main list refreshed
    // when flights were stored before the stop.
    void stopDownloads(SerialFamily family);
    void setWaitCursor(bool on);
    GPS_Vol queued(SerialFamily family, int row) const;
    bool askPilot();
    void askVolume(int code);
    void serveVolume(int code);
    // One line saying that the volume instrument of `code` is not mounted.
    void tellNotMounted(int code);
    void askCompanion();
    void serveCompanion();
    QString companionFlight(int row);
    // The 6020/6030 upload: its lines one by one, 300 ms apart.
    void sendWaypointLine620(int index);
    // Ends a waypoint transfer: what was written reaches the line, then the window closes.
    void endWaypointTransfer();

    QComboBox *popGps;
    QLabel *led;
    QToolButton *config;
    QToolButton *retry;
    QComboBox *popSerial;
    QLabel *portLabel;
    QLabel *status;
    QProgressBar *progress;
    QPushButton *unselect;
    QTableWidget *list;
    QPushButton *simpleView;
    QPushButton *update;
    SerialLink *link;
    SerialEngine *serial;
    bool waitCursor = false;
    int storedThisRun = 0;
};

/*
 * Runs the window in which the pilot picks an instrument and, where needed, a serial port, and
 * carries a request such as a flight list through to the device. PopGPS_Change either shows the
 * port box or goes straight to AskGPS; for a serial instrument PopSerial_Change opens the port
 * first. AskGPS sends the identification request or looks for the volume, and RepGPS takes the
 * outcome, colours the led and goes on with the request. GPS_Question holds the request in hand
 * and is overwritten by the identification, so PopSerial_Change first saves it in
 * GPS_Question_First.
 */
#include "instruments/W_ComGPS.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/FlightListParts.h"
#include "instruments/SerialLink.h"
#include "main/W_Main.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Every cell of a row takes the colour of the row's mark, white while the row is selected.
class MarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Reads the mark from the model, so its column need not be visible. Both text roles are set
    // because the style picks one or the other by the selection state; a mark without a colour
    // keeps the usual palette.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString mark = index.sibling(index.row(), W_ComGPS::MarkColumn).data().toString();
        const bool selected = option->state & QStyle::State_Selected;
        if (const std::optional<QColor> colour = markColour(mark, selected)) {
            option->palette.setColor(QPalette::Text, *colour);
            option->palette.setColor(QPalette::HighlightedText, *colour);
        }
    }
};

QPixmap picture(const QImage &image)
{
    return QPixmap::fromImage(image);
}
} // namespace

// The order matters: the link exists before the engine that refers to it, the menu is installed
// before setContentHeight measures it, and the controls are built before Event_Open fills them.
W_ComGPS::W_ComGPS() : link(new SerialPortLink(this))
{
    serial = new SerialEngine(*link, this);
    // Closing destroys the window, so a pointer to it is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_ComGPS"));
    setWindowTitle(QStringLiteral("GPS"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    AddMenuHandlers();
    buildControls();
    connect(serial, &SerialEngine::answered, this, &W_ComGPS::Retour_GPS);
    connect(serial, &SerialEngine::lineLost, this, &W_ComGPS::lineLost);
    // Over the window that opens it.
    if (QWidget *opener = QApplication::activeWindow()) {
        const QRect frame = opener->frameGeometry();
        // Centred for the height with the flight list, not for the closed height that Event_Open
        // sets next.
        move(frame.center() - QPoint(WindowWidth / 2, ListHeight / 2));
    }
    Event_Open();
    show();
}

// The override cursor belongs to the whole application and would outlive a window destroyed while
// it waits.
W_ComGPS::~W_ComGPS()
{
    setWaitCursor(false);
}

void W_ComGPS::buildControls()
{
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    Placer p;
    popGps = p.popup(panel, "PopGPS", {36, 33, 118, 20});
    led = p.label(panel, "CanLed", {157, 34, 22, 22});
    led->setPixmap(picture(app().Led_red()));
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    led->installEventFilter(this);
    led->hide();
    config = p.make<QToolButton>(panel, "bvConfig", {10, 33, 22, 22});
    config->setIcon(picture(app().Configuration()));
    config->hide();
    retry = p.make<QToolButton>(panel, "bv_Retry", {189, 27, 31, 34});
    retry->setIcon(picture(app().Refresh()));
    retry->setIconSize(QSize(24, 24));
    retry->hide();
    popSerial = p.popup(panel, "PopSerial", {227, 33, 134, 20});
    popSerial->hide();
    portLabel = p.label(panel, "lb_Port", {197, 53, 171, 20});
    QFont small = portLabel->font();
    small.setPointSize(9);
    portLabel->setFont(small);
    portLabel->hide();
    status = p.label(panel, "GPS_Retour", {8, 68, 365, 25});
    status->hide();
    progress = p.make<QProgressBar>(panel, "ProgressBar1", {97, 93, 194, 20});
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->hide();
    unselect = p.button(panel, "pb_Unselect", {146, 139, 88, 22});

    list = flightList(panel, {.name = "Lsb_Vols", .at = QRect(51, 187, 280, 173), .columns = 6,
                              .selection = QAbstractItemView::SingleSelection,
                              .verticalBar = Qt::ScrollBarAlwaysOn, .hiddenFrom = MarkColumn});
    list->setItemDelegate(new MarkDelegate(list));

    simpleView = p.button(panel, "pb_Vol_Sec", {20, 383, 158, 22});
    update = p.button(panel, "pb_Maj", {197, 383, 158, 22});

    connect(popGps, &QComboBox::currentIndexChanged, this, [this] { PopGPS_Change(); });
    connect(popSerial, &QComboBox::currentIndexChanged, this, [this] { PopSerial_Change(); });
    connect(retry, &QToolButton::clicked, this, &W_ComGPS::bv_Retry_Action);
    connect(config, &QToolButton::clicked, this, &W_ComGPS::bvConfig_Action);
    connect(unselect, &QPushButton::clicked, this, &W_ComGPS::pb_Unselect_Action);
    connect(simpleView, &QPushButton::clicked, this, &W_ComGPS::pb_Vol_Sec_Action);
    connect(update, &QPushButton::clicked, this, &W_ComGPS::pb_Maj_Action);
}

// `height` is that of the content below the menu; the menu's own height is added to it.
void W_ComGPS::setContentHeight(int height)
{
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(WindowWidth, height + bar);
}

void W_ComGPS::Event_Open()
{
    setContentHeight(ClosedHeight);
    Traduction();
    list->setColumnWidth(NumberColumn, 50);
    list->setColumnWidth(StartColumn, 150);
    list->setColumnWidth(DurationColumn, 70);
    {
        // Adding the first entry to an empty box makes it current, and the signal would start
        // PopGPS_Change before the pilot has chosen.
        const QSignalBlocker quiet(popGps);
        popGps->clear();
        // The row of an entry serves as its instrument code throughout the window, so the order of
        // GPS_List must match the codes.
        popGps->addItems(app().GPS_List);
        // Entries whose instruments the window does not serve yet cannot be chosen.
        if (auto *model = qobject_cast<QStandardItemModel *>(popGps->model()))
            for (int code = 1; code < model->rowCount(); ++code)
                if (!serves(code))
                    model->item(code)->setEnabled(false);
        // With no current row, choosing any entry, the first one included, counts as a change and
        // reaches PopGPS_Change.
        popGps->setCurrentIndex(-1);
    }
    PopSerial_Open();
    updateButtons();
}

void W_ComGPS::Traduction()
{
    const App &a = app();
    portLabel->setText(a.T(TextSelectPort));
    status->setText(a.T(TextGpsAnswer));
    update->setText(a.T(TextUpdateLogbook));
    update->setToolTip(a.T(TextUpdateLogbookTip));
    unselect->setText(a.T(TextUnselect));
    simpleView->setText(a.T(TextSimpleView));
    simpleView->setToolTip(a.T(TextSimpleViewTip));
}

void W_ComGPS::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.installOn(this);
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
    // "About" is the application's own handler: every window shows the same about box.
}

W_ComGPS *W_ComGPS::openWithRequest(const QString &request)
{
    W_ComGPS *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    // Set before the instrument is selected, because the selection can start the exchange at once
    // and the request is read from this member.
    w->GPS_Question = request;
    const int usual = app().MonGPS;
    // A usual instrument outside the list falls back on entry 0, which asks nothing: with 15
    // entries, 14 is taken and 15 gives 0.
    w->selectInstrument(usual > 0 && usual < w->popGps->count() ? usual : 0);
    return w;
}

// The combo box sends no signal when the index stays the same, so the handler is called directly;
// otherwise a new request for the instrument already shown would not start.
void W_ComGPS::selectInstrument(int code)
{
    if (popGps->currentIndex() == code)
        PopGPS_Change();
    else
        popGps->setCurrentIndex(code);
}

bool W_ComGPS::serves(int code)
{
    // Code 10 is decided here alone, by whether an opener is registered for it, whatever the tests
    // below would say.
    if (code == 10)
        return Openers::has(MainOpeners::Syride);
    return familyOfCode(code) != SerialFamily::None || isVolumeInstrument(code) || code == CompanionCode;
}

int W_ComGPS::instrumentCode() const
{
    return popGps->currentIndex();
}

void W_ComGPS::closeEvent(QCloseEvent *event)
{
    // Event_Close: the port goes with the window.
    serial->cancel();
    // Closed after the exchange is cancelled, so that the engine does not go on working with a
    // closed port.
    link->close();
    setWaitCursor(false);
    QMainWindow::closeEvent(event);
}

bool W_ComGPS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == led && event->type() == QEvent::MouseButtonDblClick) {
        CanLed_DoubleClick();
        // The double click is used up here; other events go on to the base class.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void W_ComGPS::setWaitCursor(bool on)
{
    // Override cursors form a stack, so one push must meet exactly one restore. A second restore
    // would take away a cursor set by another part of the application.
    if (on == waitCursor)
        return;
    waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---- Instrument choice and detection --------------------------------------------------------

void W_ComGPS::PopGPS_Change()
{
    // The led shows the outcome for the instrument chosen before, so it stays hidden until RepGPS
    // has a new one.
    led->hide();
    config->hide();
    dropExchange(); // an exchange with the instrument chosen before ends here
    const int code = instrumentCode();
    // The companion code follows the Flymaster branch because it needs a port choice too;
    // familyOfCode alone does not decide it.
    switch (code == CompanionCode ? SerialFamily::Flymaster : familyOfCode(code)) {
    case SerialFamily::Flytec6020:
    case SerialFamily::Flytec6015:
        portLabel->show();
        popSerial->show();
        break;
    case SerialFamily::Flymaster:
        portLabel->show();
        popSerial->show();
        // The remembered port is opened and asked at once, as if the pilot had chosen it.
        if (app().SerialIdx >= 0 && app().SerialIdx < popSerial->count()) {
            // As in selectInstrument, setting the index already shown gives no signal, so the
            // handler has to be called by hand.
            if (popSerial->currentIndex() == app().SerialIdx)
                PopSerial_Change();
            else
                popSerial->setCurrentIndex(app().SerialIdx);
        }
        break;
    case SerialFamily::None:
        // Volume instruments need no port and are looked for at once. Entry 0 and an empty choice
        // (-1) ask nothing.
        if (code > 0)
            AskGPS(code);
        break;
    }
}

void W_ComGPS::CanLed_DoubleClick()
{
    const int code = instrumentCode();
    // For a serial instrument the ports are read again and the pilot has to choose one; for the
    // others the detection is repeated directly.
    if (familyOfCode(code) != SerialFamily::None)
        List_Serie();
    else
        AskGPS(code);
}

void W_ComGPS::AskGPS(int code)
{
    const SerialFamily family = familyOfCode(code);
    if (isVolumeInstrument(code)) {
        askVolume(code);
        return;
    }
    if (code == CompanionCode) {
        askCompanion();
        return;
    }
    if (family == SerialFamily::None)
        return; // the companion program is not served yet
    // This overwrites the caller's request, so it must have been saved before AskGPS is called for
    // a serial instrument.
    GPS_Question = testRequest(family);
    Question_GPS();
}

void W_ComGPS::RepGPS(int code, bool found)
{
    // Drops the empty choice (-1), entry 0 and anything above 14 before the led is touched.
    if (code < 1 || code > 14)
        return;
    led->setPixmap(picture(found ? app().Led_Green() : app().Led_red()));
    led->show();
    if (!found) {
        // A volume that is missing also gets a message; for the other instruments the red led is
        // the only sign given here.
        if (isVolumeInstrument(code))
            tellNotMounted(code);
        return;
    }
    if (code == FlynetCode)
        flynetFound();
    if (isVolumeInstrument(code)) {
        serveVolume(code);
        return;
    }
    if (code == CompanionCode) {
        serveCompanion();
        return;
    }
    const SerialFamily family = familyOfCode(code);
    if (family == SerialFamily::None)
        return;
    // A general request gets the family's ending: "lvol" becomes "lvol620" for code 1. One that is
    // already named gives an empty text and is sent as it stands.
    const QString named = familyRequest(GPS_Question, family);
    if (!named.isEmpty())
        GPS_Question = named;
    Question_GPS();
}

// ---- Ports ----------------------------------------------------------------------------------

void W_ComGPS::PopSerial_Open()
{
    App &a = app();
    // Without this, filling the box would make its first port current and PopSerial_Change would
    // open it.
    const QSignalBlocker quiet(popSerial);
    popSerial->clear();
    popSerial->setCurrentIndex(-1);
    a.SerialIdx = -1;
    const QStringList names = serialPortNames();
    popSerial->addItems(names);
    popSerial->setCurrentIndex(-1);
    // The place of the remembered port among those present, or -1 when it is not plugged in:
    // "ttyUSB0" in {"ttyS0", "ttyUSB0"} gives 1. The box itself stays without a choice;
    // PopGPS_Change selects this row for the Flymaster branch.
    a.SerialIdx = a.SerialCom.isEmpty() ? -1 : int(names.indexOf(a.SerialCom));
}

void W_ComGPS::List_Serie()
{
    {
        // Its scope ends before PopSerial_Change is called, so that later choices by the pilot are
        // signalled again.
        const QSignalBlocker quiet(popSerial);
        popSerial->clear();
        popSerial->addItems(serialPortNames());
        popSerial->setCurrentIndex(-1);
    }
    PopSerial_Change(); // with nothing chosen it does nothing
    portLabel->show();
    popSerial->show();
}

void W_ComGPS::PopSerial_Change()
{
    if (popSerial->currentIndex() < 0)
        return;
    // The running exchange uses the same link, so it has to end before another port is opened on
    // it.
    dropExchange();
    if (instrumentCode() == CompanionCode) {
        // The companion program opens the device itself.
        retry->hide();
        GPS_Question_First = GPS_Question;
        AskGPS(CompanionCode);
        return;
    }
    // On failure the link's error code is shown and the retry button appears; the request in
    // GPS_Question is left as it was.
    if (!link->open(popSerial->currentText())) {
        Message_OK(app().T(TextCannotOpenPort) + QStringLiteral(" [Error : ") + QString::number(link->errorCode())
                   + QLatin1Char(']'));
        retry->show();
        return;
    }
    retry->hide();
    const int code = instrumentCode();
    // Without a serial instrument nothing is sent, but the port stays open.
    if (familyOfCode(code) == SerialFamily::None)
        return;
    // Saved here because AskGPS replaces GPS_Question with the identification word.
    GPS_Question_First = GPS_Question;
    portLabel->hide();
    AskGPS(code);
}

// Serial instruments get a fresh port list rather than a second attempt on the same port, since
// the device may have come back under another name.
void W_ComGPS::bv_Retry_Action()
{
    retry->hide();
    const int code = instrumentCode();
    if (familyOfCode(code) != SerialFamily::None)
        List_Serie();
    else
        AskGPS(code);
}

/*
 * Edits the XC vario's settings and registers the openers of both models. The data makes a round
 * trip: the opener loads CONFIG.TXT into the shared record, Traduction copies the record into the
 * controls, and Validation copies the controls back and has the file written. The record outlives
 * the window, and the Cancel button closes without touching it. Filling the window also looks for
 * a newer firmware, whose archive is kept for the New button.
 */
#include "instruments/flynet/W_Flynet.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/flynet/FlynetConfig.h"
#include "instruments/flynet/FlynetWindowParts.h"
#include "instruments/flynet/W_FlynetFN.h"
#include "main/W_Main.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

using namespace FlynetParts;

namespace {
// Starts at x 240, 10 pixels right of a number field that begins at 180 and is 50 wide. The colour
// goes through the palette's WindowText, the role a label draws its text with, so font and
// background stay as they are.
QLabel *hint(QWidget *parent, const char *name, int top, const QString &text)
{
    QLabel *l = label(parent, name, {240, top, 140, 20}, text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0xCC));
    l->setPalette(p);
    return l;
}
} // namespace

W_Flynet::W_Flynet()
{
    // Closing deletes the window and, through the panel, its controls; a pointer to any of them
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Flynet"));
    setMinimumSize(64, 64);
    resize(403, 440);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);

    const Header head = header(panel, QStringLiteral("Firmware 1.18"));
    firmware = head.firmware;
    update = head.update;

    // Rows are 28 pixels apart and bands leave a gap of 8: this one ends at 68 + 96 = 164 and the
    // next starts at 172. Another row therefore moves the bands and buttons below it and adds to
    // the window's height.
    band(panel, "Rectangle2", {10, 68, 383, 96});
    pilotLabel = label(panel, "LbPilote", {20, 77, 155, 20});
    pilot = nameField(panel, "txPilote", {180, 76, 200, 22});
    gliderLabel = label(panel, "LbVoile", {20, 105, 155, 20});
    glider = nameField(panel, "txVoile", {180, 104, 200, 22});
    bluetoothLabel = label(panel, "LbBluetooth", {20, 133, 155, 20});
    bluetooth = nameField(panel, "txBluetooth", {180, 132, 200, 22});

    band(panel, "Rectangle4", {10, 172, 383, 94});
    volumeLabel = label(panel, "vLbVolume", {20, 181, 225, 20});
    volume = popup(panel, "pmVolume", {250, 179, 130, 24}, volumes());
    connectedLabel = label(panel, "vLbSonConnect", {20, 209, 225, 20});
    soundConnected = popup(panel, "pmSonConnect", {250, 207, 130, 24}, offOn());
    chargingLabel = label(panel, "vLbSonCharge", {20, 237, 225, 20});
    soundCharging = popup(panel, "pmSonCharge", {250, 235, 130, 24}, offOn());

    band(panel, "Rectangle3", {10, 274, 383, 124});
    intervalLabel = label(panel, "gLbInterPoints", {20, 283, 155, 20});
    interval = numberField(panel, "txInterPoints", {180, 282, 50, 22}, 1, 99);
    hint(panel, "vLbIntegHelp", 283, QStringLiteral("1s <--> 99s"));
    takeOffLabel = label(panel, "gLbSeuil", {20, 311, 155, 20});
    takeOff = numberField(panel, "txSeuil", {180, 310, 50, 22}, 1, 15);
    hint(panel, "vLbIntegHelp1", 311, QStringLiteral("0 <-> 15km/h"));
    gpsLabel = label(panel, "LbGPSbluetooth", {20, 339, 225, 20});
    gpsInfo = popup(panel, "pmGPSbluetooth", {250, 337, 130, 24}, offOn());
    pressureLabel = label(panel, "LbBarobluetooth", {20, 367, 225, 20});
    pressureInfo = popup(panel, "pmBarobluetooth", {250, 365, 130, 24}, offOn());

    cancel = button(panel, "bt_Cancel", {203, 408, 90, 22});
    valid = button(panel, "bt_Valid", {303, 408, 90, 22});

    // setTabOrder links one pair at a time, so the chain has to be built from front to back:
    // update to pilot, pilot to glider and so on. OK comes before Cancel although it stands to its
    // right.
    QWidget *order[] = {update, pilot, glider, bluetooth, volume, soundConnected, soundCharging,
                        interval, takeOff, gpsInfo, pressureInfo, valid, cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(update, &QPushButton::clicked, this, &W_Flynet::bt_Update_Action);
    connect(valid, &QPushButton::clicked, this, &W_Flynet::Validation);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void W_Flynet::Traduction()
{
    App &a = app();
    // The record has to be loaded by now. Each call refills the controls as well as the captions,
    // so edits not yet stored by Validation are lost.
    const Flynet_Config &c = GPS_Usb::flynetConfig();
    firmware->setText(firmwareCaption(c.FirmwareRev.get()));
    pilotLabel->setText(a.T(TextPilotName));
    pilot->setText(c.PilotName.get());
    gliderLabel->setText(a.T(TextGlider));
    glider->setText(c.GliderType.get());
    bluetoothLabel->setText(a.T(TextVarioName));
    bluetooth->setText(c.VarioName.get());
    volumeLabel->setText(a.T(TextVolume));
    select(volume, c.SoundVolume);
    connectedLabel->setText(a.T(TextSoundConnected));
    select(soundConnected, c.SoundEnableConnected);
    chargingLabel->setText(a.T(TextSoundCharging));
    select(soundCharging, c.SoundEnableCharging);
    intervalLabel->setText(a.T(TextTrackInterval));
    interval->setText(QString::number(c.GpsRate));
    takeOffLabel->setText(a.T(TextTakeOffSpeed));
    takeOff->setText(QString::number(c.TakeOffSpeed));
    gpsLabel->setText(a.T(TextSendGps));
    select(gpsInfo, c.SendGPSInfo);
    pressureLabel->setText(a.T(TextSendPressure));
    select(pressureInfo, c.SendPressureInfo);
    cancel->setText(a.T(TextCancel));
    valid->setText(a.T(TextOk));
    update->setText(a.T(TextNew));

    // Comes last because the offer may stop at a question, and the window behind it should be
    // filled by then. The result is kept in fwFlynet, since a click on New can come much later.
    // The object name tells the update window which window to close.
    fwFlynet = GPS_Usb::checkFirmware(c.FirmwareRev.get());
    offerFirmware(fwFlynet, AskUpdate, update, GPS_Usb::folders().fFlynet, objectName());
}

void W_Flynet::bt_Update_Action()
{
    startFirmwareUpdate(fwFlynet, GPS_Usb::folders().fFlynet, objectName());
}

void W_Flynet::Validation()
{
    // A reference to the shared record, which is changed before the file is written: when the
    // write fails, the record holds the new values while the file keeps the old ones, and the open
    // window lets the user try again.
    Flynet_Config &c = GPS_Usb::flynetConfig();
    c.PilotName.set(pilot->text());
    c.GliderType.set(glider->text());
    c.VarioName.set(bluetooth->text());
    // The old value is passed along as the fallback for a pop-up that shows nothing. The number
    // fields further down have none; an empty one is read as 0.
    c.SoundVolume = chosen(volume, c.SoundVolume);
    c.SoundEnableConnected = chosen(soundConnected, c.SoundEnableConnected);
    c.SoundEnableCharging = chosen(soundCharging, c.SoundEnableCharging);
    c.GpsRate = interval->text().toInt();
    c.TakeOffSpeed = takeOff->text().toInt();
    c.SendGPSInfo = chosen(gpsInfo, c.SendGPSInfo);
    c.SendPressureInfo = chosen(pressureInfo, c.SendPressureInfo);
    if (GPS_Usb::Ecrit_Config_Flynet())
        close();
    else
        Message_OK(app().T(TextCannotWrite));
}

void registerFlynet()
{
    Openers::add(MainOpeners::Flynet, Openers::Opener([](const QString &root) {
        // Must be set before the read, which takes its folder from here. A failed read returns
        // before a window is created, but the folder stays set.
        GPS_Usb::folders().fFlynet = root;
        if (!GPS_Usb::Lit_Config_Flynet())
            return false;
        W_Flynet *w = W_Flynet::instance();
        w->show();
        w->raise();
        // Traduction reads AskUpdate, so setting it after the call would show the New button in
        // place of the question.
        w->AskUpdate = true;
        w->Traduction();
        return true;
    }));
    Openers::add(MainOpeners::FlynetFN, Openers::Opener([](const QString &root) {
        // Unlike the XC entry, this one needs the window first, because the folder and FNRead
        // belong to it. The folder is set before the read, and a failed read closes the window
        // that was just shown.
        W_FlynetFN *w = W_FlynetFN::instance();
        w->show();
        w->fFlynetFN = root;
        if (!w->FNRead()) {
            w->close();
            return false;
        }
        w->raise();
        w->AskUpdate = true;
        w->Traduction();
        return true;
    }));
}

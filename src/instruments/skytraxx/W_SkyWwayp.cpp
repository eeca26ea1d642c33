/*
 * Asks for a file name in a small window and writes the waypoint manager's rows under it. Each
 * edit clears the error signs and puts the name in upper case; the write button then checks the
 * name, looks for the instrument, reads it, fetches the rows and writes, in that order. A step
 * that fails tells the user and returns with the window still open, so the same name can be tried
 * again; a finished write closes the window.
 */
#include "instruments/skytraxx/W_SkyWwayp.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/ErrorProvider.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyReading.h"
#include "instruments/skytraxx/SkyWaypoints.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

W_SkyWwayp::W_SkyWwayp()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_SkyWwayp"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    resize(341, 118);
    caption = placer.label(this, "Label1", {20, 31, 149, 20});
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name = placer.field(this, "txNomFic", {175, 30, 146, 22});
    name->setMaxLength(12);
    write = placer.button(this, "pb_Wpt", {69, 78, 100, 20});
    write->setAutoDefault(false);
    cancel = placer.button(this, "pb_Cancel", {177, 78, 100, 20});
    cancel->setAutoDefault(false);
    signs = new ErrorProvider(this);
    setTabOrder(name, write);
    setTabOrder(write, cancel);
    connect(name, &QLineEdit::textChanged, this, &W_SkyWwayp::txNomFic_TextChange);
    connect(write, &QPushButton::clicked, this, &W_SkyWwayp::pb_Wpt_Action);
    connect(cancel, &QPushButton::clicked, this, &W_SkyWwayp::pb_Cancel_Action);
    // 170 and 59 are half of the 341 x 118 size set above, which centres the window on the active
    // one.
    if (QWidget *opener = QApplication::activeWindow())
        move(opener->frameGeometry().center() - QPoint(170, 59));
    Event_Open();
}

void W_SkyWwayp::Event_Open()
{
    const App &a = app();
    cancel->setText(a.T(TextCancel));
    write->setText(a.T(TextWrite));
    caption->setText(a.T(TextFileName));
    name->setFocus();
}

void W_SkyWwayp::txNomFic_TextChange()
{
    signs->ClearAll();
    const QString upper = name->text().toUpper();
    // setText emits textChanged, so this method runs again; the second pass finds the text already
    // in upper case and stops. setText also sends the cursor to the end, so its position is put
    // back for typing in the middle of a name.
    if (upper != name->text()) {
        const int cursor = name->cursorPosition();
        name->setText(upper);
        name->setCursorPosition(cursor);
    }
}

void W_SkyWwayp::pb_Wpt_Action()
{
    const App &a = app();
    // Made anew for each click, so an instrument plugged in after a failed try is looked for
    // again.
    Sky_Acces sky;
    const QString fileName = skyWaypointName(name->text());
    if (fileName.isEmpty()) {
        signs->ShowError(name, a.T(TextSetFileName), true);
        return;
    }
    if (!isSafeWaypointName(fileName)) {
        signs->ShowError(name, a.T(OwnText::skytraxxBadFileName), true);
        return;
    }
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    if (model == Skytraxx3Code)
        sky.Detecte_SD3();
    else
        sky.Detecte_SD();
    if (sky.No_Volume < 0) {
        Message_OK(a.T(TextNoInstrument));
        return;
    }
    if (model == Skytraxx3Code)
        sky.Lit_SD3();
    else
        sky.Lit_SD();
    const SkyWaypointManager &manager = skyWaypointManager();
    // An unset rows callback counts as an empty list.
    const WaypointRows rows = manager.rows ? manager.rows() : WaypointRows();
    if (rows.isEmpty()) {
        Message_OK(a.T(TextEmptyList));
        return;
    }
    // Without fRepWpts the folder is taken from the volume's root: E:/ gives E:/WAYPOINTS.
    const QString folder = sky.fRepWpts.isEmpty()
                               ? QDir(sky.VolumeRoot).filePath(QStringLiteral("WAYPOINTS"))
                               : sky.fRepWpts;
    try {
        writeSkyWaypoints(folder, fileName, rows, a.clock ? a.clock->now() : QDateTime::currentDateTime());
    } catch (const FileWriteError &error) {
        Message_OK(a.T(OwnText::skytraxxWaypointsNotWritten) + u'\n' + unwrittenFileMessage(error));
        return;
    }
    close();
}

void W_SkyWwayp::pb_Cancel_Action()
{
    close();
}

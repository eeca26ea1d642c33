/*
 * A small window that asks for a file name and writes the manager's list into an instrument's
 * folder. The constructor wires the name field and buttons; pb_Wpt_Action then checks the name,
 * finds the path for fWaypUSB and idGPS, writes the file and closes. Both public fields must be
 * set before the user presses Write.
 */
#include "waypoints/W_Balises_W_USB.h"

#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/ErrorProvider.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "waypoints/UsbWaypoints.h"
#include "waypoints/W_Balises_Full.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

W_Balises_W_USB::W_Balises_W_USB() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Balises_W_USB"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(341, 118);
    setMinimumSize(64, 64);
    label = placer.label(this, "Label1", {40, 31, 129, 20}, T(TextFileName));
    name = placer.field(this, "txNomFic", {175, 30, 146, 22});
    name->setMaxLength(UsbNameLength);
    cancel = placer.button(this, "pb_Cancel", {79, 78, 90, 20}, T(TextCancel));
    write = placer.button(this, "pb_Wpt", {195, 78, 90, 20}, T(TextWrite));
    for (QPushButton *b : {cancel, write})
        b->setAutoDefault(false);
    setTabOrder(cancel, name);
    setTabOrder(name, write);
    signs = new ErrorProvider(this);
    // An edit clears the error sign of the previous attempt. The setText below re-enters this
    // handler once, with text already in capitals, so it ends there.
    connect(name, &QLineEdit::textChanged, this, [this](const QString &text) {
        signs->ClearAll();
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = name->cursorPosition();
            name->setText(upper);
            name->setCursorPosition(at);
        }
    });
    connect(write, &QPushButton::clicked, this, &W_Balises_W_USB::pb_Wpt_Action);
    connect(cancel, &QPushButton::clicked, this, &W_Balises_W_USB::pb_Cancel_Action);
    name->setFocus();
}

// Every early return leaves this window open, so the user can correct the name or try again; only
// a finished write closes it.
void W_Balises_W_USB::pb_Wpt_Action()
{
    switch (checkUsbFileName(name->text())) {
    case UsbNameCheck::Empty:
        signs->ShowError(name, T(TextSetFileName), true);
        return;
    case UsbNameCheck::Unsafe:
        signs->ShowError(name, T(OwnText::waypointUnsafeFileName), true);
        return;
    case UsbNameCheck::Ok: break;
    }
    // The download window is closed once the name is accepted, even if the list then proves empty.
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    const W_Balises_Full *manager = W_Balises_Full::ifOpen();
    if (!manager || manager->rowCount() == 0) {
        Message_OK(T(TextEmptyList));
        return;
    }
    const std::optional<QString> path = usbWaypointPath(fWaypUSB, name->text(), idGPS);
    if (!path)
        return; // an instrument the download window never hands over
    try {
        writeUsbWaypoints(*path, idGPS, manager->rows(), WaypointWriteContext::current(manager->FolderBalises));
    } catch (const FileWriteError &error) {
        // A failed write also skips the change of current file below.
        Message_OK(unwrittenFileMessage(error));
        return;
    }
    // Only an OziExplorer file becomes the manager's current file. An instrument code that yields
    // a path must also have a format, because the result is dereferenced here. The manager pointer
    // above is const, hence the second access through instance().
    if (usbWaypointFormat(idGPS)->format == WaypointFormat::Ozi)
        W_Balises_Full::instance()->FolderBalises = *path;
    close();
}

void W_Balises_W_USB::pb_Cancel_Action()
{
    close();
}

/*
 * Asks for a file name and writes the waypoint manager's rows to the card under it. Both write
 * buttons end in `writeCard`, which checks the name, finds the card, fetches the rows and writes,
 * in that order. A refused name is marked at the field and later failures come as messages; either
 * way the window stays open for another try. After a write the manager is given the written file
 * as its current one.
 */
#include "instruments/reversale/W_ReverWwayp.h"

#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/ErrorProvider.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "instruments/reversale/CardWaypoints.h"
#include "instruments/reversale/ReverAcces.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int NameLength = 8;
} // namespace

W_ReverWwayp::W_ReverWwayp()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_ReverWwayp"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(341, 118);

    label = placer.label(this, "Label1", {40, 31, 129, 20}, T(TextFileName));
    name = placer.field(this, "txNomFic", {187, 30, 102, 22});
    name->setMaxLength(NameLength);
    kml = placer.button(this, "pb_Kml", {23, 78, 90, 20}, QStringLiteral("Google"));
    wpt = placer.button(this, "pb_Wpt", {125, 78, 90, 20}, T(TextWaypoints));
    cancel = placer.button(this, "pb_Cancel", {231, 78, 90, 20}, T(TextCancel));
    errors = new ErrorProvider(this);
    errors->setObjectName(QStringLiteral("ErrorProvider1"));

    connect(name, &QLineEdit::textChanged, this, &W_ReverWwayp::txNomFic_TextChange);
    connect(wpt, &QPushButton::clicked, this, &W_ReverWwayp::pb_Wpt_Action);
    connect(kml, &QPushButton::clicked, this, &W_ReverWwayp::pb_Kml_Action);
    connect(cancel, &QPushButton::clicked, this, &W_ReverWwayp::pb_Cancel_Action);
    name->setFocus();
}

// `setText` emits `textChanged` again; that inner call finds the text already in capitals and
// returns. It also moves the cursor to the end, hence the restore: with x typed into ABCD after B,
// the text becomes ABXCD and the cursor stays at 3.
void W_ReverWwayp::txNomFic_TextChange()
{
    errors->ClearAll();
    const QString upper = name->text().toUpper();
    if (upper == name->text())
        return;
    const int at = name->cursorPosition();
    name->setText(upper);
    name->setCursorPosition(at);
}

void W_ReverWwayp::pb_Wpt_Action()
{
    writeCard(false);
}

void W_ReverWwayp::pb_Kml_Action()
{
    writeCard(true);
}

void W_ReverWwayp::pb_Cancel_Action()
{
    close();
}

void W_ReverWwayp::writeCard(bool asKml)
{
    const QString fileName = cardFileName(name->text());
    if (fileName.isEmpty()) {
        errors->ShowError(name, T(TextSetFileName), true);
        return;
    }
    if (!cardFileNameAllowed(fileName)) {
        errors->ShowError(name, T(OwnText::cardFileNameRefused), true);
        return;
    }
    // Done only once the name is accepted, so a refused name leaves the download window open.
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    if (asKml)
        setCursor(Qt::WaitCursor);
    // Exits from here on must undo the wait cursor: `fail` does it for failures, the end of the
    // method for success.
    const auto fail = [&](const QString &message) {
        Message_OK(message);
        unsetCursor();
    };
    Rever_Acces card;
    card.Detecte_SD();
    if (card.No_Volume < 0)
        return fail(T(TextAccessProblem));
    card.Lit_SD();
    const WaypointManagerLink &manager = waypointManagerLink();
    // A manager without `rows` counts as an empty list, which ends the write below, so no file
    // without waypoints is made.
    const WaypointRows rows = manager.rows ? manager.rows() : WaypointRows();
    if (rows.isEmpty())
        return fail(T(TextAccessProblem));
    try {
        const QString current = manager.currentFile ? manager.currentFile() : QString();
        // A `FileWriteError` skips the call after this one, so the manager keeps its current file
        // when the write fails.
        const QString written = writeCardWaypoints(card, asKml, fileName, rows, WaypointWriteContext::current(current));
        if (manager.setCurrentFile)
            manager.setCurrentFile(written);
    } catch (const FileWriteError &error) {
        return fail(unwrittenFileMessage(error));
    }
    unsetCursor();
    close();
}

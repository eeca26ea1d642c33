/*
 * Takes one statement typed by the user and runs it on the application's open database. The
 * constructor builds the text field and the two buttons and connects each to its action. OK trims
 * the text, checks the connection and hands the statement to Execute_Requete, then closes the
 * window whatever the outcome, while Cancel only closes it.
 */
#include "tools/W_SQL.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "logbook/LogbookSchema.h"
#include "main/W_Main.h"

#include <QPlainTextEdit>
#include <QPushButton>

W_SQL::W_SQL() : QWidget(nullptr, Qt::Window)
{
    Placer placer;
    setObjectName(QStringLiteral("W_SQL"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 282);
    setMinimumSize(64, 64);
    request = placer.make<QPlainTextEdit>(this, "tx_Req", {30, 25, 540, 188});
    // Without this, Tab would type a tab character and the keyboard could not move on from the
    // field to OK.
    request->setTabChangesFocus(true);
    request->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    request->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cancel = placer.button(this, "Bt_Cancel", {380, 242, 80, 20}, QStringLiteral("Annuler"));
    ok = placer.button(this, "Bt_OK", {490, 242, 80, 20}, QStringLiteral("OK"));
    setTabOrder(request, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, [this] { Bt_OK_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Bt_Cancel_Action(); });
}

void W_SQL::Bt_OK_Action()
{
    App &a = app();
    // The text is run as typed, trimmed, and kept nowhere.
    const QString statement = request->toPlainText().trimmed();
    if (!statement.isEmpty()) {
        if (!a.db.isValid() || !a.db.isOpen()) {
            Message_OK(a.T(TextCannotConnect));
        } else if (Execute_Requete(a.db, statement, a.T(TextRunIt), true)) {
            Message_OK(a.T(TextDone));
            // The statement may have changed flights: the list is built again.
            if (W_Main *main = W_Main::ifOpen())
                main->refillYears();
        }
    }
    // Reached on every path, so blank text or a missing connection closes the window too, and the
    // typed text goes with it.
    close();
}

void W_SQL::Bt_Cancel_Action()
{
    close();
}

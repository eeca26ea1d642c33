/*
 * Asks for the name of a new logbook and creates it in App::WpathDb. Event_Open hides the
 * preferences, sets the texts and waits until the dialog ends. OK turns the name into a file name,
 * creates the logbook and hands the file name to W_Pref; a refused name or a failed creation
 * leaves the dialog open for another try.
 */
#include "tools/W_Newlog.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "tools/LogbookChoice.h"
#include "tools/W_Pref.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

W_Newlog::W_Newlog()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Newlog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(380, 153);
    setMinimumSize(64, 64);
    caption = placer.label(this, "Label1", {82, 24, 271, 20});
    name = placer.field(this, "tx_Carnet", {109, 52, 163, 22});
    name->setMaxLength(10);
    folder = placer.label(this, "Lb_folderdb", {20, 79, 340, 20});
    folder->setTextFormat(Qt::PlainText);
    QFont bold = folder->font();
    bold.setBold(true);
    folder->setFont(bold);
    QPushButton *picture = placer.button(this, "Bv_Creadb0", {20, 34, 50, 50});
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setFlat(true);
    const QImage image = app().carnet2();
    if (!image.isNull()) {
        picture->setIcon(QPixmap::fromImage(image));
        picture->setIconSize(image.size().boundedTo(QSize(46, 46)));
    }
    cancel = placer.button(this, "bt_Cancel", {70, 113, 100, 20});
    // With auto-default off on both buttons, Return in the name field presses neither of them.
    cancel->setAutoDefault(false);
    valid = placer.button(this, "bt_Valid", {209, 113, 100, 20});
    valid->setAutoDefault(false);
    setTabOrder(name, valid);
    setTabOrder(valid, cancel);
    connect(valid, &QPushButton::clicked, this, [this] { bt_Valid_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Action(); });
}

void W_Newlog::start()
{
    // Hidden, not closed: the window stays alive, so reject can show it again and bt_Valid_Action
    // can pass it the file name.
    if (W_Pref *pref = W_Pref::ifOpen())
        pref->hide();
    Traduction(app().Lang);
    show();
}

void W_Newlog::Event_Open()
{
    start();
    // The dialog is already visible after start; exec adds the waiting.
    exec();
}

void W_Newlog::Traduction(int langue)
{
    const App &a = app();
    caption->setText(a.LangRef(TextGiveName, langue));
    folder->setText(QDir::toNativeSeparators(a.WpathDb));
    cancel->setText(a.LangRef(TextCancel, langue));
    valid->setText(a.LangRef(TextOk, langue));
}

void W_Newlog::bt_Cancel_Action()
{
    reject();
}

void W_Newlog::reject()
{
    // Cancel, Escape and the close box: nothing is created, the preferences come back.
    if (W_Pref *pref = W_Pref::ifOpen())
        pref->show();
    QDialog::reject();
}

void W_Newlog::bt_Valid_Action()
{
    App &a = app();
    // Cleared before the checks, so that each early return below leaves it false.
    a.FinderRes = false;
    // An empty result means the typed name was refused: two beeps, and the text stays for
    // correction.
    const std::optional<QString> fileName = newLogbookFileName(name->text());
    if (!fileName) {
        QApplication::beep();
        QApplication::beep();
        return;
    }
    switch (createLogbook(a.WpathDb, *fileName)) {
    case LogbookCreation::Created:
        break;
    case LogbookCreation::Exists:
    case LogbookCreation::Failed:
        Message_OK(a.T(TextCannotCreateDb));
        return;
    }
    a.FinderRes = true;
    hide();
    // The preferences window switches to the new logbook and stays hidden.
    if (W_Pref *pref = W_Pref::ifOpen())
        pref->Retour_Creadb(*fileName);
    // Accepting does not pass through reject, which would bring the preferences back.
    accept();
}

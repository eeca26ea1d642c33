/*
 * Asks for the pilot and the glider in a frameless modal window. The constructor builds the
 * controls and runs Event_Open, so the window comes up already filled from App. Valider writes
 * both entries and raises Def_Pilote_Valid; Annuler and Escape meet in reject, which clears the
 * flag and leaves the stored pilot and glider as they were.
 */
#include "tools/W_Pilote.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Placer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

W_Pilote::W_Pilote() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Pilote"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(460, 128);
    setMinimumSize(64, 64);
    QPushButton *picture = placer.button(this, "Bv_Creadb01", {20, 15, 50, 50});
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setFlat(true);
    const QImage image = app().Parapente1();
    if (!image.isNull()) {
        picture->setIcon(QPixmap::fromImage(image));
        picture->setIconSize(image.size().boundedTo(QSize(46, 46)));
    }
    pilotLabel = placer.label(this, "Label1", {90, 16, 114, 20});
    pilot = placer.field(this, "tx_Pilote", {216, 15, 224, 22});
    gliderLabel = placer.label(this, "Label2", {90, 44, 114, 20});
    gliders = placer.popup(this, "cb_Voiles", {216, 44, 224, 20});
    // The field takes gliders that are not in the list. Without completer and insertion a typed
    // name is neither completed nor added to the entries.
    gliders->setEditable(true);
    gliders->setCompleter(nullptr);
    gliders->setInsertPolicy(QComboBox::NoInsert);
    cancel = placer.button(this, "bt_Cancel", {208, 88, 100, 20});
    cancel->setAutoDefault(false);
    valid = placer.button(this, "bt_Valid", {332, 88, 100, 20});
    valid->setAutoDefault(false);
    setTabOrder(pilot, valid);
    setTabOrder(valid, cancel);
    setTabOrder(cancel, gliders);
    // Turns the name into capitals while it is typed. setText emits textChanged again, but the
    // second call finds nothing to change and ends there. It also moves the cursor to the end, so
    // the old place is restored: "DuP" with the cursor at 2 becomes "DUP" with the cursor still at
    // 2.
    connect(pilot, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = pilot->cursorPosition();
            pilot->setText(upper);
            pilot->setCursorPosition(at);
        }
    });
    connect(valid, &QPushButton::clicked, this, [this] { bt_Valid_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Action(); });
    // Runs after the connections, so a stored pilot name in small letters is shown in capitals
    // too.
    Event_Open();
}

void W_Pilote::Event_Open()
{
    const App &a = app();
    Traduction(a.Lang);
    gliders->clear();
    // With no known gliders the default one is offered in the list, but the field starts empty;
    // otherwise the first known glider is preselected.
    if (a.Tb_Voiles.isEmpty()) {
        gliders->addItem(a.Def_Voile);
        gliders->setCurrentIndex(-1);
        gliders->setEditText(QString());
    } else {
        gliders->addItems(a.Tb_Voiles);
        gliders->setCurrentIndex(0);
    }
    pilot->setText(a.Def_Pilote);
}

void W_Pilote::Traduction(int langue)
{
    const App &a = app();
    pilotLabel->setText(a.LangRef(TextPilotName, langue));
    gliderLabel->setText(a.LangRef(TextGlider, langue));
    cancel->setText(a.LangRef(TextCancel, langue));
    valid->setText(a.LangRef(TextOk, langue));
}

void W_Pilote::bt_Valid_Action()
{
    App &a = app();
    a.Def_Pilote = pilot->text();
    // For an editable pop-up this is the text in the field, whether typed or picked.
    a.Def_Voile = gliders->currentText();
    a.Def_Pilote_Valid = true;
    accept();
}

void W_Pilote::bt_Cancel_Action()
{
    reject();
}

void W_Pilote::reject()
{
    // Escape and every close but Valider count as Annuler.
    app().Def_Pilote_Valid = false;
    QDialog::reject();
}

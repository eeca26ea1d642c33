/*
 * Builds the frameless language window and turns a pick in its pop-up into the program language.
 * The constructor connects the pop-up before it runs Event_Open, so First has to mask the index
 * changes that filling the list causes. A real pick stores the entry's position in App::Lang,
 * reloads the Qt translations and accepts the dialog.
 */
#include "tools/W_Langue.h"

#include "app/App.h"
#include "app/QtTranslations.h"
#include "app/TextRows.h"
#include "common/Anchors.h"
#include "common/Placer.h"
#include "main/W_Main.h"

#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

W_Langue::W_Langue()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Langue"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(286, 140);
    setMinimumSize(64, 64);
    setWindowTitle(app().T(TextLanguage));

    picture = placer.button(this, "Bv_Import", {20, 20, 100, 100});
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setFlat(true);
    const QImage flag = app().Lang_GM();
    if (!flag.isNull()) {
        picture->setIcon(QPixmap::fromImage(flag));
        picture->setIconSize(flag.size());
    }

    popup = placer.popup(this, "Pop_Langue", {132, 56, 134, 20});
    // The window has no title bar: the empty pop-up says what it asks.
    popup->setPlaceholderText(app().T(TextLanguage));
    connect(popup, &QComboBox::currentIndexChanged, this, [this] { Pop_Langue_Change(); });

    auto *anchors = new Anchors(this);
    anchors->lock(picture, Anchors::Left | Anchors::Top);
    anchors->lock(popup, Anchors::Left | Anchors::Top);

    Event_Open();
}

void W_Langue::Event_Open()
{
    First = true;
    popup->clear();
    popup->addItems({QStringLiteral("Deutsche"), QStringLiteral("English"), QStringLiteral("Français")});
    // Adding entries to an empty pop-up selects the first one. Going back to -1 makes a pick of
    // "Deutsche" a change too, so it is signalled like the others.
    popup->setCurrentIndex(-1);
    if (W_Main *main = W_Main::ifOpen())
        main->Param_Cache();
    First = false;
}

void W_Langue::Pop_Langue_Change()
{
    // An index of -1 means no selection and must not reach App::Lang.
    if (First || popup->currentIndex() < 0)
        return;
    app().Lang = popup->currentIndex();
    useQtTranslations(app().Lang);
    accept();
}

void W_Langue::reject()
{
    // Escape keeps the language taken from the system; the first run goes on with it.
    QDialog::reject();
}

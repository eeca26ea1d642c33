/*
 * Edits the texts of one waypoint and writes them straight into the manager's list and map page.
 * The manager sets its Ed_ members first, then Event_Open copies them and chooses between editing
 * a row and adding one, and only then may the dialog run. Apply either overwrites the row's cells
 * or appends a row and asks the map page for a new marker. The manager is looked up again in each
 * action, because it may have closed meanwhile.
 */
#include "waypoints/W_Balises_Ed.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/LeadingNumber.h"
#include "common/Placer.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/WaypointMarkers.h"
#include "waypoints/WaypointTexts.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
void keepUpperCase(QLineEdit *field)
{
    // Setting the text emits textChanged again; that second pass finds the text already in
    // capitals and stops. The cursor is put back because setText moves it to the end, which would
    // disturb typing in the middle.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(at);
        }
    });
}

bool managesShortNames(const W_Balises_Full *manager)
{
    // A closed manager counts as one that does not manage short names.
    return manager && manager->Ch_Balises()->isChecked();
}
} // namespace

W_Balises_Ed::W_Balises_Ed() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Balises_Ed"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(362, 192);
    altLabel = placer.label(this, "lb_Alt", {20, 15, 114, 20});
    alt = placer.field(this, "txAlt", {133, 14, 71, 22});
    descLabel = placer.label(this, "lb_Desc", {20, 47, 114, 20});
    desc = placer.field(this, "txDesc", {133, 46, 185, 22});
    codeLabel = placer.label(this, "lb_Court", {20, 79, 114, 20});
    code = placer.field(this, "txCourt", {133, 79, 71, 22});
    help = placer.label(this, "lb_Help", {20, 111, 322, 36});
    help->setAlignment(Qt::AlignCenter);
    help->setWordWrap(true);
    cancel = placer.button(this, "bt_Cancel", {77, 152, 87, 20});
    valid = placer.button(this, "bt_Valid", {192, 152, 87, 20});
    // Otherwise Return in a field would press one of the buttons.
    for (QPushButton *b : {cancel, valid}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The limit also cuts longer texts that Event_Open puts into the fields.
    for (QLineEdit *f : {alt, desc, code})
        f->setMaxLength(FieldLength);
    keepUpperCase(alt);
    keepUpperCase(code);
    // The description comes first although it stands below the altitude, matching the focus that
    // Event_Open sets.
    setTabOrder(desc, alt);
    setTabOrder(alt, code);
    setTabOrder(code, cancel);
    setTabOrder(cancel, valid);
    desc->installEventFilter(this);
    connect(valid, &QPushButton::clicked, this, &W_Balises_Ed::bt_Valid_Action);
    connect(cancel, &QPushButton::clicked, this, &W_Balises_Ed::bt_Cancel_Action);
}

void W_Balises_Ed::Event_Open()
{
    cancel->setText(T(TextCancel));
    valid->setText(T(TextApply));
    codeLabel->setText(T(TextShortName));
    descLabel->setText(T(TextDescription));
    altLabel->setText(T(TextAltitude));
    help->setText(T(TextValidateMarker));
    const W_Balises_Full *manager = W_Balises_Full::ifOpen();
    // The row is copied, so later changes to the manager's Ed_Ligne do not redirect an open
    // dialog.
    Ligne = manager ? manager->Ed_Ligne : -1;
    // A new waypoint has no altitude yet; Modif_Coord fills it in once the marker has a position.
    if (Ligne < 0) {
        altLabel->hide();
        alt->hide();
        help->show();
        // While the manager derives short names, the name comes when the marker is placed.
        const bool derived = managesShortNames(manager);
        codeLabel->setVisible(!derived);
        code->setVisible(!derived);
    } else {
        code->setText(manager->Ed_Tx_Court);
        desc->setText(manager->Ed_Tx_Desc);
        alt->setText(manager->Ed_Tx_Alt);
        help->hide();
    }
    desc->setFocus();
}

bool W_Balises_Ed::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it still goes on, so the field handles its own loss of focus.
    if (watched == desc && event->type() == QEvent::FocusOut)
        txDesc_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void W_Balises_Ed::txDesc_LostFocus()
{
    const QString altitude = alt->text().trimmed();
    // A new waypoint stops here because its hidden altitude field is empty; Modif_Coord derives
    // the name later.
    if (altitude.isEmpty() || desc->text().isEmpty() || !managesShortNames(W_Balises_Full::ifOpen()))
        return;
    code->setText(derivedShortName(desc->text(), static_cast<int>(leadingNumber(altitude))));
}

void W_Balises_Ed::bt_Valid_Action()
{
    W_Balises_Full *manager = W_Balises_Full::ifOpen();
    if (!manager) {
        close();
        return;
    }
    if (Ligne < 0) {
        Ajoute_Wayp();
        return;
    }
    // If the row has gone since the dialog opened, nothing is written.
    if (Ligne < manager->rowCount()) {
        manager->setCell(Ligne, W_Balises_Full::CodeColumn, code->text());
        manager->setCell(Ligne, W_Balises_Full::DescColumn, desc->text());
        manager->setCell(Ligne, W_Balises_Full::AltColumn, alt->text());
        // The row number serves as the marker number, which relies on markers being numbered in
        // row order, as showList and Del_Waypoint do.
        manager->Modif_Desc_Marker(Ligne, W_Balises_Full::markerTextFor(desc->text().trimmed(), alt->text().trimmed()));
    }
    // accept must come first: closing a visible QDialog calls reject, which does nothing here, and
    // the close would be ignored.
    accept();
    close();
}

void W_Balises_Ed::Ajoute_Wayp()
{
    W_Balises_Full *manager = W_Balises_Full::ifOpen();
    if (!manager)
        return;
    // The counter is one ahead of the marker numbers: with four markers it becomes 5 and the new
    // marker gets number 4.
    ++manager->Nb_gMarkers;
    const QString name = managesShortNames(manager) ? code->text()
                                                     : QStringLiteral("WP") + threeDigits(manager->Nb_gMarkers);
    const int row = manager->appendRow(name);
    manager->setCell(row, W_Balises_Full::AltColumn, alt->text());
    manager->setCell(row, W_Balises_Full::DescColumn, desc->text());
    // Blanks hold the place until Modif_Coord writes the position of the placed marker.
    manager->setCell(row, W_Balises_Full::LatColumn, QStringLiteral("  "));
    manager->setCell(row, W_Balises_Full::LonColumn, QStringLiteral("  "));
    manager->setCell(row, W_Balises_Full::MarkerColumn, QString::number(manager->Nb_gMarkers - 1));
    manager->Aff_Nb_Wayp(manager->rowCount());
    manager->Ajoute_Carte(W_Balises_Full::markerTextFor(desc->text().trimmed(), alt->text().trimmed()));
    accept();
    close();
}

void W_Balises_Ed::bt_Cancel_Action()
{
    // Choosing "New" in the row menu hid the list and showed the hint before this dialog opened;
    // both are turned back here.
    if (W_Balises_Full *manager = W_Balises_Full::ifOpen()) {
        manager->Lsb_Point()->show();
        manager->LB_Deplacer()->hide();
    }
    // The base class is named because this class's own reject does nothing.
    QDialog::reject();
    close();
}

void W_Balises_Ed::reject()
{
    // Escape does nothing: only the two buttons close the dialog.
}

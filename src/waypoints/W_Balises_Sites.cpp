/*
 * A form that turns the manager's listed waypoints into logbook sites, with one set of values
 * applied to the whole batch. The constructor places the widgets and ends with Traduction, which
 * fills in the texts. On OK, Import_Sites reads the fields through form(), passes them with the
 * manager's rows and today's date to importWaypointSites, and shows the refusals and the count.
 * The window deletes itself on close, so its fields have to be read before that.
 */
#include "waypoints/W_Balises_Sites.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "waypoints/W_Balises_Full.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Typed text is raised to capitals in place. The inner setText fires textChanged again, but that
// second pass finds the text already in capitals and stops. setText also moves the cursor to the
// end, so its position is put back: typing "a" before "BC" gives "ABC" with the cursor still after
// the "A".
QLineEdit *capitalsField(QWidget *parent, const char *name, const QRect &place)
{
    QLineEdit *field = Placer().field(parent, name, place);
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(at);
        }
    });
    return field;
}

QLabel *label(QWidget *parent, const char *name, const QRect &place)
{
    return Placer().label(parent, name, place);
}
} // namespace

W_Balises_Sites::W_Balises_Sites() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Balises_Sites"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(680, 390);
    setMinimumSize(64, 64);
    title = label(this, "lbTitre", {20, 14, 628, 20});
    QFont f = title->font();
    f.setBold(true);
    f.setItalic(true);
    title->setFont(f);
    localityLabel = label(this, "Label2", {12, 80, 100, 20});
    locality = capitalsField(this, "tx_Localite", {124, 80, 211, 22});
    postcodeLabel = label(this, "Label8", {354, 81, 100, 20});
    postcode = capitalsField(this, "tx_CP", {466, 78, 71, 22});
    countryLabel = label(this, "Label3", {12, 118, 100, 20});
    country = capitalsField(this, "tx_Pays", {124, 117, 211, 22});
    takeOff = placer.make<QRadioButton>(this, "rd_Deco", {391, 117, 122, 20});
    landing = placer.make<QRadioButton>(this, "rd_Attero", {535, 118, 125, 20});
    // The group makes the two choices exclusive. Neither is checked here, so the type stays
    // undecided until the user picks one.
    auto *group = new QButtonGroup(this);
    group->addButton(takeOff);
    group->addButton(landing);
    commentLabel = label(this, "Label6", {12, 162, 100, 20});
    comment = placer.make<QPlainTextEdit>(this, "tx_Comment", {124, 162, 536, 161});
    cancel = placer.button(this, "Bt_Cancel", {412, 343, 80, 20});
    ok = placer.button(this, "Bt_OK", {522, 343, 80, 20});
    // In a plain QWidget this flag does not bring Return from the other fields to the button;
    // keyPressEvent does that.
    ok->setDefault(true);
    // Each call places its second widget right after its first, so the calls must stay in chain
    // order.
    setTabOrder(locality, postcode);
    setTabOrder(postcode, country);
    setTabOrder(country, comment);
    setTabOrder(comment, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, takeOff);
    setTabOrder(takeOff, landing);
    connect(ok, &QPushButton::clicked, this, &W_Balises_Sites::Bt_OK_Action);
    connect(cancel, &QPushButton::clicked, this, &W_Balises_Sites::Bt_Cancel_Action);
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
    // Comes last, because it writes into the labels and buttons created above.
    Traduction();
}

void W_Balises_Sites::Traduction()
{
    const App &a = app();
    // The question that opened the form, in the current language, as its heading.
    title->setText(a.T(TextWaypointsToSites));
    localityLabel->setText(a.T(TextLocality));
    postcodeLabel->setText(a.T(TextZipCode));
    countryLabel->setText(a.T(TextCountry));
    commentLabel->setText(a.T(TextComment));
    takeOff->setText(a.T(TextTakeOff));
    landing->setText(a.T(TextLanding));
    cancel->setText(a.T(TextCancel));
    ok->setText(a.T(TextOk));
}

// While the comment has the focus, Return never submits the form, since there it belongs to the
// text being typed.
void W_Balises_Sites::keyPressEvent(QKeyEvent *event)
{
    // Return presses the default button, as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !comment->hasFocus()) {
        ok->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

WaypointSiteForm W_Balises_Sites::form() const
{
    WaypointSiteForm f;
    f.locality = locality->text();
    f.postcode = postcode->text();
    f.country = country->text();
    f.comment = comment->toPlainText();
    // Landing gives "A", take-off gives "D", and an unanswered choice gives an empty type.
    f.type = landing->isChecked() ? QStringLiteral("A") : takeOff->isChecked() ? QStringLiteral("D") : QString();
    return f;
}

void W_Balises_Sites::Import_Sites()
{
    App &a = app();
    // A closed manager counts as an empty list: the import still runs, and the user still gets the
    // closing count.
    const W_Balises_Full *manager = W_Balises_Full::ifOpen();
    const WaypointRows rows = manager ? manager->rows() : WaypointRows{};
    const WaypointSitesResult result = importWaypointSites(a.db, rows, form(), a.clock->now().date());
    for (const QString &refusal : result.refusals)
        Message_OK(refusal);
    Message_OK(QString::number(result.processed) + QLatin1Char(' ') + a.T(TextProcessed));
}

void W_Balises_Sites::Bt_OK_Action()
{
    // The import runs first because it reads the fields, and closing schedules this window for
    // deletion.
    Import_Sites();
    close();
}

void W_Balises_Sites::Bt_Cancel_Action()
{
    close();
}

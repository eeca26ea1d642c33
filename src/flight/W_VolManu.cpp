/*
 * Lets a flight without a track be entered or corrected by hand, in one modal sheet. Id_Vol and
 * the fusion values have to be set before Ini_VolManu, which stores the mode and either asks for a
 * date or loads an existing flight. From then on the widgets hold the data: fields() gathers them
 * into one record, Verifie_Saisie checks it and Db_Vol writes it. The two flags dateChosen and
 * saved carry the rest of the state, the first telling whether dVol is a real choice, the second
 * whether closing must roll the database back. The event filter restricts typing in the
 * coordinates and moves the focus on Return.
 */
#include "flight/W_VolManu.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/Clock.h"
#include "calendar/Calendar.h"
#include "common/Outils_Dialog.h"
#include "flight/FlightWindows.h"
#include "flight/MainListHooks.h"
#include "sites/W_Site_Dlg.h"
#include "logbook/LogbookSchema.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QToolButton>

namespace {
// Stands in the date label until showDate replaces it, so the user sees that no date is set.
const QString Placeholder = QStringLiteral(".................");

// Draws a grey bordered box behind a group of fields. The labels are made children of the panel
// and not of this frame: QLabel derives from QFrame, so inside the frame each one would take the
// style's border too.
QFrame *group(QWidget *parent, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(place);
    frame->setStyleSheet(QStringLiteral("QFrame { background: rgb(232,232,232); border: 1px solid black; }"));
    return frame;
}

QValidator *digits(int count, QObject *parent)
{
    // Accepts an empty text up to `count` digits: for 2, the texts "", "7" and "59" pass, and so
    // does "99", since this limits the form and not the range. The parent owns the validator.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(count)), parent);
}
} // namespace

// Digits, the decimal signs, the minus sign; the editing keys are let through by key code.
const QString W_VolManu::CaracNumeriques = QStringLiteral("0123456789.,-");

W_VolManu::W_VolManu()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(64, 64);
    installFlightMenus(this, 0);
    // The picker keeps the time of day it is given; the sheet holds the day only.
    pickDate = [this](const QDate &start) -> std::optional<QDate> {
        // The calendar works on a date with a time, so the present time of day is added for the
        // call and dropped from the result. Closing the calendar gives nullopt.
        const std::optional<QDateTime> chosen = Calendar::GetDate(this, QDateTime(start, app().clock->now().time()));
        return chosen ? std::optional<QDate>(chosen->date()) : std::nullopt;
    };
    chooseSite = [this]() -> std::optional<SiteRecord> {
        const std::optional<qint64> id = W_Site_Dlg::chooseSiteId(this);
        // Closing the dialog and failing to read the site's record both give nullopt, which
        // BevelButton2_Action takes as a reason to leave the fields alone.
        return id ? readSiteRecord(app().db, *id) : std::nullopt;
    };

    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    // The three boxes are created first because later siblings are stacked above earlier ones;
    // created last, they would cover the labels and fields.
    group(panel, {13, 14, 445, 123});
    group(panel, {13, 151, 445, 193});
    group(panel, {13, 357, 445, 225});

    label17 = label(panel, {18, 14, 66, 20}, QStringLiteral("Date"));
    label1 = label(panel, {13, 37, 100, 20}, QStringLiteral("Date du vol :"), Qt::AlignRight);
    dateLabel = label(panel, {125, 38, 109, 20}, Placeholder);
    calendarButton = new QToolButton(panel);
    calendarButton->setGeometry(245, 37, 27, 22);
    // The calendar button is kept out of the Tab chain, and so is the sites button below.
    calendarButton->setFocusPolicy(Qt::NoFocus);
    calendarButton->setIcon(QIcon(QPixmap::fromImage(app().calendrier2())));
    label2 = label(panel, {18, 71, 112, 20}, QStringLiteral("Heure décollage"), Qt::AlignRight);
    decoH = field(panel, {139, 70, 26, 22});
    // The "h" and "m" labels are not stored, since Traduction leaves them unchanged; the two "mn"
    // labels are stored because it translates them.
    label(panel, {172, 71, 15, 20}, QStringLiteral("h"));
    decoMn = field(panel, {190, 70, 26, 22});
    minuteUnits[0] = label(panel, {224, 71, 26, 20}, QStringLiteral("mn"));
    label3 = label(panel, {264, 70, 66, 20}, QStringLiteral("Durée"), Qt::AlignRight);
    durH = field(panel, {344, 69, 26, 22});
    label(panel, {375, 70, 15, 20}, QStringLiteral("h"));
    durMn = field(panel, {393, 69, 26, 22});
    minuteUnits[1] = label(panel, {427, 70, 26, 20}, QStringLiteral("mn"));
    for (QLineEdit *f : {decoH, decoMn, durH, durMn}) {
        f->setMaxLength(2);
        f->setValidator(digits(2, f));
    }
    lbEngin = label(panel, {18, 105, 112, 20}, QStringLiteral("Voile"), Qt::AlignRight);
    glider = field(panel, {139, 103, 132, 22});
    limitGliderTyping(glider);

    label9 = label(panel, {24, 156, 100, 20}, QStringLiteral("Décollage"));
    sitesButton = new QPushButton(QStringLiteral("Fenêtre sites"), panel);
    sitesButton->setGeometry(166, 162, 145, 22);
    sitesButton->setFocusPolicy(Qt::NoFocus);
    label13 = label(panel, {18, 197, 86, 20}, QStringLiteral("Nom"), Qt::AlignRight);
    site = field(panel, {121, 196, 211, 22});
    label25 = label(panel, {18, 231, 86, 20}, QStringLiteral("Pays"), Qt::AlignRight);
    country = field(panel, {121, 230, 211, 22});
    // Wider to the left than its neighbours: the German caption is one long word.
    label10 = label(panel, {4, 265, 107, 20}, QStringLiteral("Alt. déco"), Qt::AlignRight);
    alt = field(panel, {121, 264, 39, 22});
    // The limit of four characters also cuts text set by code, not just typing, which is why
    // BevelButton2_Action checks the range before filling this field.
    alt->setMaxLength(4);
    alt->setValidator(digits(4, alt));
    label(panel, {166, 265, 22, 20}, QStringLiteral("m"));
    label12 = label(panel, {25, 300, 86, 20}, QStringLiteral("Latitude"), Qt::AlignRight);
    lat = field(panel, {121, 299, 85, 22});
    label11 = label(panel, {213, 300, 77, 20}, QStringLiteral("Longitude"), Qt::AlignRight);
    lon = field(panel, {302, 299, 85, 22});

    label14 = label(panel, {24, 365, 100, 20}, QStringLiteral("Commentaire"));
    comment = new QTextEdit(panel);
    comment->setGeometry(24, 391, 425, 170);
    comment->setAcceptRichText(false);

    cancel = new QPushButton(QStringLiteral("Annuler"), panel);
    cancel->setGeometry(154, 595, 80, 20);
    ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setGeometry(269, 595, 80, 20);
    cancel->setAutoDefault(false);
    ok->setAutoDefault(false);

    for (QLabel *heading : {label17, label9, label14}) {
        QFont f = heading->font();
        f.setBold(true);
        f.setUnderline(true);
        heading->setFont(f);
    }
    for (QLineEdit *f : {glider, site, country})
        keepUpperCase(f);
    // These nine fields pass their key presses through eventFilter. The glider and the comment are
    // not among them, so Return keeps its normal effect there.
    for (QLineEdit *f : {durH, durMn, decoH, decoMn, site, country, alt, lat, lon})
        f->installEventFilter(this);
    setTabOrder(decoH, decoMn);
    setTabOrder(decoMn, durH);
    setTabOrder(durH, durMn);
    setTabOrder(durMn, glider);
    setTabOrder(glider, site);
    // Tab goes from the site to the altitude and reaches the country after the longitude, whereas
    // Return in eventFilter goes from the site to the country first. The two orders are set
    // separately, so a change to one does not carry over.
    setTabOrder(site, alt);
    setTabOrder(alt, lat);
    setTabOrder(lat, lon);
    setTabOrder(lon, country);
    setTabOrder(country, comment);

    connect(calendarButton, &QToolButton::clicked, this, &W_VolManu::Bt_Calendar_Action);
    connect(sitesButton, &QPushButton::clicked, this, &W_VolManu::BevelButton2_Action);
    connect(ok, &QPushButton::clicked, this, &W_VolManu::Bt_OK_Action);
    connect(cancel, &QPushButton::clicked, this, &W_VolManu::Bt_Cancel_Action);

    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(this, QSize(480, 629));
    resize(480, 629 + menuWidget()->sizeHint().height());
    // The French captions given above are replaced here by the texts of the current language.
    Traduction();
    centreOnParentWhenShown(this, QApplication::activeWindow());
    // The window is already visible when the constructor ends, before Ini_VolManu has put anything
    // into it.
    show();
}

QLabel *W_VolManu::label(QWidget *parent, const QRect &place, const QString &text, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QLineEdit *W_VolManu::field(QWidget *parent, const QRect &place)
{
    auto *f = new QLineEdit(parent);
    f->setGeometry(place);
    return f;
}

void W_VolManu::Traduction()
{
    const App &a = app();
    for (QLabel *unit : minuteUnits)
        unit->setText(a.T(OwnText::minuteUnit));
    label17->setText(a.T(3));
    label1->setText(a.T(151));
    label2->setText(a.T(11));
    label3->setText(a.T(4));
    label9->setText(a.T(79));
    label13->setText(a.T(65));
    label25->setText(a.T(70));
    label10->setText(a.T(73));
    label12->setText(a.T(71));
    label11->setText(a.T(72));
    label14->setText(a.T(74));
    lbEngin->setText(a.T(9));
    sitesButton->setText(a.T(141));
    cancel->setText(a.T(31));
    ok->setText(a.T(32));
}

void W_VolManu::showDate()
{
    // Uses the default locale's short month name: 5 March 2024 reads "5 Mar 2024" in English.
    dateLabel->setText(QLocale().toString(dVol, QStringLiteral("d MMM yyyy")));
}

// Mode 1 starts a new flight and asks for its date straight away. Any other mode loads flight
// Id_Vol, with the fusion duration and comment passed along, and mode 2 is the merge that Db_Vol
// commits.
void W_VolManu::Ini_VolManu(int mode)
{
    ModeEdit = mode;
    // Today is just a starting point for the calendar. dateChosen stays false, so a calendar
    // closed without a choice leaves the date missing and not silently set to today.
    dVol = QDate::currentDate();
    if (mode == 1) {
        if (const std::optional<QDate> chosen = pickDate(dVol); chosen && chosen->isValid()) {
            dVol = *chosen;
            dateChosen = true;
            showDate();
        }
        return;
    }
    const std::optional<ManualFlightFields> f =
        loadManualFlight(logbookDb(), Id_Vol, mode, Fusion_Duree, Fusion_Comment);
    if (!f)
        return; // a missing flight, or one without a readable date, leaves the sheet empty
    // The date is dereferenced without a test, which relies on loadManualFlight returning nothing
    // for a flight whose date cannot be read.
    dVol = *f->date;
    dateChosen = true;
    showDate();
    decoH->setText(f->decoH);
    decoMn->setText(f->decoMn);
    durH->setText(f->durH);
    durMn->setText(f->durMn);
    site->setText(f->site);
    country->setText(f->country);
    alt->setText(f->alt);
    lat->setText(f->lat);
    lon->setText(f->lon);
    comment->setPlainText(f->comment);
    glider->setText(f->glider);
}

ManualFlightFields W_VolManu::fields() const
{
    ManualFlightFields f;
    // An unchosen date is left unset in the record; that is how a missing date becomes visible to
    // the check, as dVol itself already holds today.
    if (dateChosen)
        f.date = dVol;
    f.decoH = decoH->text();
    f.decoMn = decoMn->text();
    f.durH = durH->text();
    f.durMn = durMn->text();
    f.site = site->text();
    f.country = country->text();
    f.alt = alt->text();
    f.lat = lat->text();
    f.lon = lon->text();
    f.comment = comment->toPlainText();
    f.glider = glider->text();
    return f;
}

bool W_VolManu::Verifie_Saisie()
{
    QWidget *focus = nullptr;
    // The leading :: selects the free function that examines the record; without it the name would
    // refer to this member. It returns one field at a time, so several mistakes are reported one
    // after another.
    switch (::Verifie_Saisie(fields())) {
    case ManualField::None: return true;
    // The date is shown in a label that cannot be edited, so its button takes the focus instead.
    case ManualField::Calendar: focus = calendarButton; break;
    case ManualField::DurationHours: focus = durH; break;
    case ManualField::DecoHours: focus = decoH; break;
    case ManualField::DecoMinutes: focus = decoMn; break;
    case ManualField::Site: focus = site; break;
    case ManualField::Altitude: focus = alt; break;
    case ManualField::Latitude: focus = lat; break;
    case ManualField::Longitude: focus = lon; break;
    }
    // The message is the same for every field; the focus set afterwards is what shows the user
    // where to look.
    Message_OK(app().T(162));
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks, writes and, for a merge, commits, in that order. A false result means the user has been
// told why, and Bt_OK_Action then keeps the window open with the entries intact so that OK can be
// tried again.
bool W_VolManu::Db_Vol()
{
    if (!Verifie_Saisie())
        return false;
    QSqlDatabase &db = logbookDb();
    QSqlError error;
    if (!writeManualFlight(db, ModeEdit, Id_Vol, manualFlightRow(fields()), error)) {
        Message_OK(error.databaseText());
        return false;
    }
    // Only a merge holds a transaction open; the other modes were stored as they ran.
    if (ModeEdit == 2 && !db.commit()) {
        Message_OK(db.lastError().databaseText());
        return false;
    }
    return true;
}

void W_VolManu::Clear_Site()
{
    for (QLineEdit *f : {site, country, alt, lat, lon})
        f->clear();
}

void W_VolManu::Bt_Calendar_Action()
{
    // A new flight opens the calendar on today each time, even after a date was picked; an
    // existing flight opens it on its own date.
    const QDate start = ModeEdit == 1 ? QDate::currentDate() : dVol;
    const std::optional<QDate> chosen = pickDate(start);
    // Closing the calendar without a valid date keeps both the earlier date and the dateChosen
    // flag.
    if (!chosen || !chosen->isValid())
        return;
    dVol = *chosen;
    dateChosen = true;
    showDate();
}

void W_VolManu::BevelButton2_Action()
{
    const std::optional<SiteRecord> picked = chooseSite();
    if (!picked)
        return;
    // Cleared after the choice is certain, so a cancelled dialog does not cost the user what was
    // typed.
    Clear_Site();
    site->setText(picked->name);
    country->setText(picked->country);
    lat->setText(picked->latitude);
    lon->setText(picked->longitude);
    // Only what the altitude field could take is shown.
    bool ok = false;
    // This local `ok` hides the button of the same name. " 1250 " gives 1250, while "1250.5", "-5"
    // and "12000" leave the field empty. Without the upper limit, 12000 would be cut to its first
    // four characters and appear as 1200.
    const int metres = picked->altitude.trimmed().toInt(&ok);
    alt->setText(ok && metres >= 0 && metres <= 9999 ? QString::number(metres) : QString());
}

void W_VolManu::Bt_OK_Action()
{
    if (!Db_Vol())
        return;
    // Must be set before close(), because closeEvent reads it and would otherwise attempt a
    // rollback. The years of the main window are refreshed only after a successful save.
    saved = true;
    refreshMainYears();
    close();
}

void W_VolManu::Bt_Cancel_Action()
{
    close();
}

void W_VolManu::closeEvent(QCloseEvent *event)
{
    // Placed here and not in Bt_Cancel_Action so that the title bar's close button has the same
    // effect as Cancel.
    if (!saved && logbookDb().isOpen())
        logbookDb().rollback(); // undoes a merge's deletions; nothing to undo otherwise
    QMainWindow::closeEvent(event);
}

bool W_VolManu::eventFilter(QObject *watched, QEvent *event)
{
    // Other events, key releases included, go on to the base class untouched.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == lat || watched == lon) {
        static const QList<int> editingKeys = {Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Backtab,
                                               Qt::Key_Return, Qt::Key_Left, Qt::Key_Right};
        const QString text = key->text();
        // The length test matters because contains() is true for an empty text, so keys that
        // produce no character would otherwise be accepted. In the latitude field "4" and "."
        // pass, while "N" beeps.
        const bool accepted = editingKeys.contains(key->key()) ||
            (text.size() == 1 && CaracNumeriques.contains(text) && !(key->modifiers() & Qt::ControlModifier));
        const bool shortcut = key->modifiers() & Qt::ControlModifier; // copy, paste, undo
        if (!accepted && !shortcut) {
            QApplication::beep();
            // Returning true consumes the event, so the rejected character never reaches the
            // field.
            return true;
        }
    }
    // Return walks through the duration, the takeoff time, the site and the coordinates, and ends
    // in the comment. Key_Enter, the key of the numeric pad, is a different code and does not move
    // the focus.
    if (key->key() == Qt::Key_Return) {
        QWidget *next = nullptr;
        if (watched == durH) next = durMn;
        else if (watched == durMn) next = decoH;
        else if (watched == decoH) next = decoMn;
        else if (watched == decoMn) next = site;
        else if (watched == site) next = country;
        else if (watched == country) next = alt;
        else if (watched == alt) next = lat;
        else if (watched == lat) next = lon;
        else if (watched == lon) next = comment;
        if (next) {
            // With the Tab reason a line edit selects its whole content on receiving the focus, so
            // typing replaces the old value.
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

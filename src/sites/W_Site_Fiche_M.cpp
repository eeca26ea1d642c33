/*
 * Fills, runs and saves the sheet of one site. An opener sets the public fields and calls
 * Ini_Fiche_Site, which loads the record if there is one, decides whether the map's first report
 * counts, and has Ini_Map show the page. The map answers through its page title:
 * HTMLViewer1_TitleChanged writes the position into the fields and asks the geocoder for the
 * place. OK gathers the fields for saveSite and then sends the user back according to ModeEdit;
 * Cancel does the same without saving.
 */
#include "sites/W_Site_Fiche_M.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/seams/Clock.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Web.h"
#include "flight/MainListHooks.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "flight/FlightWindows.h"
#include "sites/SiteListBox.h"
#include "sites/SiteQueries.h"
#include "sites/W_Site.h"
#include "tools/W_About.h"
#include "tools/W_HTMLFinder.h"
#include "track/PointIGC.h"

#include <QApplication>
#include <QButtonGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

// The widgets are placed by hand at a design size of 680 x 650. The order of the steps matters:
// the widgets exist before Traduction gives them their texts, and geocode is set before a map
// title can ask for it.
W_Site_Fiche_M::W_Site_Fiche_M()
{
    setObjectName(QStringLiteral("W_Site_Fiche_M"));
    // Closing destroys the window, so a pointer to the sheet must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    MenuBar1::instance().installOn(this);
    auto *area = new QWidget(this);
    setCentralWidget(area);
    area->setFixedSize(680, 650);
    const auto label = [&](const QRect &g) {
        auto *l = new QLabel(area);
        l->setGeometry(g);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto field = [&](const QRect &g, bool upper) {
        auto *e = new QLineEdit(area);
        e->setGeometry(g);
        if (upper)
            keepUpperCase(e);
        return e;
    };
    labels[0] = label(QRect(12, 13, 100, 20));
    labels[1] = label(QRect(12, 47, 100, 20));
    labels[2] = label(QRect(12, 85, 100, 20));
    name = field(QRect(124, 12, 211, 22), true);
    labels[3] = label(QRect(12, 123, 100, 20));
    labels[4] = label(QRect(221, 123, 77, 20));
    labels[5] = label(QRect(12, 162, 100, 20));
    labels[6] = label(QRect(354, 12, 100, 20));
    locality = field(QRect(124, 47, 211, 22), true);
    country = field(QRect(124, 84, 211, 22), true);
    lat = field(QRect(124, 122, 85, 22), false);
    lon = field(QRect(310, 122, 85, 22), false);
    orientation = field(QRect(466, 10, 194, 22), true);
    labels[7] = label(QRect(354, 48, 100, 20));
    postcode = field(QRect(466, 45, 71, 22), true);
    alt = field(QRect(522, 122, 43, 22), false);
    // The refresh button stands left of the altitude's caption, so that a long caption stays clear of it.
    labels[8] = label(QRect(426, 123, 94, 20));
    comment = new QTextEdit(area);
    comment->setGeometry(124, 162, 536, 161);
    comment->setTabChangesFocus(true);
    comment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cancelButton = new QPushButton(area);
    cancelButton->setGeometry(466, 614, 80, 20);
    okButton = new QPushButton(area);
    okButton->setGeometry(558, 614, 80, 20);
    takeOff = new QRadioButton(area);
    takeOff->setGeometry(391, 84, 122, 20);
    landing = new QRadioButton(area);
    landing->setGeometry(535, 85, 125, 20);
    // Neither button starts checked, so a site can stay without a type; fields() then gives an
    // empty one.
    auto *types = new QButtonGroup(this);
    types->addButton(takeOff);
    types->addButton(landing);
    map = new MapView(area);
    map->setGeometry(124, 335, 536, 250);
    lb_Marqueur = new QLabel(area);
    lb_Marqueur->setGeometry(134, 584, 526, 20); // wide enough for the French hint
    QFont hint = lb_Marqueur->font();
    hint.setItalic(true);
    hint.setPointSize(9);
    lb_Marqueur->setFont(hint);
    lb_Marqueur->setAutoFillBackground(true);
    refreshButton = new QToolButton(area);
    refreshButton->setGeometry(398, 120, 26, 26);
    refreshButton->setIcon(QIcon(QPixmap::fromImage(app().Refresh())));
    // Lifts the fixed size set above, so that the area can follow the window; until then it keeps
    // the size the coordinates were written for.
    area->setMinimumSize(0, 0);
    area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *locks = new Anchors(area);
    locks->lock(okButton, Anchors::Right | Anchors::Bottom);
    locks->lock(cancelButton, Anchors::Right | Anchors::Bottom);
    locks->lock(map, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    // Each neighbouring pair is linked, so Tab follows this array and not the order of creation. A
    // new input field has to be added here as well.
    QWidget *order[] = {name, orientation, locality, postcode, country, lat, lon, alt, comment,
                        okButton, cancelButton, takeOff, landing, map, refreshButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Only the two coordinates are filtered; the altitude takes any text.
    lat->installEventFilter(this);
    lon->installEventFilter(this);
    connect(okButton, &QPushButton::clicked, this, &W_Site_Fiche_M::Bt_OK_Action);
    connect(cancelButton, &QPushButton::clicked, this, &W_Site_Fiche_M::Bt_Cancel_Action);
    connect(refreshButton, &QToolButton::clicked, this, &W_Site_Fiche_M::Ini_Map);
    // The page title is the channel by which the map page reports its marker.
    connect(map, &MapView::titleChanged, this, &W_Site_Fiche_M::HTMLViewer1_TitleChanged);
    // The geocoding host is read at each call, so a changed setting counts from the next marker
    // move.
    geocode = [](const QString &latLng, QObject *context, std::function<void(const QString &)> done) {
        Geocode_Inverse(app().Hote_Geocodage, latLng, context, std::move(done), HttpWait{5000, 5000});
    };

    AddMenuHandlers();
    // The control characters stand for keys, not for typed text: eventFilter turns Enter into 3,
    // Backspace into 8, Tab into 9, Return into 13, Left into 28 and Right into 29 before it looks
    // them up here.
    CaracNumeriqSignes = QStringLiteral("0123456789.-") + QChar(3) + QChar(8) + QChar(9) + QChar(13) + QChar(28) + QChar(29);
    Traduction();
    setMinimumSize(64, 64);
    // The menu bar's height is added so that the area below it keeps its 650 pixels.
    resize(680, 650 + (menuBar() ? menuBar()->sizeHint().height() : 0));
}

void W_Site_Fiche_M::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(0);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("OutilsMapFinder"), [] {
        W_HTMLFinder::Menu_MapFinder();
        return true;
    });
}

void W_Site_Fiche_M::Traduction()
{
    // Text rows in the order of labels[], which is the order of creation and not that of the rows:
    // labels[5], beside the comment, takes row 74, and labels[8], the altitude's caption, takes
    // row 73.
    const int rows[9] = {65, 66, 70, 71, 72, 74, 68, 69, 73};
    for (int i = 0; i < 9; ++i)
        labels[i]->setText(app().T(rows[i]));
    lb_Marqueur->setText(app().T(693));
    takeOff->setText(app().T(79));
    landing->setText(app().T(80));
    cancelButton->setText(app().T(31));
    okButton->setText(app().T(32));
}

// A pID_Site that is no number, or that finds no record, leaves the fields as they are; so the
// coordinates an opener put in for a new site survive. A found record overwrites them in each
// mode, Old_Name included, so an opener that passes a flight's V_ID there must not pass the id of
// an existing site.
void W_Site_Fiche_M::Ini_Fiche_Site(SheetMode mode)
{
    ModeEdit = mode;
    bool ok = false;
    const qint64 id = pID_Site.toLongLong(&ok);
    const std::optional<SiteRecord> s = ok ? readSiteRecord(app().db, id) : std::nullopt;
    if (s) {
        name->setText(s->name);
        Old_Name = s->name;
        locality->setText(s->locality);
        postcode->setText(s->postcode);
        country->setText(s->country);
        orientation->setText(s->orientation);
        alt->setText(s->altitude);
        lat->setText(s->latitude);
        lon->setText(s->longitude);
        // A long number shows its head: the degrees, not the last decimals.
        for (QLineEdit *field : {lat, lon})
            field->setCursorPosition(0);
        comment->setPlainText(s->comment);
        // "A" is a landing and "D" a take-off, in either case; another type leaves both buttons as
        // they were.
        if (s->type.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            landing->setChecked(true);
        else if (s->type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            takeOff->setChecked(true);
        setWindowTitle(app().T(75) + QStringLiteral(" : ") + sheetDateText(s->changed, QLocale::system()));
    }
    // A site with a known place must not be changed by the title its page sends on opening, so
    // that title is marked to be ignored. With the locality or postcode empty, or the postcode
    // "***", it is let through and the geocoder can fill in the place. The mark has to be set
    // before Ini_Map loads the page.
    const bool placeKnown = !locality->text().trimmed().isEmpty() && !postcode->text().trimmed().isEmpty()
                            && postcode->text() != u"***";
    Titre_Depart = placeKnown ? QStringLiteral("Open_Page") : QString();
    Ini_Map();
}

// Shows a page with one point, centred by the coordinate fields and the finder's position. It
// writes no field, and an empty page leaves the map as it was. The refresh button comes straight
// here without setting Titre_Depart again, so the title of a refreshed page can change the fields.
void W_Site_Fiche_M::Ini_Map()
{
    const MapCentre centre = sheetMapCentre(lat->text(), lon->text(), app().FinderLat, app().FinderLong);
    LeafMap page(mapSettings());
    auto point = std::make_shared<PointIGC>();
    point->Latitude = centre.latitude;
    point->Longitude = centre.longitude;
    page.Tb_Coord.push_back(point);
    if (!page.Html_Find_Coord().isEmpty())
        map->showPage(page.BuiltPage);
}

void W_Site_Fiche_M::HTMLViewer1_TitleChanged(const QString &title)
{
    if (title.isEmpty())
        return;
    // The mark is used up by the first title that is not empty, whatever it says; later ones are
    // read as positions.
    if (Titre_Depart == u"Open_Page") {
        Titre_Depart.clear();
        return;
    }
    // A title that holds no position, such as a plain page name, changes nothing.
    const std::optional<TitlePosition> p = titlePosition(title);
    if (!p)
        return;
    lat->setText(p->latitude);
    lon->setText(p->longitude);
    alt->setText(p->altitude);
    for (QLineEdit *field : {lat, lon})
        field->setCursorPosition(0);
    // Sends the pair just written, for example "45.9,6.1". The answer comes back through a
    // callback that uses this sheet, so a replacement for geocode must not call it once the
    // context object is gone. An answer without a place keeps the three fields.
    geocode(lat->text() + QLatin1Char(',') + lon->text(), this, [this](const QString &answer) {
        if (const std::optional<QStringList> place = geocodedPlace(answer)) {
            postcode->setText(place->at(0));
            locality->setText(place->at(1));
            country->setText(place->at(2));
        }
    });
}

// The values are matched by position, so their order must follow the members of SiteSheetFields.
SiteSheetFields W_Site_Fiche_M::fields() const
{
    const QString type = landing->isChecked() ? QStringLiteral("A") : takeOff->isChecked() ? QStringLiteral("D") : QString();
    return {name->text(),        locality->text(), postcode->text(), country->text(), type,
            orientation->text(), alt->text(),      lat->text(),      lon->text(),     comment->toPlainText()};
}

// A refusal returns before close(), so the user keeps the input and can correct it. The two list
// modes go back to the sites window, set on the name as it now stands, which may differ from
// Old_Name; the flight modes rebuild the main list only if the save changed flights.
void W_Site_Fiche_M::Bt_OK_Action()
{
    const SiteSaveResult r = saveSite(app().db, ModeEdit, pID_Site, Old_Name, fields(), app().clock->now().date());
    if (r.refusal == SheetRefusal::MissingCoordinates) {
        Message_OK(app().T(250));
        return;
    }
    if (r.refusal == SheetRefusal::BadCoordinates) {
        Message_OK(app().T(OwnText::siteCoordinatesInvalid));
        return;
    }
    if (!r.databaseError.isEmpty()) {
        Message_OK(r.databaseError);
    } else if (ModeEdit == SheetMode::EditFromList || ModeEdit == SheetMode::AddFromList) {
        W_Site *sites = W_Site::instance();
        sites->Repos_Db(name->text());
        sites->show();
    } else if (r.flightsChanged) {
        rebuildMainList(VolListIndex, 0);
    }
    close();
}

void W_Site_Fiche_M::Bt_Cancel_Action()
{
    // Without a row to return to (-1, as openSiteSheetForFlight sets it) the sheet just closes.
    if ((ModeEdit == SheetMode::EditFromList || ModeEdit == SheetMode::AddFromList) && SiteListIndex >= 0) {
        W_Site *sites = W_Site::instance();
        sites->Maj_Sites(SiteListIndex);
        sites->show();
    }
    close();
}

// Sees the keys of both coordinate fields before the fields do: true swallows a key, false lets
// the field handle it. Only key presses are checked, so pasted text gets through and saveSite
// still has to refuse bad coordinates.
bool W_Site_Fiche_M::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lat || watched == lon) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false; // the Edit menu's shortcuts
        QChar c;
        switch (key->key()) {
        case Qt::Key_Enter: c = QChar(3); break;
        case Qt::Key_Backspace: c = QChar(8); break;
        case Qt::Key_Tab: c = QChar(9); break;
        case Qt::Key_Return: c = QChar(13); break;
        case Qt::Key_Left: c = QChar(28); break;
        case Qt::Key_Right: c = QChar(29); break;
        default: c = key->text().size() == 1 ? key->text().at(0) : QChar(0); break;
        }
        // "5" is passed on, "e" beeps and is dropped, and so is a key that gives no single
        // character.
        if (c.isNull() || !CaracNumeriqSignes.contains(c)) {
            QApplication::beep();
            return true;
        }
        // Return moves on from latitude to longitude to altitude. Enter on the keypad has its own
        // code (3) and goes to the field instead.
        if (c == QChar(13)) {
            (watched == lat ? lon : alt)->setFocus();
            return true;
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Text that is no JSON object, or a mode other than 2 and 3, answers false before a window is
// made. pID_Site must be a JSON string: a number would read as empty and load no site.
bool openSiteSheetForFlight(const QString &argument)
{
    const QJsonObject o = QJsonDocument::fromJson(argument.toUtf8()).object();
    const int mode = o.value(QStringLiteral("mode")).toInt(-1);
    if (mode != 2 && mode != 3)
        return false;
    W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
    sheet->pID_Site = o.value(QStringLiteral("pID_Site")).toString();
    sheet->SiteListIndex = -1;
    sheet->VolListIndex = o.value(QStringLiteral("VolListIndex")).toInt();
    // Must come before Ini_Fiche_Site, which centres the map on these coordinates. In mode 2 the
    // loaded record supplies them, and Old_Name too.
    if (mode == 3) {
        sheet->tx_Lat()->setText(o.value(QStringLiteral("tx_Lat")).toString());
        sheet->tx_Long()->setText(o.value(QStringLiteral("tx_Long")).toString());
        sheet->tx_Alt()->setText(o.value(QStringLiteral("tx_Alt")).toString());
        sheet->Old_Name = o.value(QStringLiteral("Old_Name")).toString();
    }
    sheet->Ini_Fiche_Site(mode == 2 ? SheetMode::EditForFlight : SheetMode::NewForFlight);
    sheet->show();
    sheet->raise();
    return true;
}

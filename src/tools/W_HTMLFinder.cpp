/*
 * Keeps one position in step between a map and twelve text fields in three notations. A key that
 * converts in a field, or a choice in a hemisphere pop-up, runs Conversion, which reads that form,
 * rewrites all the fields and rebuilds the map. A moved marker arrives as a page title and
 * rewrites the fields without touching the map, while a place picked from the search list does
 * both. The DD fields feed the map, so they must be written before Maj_Map runs. Closing the
 * window copies the position to the clipboard.
 */
#include "tools/W_HTMLFinder.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Web.h"
#include "common/Placer.h"
#include "main/W_Main.h"
#include "maps/LeafMap.h"
#include "maps/MapView.h"
#include "tools/FinderPlaces.h"
#include "tools/PrefsChecks.h"
#include "tools/W_About.h"
#include "track/PointIGC.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>

namespace {

// Size of the content without the menu bar. The control rectangles in buildControls are laid out
// against it, and it is also the size below which the window scrolls.
const QSize DesignSize(780, 632);

// The form a coordinate field belongs to, and the field Enter or Return moves the focus to
// (0: the focus stays).
int formOf(int field)
{
    // Fields 1-2 are DD, 3-6 DMm and 7-12 DMS, so field 5 gives FormDMm. The bounds must follow
    // the numbering used in buildControls.
    return field <= 2 ? FormDD : field <= 6 ? FormDMm : FormDMS;
}

int nextField(int field)
{
    // Fields 2, 6 and 12 close their forms, so Enter does not run on into the next notation: field
    // 3 leads to 4, field 6 gives 0.
    return (field == 2 || field == 6 || field == 12) ? 0 : field + 1;
}

// A coordinate group: a grey frame with a black border whose controls are placed in window
// coordinates at the design size.
QFrame *group(QWidget *parent, const char *name, const QRect &geometry)
{
    // The geometry is relative to the content panel. The frame must have its final place before
    // its controls are made, because placed() reads its position.
    auto *frame = Placer().make<QFrame>(parent, name, geometry);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    // Without this the frame would let the panel's background show through and the grey set above
    // would not appear.
    frame->setAutoFillBackground(true);
    return frame;
}

// A control given at its place in window coordinates, inside the content or inside a group.
template <class W>
W *placed(QWidget *parent, const char *name, const QRect &windowGeometry)
{
    // A group's own position is handed to the Placer as the origin of its children. With the first
    // group at (440, 32), a field given at (528, 65) lands at (88, 33) inside it. The content
    // panel is a plain QWidget, so nothing is added for it.
    Placer p;
    if (qobject_cast<QFrame *>(parent))
        p.addParent(parent, parent->pos());
    return p.make<W>(parent, name, windowGeometry);
}

QLabel *caption(QWidget *parent, const char *name, const QRect &geometry, bool centred)
{
    auto *label = placed<QLabel>(parent, name, geometry);
    // Plain text keeps a translated caption from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *groupTitle(QWidget *parent, const char *name, const QRect &geometry)
{
    QLabel *label = caption(parent, name, geometry, false);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

// A unit mark after a field; it lies under the fields it touches.
void unitMark(QWidget *parent, const char *name, const QRect &geometry, const QString &mark)
{
    QLabel *label = caption(parent, name, geometry, false);
    label->setText(mark);
    // Label10 spans x 573 to 585 while field 4 starts at 581; lowering the mark keeps those four
    // pixels of the field visible and clickable.
    label->lower();
}

QComboBox *hemispherePopup(QWidget *parent, const char *name, const QRect &geometry, const char *first,
                           const char *second)
{
    auto *pop = placed<QComboBox>(parent, name, geometry);
    // The index, not the letter, travels through ConverterFields, so the order matters: 0 is N or
    // E, 1 is S or W.
    pop->addItems({QLatin1String(first), QLatin1String(second)});
    pop->setCurrentIndex(0);
    return pop;
}

} // namespace

W_HTMLFinder::W_HTMLFinder()
{
    // Closing destroys the window and its controls, so whatever must outlive it is saved in
    // closeEvent. The order below counts too: the menu is installed before buildControls, which
    // asks menuWidget() for its height, and Traduction needs the labels that buildControls makes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    MenuBar1::instance().installOn(this);
    buildControls();
    AddMenuHandlers();
    // Open step: the captions (the fields' character sets are the converter's constants).
    Traduction();
    fillFullScreen();
    show();
}

void W_HTMLFinder::buildControls()
{
    Placer placer;
    auto *panel = new QWidget(this);
    setCentralWidget(panel);
    // The panel takes its design size before anything is anchored, so that the anchors start from
    // the distances of the layout.
    panel->resize(DesignSize);
    App &a = app();

    viewer = placer.make<MapView>(panel, "HTMLViewer1", {20, 32, 400, 580});

    closeButton = placed<QToolButton>(panel, "bv_Close", {729, 593, 28, 28});
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (const QImage icon = a.Exit22(); !icon.isNull()) {
        closeButton->setIcon(QIcon(QPixmap::fromImage(icon)));
        // The icon keeps its own size up to 24 by 24, which leaves a margin inside the 28-pixel
        // button.
        closeButton->setIconSize(icon.size().boundedTo(closeButton->size() - QSize(4, 4)));
    }

    // Stores field n in slot n - 1, so the fields may be created in any order, as 10 to 12 are
    // before 9. The event filter is what brings their keys to coordinateKey.
    const auto field = [this](QWidget *parent, int n, const QRect &geometry) {
        const QByteArray name = "TextField" + QByteArray::number(n);
        QLineEdit *f = placed<QLineEdit>(parent, name.constData(), geometry);
        f->installEventFilter(this);
        textFields.at(static_cast<size_t>(n - 1)) = f;
    };

    // The row labels and the DMS title are wider than the layout's places (same centres), which
    // cut "Breitengrad" and the French DMS title.
    QFrame *dd = group(panel, "Rectangle1", {440, 32, 320, 102});
    field(dd, 1, {528, 65, 85, 22});
    field(dd, 2, {528, 100, 85, 22});
    // The three titles must be appended in the order DD, DMm, DMS, because Traduction pairs them
    // with its text rows by position.
    dmLabels << groupTitle(dd, "Label1", {450, 32, 153, 20});
    latLabels << caption(dd, "Label3", {444, 64, 82, 20}, true);
    longLabels << caption(dd, "Label2", {444, 99, 82, 20}, true);

    QFrame *dm = group(panel, "Rectangle2", {440, 145, 320, 102});
    field(dm, 3, {528, 179, 42, 22});
    field(dm, 4, {581, 179, 61, 22});
    field(dm, 5, {530, 213, 42, 22});
    field(dm, 6, {581, 213, 61, 22});
    dmLabels << groupTitle(dm, "Label4", {452, 145, 207, 20});
    latLabels << caption(dm, "Label6", {440, 180, 82, 20}, true);
    longLabels << caption(dm, "Label5", {441, 214, 82, 20}, true);
    popHmm = hemispherePopup(dm, "pop_Hmm", {654, 179, 48, 20}, "N", "S");
    unitMark(dm, "Label10", {573, 178, 12, 20}, QStringLiteral("°"));
    unitMark(dm, "Label11", {646, 179, 12, 20}, QStringLiteral("'"));
    unitMark(dm, "Label13", {645, 214, 12, 20}, QStringLiteral("'"));
    unitMark(dm, "Label12", {573, 213, 12, 20}, QStringLiteral("°"));
    popMmm = hemispherePopup(dm, "pop_Mmm", {652, 214, 59, 20}, "E", "W");

    QFrame *dms = group(panel, "Rectangle3", {440, 260, 320, 96});
    field(dms, 7, {528, 295, 42, 22});
    field(dms, 8, {581, 295, 25, 22});
    field(dms, 10, {528, 325, 42, 22});
    field(dms, 11, {581, 326, 25, 22});
    field(dms, 12, {620, 326, 63, 22});
    field(dms, 9, {618, 295, 63, 22});
    dmLabels << groupTitle(dms, "Label7", {453, 260, 240, 20});
    latLabels << caption(dms, "Label8", {440, 296, 82, 20}, true);
    longLabels << caption(dms, "Label9", {441, 326, 82, 20}, true);
    unitMark(dms, "Label14", {573, 294, 12, 20}, QStringLiteral("°"));
    unitMark(dms, "Label15", {612, 294, 12, 20}, QStringLiteral("'"));
    unitMark(dms, "Label16", {690, 295, 12, 20}, QStringLiteral("''"));
    popMms = hemispherePopup(dms, "pop_Mms", {699, 325, 54, 20}, "E", "W");
    popHms = hemispherePopup(dms, "pop_Hms", {699, 295, 48, 20}, "N", "S");
    unitMark(dms, "Label19", {690, 326, 12, 20}, QStringLiteral("''"));
    unitMark(dms, "Label18", {612, 325, 12, 20}, QStringLiteral("'"));
    unitMark(dms, "Label17", {573, 324, 12, 20}, QStringLiteral("°"));

    search = placed<QLineEdit>(panel, "tx_Recherche", {440, 367, 209, 24});
    search->installEventFilter(this);
    searchButton = placed<QPushButton>(panel, "PushButton1", {661, 367, 96, 20});
    searchButton->setAutoDefault(false);
    searchButton->setDefault(false);
    places = placed<QListWidget>(panel, "Lst_Communes", {440, 402, 317, 179});
    places->setSelectionMode(QAbstractItemView::SingleSelection);
    places->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    places->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    places->hide();

    auto *anchors = new Anchors(panel);
    // The map takes up the extra width and height, while the right-hand column keeps its size and
    // its distance from the right edge.
    anchors->lock(viewer, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    anchors->lock(closeButton, Anchors::Right | Anchors::Bottom);
    for (QWidget *w : std::initializer_list<QWidget *>{dd, dm, dms, search, searchButton, places})
        anchors->lock(w, Anchors::Top | Anchors::Right);

    // Tab order, which has to be set by hand because the controls are created in another order.
    // Inserting at 6 and then 7 puts the two DMm pop-ups between field 6 and field 7; the DMS
    // pop-ups follow field 12, then come the map and the search.
    QList<QWidget *> order;
    for (QLineEdit *f : textFields)
        order << f;
    order.insert(6, popHmm);
    order.insert(7, popMmm);
    order << popMms << popHms << viewer << search << searchButton << places;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(viewer, &MapView::titleChanged, this, &W_HTMLFinder::HTMLViewer1_TitleChanged);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, &W_HTMLFinder::Req_Geocoding);
    connect(places, &QListWidget::itemClicked, this, &W_HTMLFinder::Lst_Communes_CellClick);
    // Only the user's choices convert: a selection made by Maj_Champs starts nothing.
    for (auto [pop, form] : {std::pair{popHmm, int(FormDMm)}, {popMmm, int(FormDMm)}, {popHms, int(FormDMS)}, {popMms, int(FormDMS)}})
        connect(pop, &QComboBox::activated, this, [this, form = form] {
            if (!Call_Conversion)
                Conversion(form);
        });

    // A smaller screen scrolls the window's fixed layout instead of cutting it.
    scrollWhenSmaller(this, DesignSize);
    // The menu bar's height is added so that the content itself still gets the full 632 pixels.
    resize(DesignSize.width(), DesignSize.height() + menuWidget()->sizeHint().height());
}

void W_HTMLFinder::fillFullScreen()
{
    // Full screen, keeping the window's close box.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    // The geometry is set first so that the window is maximized on the screen it already belongs
    // to.
    setWindowState(Qt::WindowMaximized);
}

void W_HTMLFinder::AddMenuHandlers()
{
    // The handlers capture nothing from the window; the map finder one goes through the static
    // Menu_MapFinder, which finds the window itself.
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(9);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("OutilsMapFinder"), [] {
        Menu_MapFinder();
        return true;
    });
}

void W_HTMLFinder::Menu_MapFinder()
{
    // On a window that is already open this replaces the current position with the one from the
    // settings, and refreshes the captions in case the language has changed. Filling the DD fields
    // changes nothing else by itself; Conversion carries them to the other forms and the map, or
    // stops with its message if a setting is not a number.
    W_HTMLFinder *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    w->Traduction();
    const App &a = app();
    w->TextField(1)->setText(a.FinderLat);
    w->TextField(2)->setText(a.FinderLong);
    w->Conversion(FormDD);
}

void W_HTMLFinder::Traduction()
{
    const App &a = app();
    // Matched by index with dmLabels: entry 1, row 148, is the DMm title. A further group title
    // needs a further row here, or the loop reads past the array.
    const int groupRows[] = {146, 148, 149};
    for (qsizetype i = 0; i < dmLabels.size(); ++i)
        dmLabels[i]->setText(a.T(groupRows[i]));
    for (QLabel *l : std::as_const(latLabels))
        l->setText(a.T(71));
    for (QLabel *l : std::as_const(longLabels))
        l->setText(a.T(72));
    searchButton->setText(a.T(388));
}

ConverterFields W_HTMLFinder::fields() const
{
    // Takes a copy, so the converter works on plain values and no control changes until setFields
    // is called.
    ConverterFields f;
    for (int n = 1; n <= 12; ++n)
        f.TextField(n) = TextField(n)->text();
    f.pop_Hmm = popHmm->currentIndex();
    f.pop_Mmm = popMmm->currentIndex();
    f.pop_Hms = popHms->currentIndex();
    f.pop_Mms = popMms->currentIndex();
    return f;
}

void W_HTMLFinder::setFields(const ConverterFields &f)
{
    // An unchanged field is skipped because setText would move its cursor to the end and drop its
    // undo history. The pop-ups are set from code, which does not emit activated, so no conversion
    // starts from here.
    for (int n = 1; n <= 12; ++n)
        if (TextField(n)->text() != f.TextField(n))
            TextField(n)->setText(f.TextField(n));
    popHmm->setCurrentIndex(f.pop_Hmm);
    popMmm->setCurrentIndex(f.pop_Mmm);
    popHms->setCurrentIndex(f.pop_Hms);
    popMms->setCurrentIndex(f.pop_Mms);
}

bool W_HTMLFinder::Conversion(int form)
{
    // The form is read whole before anything is written. A bad field therefore leaves the controls
    // and the map as they were, with the focus on the text to correct.
    const FormReading reading = readForm(fields(), form);
    if (reading.badField != 0) {
        QLineEdit *bad = TextField(reading.badField);
        Message_OK(app().T(OwnText::finderNotANumber) + QLatin1Char(' ') + bad->text());
        bad->setFocus();
        return false;
    }
    Call_Conversion = true;
    // The guard clears the flag however the function is left; if it stayed true, the pop-ups would
    // stop converting.
    const auto done = qScopeGuard([this] { Call_Conversion = false; });
    // Maj_Map takes its position from the DD fields, so these must be rewritten first.
    Maj_Champs(reading.position);
    Maj_Map();
    return true;
}

void W_HTMLFinder::Maj_Champs(const Position &pos)
{
    // Starts from the present contents, so anything fillFields leaves alone keeps its value.
    ConverterFields f = fields();
    fillFields(f, pos);
    setFields(f);
}

void W_HTMLFinder::Maj_Map()
{
    auto point = std::make_shared<PointIGC>();
    // The second argument is the largest value accepted: a latitude of 95 is beyond 90 and is
    // shown at 0. The fields keep what they hold.
    point->Latitude = mapCoordinate(TextField(1)->text(), 90);
    point->Longitude = mapCoordinate(TextField(2)->text(), 180);
    LeafMap map;
    map.Tb_Coord.push_back(point);
    ++builds;
    // With an empty page the viewer stays on what it was showing.
    if (!map.Html_Finder().isEmpty())
        viewer->showPage(map.BuiltPage);
}

void W_HTMLFinder::HTMLViewer1_TitleChanged(const QString &title)
{
    // Titles that hold no position are ignored. A position goes to the fields but not to Maj_Map:
    // the marker is already there, and a rebuild would reload the page under the user's hand.
    const std::optional<FinderPoint> moved = markerPosition(title);
    if (!moved)
        return;
    Position p;
    p.SetLatitudeDd(moved->latitude);
    p.SetLongitudedeDd(moved->longitude);
    Maj_Champs(p);
    // The search belongs to the place the marker has left.
    delete pendingSearch;
    // Req_Geocoding deletes this pointer again; null makes that harmless, where a stale value
    // would be deleted twice.
    pendingSearch = nullptr;
    search->clear();
    places->hide();
}

void W_HTMLFinder::Req_Geocoding()
{
    // An answer still awaited belongs to an earlier search.
    delete pendingSearch;
    // Each search gets its own context, so dropping one cannot affect the next. As a child of the
    // window it also goes when the window does, and the lambda is then not called on a destroyed
    // object.
    pendingSearch = new QObject(this);
    Geocode_Adresse(app().Hote_Geocodage, search->text().trimmed(), pendingSearch,
                    [this](const QString &answer) { showPlaces(answer); }, searchWait);
}

void W_HTMLFinder::showPlaces(const QString &answer)
{
    // An empty answer means that nothing came back: the message takes the place of the typed text
    // and the list is left alone. An answer without places gets past this test and shows an empty
    // list.
    if (answer.isEmpty()) {
        search->setText(app().T(48));
        return;
    }
    places->clear();
    for (const FoundPlace &place : foundPlaces(answer)) {
        // Constructed with the list as parent, the row is added to it and owned by it. The tag
        // stored under UserRole is what Lst_Communes_CellClick turns back into coordinates.
        auto *row = new QListWidgetItem(place.name, places);
        row->setData(Qt::UserRole, place.tag);
    }
    places->show();
}

void W_HTMLFinder::Lst_Communes_CellClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const std::optional<FinderPoint> place = tagPosition(item->data(Qt::UserRole).toString());
    if (!place)
        return;
    Position p;
    p.SetLatitudeDd(place->latitude);
    p.SetLongitudedeDd(place->longitude);
    // Unlike a marker move, the map does not know this place yet, so it is rebuilt once the DD
    // fields hold the position.
    Maj_Champs(p);
    Maj_Map();
}

void W_HTMLFinder::Copy_Mem()
{
    QGuiApplication::clipboard()->setText(converterClipboardText(fields(), [](int row) { return app().T(row); }));
}

bool W_HTMLFinder::coordinateKey(QLineEdit *field, QKeyEvent *key)
{
    // Turns the slot into the field's number, slot 0 being field 1. The caller has checked that
    // the field is one of the twelve; another one would give 13.
    const int n = static_cast<int>(std::find(textFields.cbegin(), textFields.cend(), field) - textFields.cbegin()) + 1;
    // Returning true swallows the key, false lets the field handle it. The flag tells converterKey
    // whether the key goes to a DD field.
    switch (converterKey(*key, n <= 2)) {
    case ConverterKey::Refused:
        QApplication::beep();
        return true;
    case ConverterKey::Types:
        return false;
    case ConverterKey::Converts:
        break;
    }
    // Swallowing the key here also stops Tab, which would otherwise leave the field that
    // Conversion has just given the focus.
    if (!Conversion(formOf(n)))
        return true; // the focus stays on the field to correct
    // Tab moves on by the keyboard order, which follows the same fields.
    if (key->key() == Qt::Key_Enter || key->key() == Qt::Key_Return)
        if (const int next = nextField(n))
            TextField(next)->setFocus();
    return false;
}

bool W_HTMLFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The search starts on leaving by Tab as well as on Enter. The key is still passed on, so
        // Tab moves the focus while the answer is awaited.
        if (watched == search) {
            switch (key->key()) {
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                Req_Geocoding();
                break;
            default:
                break;
            }
            return false;
        }
        if (auto *field = qobject_cast<QLineEdit *>(watched);
            field && std::find(textFields.cbegin(), textFields.cend(), field) != textFields.cend())
            return coordinateKey(field, key);
    }
    return QMainWindow::eventFilter(watched, event);
}

void W_HTMLFinder::closeEvent(QCloseEvent *event)
{
    // Done while the fields still exist. It replaces the clipboard's contents at each close, even
    // if the position was never changed.
    Copy_Mem();
    QMainWindow::closeEvent(event);
}

void registerMapFinder()
{
    // A static function is registered, so no window has to exist when the command is called.
    Openers::add(MainOpeners::MapFinder, std::function<void()>(&W_HTMLFinder::Menu_MapFinder));
}

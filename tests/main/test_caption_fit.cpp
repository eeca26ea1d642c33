/*
 * Opens windows of the program in three languages and measures, with the fonts and style in use,
 * whether the texts they show fit and are translated. Each data row names a window and a language;
 * the test body builds the state that window needs, shows it and hands it to
 * cutCaptionsOnEveryPage, which turns the tab pages and runs the caption, cell and word checks on
 * each. The checks return lines of text instead of failing, so one run lists a window's findings
 * together, and the verdict falls after the screenshots and the clean-up. Windows are reached
 * through instance() and ifOpen(), and the App, the volume provider and the extra serial ports are
 * shared too, so what one row sets up must be gone before the next begins.
 */
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirParser.h"
#include "airspace/W_OpenDraw.h"
#include "airspace/W_OpenGeo.h"
#include "airspace/ZoneDatabase.h"
#include "airspace/ZoneGeojson.h"
#include "calendar/Calendar.h"
#include "calendar/CalendarFixture.h"
#include "calendar/W_Cal.h"
#include "export/W_Export.h"
#include "export/W_Kml.h"
#include "flight/W_FFVL.h"
#include "flight/W_Score.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_Import.h"
#include "flight/W_TraceOrdi.h"
#include "flight/W_VolManu.h"
#include "mail/W_Mail.h"
#include "mail/W_Support.h"
#include "mail/W_Upload_IGC.h"
#include "mail/W_VisuGPS.h"
#include "instruments/SerialLink.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/W_ComGPS.h"
#include "instruments/W_Syride.h"
#include "logbook/YearPopups.h"
#include "instruments/flynet/FlynetConfig.h"
#include "instruments/flynet/W_Flynet.h"
#include "instruments/flynet/W_FlynetFN.h"
#include "instruments/flynet/W_Flynetfw.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyReading.h"
#include "instruments/skytraxx/W_SkyParam.h"
#include "instruments/skytraxx/W_SkyRwayp.h"
#include "instruments/skytraxx/W_SkyWwayp.h"
#include "instruments/skytraxx/W_Skytraax.h"
#include "instruments/reversale/W_ReverAnn.h"
#include "instruments/reversale/W_ReverRwayp.h"
#include "instruments/reversale/W_ReverWwayp.h"
#include "instruments/ReversaleParamBlock.h"
#include "instruments/reversale/W_ReverParam.h"
#include "instruments/reversale/W_Reversale.h"
#include "instruments/reversale/AnnTxt.h"
#include "main/W_Main.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "photos/W_DirPhotos.h"
#include "photos/W_ImgExif.h"
#include "photos/W_ImgFull.h"
#include "photos/W_ImgSelect.h"
#include "sites/W_Site.h"
#include "sites/W_Site_Dlg.h"
#include "sites/W_Site_Fiche_M.h"
#include "sites/W_Sites_Web.h"
#include "stats/TotalsPanels.h"
#include "stats/W_Stat.h"
#include "support/FakeHttpServer.h"
#include "support/TestFiles.h"
#include "tools/ToolsFixture.h"
#include "tools/W_HTMLFinder.h"
#include "tools/W_Pref.h"
#include "tools/W_Update.h"
#include "support/SimulatedInstrument.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"
#include "waypoints/W_Balises_Ed.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_R_USB.h"
#include "waypoints/W_Balises_Sites.h"
#include "waypoints/W_Balises_W_USB.h"

#include <QtTest>

#include <cmath>

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>

namespace {
// A new value needs a row in captionsFitTheirControls_data() and a case in the test's switch that
// sets `shown`. The window it opens also has to be closed at the end of the test, or the next
// language would meet an instance captioned in the previous one.
enum class Window {
    Main,
    Preferences,
    ManualFlight,
    Import,
    Installer,
    Mail,
    Support,
    Upload,
    OnlineViewer,
    Finder,
    CalendarMonth,
    CalendarYear,
    DatePicker,
    Download,
    Statistics,
    VolumeDownload,
    VolumeMissing,
    Syride,
    Preview,
    FlightScore,
    ContestAnswer,
    Sites,
    SitePicker,
    SiteSheet,
    SiteDownload,
    FlynetXC,
    FlynetFN,
    FlynetUpdate,
    LogbookExport,
    KmlOptions,
    ScoreText,
    SkytraxxFlights,
    SkytraxxSettings,
    SkytraxxWaypointWriter,
    SkytraxxWaypointReader,
    AirspaceSet,
    AirspaceSelection,
    AirspaceDrawing,
    DrawnZones,
    ReversaleRebuild,
    ReversaleWriter,
    ReversaleChooser,
    ReversaleSettings,
    WaypointManager,
    WaypointEdit,
    WaypointSites,
    WaypointUsbReader,
    WaypointUsbWriter,
    PhotoExplorer,
    PhotoFolderChooser,
    PhotoViewer,
    Geotagging,
    ReversaleFlights
};

// Real take-off and landing sites of the Annecy lake, as a logbook holds them.
void addSites(QSqlDatabase &db)
{
    // The eight texts follow the first eight columns of the INSERT below, so their order matters:
    // in the first row "1250" lands in S_Alti and "45.8631" in S_Latitude. Longitude and date are
    // the same for all rows and stand in the statement itself.
    const char *rows[][8] = {
        {"PLANFAIT", "TALLOIRES-MONTMIN", "74290", "FRANCE", "D", "OUEST", "1250", "45.8631"},
        {"COL DE LA FORCLAZ", "MONTMIN", "74210", "FRANCE", "D", "NORD-OUEST SUD-OUEST", "1157", "45.8133333333333"},
        {"DOUSSARD", "DOUSSARD", "74210", "FRANCE", "A", "", "450", "45.7781"},
        {"SEMNOZ", "QUINTAL", "74600", "FRANCE", "D", "EST", "1650", "45.7975"},
        {"ANNECY-LE-VIEUX", "ANNECY", "74940", "FRANCE", "A", "", "448", "45.9167"},
    };
    for (const auto &r : rows) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Site (S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti,"
                                 " S_Latitude, S_Longitude, S_Maj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 6.2, '2024-06-30')"));
        // Binds by position, one text for each of the eight question marks; a ninth column needs a
        // wider array and one more mark.
        for (const char *v : r)
            q.addBindValue(QString::fromUtf8(v));
        q.exec();
    }
}

// A real flight, decoded, as the track readers leave it.
std::shared_ptr<TraceIGC> realFlight()
{
    // Decode_IGC receives only a flag, so the track's text has to be in ficIGC before the call.
    // The file is read as Latin-1, which maps every byte to one character and so cannot fail on
    // odd bytes in a header.
    auto t = std::make_shared<TraceIGC>();
    QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
    if (f.open(QIODevice::ReadOnly))
        t->ficIGC = QString::fromLatin1(f.readAll());
    t->Decode_IGC(true);
    t->fOrigine = testDataPath(QStringLiteral("igc/tri.igc"));
    return t;
}

// What a control's caption reads: mnemonic marks take no room.
QString shownText(const QString &text)
{
    // A doubled ampersand stands for a visible one, so it is parked as \x01 while the single marks
    // are removed. "Save && &Close" becomes "Save \x01 &Close", then "Save \x01 Close", then "Save
    // & Close". Removing the marks first would lose the visible ampersand as well.
    QString out = text;
    out.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    out.remove(QLatin1Char('&'));
    out.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return out;
}

// The room a control gives its caption, as its painter lays it out; -1 for a control whose
// caption is not a one-line text.
QRect captionRect(QWidget *w)
{
    // Rich text is refused because measuring its source would count the tags as drawn characters.
    // A label in AutoText mode needs the same guess Qt makes when it chooses how to draw it.
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {0, 0, -1, -1};
        // Qt keeps a negative indent for "choose one yourself"; it counts as none here. A set
        // indent is taken off both sides: with margin 2 and indent 5, a contents rectangle 100
        // wide leaves 100 - 7 - 7 = 86.
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return label->contentsRect().adjusted(label->margin() + indent, label->margin(), -label->margin() - indent,
                                              -label->margin());
    }
    if (auto *push = qobject_cast<QPushButton *>(w)) {
        // initFrom copies what a widget has in general, such as its rectangle, state and font
        // metrics, but knows nothing of a button's text, so that is set by hand. The style then
        // takes off the button's frame and padding.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    }
    // For check boxes, and for radio buttons below, the contents rectangle is what remains beside
    // the indicator, so the width is already free of it.
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    // The four numbers are x, y, width and height, so the size is -1 by -1. cutCaptions tests for
    // a negative width and passes over the widget.
    return {0, 0, -1, -1};
}

// Keeps the -1 by -1 of captionRect, so callers can tell "no caption to measure" from a control
// squeezed to nothing, whose text is still reported.
QSize captionRoom(QWidget *w)
{
    return captionRect(w).size();
}

// A label's text is returned with its ampersands, since Qt reads them as mnemonics only in a label
// that has a buddy. Widgets that are neither label nor button give an empty text. Other kinds of
// button, such as tool buttons, do give their text here, but captionRect has no room for them, so
// they are not measured.
QString captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return shownText(button->text());
    return {};
}

// Where a shown caption's text lies in its parent: the part of its room the text takes.
QRect textRect(QWidget *w, const QSize &room, int need)
{
    // Push buttons centre their caption, while check boxes and radio buttons start it at the left.
    // A label follows its own alignment, turned round first where the layout runs from right to
    // left.
    Qt::Alignment align = qobject_cast<QPushButton *>(w) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto *label = qobject_cast<QLabel *>(w))
        align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    // Example with a room from x = 10, 100 wide, and a text of 40: aligned right it starts at 109
    // + 1 - 40 = 70, centred at 10 + (100 - 40) / 2 = 40. The + 1 is there because QRect::right()
    // is the last pixel inside, not the one after it.
    const QRect inner(captionRect(w).topLeft(), room);
    int left = inner.left();
    if (align & Qt::AlignRight)
        left = inner.right() + 1 - need;
    else if (align & Qt::AlignHCenter)
        left = inner.left() + (inner.width() - need) / 2;
    // The result is in the parent's coordinates, the same as the geometry() of the sibling frames
    // it is compared with. It is as tall as the whole room, so the vertical alignment is not
    // followed.
    return QRect(w->mapToParent(QPoint(left, inner.top())), QSize(need, inner.height()));
}

// A text drawn across the border of a frame it starts in (a box or a group of its parent).
QString pastItsFrame(QWidget *w, const QRect &text)
{
    // `text` has to be in the coordinates of the parent of `w`, as textRect returns it. An empty
    // result means that no frame is crossed; otherwise the first one found is named and the search
    // stops.
    QWidget *parent = w->parentWidget();
    if (!parent || text.width() <= 0)
        return {};
    // Only direct children share the parent's coordinates; a frame deeper down would need mapping
    // before it could be compared.
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *frame = qobject_cast<QFrame *>(sibling);
        // A border can come from the frame's shape or from its style sheet, where any mention of
        // "border" counts.
        const bool bordered = frame && (frame->frameShape() != QFrame::NoFrame
                                        || frame->styleSheet().contains(QLatin1String("border")));
        // Looks for empty frames that lie behind their siblings as a drawn box. Labels are QFrames
        // too and have to be excluded by name. A frame with children is a container, whose
        // contents are not siblings of `w`.
        if (sibling == w || !sibling->isVisible() || !frame || qobject_cast<QLabel *>(sibling) || !bordered
            || !frame->children().isEmpty())
            continue;
        // A text touching the border sits on it: three pixels of air inside the line.
        const int line = std::max(1, frame->frameWidth()) + 3;
        // Example: a frame at x = 100, 200 wide, with a frame width of 1 gives line = 4, so the
        // inside runs from 104 to 295. A text that starts at 102 or ends at 297 is reported.
        const QRect inside = frame->geometry().adjusted(line, 0, -line, 0);
        // A text that starts outside the frame is not judged against it. The one-pixel-high
        // rectangle limits the test to left and right, so a room taller than the frame causes no
        // report.
        if (frame->geometry().contains(text.topLeft()) && !inside.contains(QRect(text.left(), text.top(), text.width(), 1)))
            return QStringLiteral("%1 \"%2\" is drawn across the border of %3")
                .arg(w->objectName(), captionOf(w), sibling->objectName());
    }
    return {};
}

// The cells, headings and pop-up entries of the shown lists, tables and pop-ups that do not fit
// their column or box.
QStringList cutCells(QWidget *window)
{
    QStringList cut;
    // A text exactly as wide as its room fits; only a wider one is noted. The object name and both
    // numbers go into the line, which is also what later tells one finding from another.
    const auto report = [&cut](QWidget *w, const QString &where, const QString &text, int need, int room) {
        if (need > room)
            cut << QStringLiteral("%1 %2 \"%3\" needs %4, has %5").arg(w->objectName(), where, text).arg(need).arg(room);
    };
    for (auto *box : window->findChildren<QComboBox *>()) {
        // isVisibleTo(window) asks whether the widget would show with the window, so widgets on a
        // tab page that is not in front are left out; cutCaptionsOnEveryPage brings the pages
        // forward one by one. Editable boxes are skipped, because their field can be scrolled.
        if (!box->isVisibleTo(window) || box->isEditable())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        // The room is the field of the closed box, without the arrow. Each entry is measured, not
        // just the current one, since any of them can be chosen and then has to fit there.
        const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        const QFontMetrics metrics(box->font());
        for (int i = 0; i < box->count(); ++i)
            report(box, QStringLiteral("entry"), box->itemText(i), metrics.horizontalAdvance(box->itemText(i)), room);
    }
    for (auto *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        auto *tree = qobject_cast<QTreeView *>(view);
        auto *table = qobject_cast<QTableView *>(view);
        // Only trees and tables have columns with a header to measure against; plain lists drop
        // out here, and two of them are handled further down.
        if (!tree && !table)
            continue;
        QHeaderView *header = tree ? tree->header() : table->horizontalHeader();
        QAbstractItemModel *model = view->model();
        // Qt's item delegate keeps this margin on both sides of a cell's text, so it is taken off
        // twice below. A margin of 3 in a column of 100 leaves 94.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int headerMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            // Hidden columns and those of zero width are meant not to be read, so nothing in them
            // can be cut.
            if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
                continue;
            const int width = header->sectionSize(column);
            if (!header->isHidden()) {
                const QString heading = model->headerData(column, Qt::Horizontal).toString();
                report(view, QStringLiteral("heading"), heading, header->fontMetrics().horizontalAdvance(heading),
                       width - 2 * headerMargin);
            }
            // rowCount() without a parent counts top-level rows, so the children of a tree's rows
            // are not measured.
            const bool wraps = tree ? tree->wordWrap() : table->wordWrap();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                // isRowHidden takes the parent index in a tree but only the row in a table, hence
                // the two forms.
                if (text.trimmed().isEmpty() || (table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, {})))
                    continue;
                // A cell may carry its own font, a bold one for instance, which is wider than the
                // view's; the measure has to use the one that is drawn.
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
                // The text's room shrinks with what is drawn before it. With a margin of 3, a
                // column of 100 leaves 94; a check mark 13 wide takes 13 + 6 more and leaves 75.
                // The next steps take off an icon and, in the first column of a tree, one level of
                // indentation.
                int room = width - 2 * margin;
                if (index.data(Qt::CheckStateRole).isValid())
                    room -= view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 2 * margin;
                // A view without an icon size of its own is reckoned with icons 16 wide.
                if (!index.data(Qt::DecorationRole).isNull())
                    room -= view->iconSize().isValid() ? view->iconSize().width() + 2 * margin : 16 + 2 * margin;
                if (tree && column == 0 && tree->rootIsDecorated())
                    room -= tree->indentation();
                if (wraps) {
                    // The text is laid out at the cell's width in a box 10000 high, so that only
                    // the width limits it. The height it comes to is then compared with the row's.
                    const QRect rect = view->visualRect(index);
                    const int height = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text).height();
                    const int widest = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text).width();
                    // The width is tested as well, because a single word longer than the column
                    // cannot be wrapped and sticks out at the side.
                    if (height > rect.height() || widest > room)
                        cut << QStringLiteral("%1 cell \"%2\" needs %3x%4, has %5x%6")
                                   .arg(view->objectName(), text).arg(widest).arg(height).arg(room).arg(rect.height());
                } else {
                    report(view, QStringLiteral("cell"), text, metrics.horizontalAdvance(text), room);
                }
            }
        }
    }
    // The totals beside the flight list: three columns drawn by their own painter.
    for (auto *list : window->findChildren<QListWidget *>()) {
        // The two lists are known by their object names, so renaming either in its window would
        // silently end this check.
        if (!list->isVisibleTo(window) || (list->objectName() != u"Lst_Voiles" && list->objectName() != u"Lst_Carnet"))
            continue;
        for (int row = 0; row < list->count(); ++row) {
            const QStringList cells = totalsCells(list, row);
            // Texts and rooms are parallel lists, one entry per column; the loop stops at the
            // shorter. A text 61.3 wide is rounded up to 62 and gets 2 added, so it needs a room
            // of 64.
            const QList<int> rooms = totalsCellRooms(list, row);
            // Each cell in the font it is drawn in; the painter cuts a text that comes within a
            // pixel or two of its room.
            for (int column = 0; column < cells.size() && column < rooms.size(); ++column)
                report(list, QStringLiteral("cell"), cells[column],
                       int(std::ceil(QFontMetricsF(totalsCellFont(list, row, column)).horizontalAdvance(cells[column]))) + 2,
                       rooms[column]);
        }
    }
    // A number longer than its field shows its head (the degrees), never its tail.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+[.,][0-9]+$"));
    for (auto *field : window->findChildren<QLineEdit *>()) {
        // A field with the focus is left alone, as its cursor stands where the typing is. The
        // pattern takes plain decimals such as "45.8133333333333"; a text with a unit or a letter
        // does not match.
        if (!field->isVisibleTo(window) || field->echoMode() != QLineEdit::Normal || field->hasFocus()
            || !number.match(field->text()).hasMatch())
            continue;
        QStyleOptionFrame option;
        option.initFrom(field);
        const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width() - 4;
        // A line edit scrolls so that its cursor can be seen, and setText leaves the cursor at the
        // end. A long number therefore shows its last digits unless the cursor was put back to 0,
        // which is what is tested here. A number that is cut but shows its head is accepted.
        if (field->fontMetrics().horizontalAdvance(field->text()) > room && field->cursorPosition() != 0)
            cut << QStringLiteral("%1 shows the tail of \"%2\"").arg(field->objectName(), field->text());
    }
    return cut;
}

// The captions of the shown controls that do not fit the room their control gives them.
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    // Walks all descendants, however deep. Each control yields at most one finding, as the tests
    // below form a single chain.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = captionOf(w);
        const QSize room = captionRoom(w);
        if (text.trimmed().isEmpty() || room.width() < 0 || !w->isVisibleTo(window))
            continue;
        const QFontMetrics metrics(w->font());
        const auto *label = qobject_cast<QLabel *>(w);
        QSize need;
        // A wrapping label is laid out at the width it has, in a box high enough not to limit it.
        // It can then fail in height, with too many lines, or in width, with a word that cannot be
        // broken.
        if (label && label->wordWrap()) {
            need = metrics.boundingRect(QRect(QPoint(0, 0), QSize(room.width(), 10000)), Qt::TextWordWrap, text).size();
        } else {
            // Without wrapping, only explicit line breaks count: "Date\nDuration" needs the width
            // of its longer line, not of both together.
            int widest = 0;
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            // A height of 0 keeps one-line captions out of the height test; only wrapping labels
            // are judged by height.
            need = QSize(widest, 0);
        }
        // The order matters: a caption too long for its control is reported as such, and only one
        // that fits is checked against nearby frames and then against the window's edge. For the
        // edge, the text is mapped to window coordinates and must keep 2 pixels clear at both
        // sides: in a window 400 wide it has to lie between 2 and 397. Wrapping labels take part
        // in the first test only.
        if (need.width() > room.width() || need.height() > room.height())
            cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(w->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
        else if (const QString across = pastItsFrame(w, textRect(w, room, std::min(need.width(), room.width())));
                 !across.isEmpty() && !(label && label->wordWrap()))
            cut << across;
        else if (const QRect drawn = textRect(w, room, need.width()).translated(w->parentWidget()->mapTo(window, QPoint())),
                 inside = window->rect().adjusted(2, 0, -2, 0);
                 !(label && label->wordWrap()) && (drawn.left() < inside.left() || drawn.right() > inside.right()))
            cut << QStringLiteral("%1 \"%2\" reaches the window's edge").arg(w->objectName(), text);
    }
    // Cells, headings and entries come last, so a window's list starts with its captions.
    cut << cutCells(window);
    return cut;
}

// Every text the window shows in words: captions, pop-up entries, headings, tab names and its
// menus as the menu bar holds them.
QStringList shownWords(QWidget *window)
{
    // Collects texts without measuring them, for untranslatedWords. Words on a tab page that is
    // not in front are left out, but the names of all tabs are included.
    QStringList texts;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        // The first matching type decides. Labels are taken as they stand, while buttons and tabs
        // go through shownText, so that "&File" can be compared with a table text that has no
        // mark.
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << shownText(button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *box = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << shownText(tabs->tabText(i));
        else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    // Closed menus are not visible widgets, so the loop above cannot see them. They are reached
    // through the actions of the menu bars instead, whether or not a menu has ever been opened.
    QList<QAction *> actions;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        actions << bar->actions();
    // Works as a queue: an action is taken from the front, and those of its submenu are added at
    // the end. Nested menus are thus followed to any depth without recursion.
    while (!actions.isEmpty()) {
        QAction *action = actions.takeFirst();
        // A separator has no words of its own to compare.
        if (action->isSeparator())
            continue;
        texts << shownText(action->text());
        if (action->menu())
            actions << action->menu()->actions();
    }
    return texts;
}

// The texts the window shows that are not in its language: a layout's placeholder ("zAffichage",
// "xxx", "X vols", "waypoint(s)"), or a French text of the tables where German or English is shown.
QStringList untranslatedWords(QWidget *window, App &a)
{
    // "zAffichage" matches by its small z before a capital, while "zone" does not. "xxx" and
    // "waypoint(s)" match anywhere in a text, and "X " only at its start.
    static const QRegularExpression placeholder(QStringLiteral("^z[A-ZÉÈ]|xxx|^X |waypoint\\(s\\)"));
    QSet<QString> own, french;
    // Gathers the table's texts twice, in the current language and in French, which is number 2. A
    // new text row beyond 696 is known here only once this bound is raised.
    for (int row = 0; row <= 696; ++row) {
        own << a.LangRef(row, a.Lang).trimmed();
        french << a.LangRef(row, 2).trimmed();
    }
    // a.T() answers in the language set in `a`, so that is switched to French for one call and put
    // back at once. The own text has to be read before the switch, and the language restored
    // before the next pass, or the rest of the test would run in French.
    const int language = a.Lang;
    for (int i = 0; i < ownTextCount; ++i) {
        own << a.T(OwnText(i)).trimmed();
        a.Lang = 2;
        french << a.T(OwnText(i)).trimmed();
        a.Lang = language;
    }
    QStringList found;
    // Comparison is by whole text: a French label with a figure appended is in neither set and
    // goes unnoticed.
    for (const QString &text : shownWords(window)) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            continue;
        // A French text is a finding only if the current language does not have the same one. A
        // word spelled alike in French and English is in both sets and passes. With French shown,
        // only the placeholders are looked for.
        if (placeholder.match(t).hasMatch() || (a.Lang != 2 && french.contains(t) && !own.contains(t)))
            found << QStringLiteral("\"%1\"").arg(t);
    }
    found.removeDuplicates();
    return found;
}

// Every page of every tab panel of the window in turn, without running what choosing it runs.
QStringList cutCaptionsOnEveryPage(QWidget *window, App &a)
{
    // Measures the window first as it stands, which is also the only pass a window without tabs
    // gets.
    QStringList cut = cutCaptions(window);
    // Controls outside the tab panel are visible with each page and would be reported once per
    // page. Comparing the whole line keeps one, but the same control with other numbers is a new
    // finding.
    const auto add = [&cut](const QStringList &found) {
        for (const QString &c : found)
            if (!cut.contains(c))
                cut << c;
    };
    for (const QString &word : untranslatedWords(window, a))
        cut << QStringLiteral("untranslated: ") + word;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        // Blocks only what the tab widget itself emits, so slots tied to its currentChanged do not
        // run. The page still changes, because that goes through the signals of the inner tab bar.
        const QSignalBlocker quiet(tabs);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            add(cutCaptions(window));
            QStringList words;
            for (const QString &word : untranslatedWords(window, a))
                words << QStringLiteral("untranslated: ") + word;
            add(words);
        }
        // Leaves the panel on its first page, whichever was in front before, so the next panel is
        // measured from a known state. The blocker still holds here.
        tabs->setCurrentIndex(0);
    }
    return cut;
}
} // namespace

// Lets the enum travel in a QVariant, which the data column and QFETCH need. The macro specialises
// a Qt template and therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Window)

// With VANTIL_SCREENSHOT=<folder>, keeps a picture of `w` there (run under xvfb-run with
// QT_QPA_PLATFORM=xcb to see the fonts of a desktop).
void keepScreenshot(QWidget *w, const QString &name)
{
    // Without the variable nothing is drawn or written, so ordinary runs pay nothing for the calls
    // in the test.
    const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // In a helper, QVERIFY marks the test as failed but returns only from the helper; the caller
    // goes on to its other pictures and its clean-up.
    QVERIFY(w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Each caption, pop-up entry, list cell and heading, and each menu of the main window, the preferences, the manual flight window, the import window,
// the installer download, the mail and support windows, the track upload, the online viewer,
// the map finder, the calendar's two views, the date picker and the instrument download (with a
// simulated instrument's flight list, and with a volume instrument's files), the Syride window,
// the statistics window, the track preview, the flight view's score, the contest answer, the
// Flynet settings and firmware windows, the logbook export, the Skytraxx flight, settings and
// waypoint windows, the airspace window with its drawn zones and the Reversale card's rebuild,
// waypoint and settings windows fit their controls and read in each language (no layout text
// left, no French text where German or English is shown), texts drawn inside their frames; the
// long names of real flying sites and gliders are among the cells.
class TestCaptionFit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by its name plus "_data"; renaming one without the
    // other leaves the test without rows.
    void captionsFitTheirControls_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<int>("language");
        const std::pair<Window, const char *> windows[] = {{Window::Main, "main window"},
                                                           {Window::Preferences, "preferences"},
                                                           {Window::ManualFlight, "manual flight"},
                                                           {Window::Import, "import"},
                                                           {Window::Installer, "installer download"},
                                                           {Window::Mail, "mail"},
                                                           {Window::Support, "support"},
                                                           {Window::Upload, "track upload"},
                                                           {Window::OnlineViewer, "online viewer"},
                                                           {Window::Finder, "map finder"},
                                                           {Window::CalendarMonth, "calendar month"},
                                                           {Window::CalendarYear, "calendar year"},
                                                           {Window::DatePicker, "date picker"},
                                                           {Window::Download, "instrument download"},
                                                           {Window::Statistics, "statistics"},
                                                           {Window::VolumeDownload, "volume instrument download"},
                                                           {Window::VolumeMissing, "volume instrument not mounted"},
                                                           {Window::Syride, "Syride"},
                                                           {Window::Preview, "track preview"},
                                                           {Window::FlightScore, "flight view score"},
                                                           {Window::ContestAnswer, "contest answer"},
                                                           {Window::Sites, "sites"},
                                                           {Window::SitePicker, "site picker"},
                                                           {Window::SiteSheet, "site sheet"},
                                                           {Window::SiteDownload, "site list download"},
                                                           {Window::FlynetXC, "Flynet XC settings"},
                                                           {Window::FlynetFN, "Flynet FN settings"},
                                                           {Window::FlynetUpdate, "Flynet firmware update"},
                                                           {Window::LogbookExport, "logbook export"},
                                                           {Window::KmlOptions, "KML options"},
                                                           {Window::ScoreText, "score text"},
                                                           {Window::SkytraxxFlights, "Skytraxx flights"},
                                                           {Window::SkytraxxSettings, "Skytraxx settings"},
                                                           {Window::SkytraxxWaypointWriter, "Skytraxx waypoint writer"},
                                                           {Window::SkytraxxWaypointReader, "Skytraxx waypoint reader"},
                                                           {Window::AirspaceSet, "airspace set"},
                                                           {Window::AirspaceSelection, "airspace selection"},
                                                           {Window::AirspaceDrawing, "airspace drawing"},
                                                           {Window::DrawnZones, "drawn zones"},
                                                           {Window::ReversaleRebuild, "Reversale rebuild"},
                                                           {Window::ReversaleWriter, "Reversale waypoint writer"},
                                                           {Window::ReversaleChooser, "Reversale waypoint chooser"},
                                                           {Window::ReversaleSettings, "Reversale settings"},
                                                           {Window::WaypointManager, "waypoint manager"},
                                                           {Window::WaypointEdit, "waypoint edit"},
                                                           {Window::WaypointSites, "waypoints to sites"},
                                                           {Window::WaypointUsbReader, "USB waypoint reader"},
                                                           {Window::WaypointUsbWriter, "USB waypoint writer"},
                                                           {Window::PhotoExplorer, "photo explorer"},
                                                           {Window::PhotoFolderChooser, "photo folder chooser"},
                                                           {Window::PhotoViewer, "photo viewer"},
                                                           {Window::Geotagging, "geotagging"},
                                                           {Window::ReversaleFlights, "Reversale flights"}};
        // The position is the language number the test writes to App::Lang: 0 German, 1 English, 2
        // French. Reordering the names would only mislabel the rows.
        const char *languages[] = {"German", "English", "French"};
        // Makes one row for each window and language, tagged for example "main window, German".
        // The tag selects a row on the command line and also gives the screenshot its file name.
        for (const auto &[window, name] : windows)
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", name, languages[language]) << window << language;
    }
    void captionsFitTheirControls()
    {
        QFETCH(Window, window);
        QFETCH(int, language);
        ToolsFixture f;
        f.app().paths.resources = QStringLiteral(VANTIL_RESOURCES);
        // The language has to be set before the menus are captioned and before any window is
        // created, because they take their texts as they are built or in Traduction().
        f.app().Lang = language;
        Config_Menu(); // the menus as the program captions them at start-up
        // Each case has to set this; it is used without a test after the switch.
        QWidget *shown = nullptr;
        // The instrument and the folder below are declared outside the switch, since windows still
        // refer to them while they are measured. Both live until the function returns, after the
        // windows have been deleted.
        std::unique_ptr<SimulatedInstrument> instrument;
        QTemporaryDir volumes;
        QStringList cutBefore; // captions of a state the window leaves before it is checked
        switch (window) {
        case Window::Main: {
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            // Gliders with the long names pilots fly, in the year the window shows first.
            for (const char *glider : {"OZONE Mantra M7", "TRIPLE SEVEN KING 2", "ozone mantra m7"}) {
                // Two of the three names differ only in upper and lower case. The duration 5819 is
                // 1 h 36 min 59 s.
                QSqlQuery q(f.app().db);
                q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin) VALUES ('2012-07-14 12:00:00', 5819, ?)"));
                q.addBindValue(QString::fromUtf8(glider));
                QVERIFY(q.exec());
            }
            // The totals beside the list, as the statistics area registers them at start-up.
            registerMainTotals();
            // The order counts: the flights are stored and the totals registered before the window
            // fills its years and, with them, the list beside.
            W_Main *w = W_Main::instance();
            w->Traduction();
            w->refillYears();
            // Makes sure there is something to measure: cutCells would pass over a hidden or empty
            // list without a word.
            QVERIFY(w->Lst_Voiles()->isVisibleTo(w) && w->Lst_Voiles()->count() > 2);
            shown = w;
            break;
        }
        case Window::Preferences: {
            W_Main::instance();
            W_Pref *w = W_Pref::instance();
            // Stopped so that it cannot fire while the test waits for the window to appear.
            w->Timer1()->stop();
            w->Traduction(language);
            shown = w;
            break;
        }
        case Window::ManualFlight: {
            W_VolManu *w = W_VolManu::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Import: {
            W_Import *w = W_Import::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Installer:
            shown = W_Update::instance(); // its captions are set as it opens
            break;
        case Window::Mail: {
            W_Mail *w = W_Mail::instance();
            w->Fichier = f.inLogbooks(QStringLiteral("Vantil.db"));
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Support: {
            W_Support *w = W_Support::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::Upload:
            shown = W_Upload_IGC::instance();
            break;
        case Window::OnlineViewer: {
            // With a summary as the main window's opener writes it.
            const App &a = f.app();
            W_VisuGPS *w = W_VisuGPS::instance();
            w->Lb_1()->setText(QStringLiteral("14/07/2015 12:00 - 13:30 1h30mn   ") + a.T(391) + QStringLiteral(" : 12345"));
            w->Lb_2()->setText(a.T(15) + QStringLiteral(" : 2456 ") + a.T(19) + QStringLiteral(" : 4.5 m/s   ") + a.T(23)
                               + QStringLiteral(" : 63.2 km/h"));
            w->lb_Doarama()->setText(a.T(646));
            shown = w;
            break;
        }
        case Window::Finder:
            W_HTMLFinder::Menu_MapFinder(); // offline: the converter filled, the map without its tiles
            shown = W_HTMLFinder::ifOpen();
            break;
        case Window::CalendarMonth:
        case Window::CalendarYear: {
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 0);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            addFlights(f.app().db, TwoSeasons);
            W_Cal *w = W_Cal::instance(); // its captions are set as it opens
            // The calendar opens on its month view, and this switches it to the year.
            if (window == Window::CalendarYear)
                w->bv_Switch_Action();
            shown = w;
            break;
        }
        case Window::DatePicker: {
            Calendar *w = Calendar::instance();
            // A fixed date, so the captions measured do not change with the day of the run.
            w->prepare(QDateTime(QDate(2016, 9, 12), QTime(12, 0)));
            shown = w;
            break;
        }
        case Window::Download: {
            // The flight list of a simulated 6030, one of its flights already in the logbook.
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 0);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            // This is the second flight listed below: both last 5400 seconds, and it starts at
            // 12:02 in the logbook against 10:02:40 in the instrument, two hours apart.
            QVERIFY(QSqlQuery(f.app().db).exec(
                QStringLiteral("INSERT INTO Vol (V_Date, V_Duree) VALUES ('2015-07-14 12:02:00', 5400)")));
            f.app().Ini_GPSList();
            instrument = std::make_unique<SimulatedInstrument>(SimulatedInstrument::Model::Flytec6020);
            const QDate day(2015, 7, 14);
            instrument->flights = {{QDateTime(day, QTime(9, 12, 5)), 4325, {}, {}},
                                   {QDateTime(day, QTime(10, 2, 40)), 5400, {}, {}},
                                   {QDateTime(day, QTime(14, 31, 0)), 7512, {}, {}}};
            // The simulated port is no real serial device, so it is added by hand before the
            // window lists its ports. The list is shared and is emptied at the end of the test.
            extraSerialPorts() = {instrument->portPath()};
            f.app().MonGPS = 1;
            W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
            // The port label shows until a port is chosen.
            QVERIFY(QTest::qWaitForWindowExposed(w));
            cutBefore = cutCaptions(w);
            w->PopSerial()->setCurrentIndex(w->PopSerial()->findText(instrument->portPath()));
            // The flights arrive over the port while events are processed, so the test polls for
            // up to 5 seconds. Selecting the third row earlier would find no row to select.
            QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 3, 5000);
            w->Lsb_Vols()->selectRow(2);
            shown = w;
            break;
        }
        case Window::Statistics:
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            shown = W_Stat::openFromMain(); // its captions and figures are set as it opens
            QVERIFY(shown);
            break;
        case Window::VolumeDownload:
        case Window::Syride: {
            // Three flights of a C Pilot Evo volume, or of the Syride folder, one of them stored.
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 0);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            f.app().Ini_GPSList();
            // Both windows read the same three files; only the folder differs, with the year as
            // the last level for the Syride.
            const bool syride = window == Window::Syride;
            const QString folder = syride ? volumes.filePath(QStringLiteral("syride/parapente/2015"))
                                          : volumes.filePath(QStringLiteral("EVO/tracks"));
            QDir().mkpath(volumes.filePath(QStringLiteral("EVO/displays")));
            QDir().mkpath(folder);
            const char *starts[] = {"091205", "100240", "143100"};
            for (int i = 0; i < 3; ++i) {
                QFile file(QDir(folder).filePath(QStringLiteral("flight%1.igc").arg(i + 1)));
                QVERIFY(file.open(QIODevice::WriteOnly));
                // The date record holds day, month and two digits of the year, so i = 0, 1, 2
                // gives 140713, 140714 and 140715: 14 July of 2013, 2014 and 2015.
                QByteArray text = "AXXX001\r\nHFDTE14071" + QByteArray::number(3 + i) + "\r\nHFPLTPILOT:A\r\n";
                // Only the hour and minute of the start are used, and the seconds come from the
                // loop: the first file has fixes from 09:12:10 to 09:12:17. Starting at 10 keeps
                // the seconds at two digits, as the fixed columns of a B record require.
                for (int s = 0; s < 8; ++s)
                    text += "B" + QByteArray(starts[i]).left(4) + QByteArray::number(10 + s) + "4553000N00612000EA0100001000\r\n";
                file.write(text);
            }
            if (syride) {
                // The folder has to be set before Cherche_Vols() looks for flights, and the rows
                // have to exist before one is selected.
                GPS_Usb::folders().fRepSyride = volumes.filePath(QStringLiteral("syride/parapente"));
                W_Syride *w = W_Syride::instance();
                w->Traduction();
                w->Cherche_Vols();
                w->Lsb_igc()->selectRow(1);
                shown = w;
            } else {
                class Roots : public VolumeProvider
                {
                public:
                    QStringList list;
                    QStringList roots() const override { return list; }
                };
                auto roots = std::make_unique<Roots>();
                // The list is filled before the move, since afterwards the provider belongs to the
                // program and the local pointer is empty.
                roots->list = {volumes.filePath(QStringLiteral("EVO"))};
                setVolumeProvider(std::move(roots));
                f.app().MonGPS = 14;
                W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
                // Unlike the serial download above, the rows are there as soon as the window has
                // opened, so no waiting is needed.
                QCOMPARE(w->Lsb_Vols()->rowCount(), 3);
                w->Lsb_Vols()->selectRow(1);
                shown = w;
            }
            break;
        }
        case Window::VolumeMissing: {
            // A Skytraxx 3 that is not mounted: the red light and one line that says so.
            class NoVolume : public VolumeProvider
            {
            public:
                QStringList roots() const override { return {}; }
            };
            // Set before the window opens, because the check that follows comes at once, without
            // waiting.
            setVolumeProvider(std::make_unique<NoVolume>());
            f.app().Ini_GPSList();
            f.app().MonGPS = 13;
            W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
            QVERIFY(w->GPS_Retour()->isVisibleTo(w));
            shown = w;
            break;
        }
        case Window::Preview: {
            // showTrackPreview() takes no argument, so the flight has to be in Thread_Trace before
            // the call. ifOpen() then fetches the window it opened.
            f.app().Thread_Trace = realFlight(); // offline: the map drawn without its tiles
            showTrackPreview();
            shown = W_TraceOrdi::ifOpen();
            break;
        }
        case Window::FlightScore: {
            // A federation score drawn over a page; offline, the panel is what shows.
            const std::shared_ptr<TraceIGC> track = realFlight();
            track->Score_Tb_Calcul();
            // The neighbouring literals join into one JSON text. The last of the five points
            // repeats the first, which closes the shape.
            track->ScoreJSON = QStringLiteral(
                R"({"drawScore":{"scoreLeague":"FR","scoreShape":"Free flight 3 wpt","scoreDistance":123.45,)"
                R"("scorePoints":188.12},"drawPoints":[[45.1,6.1,0],[45.2,6.2,1],[45.3,6.1,2],[45.2,6.0,3],[45.1,6.1,4]],)"
                R"("drawTexts":[["5.1 km",45,6],["5.2 km",45,6]],"drawLines":[]})");
            f.app().Ini_GPSList();
            f.app().internetAvailable = false;
            f.app().Thread_Trace = track;
            W_HTMLVisu *w = W_HTMLVisu::instance();
            w->Ini_Champs();
            w->HTML_NoScore = QStringLiteral("<html><body></body></html>");
            // Checked, since without the score the panel this row is about would not be there to
            // measure.
            QVERIFY(w->Add_Score());
            shown = w;
            break;
        }
        case Window::SkytraxxFlights:
        case Window::SkytraxxSettings:
        case Window::SkytraxxWaypointWriter:
        case Window::SkytraxxWaypointReader: {
            // A Skytraxx 2 volume with its settings, two flights of 2015 and a waypoint file.
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 0);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            const QString root = volumes.filePath(QStringLiteral("SKY"));
            // QFile does not create folders, so they have to exist before `put` writes into them.
            for (const char *name : {"FIRMWARE", "SYSTEM", "SETUP", "FLIGHTS/2015", "FLIGHTS/2014", "WAYPOINTS"})
                QDir().mkpath(QDir(root).filePath(QLatin1String(name)));
            // A failed QVERIFY in here leaves only the lambda: the test is marked as failed, but
            // the case runs on to its next file.
            const auto put = [&](const QString &path, const QByteArray &bytes) {
                QFile file(QDir(root).filePath(path));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            };
            Sky_Param p;
            p.VarioMaxToneFreq = 3600;
            p.TonePitch = 700;
            p.Integralzeit = 20;
            p.Trackinterval = 5;
            p.VarioDamping = 5;
            p.Sinkton = -2.5;
            put(QStringLiteral("SETUP/setupdata.txt"), Make_Setup(p));
            put(QStringLiteral("SETUP/igcheader.txt"),
                "IDAB12\nHOPLTPILOT: JEAN-CHRISTOPHE DUPONT\nHOGTYGLIDERTYPE: ADVANCE IOTA 2\n"
                "HOCCLCOMPETITION CLASS: FAI-3\nCIVILID: 0000000\nCOMPID: 0000\n");
            put(QStringLiteral("SYSTEM/system.txt"), "Firmware:2.16 build 7\r\nHardware:B\r\nSerial:00421\r\n");
            put(QStringLiteral("WAYPOINTS/ALPES.wpt"), "G  WGS 84\r\nU  1\r\n");
            const char *starts[] = {"091205", "143100"};
            for (int i = 0; i < 2; ++i) {
                QByteArray text = "AXXX001\r\nHFDTE14071" + QByteArray::number(3 + i) + "\r\nHFPLTPILOT:A\r\n";
                for (int s = 0; s < 8; ++s)
                    text += "B" + QByteArray(starts[i]).left(4) + QByteArray::number(10 + s)
                            + "4553000N00612000EA0100001000\r\n";
                put(QStringLiteral("FLIGHTS/2015/flight%1.igc").arg(i + 1), text);
            }
            class SizedRoot : public VolumeProvider
            {
            public:
                QStringList list;
                QStringList roots() const override { return list; }
                // A fixed size, whatever disk holds the temporary folder.
                qint64 totalKb(const QString &) const override { return 2000000; }
            };
            auto sized = std::make_unique<SizedRoot>();
            sized->list = {root};
            setVolumeProvider(std::move(sized));
            // The reading comes after the files and the provider are in place. Its result stays in
            // the App, where the four windows of this case share it, and is released in the
            // clean-up.
            f.app().Thread_Sky = Sky_Carnet::read(Sky_Carnet::Model::Skytraxx2, 2015);
            QVERIFY(f.app().Thread_Sky->ParamOK);
            if (window == Window::SkytraxxFlights) {
                W_Skytraax *w = W_Skytraax::instance();
                w->Traduction();
                QCOMPARE(w->Lsb_igc()->rowCount(), 2);
                w->Lsb_igc()->selectRow(1);
                shown = w;
            } else if (window == Window::SkytraxxSettings) {
                shown = W_SkyParam::openOn(f.app().Thread_Sky);
            } else if (window == Window::SkytraxxWaypointWriter) {
                W_SkyWwayp *w = W_SkyWwayp::instance();
                w->txNomFic()->setText(QStringLiteral("ALPES"));
                shown = w;
            } else {
                W_SkyRwayp *w = W_SkyRwayp::instance();
                w->Lit_Wpt();
                shown = w;
            }
            break;
        }
        case Window::ReversaleSettings: {
            // Opened on a card whose settings file and backup were read.
            readParamCard(volumes.path(), paramBlock(), paramBlock(false, 1300));
            shown = W_ReverParam::instance();
            break;
        }
        case Window::ReversaleFlights: {
            // A card whose yearly file of 2014 lists three flights, two of one day.
            const std::shared_ptr<Rever_Acces> card = readParamCard(volumes.path(), paramBlock());
            // Index 6 is July, counted from 0, as in the days of the lines below. The other months
            // stay at zero, so the year's total handed to buildAnnTxt is the same: 4 h 35 min
            // agrees with 275, as 4 * 60 + 35.
            std::array<Month_Total, 12> months{};
            months[6] = {3, 4, 35, 275};
            QList<AnnFlightLine> lines;
            for (const char *day : {"10/07", "12/07", "12/07"})
                lines << AnnFlightLine{QStringLiteral(" %1 ; 10:05 ; 01:30 ; 1834 ; 0950 ; 0884 ; +3.2 ; -2.8 ; +20 ; "
                                                      "+45.8630 ; N ; +6.1725 ; E ;")
                                           .arg(QLatin1String(day)),
                                       u'1'};
            putFile(volumes.path(), QStringLiteral("VOLS/ANN2014.TXT"),
                    buildAnnTxt(QStringLiteral("2014"), {3, 4, 35, 275}, months, lines));
            putFile(volumes.path(), QStringLiteral("VOLS/ANN2013.TXT"),
                    buildAnnTxt(QStringLiteral("2013"), {}, {}, {}));
            putFile(volumes.path(), QStringLiteral("LOG/14071001.IGC"));
            putFile(volumes.path(), QStringLiteral("COMPET/14071201.IGC"));
            // The card was first read before these files were written, so it has to be read again
            // for the yearly list to appear.
            card->Lit_SD();
            W_Reversale *w = W_Reversale::instance();
            w->Traduction();
            QCOMPARE(w->Lsb_Vols()->rowCount(), 3);
            w->Lsb_Vols()->selectRow(1);
            shown = w;
            break;
        }
        case Window::ContestAnswer: {
            W_FFVL *w = W_FFVL::instance();
            // The literals join into one JSON text. fromJson does not fail loudly: a slip in the
            // text would give an empty object and a window with little to measure. Decodage()
            // works from this member, so it is set first.
            w->ffvlJson = QJsonDocument::fromJson(
                R"({"nom":"DUPONT-MARTIN","prenom":"Jean-Christophe","track":{"result":"OK","IGC_NBPOINTS":14950,)"
                R"("IGC_FILENAME":"2015-07-14-XCT-JDU-01.igc","IGC_VALICHECK":"1"},"cfd":{"url":"https://x.example.org",)"
                R"("optim":{"distance":125.1852134733,"multiplier":1.4,"score":175.2592988626,"name":"triangle FAI"}},)"
                R"("messages":{"error":[]}})")
                              .object();
            w->Traduction();
            w->Decodage();
            shown = w;
            break;
        }
        case Window::Sites:
        case Window::SitePicker:
        case Window::SiteSheet: {
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 0);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            // The sites have to be stored before a window is created that lists them.
            addSites(f.app().db);
            f.app().internetAvailable = false;
            if (window == Window::Sites) {
                shown = W_Site::instance();
            } else if (window == Window::SitePicker) {
                shown = W_Site_Dlg::instance();
            } else {
                W_Site_Fiche_M *w = W_Site_Fiche_M::instance();
                w->pID_Site = QStringLiteral("2");
                w->Ini_Fiche_Site(SheetMode::EditFromList); // offline: the map drawn without its tiles
                shown = w;
            }
            break;
        }
        case Window::WaypointManager:
        case Window::WaypointEdit:
        case Window::WaypointSites:
        case Window::WaypointUsbReader:
        case Window::WaypointUsbWriter: {
            // The manager on a real waypoint file (offline: the map drawn without its tiles).
            f.app().internetAvailable = false;
            W_Balises_Full *manager = W_Balises_Full::instance();
            manager->Traduction();
            manager->readFile(testDataPath(QStringLiteral("waypoints/simple.cup")));
            // The manager is opened for all five windows; four of them then take its place in
            // `shown`.
            shown = manager;
            if (window == Window::WaypointEdit) {
                manager->Ed_Ligne = -1;
                W_Balises_Ed *w = W_Balises_Ed::instance();
                w->Event_Open();
                shown = w;
            } else if (window == Window::WaypointSites) {
                shown = W_Balises_Sites::instance();
            } else if (window == Window::WaypointUsbReader) {
                // Opening for writing is enough to create the files, which stay empty. The third
                // name has the form macOS gives to the companion files it leaves on foreign
                // volumes.
                for (const char *name : {"Alpes du Nord.cup", "WAYPOINTS.wpt", "._WAYPOINTS.wpt"}) {
                    QFile file(volumes.filePath(QLatin1String(name)));
                    QVERIFY(file.open(QIODevice::WriteOnly));
                }
                W_Balises_R_USB *w = W_Balises_R_USB::instance();
                w->Lit_Wpt(volumes.path());
                shown = w;
            } else if (window == Window::WaypointUsbWriter) {
                W_Balises_W_USB *w = W_Balises_W_USB::instance();
                w->txNomFic()->setText(QStringLiteral("ALPES"));
                shown = w;
            }
            break;
        }
        case Window::SiteDownload: {
            // The server lives only until the end of this case, so its route must be set, and the
            // list fetched, while instance() runs.
            FakeHttpServer server;
            server.route("/download/sites/Liste_Sites.txt",
                         QByteArray("France*Haute-Savoie*France FFVL*fr74.csv\nFrance*Isère*France FFVL*fr38.csv\n"
                                    "Schweiz*Wallis / Valais*Schweizerischer Hängegleiter-Verband*ch_vs.csv"));
            f.app().urlSite = server.url(QStringLiteral("/")).toString().chopped(1);
            shown = W_Sites_Web::instance();
            break;
        }
        case Window::FlynetXC:
        case Window::FlynetFN: {
            // A newer firmware published: the New button shows.
            GPS_Usb::setFirmwareCheck([](const QString &) { return QStringLiteral("http://127.0.0.1:1/fw.zip"); });
            if (window == Window::FlynetXC) {
                GPS_Usb::flynetConfig().FirmwareRev.set(QStringLiteral("XC1.15"));
                GPS_Usb::flynetConfig().PilotName.set(QStringLiteral("JEAN-CHRISTOPHE DUPON"));
                W_Flynet *w = W_Flynet::instance();
                w->Traduction();
                shown = w;
            } else {
                W_FlynetFN *w = W_FlynetFN::instance();
                // Here the configuration belongs to the window and is set after creating it,
                // whereas the XC window above is created on the shared configuration, filled
                // beforehand.
                w->CurrFNConf.FirmwareRev.set(QStringLiteral("FN3A5"));
                w->Traduction();
                shown = w;
            }
            GPS_Usb::setFirmwareCheck(nullptr);
            break;
        }
        case Window::LogbookExport: {
            ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
            QVERIFY(f.open(QStringLiteral("Vantil.db")));
            W_Export *w = W_Export::instance();
            w->Traduction();
            // Fills the years, so that cutCells finds entries to measure in the pop-up.
            Remplit_Annees_Export(w->PopupYear());
            // As it shows while an export runs.
            w->lb_Transfert()->show();
            w->lb_Transfert1()->show();
            shown = w;
            break;
        }
        case Window::KmlOptions: {
            // As it shows once a file is chosen.
            f.app().Thread_Trace = realFlight();
            openKmlWindow();
            W_Kml *w = W_Kml::ifOpen();
            w->Kml_Path = QStringLiteral("/home/pilot/Documents/Vantil/Jean-Christophe_DUPONT-MARTIN_2015_07_14.kml");
            w->showPath();
            w->Ch_Save_Kml->setChecked(true);
            shown = w;
            break;
        }
        case Window::ScoreText: {
            f.app().Thread_Trace = realFlight();
            // An error line in place of a JSON answer; it has to be there before Ini_Score() runs.
            f.app().Thread_Trace->ScoreJSON = QStringLiteral("Error : the scorer cannot be found");
            W_Score *w = W_Score::instance();
            w->setWindowTitle(f.app().T(588));
            w->Ini_Score();
            shown = w;
            break;
        }
        case Window::FlynetUpdate: {
            // Ended at once: an address without a file name.
            W_Flynetfw *w = W_Flynetfw::instance();
            w->fFlynetCible = volumes.path();
            w->urlFw = QStringLiteral("http://127.0.0.1:1/");
            w->Traduction();
            shown = w;
            break;
        }
        case Window::AirspaceSet:
        case Window::AirspaceSelection:
        case Window::AirspaceDrawing: {
            // The sample set's zone database beside its file, opened without decoding.
            OpenAirReading set = readOpenAir(openAirText(readFile(testDataPath(QStringLiteral("openair/sample.txt")))));
            // Runs on the same zones before Cree_Dbz stores them in the database, which the window
            // then opens.
            Make_Geojson(set.zones);
            const QString dbz = volumes.filePath(QStringLiteral("sample.dbz"));
            QVERIFY(Cree_Dbz(set.zones, dbz));
            W_OpenGeo *w = W_OpenGeo::instance();
            w->Open_Dbz(dbz);
            if (window == Window::AirspaceSet)
                w->bt_Skytraxx_Action();
            else if (window == Window::AirspaceSelection)
                w->bt_Selection_Action();
            else
                w->bt_Draw_Action();
            shown = w;
            break;
        }
        case Window::DrawnZones: {
            // Two drawings parted by a percent sign: an array of three points, then a single point
            // followed by 2500. Decodage_Dessin() takes no argument and reads them from this
            // member.
            openAirLib().Texte_Page = QStringLiteral(R"([{"lat":45.5,"lng":6.5},{"lat":45.6,"lng":6.5},{"lat":45.6,"lng":6.6}])"
                                                     R"(%{"lat":45.2,"lng":6.2} 2500)");
            openAirLib().Decodage_Dessin();
            W_OpenDraw *w = W_OpenDraw::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::PhotoExplorer: {
            W_ImgExif *w = W_ImgExif::instance();
            w->Traduction();
            w->Ini_Liste(); // an empty list: the action buttons show
            w->Lb_Folder()->setText(volumes.path());
            // Shown by hand, because the checks skip hidden labels.
            w->Lb_Folder()->show();
            shown = w;
            break;
        }
        case Window::PhotoFolderChooser: {
            QVERIFY(QDir(volumes.path()).mkpath(QStringLiteral("Pilot_2019_06_15_11_57_27")));
            W_DirPhotos *w = W_DirPhotos::instance();
            w->fill(volumes.path());
            shown = w;
            break;
        }
        case Window::PhotoViewer: {
            W_ImgFull *w = W_ImgFull::instance();
            w->CurrentPicture = QImage(400, 300, QImage::Format_RGB32);
            // A new QImage has undefined pixels, so it is filled to give the same picture in each
            // run.
            w->CurrentPicture.fill(Qt::darkCyan);
            shown = w;
            break;
        }
        case Window::Geotagging: {
            f.app().Thread_Trace = realFlight();
            W_ImgSelect *w = W_ImgSelect::instance();
            w->setFlightLine(flightLine());
            w->Traduction();
            w->Lb_Folder()->setText(volumes.path());
            w->Lb_Folder()->show();
            shown = w;
            break;
        }
        case Window::ReversaleRebuild:
        case Window::ReversaleWriter:
        case Window::ReversaleChooser: {
            // A card laid out with two flights and two waypoint files.
            const QDir card(volumes.filePath(QStringLiteral("CARD")));
            for (const char *folder : {"VOLS", "LOG", "WPTS"})
                QVERIFY(card.mkpath(QLatin1String(folder)));
            // All five files receive the same track text below; for the settings and waypoint
            // files only the name and folder matter.
            const QStringList files{"PARAM.VGP", "LOG/14071301.IGC", "LOG/14071401.IGC", "WPTS/ROUTE.WPT", "WPTS/ALPES.WPT"};
            for (int i = 0; i < files.size(); ++i) {
                QFile file(card.filePath(files[i]));
                QVERIFY(file.open(QIODevice::WriteOnly));
                QByteArray text = "AXXX001\r\nHFDTE1" + QByteArray::number(3 + i % 2) + "0714\r\nHFPLTPILOT:A\r\n";
                // Builds fixes from 12:00:10 to 12:00:59, moving north from 45°53.100' to
                // 45°53.590'. Starting at 10 and at 100 keeps both numbers at a fixed width, which
                // the columns of a B record need.
                for (int s = 0; s < 50; ++s)
                    text += "B1200" + QByteArray::number(10 + s) + "4553" + QByteArray::number(100 + s * 10)
                            + "N00612000EA0100001000\r\n";
                file.write(text);
            }
            class Card : public VolumeProvider
            {
            public:
                QStringList list;
                QStringList roots() const override { return list; }
                qint64 totalKb(const QString &) const override { return 3'900'000; }
            };
            auto roots = std::make_unique<Card>();
            roots->list = {card.path()};
            setVolumeProvider(std::move(roots));
            if (window == Window::ReversaleRebuild) {
                W_ReverAnn *w = W_ReverAnn::instance();
                w->Traduction();
                w->Lit_Dossiers();
                // Two rows for the two tracks in LOG; the waypoint files are not counted.
                QCOMPARE(w->Lsb_Traces()->rowCount(), 2);
                shown = w;
            } else if (window == Window::ReversaleWriter) {
                shown = W_ReverWwayp::instance();
            } else {
                Revers_R_Wp();
                shown = W_ReverRwayp::instance();
            }
            break;
        }
        }
        shown->show();
        // Sizes are final, and isVisible() in pastItsFrame is true, only once the window has
        // really been shown.
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QStringList cut = cutBefore + cutCaptionsOnEveryPage(shown, f.app());
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-"));
        if (auto *main = qobject_cast<W_Main *>(shown)) {
            // Offline the map page is drawn all the same: no notice lies over any page.
            for (const int page : {0, 5}) {
                // The signals are left on here, unlike in the loops for the pictures: what
                // choosing a page sets off is exactly what might bring up the notice.
                main->wPanel()->setCurrentIndex(page);
                QVERIFY(main->lb_No_Web()->isHidden());
            }
            main->wPanel()->setCurrentIndex(0);
            for (const bool small : {false, true}) {
                // Chooses the small or the original size of the window; its pages are then
                // pictured in that size.
                small ? main->Fen_Little() : main->Fen_Origine();
                for (const int page : {4, 5}) {
                    const QSignalBlocker quiet(main->wPanel());
                    main->wPanel()->setCurrentIndex(page);
                    keepScreenshot(main, name + (small ? QStringLiteral("-small-tab") : QStringLiteral("-tab"))
                                             + QString::number(page));
                }
            }
        } else if (auto *tabs = shown->findChild<QTabWidget *>()) {
            const QSignalBlocker quiet(tabs);
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                keepScreenshot(shown, name + QStringLiteral("-tab") + QString::number(page));
            }
        } else {
            keepScreenshot(shown, name);
        }
        // Deleting a null pointer does nothing, so each row can run the whole list, whichever
        // window it opened. It stands before the verdict because a failing QVERIFY2 returns at
        // once and would leave the windows to the next row.
        delete W_Pref::ifOpen();
        delete W_VolManu::ifOpen();
        delete W_Import::ifOpen();
        delete W_Update::ifOpen();
        delete W_Mail::ifOpen();
        delete W_Support::ifOpen();
        delete W_Upload_IGC::ifOpen();
        delete W_VisuGPS::ifOpen();
        delete W_HTMLFinder::ifOpen();
        delete W_Cal::ifOpen();
        delete Calendar::ifOpen();
        delete W_ComGPS::ifOpen();
        delete W_Syride::ifOpen();
        delete W_SkyParam::ifOpen();
        delete W_Skytraax::ifOpen();
        delete W_SkyWwayp::ifOpen();
        delete W_SkyRwayp::ifOpen();
        f.app().Thread_Sky.reset();
        // Takes back the provider that pointed at this row's temporary folder, which is removed
        // when the function returns.
        setVolumeProvider(nullptr);
        delete W_TraceOrdi::ifOpen();
        delete W_HTMLVisu::ifOpen();
        delete W_FFVL::ifOpen();
        delete W_Flynet::ifOpen();
        delete W_FlynetFN::ifOpen();
        delete W_Flynetfw::ifOpen();
        delete W_Export::ifOpen();
        delete W_Kml::ifOpen();
        delete W_Score::ifOpen();
        delete W_ReverAnn::ifOpen();
        delete W_ReverWwayp::ifOpen();
        delete W_ReverRwayp::ifOpen();
        // The windows that work with the waypoint manager go before the manager itself.
        delete W_Balises_Ed::ifOpen();
        delete W_Balises_Sites::ifOpen();
        delete W_Balises_R_USB::ifOpen();
        delete W_Balises_W_USB::ifOpen();
        delete W_Balises_Full::ifOpen();
        extraSerialPorts().clear();
        delete W_Stat::ifOpen();
        delete W_OpenDraw::ifOpen();
        delete W_OpenGeo::ifOpen();
        // Closed after the windows that use it and before the temporary folder goes, as some
        // systems refuse to remove a file that is still open.
        openAirLib().closeDbz();
        delete W_ReverParam::ifOpen();
        delete W_Reversale::ifOpen();
        delete W_Site::ifOpen();
        delete W_Site_Dlg::ifOpen();
        delete W_Site_Fiche_M::ifOpen();
        delete W_Sites_Web::ifOpen();
        delete W_Main::ifOpen();
        // Undoes registerMainTotals() of the main window's case, so later rows start without the
        // totals.
        Openers::remove(MainOpeners::TotalsMonthly);
        Openers::remove(MainOpeners::TotalsGliders);
        // The only verdict on the texts, with one finding to a line.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

// Provides main() with a QApplication, which widgets need. The moc output is included after it
// because a class with Q_OBJECT is declared in this source file, and that output needs the full
// class.
QTEST_MAIN(TestCaptionFit)
#include "test_caption_fit.moc"

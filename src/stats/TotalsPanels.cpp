/*
 * Fills the main window's two totals lists and answers clicks on their rows. Maj_Carnet_Annuel and
 * Maj_Carnet_Voiles fetch grouped totals for the chosen year, turn them into TotalsRow values and
 * pass them to fillTotalsList. That stores cells, row kind, grid flag and column widths as item
 * data, from which the delegate paints three columns. The click handlers work from the row number,
 * so the order in which the rows are built matters to them.
 */
#include "stats/TotalsPanels.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "common/LeadingNumber.h"
#include "common/Outils_Dialog.h"
#include "main/FlightListWidget.h"
#include "main/W_Main.h"
#include "stats/Totals.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Item data written by fillTotalsList and read back by the delegate and the totalsCell functions:
// the three texts, the TotalsRow::Kind as an int, and whether to draw grid lines.
constexpr int CellsRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;
constexpr int GridRole = Qt::UserRole + 2;
// The widths of the two figure columns, measured on the list's texts when it is filled; the name
// column takes the rest of the row.
constexpr int FiguresRole = Qt::UserRole + 3;
constexpr int CellPadding = 2;
const QColor TitleBackground(0, 0, 153);
const QColor TitleText(255, 255, 255);

// The font of a cell: bold for the sum row and the title's first cell; a title longer than its
// room ("Gleitschirme, Hängegleiter") drawn smaller, as the statistics draw a long figure.
QFont cellFont(QFont font, TotalsRow::Kind kind, int column, const QString &text, int room)
{
    font.setBold(kind == TotalsRow::Sum || (kind == TotalsRow::Title && column == 0));
    if (kind == TotalsRow::Title && column == 0) {
        // A font set in points reports a pixel size of -1; the size really in use is taken
        // instead, so that the loop below has a number to count down from.
        if (font.pixelSize() <= 0)
            font.setPixelSize(QFontInfo(font).pixelSize());
        // Shrinks a pixel at a time and stops at 8, after which the painter's eliding takes over.
        // With a room of 72, a text 70.3 wide counts as 71 + 2 = 73 and is made smaller.
        while (font.pixelSize() > 8 && std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 2 > room)
            font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

int columnWidth(const QModelIndex &index, int rowWidth, int column)
{
    // In a row 200 wide with figure columns of 40 and 50, the name column gets 110. It stops at 0
    // when the figures alone fill the row.
    const QVariantList figures = index.data(FiguresRole).toList();
    if (column > 0)
        return figures.value(column - 1).toInt();
    return std::max(0, rowWidth - figures.value(0).toInt() - figures.value(1).toInt());
}

// Draws a row's three cells in their columns.
class TotalsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        // The list's own background and selection, without the item's text.
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        const auto kind = static_cast<TotalsRow::Kind>(index.data(KindRole).toInt());
        const QStringList cells = index.data(CellsRole).toStringList();
        const bool selected = option.state & QStyle::State_Selected;
        // A row is as wide as the list shows, whatever width the view gives the item.
        const auto *list = qobject_cast<const QAbstractItemView *>(view);
        const int rowWidth = list ? list->viewport()->width() - option.rect.left() : option.rect.width();
        const int widths[3] = {columnWidth(index, rowWidth, 0), columnWidth(index, rowWidth, 1),
                               columnWidth(index, rowWidth, 2)};
        // The painter is shared with the rest of the view, so the font and pen changed below must
        // be put back afterwards.
        painter->save();
        // Filled after the style has drawn the item, so the title keeps its colour even when its
        // row is selected.
        if (kind == TotalsRow::Title)
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), rowWidth, option.rect.height()), TitleBackground);
        int left = option.rect.left();
        for (int column = 0; column < 3; ++column) {
            const QRect cell(left, option.rect.top(), widths[column], option.rect.height());
            left += widths[column];
            const QFont font = cellFont(option.font, kind, column, cells.value(column), widths[column] - 2 * CellPadding);
            painter->setFont(font);
            painter->setPen(kind == TotalsRow::Title ? TitleText
                            : selected              ? option.palette.color(QPalette::HighlightedText)
                                                    : option.palette.color(QPalette::Text));
            const Qt::Alignment align = (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            const QRect room = cell.adjusted(CellPadding, 0, -CellPadding, 0);
            // Only a name longer than the whole row leaves is cut; its tooltip holds it whole.
            painter->drawText(room, align, QFontMetrics(font).elidedText(cells.value(column), Qt::ElideRight, room.width()));
            // A one-pixel outline reaches one pixel past its rectangle to the right and below;
            // taking that off keeps the lines inside the cell.
            if (index.data(GridRole).toBool()) {
                painter->setPen(option.palette.color(QPalette::Mid));
                painter->drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
        painter->restore();
    }
};

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The click handlers go on the lists once, with the first filling.
void connectClicks(QListWidget *list, void (*click)(int))
{
    // The mark is a dynamic property of the list itself, because every refill comes through here
    // again; a second connection would run the handler twice for one click.
    if (list->property("totalsClicks").toBool())
        return;
    list->setProperty("totalsClicks", true);
    // The list is also the context object, so the connection ends with it and the captured pointer
    // is not used after its destruction.
    QObject::connect(list, &QListWidget::itemClicked, list, [list, click](QListWidgetItem *item) {
        click(list->row(item));
    });
}
} // namespace

void fillTotalsList(QListWidget *list, const QList<TotalsRow> &rows, bool gridLines)
{
    list->clear();
    // Clearing the list keeps its delegate, so one is created on the first filling and reused. The
    // list is made its parent because setItemDelegate does not take ownership. The class has no
    // Q_OBJECT macro, hence dynamic_cast rather than qobject_cast.
    if (!dynamic_cast<TotalsDelegate *>(list->itemDelegate()))
        list->setItemDelegate(new TotalsDelegate(list));
    // The figure columns as wide as their widest text, bold rows included.
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetricsF plainMetrics(list->font()), boldMetrics(bold);
    // Index 0 belongs to cell column 1 and index 1 to column 2. A widest text of 31.2 pixels gives
    // a column of 32 + 4 + 2 = 38, which leaves the text a room of 34 after padding.
    qreal figures[2] = {0, 0};
    for (const TotalsRow &row : rows)
        for (int column = 1; column < 3; ++column)
            figures[column - 1] = std::max({figures[column - 1], plainMetrics.horizontalAdvance(row.cells.value(column)),
                                            boldMetrics.horizontalAdvance(row.cells.value(column))});
    // Two pixels beyond the measure: the painter cuts a text that comes within a pixel of its room.
    const QVariantList widths{int(std::ceil(figures[0])) + 2 * CellPadding + 2, int(std::ceil(figures[1])) + 2 * CellPadding + 2};
    for (const TotalsRow &row : rows) {
        // Passing the list to the constructor appends the item and hands over its ownership. The
        // joined text is the item's own text, which the delegate blanks before painting.
        auto *item = new QListWidgetItem(row.cells.join(u'\t'), list);
        item->setData(CellsRole, row.cells);
        item->setData(KindRole, int(row.kind));
        item->setData(GridRole, gridLines);
        item->setData(FiguresRole, widths);
        if (row.kind == TotalsRow::Plain)
            item->setToolTip(row.cells.value(0));
    }
}

QStringList totalsCells(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list->item(row);
    return item ? item->data(CellsRole).toStringList() : QStringList();
}

QFont totalsCellFont(const QListWidget *list, int row, int column)
{
    const QListWidgetItem *item = list->item(row);
    if (!item)
        return list->font();
    // Goes through the same cellFont and the same room calculation as the delegate's paint, so a
    // shrunken title is reported at the size it is drawn in. A change to one has to be made in the
    // other.
    const auto kind = static_cast<TotalsRow::Kind>(item->data(KindRole).toInt());
    return cellFont(list->font(), kind, column, totalsCells(list, row).value(column), totalsCellRooms(list, row).value(column));
}

QList<int> totalsCellRooms(const QListWidget *list, int row)
{
    // Measures from the row's left edge to the viewport's right edge, as the delegate does, then
    // takes the padding off both sides of each column.
    const QModelIndex index = list->model()->index(row, 0);
    const int width = list->viewport()->width() - list->visualRect(index).left();
    QList<int> rooms;
    for (int column = 0; column < 3; ++column)
        rooms << columnWidth(index, width, column) - 2 * CellPadding;
    return rooms;
}

void Maj_Carnet_Annuel()
{
    App &a = app();
    W_Main &main = *W_Main::instance();
    QListWidget *list = main.Lst_Carnet();
    // Cleared before the query, so a failed or empty answer leaves an empty list.
    list->clear();
    connectClicks(list, Lst_Carnet_CellClick);
    const std::optional<QList<MonthTotal>> months = monthlyTotals(a.db, main.chosenYear());
    if (!months || months->isEmpty())
        return;
    QList<TotalsRow> rows;
    rows.append({{a.T(TextAnnualLogbook), capitalised(a.T(TextFlights)), a.T(TextDuration)}, TotalsRow::Title});
    const QStringList names = a.T(TextMonthNames).split(u',');
    // Months without flights get a row too, which makes the list row equal to the month number:
    // title 0, January 1, December 12. The filling below and Lst_Carnet_CellClick both count on
    // this.
    for (int m = 1; m <= 12; ++m)
        rows.append({{names.value(m - 1), QString(), QString()}});
    qint32 flights = 0;
    qint32 seconds = 0;
    for (const MonthTotal &t : *months) {
        // A date SQLite cannot read has month 0: its figures land on the title row.
        if (t.month >= 0 && t.month <= 12) {
            rows[t.month].cells[1] = t.flights;
            rows[t.month].cells[2] = Calc_Duree_Vol(t.seconds);
        }
        // Adds up the month 0 figures as well, so the sum row can exceed what the twelve month
        // rows show.
        flights += t.flights.toInt();
        seconds += qint32(t.seconds);
    }
    if (flights > 0)
        rows.append({{QString(), QString::number(flights), Calc_Duree_Vol(seconds)}, TotalsRow::Sum});
    fillTotalsList(list, rows, true);
}

void Maj_Carnet_Voiles()
{
    App &a = app();
    W_Main &main = *W_Main::instance();
    QListWidget *list = main.Lst_Voiles();
    connectClicks(list, Lst_Voiles_CellClick);
    const std::optional<QList<GliderTotal>> gliders = gliderTotals(a.db, main.chosenYear());
    // Unlike the months, a failed or empty answer leaves the list as it was.
    if (!gliders || gliders->isEmpty())
        return;
    QList<TotalsRow> rows;
    rows.append({{a.T(TextGliders), capitalised(a.T(TextFlights)), a.T(TextDuration)}, TotalsRow::Title});
    QStringList names;
    qint32 flights = 0;
    qint32 seconds = 0;
    for (const GliderTotal &t : *gliders) {
        rows.append({{t.name, t.flights, Calc_Duree_Vol(t.seconds)}});
        names << t.name;
        flights += t.flights.toInt();
        seconds += qint32(t.seconds);
    }
    rows.append({{QString(), QString::number(flights), Calc_Duree_Vol(seconds)}, TotalsRow::Sum});
    // Replaced together with the list, and in the same order but without the title and sum: name i
    // stands in list row i + 1.
    a.Tb_Voiles = names;
    fillTotalsList(list, rows, false);
}

void Lst_Carnet_CellClick(int row)
{
    W_Main &main = *W_Main::instance();
    const QComboBox *years = main.PopupYear();
    // A pop-up with no current entry counts as year 0 and ends the click just below.
    const int year = years->currentIndex() >= 0 ? int(leadingNumber(years->currentText())) : 0;
    // With every year shown no month run is looked for: the click changes nothing.
    if (year < 1)
        return;
    FlightListWidget *flights = main.Lst_Vol();
    // Done before the search, so that the early return for a month without flights leaves nothing
    // selected.
    flights->selectOnly(-1);
    // The row number is the month, padded to compare with the date text: row 7 looks for "07". The
    // title and sum rows give "00" and "13", which are no months.
    const QString month = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    int candidate = -1;
    // Characters 5 and 6 of a text like "2015-07-14" are its month. The candidate moves on through
    // the first unbroken run of matching rows and the loop stops at the run's end: if rows 4 to 6
    // match, row 6 is chosen.
    for (int r = 0; r < flights->rowCount(); ++r) {
        if (flights->cellTag(r, 0).toString().mid(5, 2) == month)
            candidate = r;
        else if (candidate >= 0)
            break;
    }
    if (candidate < 0)
        return;
    flights->selectOnly(candidate);
    flights->scrollToRow(candidate);
}

void Lst_Voiles_CellClick(int row)
{
    App &a = app();
    const QString name = totalsCells(W_Main::instance()->Lst_Voiles(), row).value(0).trimmed();
    // The title is row 0, and the sum row has an empty first cell; neither stands for a glider.
    if (row == 0 || name.isEmpty())
        return;
    // A failed query shows no message. A total below one minute shows the label without a figure,
    // since Calc_Duree_Vol returns an empty text for it.
    if (const std::optional<qint64> seconds = gliderSeconds(a.db, name))
        Message_OK(a.T(TextTotalHours) + QLatin1Char(' ') + Calc_Duree_Vol(*seconds));
}

void registerMainTotals()
{
    Openers::add(MainOpeners::TotalsMonthly, std::function<void()>(Maj_Carnet_Annuel));
    Openers::add(MainOpeners::TotalsGliders, std::function<void()>(Maj_Carnet_Voiles));
}

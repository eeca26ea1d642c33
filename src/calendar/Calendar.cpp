/*
 * Runs the date picker as a modal dialog around a PickerMonth, which holds the month shown. The
 * constructor builds the controls and then fills them with texts; GetDate prepares the window,
 * runs it and reads the pick afterwards. Buttons and pop-ups change the PickerMonth first and then
 * call updateMonth, which redraws everything from it. The handlers therefore never set the day
 * buttons or each other's controls directly.
 */
#include "calendar/Calendar.h"

#include "app/App.h"
#include "app/seams/Clock.h"
#include "common/Placer.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
constexpr int TitleRow = 152;
// The weekday headings' rows, Sunday first.
constexpr std::array<int, 7> HeadingRows{159, 153, 154, 155, 156, 157, 158};
// This one row holds all the month names, separated by commas.
constexpr int MonthNamesRow = 160;
// Text size of the controls, in pixels (the layout's sizes are those of a 72 dpi screen).
constexpr int TextPixels = 10;

// A size of 0 leaves the widget's own text size as it is; the cancel button uses this.
void setTextStyle(QWidget *w, int pixels, bool bold)
{
    QFont f = w->font();
    if (pixels > 0)
        f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

// Labels draw their text with WindowText and buttons with ButtonText, so setting both roles serves
// either kind of widget.
void setTextColour(QWidget *w, QRgb colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    p.setColor(QPalette::ButtonText, QColor::fromRgb(colour));
    w->setPalette(p);
}

QToolButton *bevel(QWidget *parent, const QString &caption, const QRect &place, int pixels)
{
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    setTextStyle(b, pixels, false);
    setTextColour(b, 0x000000);
    b->setGeometry(place);
    return b;
}

QPushButton *push(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    QPushButton *b = Placer().button(parent, name, place, caption);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of the month buttons.
    b->setAutoDefault(false);
    setTextStyle(b, TextPixels, false);
    return b;
}

QComboBox *popup(QWidget *parent, const char *name, const QRect &place)
{
    auto *p = Placer().make<QComboBox>(parent, name, place);
    setTextStyle(p, TextPixels, false);
    // The layout's own rows; the opening step replaces them.
    p->addItems(QStringLiteral("January,February,March,April,May,June,July,August,September,October,November,December")
                    .split(QLatin1Char(',')));
    return p;
}
} // namespace

Calendar::Calendar()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Choose a Date"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(213, 258);
    CreateControls();
    Event_Open();
}

// The pop-ups get their first rows before their signals are connected, and IniList is still true
// here, so building the controls changes no month.
void Calendar::CreateControls()
{
    popupMonth = popup(this, "PopupMonth", {14, 28, 90, 16});
    popupYear = popup(this, "PopupYear", {112, 28, 79, 16});
    connect(popupMonth, &QComboBox::currentIndexChanged, this, &Calendar::PopupMonth_Change);
    connect(popupYear, &QComboBox::currentIndexChanged, this, &Calendar::PopupYear_Change);
    for (int i = 0; i < MonthGrid::Cells; ++i) {
        // Seven cells to a row, 27 pixels apart across and 23 down. Cell 9 is column 2 of row 1,
        // so its corner lies at x = 13 + 54 = 67 and y = 76 + 23 = 99.
        QToolButton *day = bevel(this, QStringLiteral("1"), {13 + 27 * (i % 7), 76 + 23 * (i / 7), 24, 22}, TextPixels);
        day->setObjectName(QStringLiteral("BevelButton1"));
        day->setProperty("Index", i);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(day, &QToolButton::clicked, this, [this, i] { BevelButton1_Action(i); });
        days[std::size_t(i)] = day;
    }
    next = push(this, "PushButton1", QStringLiteral(">"), {127, 222, 26, 16});
    previous = push(this, "PushButton2", QStringLiteral("<"), {61, 222, 26, 16});
    current = push(this, "PushButton3", QStringLiteral("-"), {94, 222, 26, 16});
    connect(next, &QPushButton::clicked, this, &Calendar::PushButton1_Action);
    connect(previous, &QPushButton::clicked, this, &Calendar::PushButton2_Action);
    connect(current, &QPushButton::clicked, this, &Calendar::PushButton3_Action);
    const char *samples[] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) {
        auto *heading = new QLabel(QLatin1String(samples[i]), this);
        heading->setObjectName(QStringLiteral("StaticText1"));
        heading->setProperty("Index", i);
        heading->setAlignment(Qt::AlignCenter);
        heading->setAutoFillBackground(true);
        setTextStyle(heading, TextPixels, true);
        // The weekend in red.
        setTextColour(heading, i == 0 || i == 6 ? 0xFF0002 : 0x4750FF);
        heading->setGeometry(13 + 27 * i, 56, 24, 16);
        headings[std::size_t(i)] = heading;
    }
    cancel = bevel(this, QStringLiteral("X"), {194, 1, 18, 18}, 0);
    cancel->setObjectName(QStringLiteral("BevelButton2"));
    connect(cancel, &QToolButton::clicked, this, &Calendar::BevelButton2_Action);
}

void Calendar::Event_Open()
{
    const App &a = app();
    {
        // Filling raises no change: no month exists yet to change.
        const QSignalBlocker quietYears(popupYear);
        const QSignalBlocker quietMonths(popupMonth);
        popupYear->clear();
        // Years go in ascending from FirstYear without gaps, because updateMonth selects a year by
        // its distance from FirstYear: with 1904 first, 2024 is row 120.
        for (int year = PickerMonth::FirstYear; year <= PickerMonth::LastYear; ++year)
            popupYear->addItem(QString::number(year));
        setWindowTitle(a.T(TitleRow));
        for (int i = 0; i < 7; ++i)
            headings[std::size_t(i)]->setText(a.T(HeadingRows[std::size_t(i)]));
        popupMonth->clear();
        popupMonth->addItems(a.T(MonthNamesRow).split(QLatin1Char(',')));
    }
    // From here on the pop-up handlers act on changes. This comes last, after both lists are
    // filled.
    IniList = false;
}

// The window is held through a QPointer because it can be destroyed while exec runs, for instance
// together with its parent. The pointer is then null, the answer is nullopt and the delete does
// nothing.
std::optional<QDateTime> Calendar::GetDate(QWidget *parent, const QDateTime &date)
{
    QPointer<Calendar> w = instance();
    // The flags are passed along because setParent with a parent alone clears the window flags,
    // and the picker would become a plain child widget inside the parent.
    if (parent)
        w->setParent(parent, w->windowFlags());
    w->prepare(date);
    w->exec();
    // This is the picker's own result(), which hides the integer result() of QDialog. It must be
    // read before the window is deleted.
    const std::optional<QDateTime> chosen = w ? w->result() : std::nullopt;
    delete w;
    return chosen;
}

void Calendar::prepare(const QDateTime &date)
{
    // With no earlier pick left over, closing the window by its frame yields nullopt just as the
    // cancel button does.
    picked.reset();
    shown.start(date, app().clock->now());
    updateMonth();
}

void Calendar::updateMonth()
{
    {
        // The pop-ups follow the month; their change handlers would only show it again.
        const QSignalBlocker quietMonths(popupMonth);
        const QSignalBlocker quietYears(popupYear);
        // Rows count from 0 and months from 1, so March (3) is row 2.
        popupMonth->setCurrentIndex(shown.month() - 1);
        popupYear->setCurrentIndex(shown.year() - PickerMonth::FirstYear);
    }
    const std::array<int, MonthGrid::Cells> numbers = shown.days();
    for (int i = 0; i < MonthGrid::Cells; ++i) {
        QToolButton *day = days[std::size_t(i)];
        // A number of 0 marks a cell without a day. Its button keeps the old caption but is
        // hidden, so it can't be clicked and BevelButton1_Action reads captions of real days only.
        if (numbers[std::size_t(i)] != 0)
            day->setText(QString::number(numbers[std::size_t(i)]));
        day->setVisible(numbers[std::size_t(i)] != 0);
    }
    update();
}

void Calendar::PopupMonth_Change(int row)
{
    // A QComboBox reports row -1 when it has no current item, which names no month.
    if (IniList || row < 0)
        return;
    shown.setMonth(row + 1);
    updateMonth();
}

void Calendar::PopupYear_Change(int row)
{
    if (IniList || row < 0)
        return;
    // The year is read from the row's text, not computed from its position.
    shown.setYear(popupYear->itemText(row).toInt());
    updateMonth();
}

void Calendar::PushButton1_Action()
{
    // A step that answers false needs no redraw.
    if (shown.nextMonth())
        updateMonth();
}

void Calendar::PushButton2_Action()
{
    if (shown.previousMonth())
        updateMonth();
}

void Calendar::PushButton3_Action()
{
    // The clock is asked at each press, so a window left open past midnight still finds the right
    // month.
    shown.currentMonth(app().clock->now());
    updateMonth();
}

void Calendar::BevelButton1_Action(int index)
{
    // The day number comes from the button's caption, which updateMonth wrote. The pick is stored
    // before accept(), because accept() ends the exec in GetDate, which then reads it.
    picked = shown.pick(days[std::size_t(index)]->text().toInt());
    accept();
}

void Calendar::BevelButton2_Action()
{
    picked.reset();
    reject();
}

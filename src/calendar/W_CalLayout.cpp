// The calendar window's controls, made once as the window is built. Places are given in the
// window's content coordinates, whatever the control's parent; no control moves or grows when
// the window is resized. Text sizes are pixel sizes: the layout's sizes are those of a 72 dpi
// screen, and the 20 x 20 day labels of the year view hold them only so.
#include "calendar/W_Cal.h"

#include "calendar/ShapeControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {
struct Point
{
    int x, y;
};

constexpr QRgb Black = 0x000000;
constexpr QRgb Grey = 0xB3B3B3;
constexpr QRgb White = 0xFFFFFF;

// The month grid: column lefts, Sunday first, and row tops.
constexpr std::array<int, 7> ColumnLeft{50, 148, 245, 343, 441, 539, 637};
// Rows are 88 apart but cells 90 high, so neighbours share two pixels and their grey borders
// merge: row 0 ends at 160, row 1 begins at 158.
constexpr int rowTop(int row)
{
    return 70 + 88 * row;
}

// Where each cell's flight badge and its label start, before a display moves them.
constexpr std::array<Point, W_Cal::Cells> BadgeAt{{
    {56, 118},  {154, 118}, {251, 118}, {349, 118}, {447, 118}, {545, 118}, {643, 118},
    {56, 206},  {154, 206}, {251, 206}, {349, 206}, {447, 206}, {545, 206}, {643, 206},
    {57, 295},  {155, 295}, {252, 295}, {350, 295}, {448, 295}, {546, 295}, {644, 295},
    {55, 383},  {155, 383}, {250, 383}, {348, 383}, {446, 383}, {544, 383}, {642, 383},
    {56, 472},  {154, 470}, {251, 468}, {349, 468}, {447, 467}, {545, 468}, {643, 467},
    {56, 559},  {154, 559},
}};
// Only the lefts outlast a display of a flying day: showMonth sets the label's top from its badge.
constexpr std::array<Point, W_Cal::Cells> FlightLabelAt{{
    {60, 120},  {159, 120}, {258, 120}, {356, 120}, {454, 120}, {552, 127}, {646, 121},
    {60, 208},  {159, 208}, {256, 208}, {356, 211}, {454, 210}, {552, 208}, {646, 209},
    {61, 297},  {161, 299}, {258, 297}, {356, 297}, {454, 295}, {552, 298}, {647, 298},
    {59, 385},  {161, 385}, {253, 386}, {356, 386}, {454, 386}, {552, 386}, {645, 386},
    {60, 474},  {158, 472}, {253, 472}, {356, 471}, {454, 472}, {549, 472}, {646, 470},
    {60, 561},  {158, 562},
}};
// Badge colours by column, and the two cells that differ.
constexpr std::array<QRgb, 7> BadgeColour{0x808000, 0x804000, 0x80FF00, 0xFF0080, 0xFF2F46, 0xFF2F46, 0xFF2F46};
// Cells 23 and 24 are tested before the column: cell 22 takes colour 22 % 7 = 1, while 23 has its
// own. These colours last until showMonth first paints a flight in the cell.
constexpr QRgb badgeColour(int cell)
{
    return cell == 23 ? 0x66CCFF : cell == 24 ? 0xFF6666 : BadgeColour[std::size_t(cell % 7)];
}
// The badges of these cells lie in the month group, above every cell; the others in their cell.
constexpr bool badgeInGroup(int cell)
{
    // The choice of parent doesn't alter the tables of places, since place() works out the
    // parent's offset.
    return cell <= 5 || (cell >= 15 && cell <= 20);
}

// The further flight labels 37 to 51, inside the day numbers of fifteen cells.
struct FurtherLabel
{
    // The label's index in LibFlight, the cell whose day number holds it, and its place in window
    // coordinates.
    int index, cell;
    Point at;
};
// The indexes don't follow the cells throughout: 44 lies in cell 9 and 43 in cell 10, likewise 49
// and 48 in cells 16 and 17.
constexpr std::array<FurtherLabel, 15> FurtherLabels{{
    {37, 1, {161, 132}},  {38, 2, {258, 130}},  {39, 3, {356, 131}},
    {40, 4, {454, 130}},  {41, 5, {552, 131}},   {42, 8, {161, 221}},
    {44, 9, {258, 219}},  {43, 10, {356, 220}}, {45, 11, {454, 219}},
    {46, 12, {552, 220}},  {47, 15, {161, 309}}, {49, 16, {258, 307}},
    {48, 17, {356, 308}}, {50, 18, {454, 307}}, {51, 19, {552, 308}},
}};

// Placeholders: Traduction writes the weekday names over them before the window is shown.
constexpr std::array<const char *, 7> WeekdaySamples{"zDimanche", "zLundi", "zMardi", "zMercredi", "zJeudi",
                                                      "zVendredi", "zSamedi"};
// One pixel right of the column's left for the first five days, level with it for the last two.
constexpr std::array<int, 7> WeekdayLeft{51, 149, 246, 344, 442, 539, 637};

// The year view: the month boxes' places, and the day arrays' names.
constexpr Point monthBox(int m)
{
    // Four boxes a row: July, m = 6, stands in column 2 of row 1, at 47 + 356 = 403 and 60 + 182 =
    // 242. Boxes of 163 x 171 leave gaps of 15 and 11 pixels.
    return {47 + 178 * (m % 4), 60 + 182 * (m / 4)};
}
// In month order, as createYearGrid picks the name by month index. W_Cal::eventFilter looks for
// "Jan".
constexpr std::array<const char *, 12> DayArrays{"Jan", "Fev", "Mar", "Avr", "Mai", "Jun",
                                                 "Jul", "Aou", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char *, 7> HeadingSamples{"S", "M", "T", "W", "T", "F", "S"};
// January's three day labels that start unlike the others.
struct FirstLook
{
    int cell, size;
    bool bold;
    QRgb colour;
};
// The first display replaces these colours and weights but leaves the font size alone, so cells 0
// and 24 stay at 12 pixels.
constexpr std::array<FirstLook, 3> JanuaryLooks{
    {{0, 12, true, 0xFF0000}, {3, 11, false, 0xCCCCCC}, {24, 12, true, 0xFF0000}}};

// Weight, slant and underline are set even when off, since a label would otherwise inherit them
// from its group, whose font is bold and may be italic. A size of 0 or less keeps the present one.
void setTextStyle(QWidget *w, int pixels, bool bold, bool italic = false)
{
    QFont f = w->font();
    if (pixels > 0)
        f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(false);
    w->setFont(f);
}

void setTextColour(QWidget *w, QRgb colour)
{
    QPalette p = w->palette();
    // Labels draw their text with WindowText and tool buttons with ButtonText; setting both lets
    // one function serve the two.
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    p.setColor(QPalette::ButtonText, QColor::fromRgb(colour));
    w->setPalette(p);
}

// A member of a control array: found under the array's name, told apart by its index.
void registerElement(QWidget *w, const char *array, int index)
{
    // All elements of an array share one object name, so a search by name finds the whole array
    // and the "Index" property tells which element it is.
    w->setObjectName(QLatin1String(array));
    w->setProperty("Index", index);
}

// Callers fill this by position, so a new field belongs at the end; one put in between would shift
// the values after it.
struct LabelStyle
{
    int size;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    QRgb colour = Black;
    bool opaque = true;
};

QLabel *makeLabel(QWidget *parent, const QString &text, const LabelStyle &s)
{
    auto *label = new QLabel(text, parent);
    // Site names and translated texts appear as written, even if they contain something that looks
    // like markup.
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, s.size, s.bold, s.italic);
    // Text hangs from the top edge whatever the style says; a caller that wants it centred
    // vertically sets the alignment again afterwards.
    label->setAlignment(s.align | Qt::AlignTop);
    setTextColour(label, s.colour);
    label->setAutoFillBackground(s.opaque);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QGroupBox *makeGroup(QWidget *parent, const QString &caption, int size, bool italic)
{
    auto *group = new QGroupBox(caption, parent);
    setTextStyle(group, size, true, italic);
    group->setFocusPolicy(Qt::NoFocus);
    return group;
}
} // namespace

void W_Cal::place(QWidget *control, int left, int top, int width, int height) const
{
    // setGeometry counts from the parent, so the parent's corner is subtracted. The number of cell
    // 0, wanted at 63, 73 inside a cell at 50, 70, gets 13, 3. The control needs a parent that is
    // the content or lies within it, and that parent must already be in place: moving it later
    // carries the control along.
    const QPoint origin = control->parentWidget()->mapTo(content, QPoint(0, 0));
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

void W_Cal::CreateControls()
{
    // Makes, styles and places a text button; the caller connects it.
    const auto bevel = [this](QWidget *parent, const char *name, const QString &caption, QRect at) {
        auto *b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::NoFocus);
        setTextColour(b, Black);
        place(b, at.x(), at.y(), at.width(), at.height());
        return b;
    };

    // Its 22 x 22 size also bounds the icon, which showView fits inside it.
    c.bv_Switch = bevel(content, "bv_Switch", QString(), {4, 2, 22, 22});
    // The view switch shows a picture and no caption.
    c.bv_Switch->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(c.bv_Switch, &QToolButton::clicked, this, [this] { bv_Switch_Action(); });
    c.GroupMois = makeGroup(content, QString(), 20, true);
    c.GroupMois->setObjectName(QStringLiteral("GroupMois"));
    // Placed before its children are made, because place() reads the group's position for each of
    // them.
    place(c.GroupMois, 31, 26, 725, 615);

    createMonthGrid();

    for (int i = 0; i < 7; ++i) {
        QLabel *day = makeLabel(c.GroupMois, QLatin1String(WeekdaySamples[i]), {12, true, false, Qt::AlignLeft, Grey});
        registerElement(day, "LbJour", i);
        place(day, WeekdayLeft[i], 52, 100, 15);
        c.LbJour[i] = day;
    }
    // A sample text that showMonth replaces, or clearViews removes when the logbook has no
    // flights; the totals and the year title start the same way.
    c.LbMois = makeLabel(c.GroupMois, QStringLiteral("Avril 2013"), {14, true});
    c.LbMois->setObjectName(QStringLiteral("LbMois"));
    place(c.LbMois, 31, 28, 725, 24);
    c.bvPrevYear = bevel(c.GroupMois, "bvPrevYear", QStringLiteral("<<"), {50, 608, 45, 22});
    c.bvPrevMonth = bevel(c.GroupMois, "bvPrevMonth", QStringLiteral("<"), {101, 608, 45, 22});
    c.bvNextMonth = bevel(c.GroupMois, "bvNextMonth", QStringLiteral(">"), {641, 608, 45, 22});
    c.bvNextYear = bevel(c.GroupMois, "bvNextYear", QStringLiteral(">>"), {692, 608, 45, 22});
    connect(c.bvPrevYear, &QToolButton::clicked, this, [this] { bvPrevYear_Action(); });
    connect(c.bvPrevMonth, &QToolButton::clicked, this, [this] { bvPrevMonth_Action(); });
    connect(c.bvNextMonth, &QToolButton::clicked, this, [this] { bvNextMonth_Action(); });
    connect(c.bvNextYear, &QToolButton::clicked, this, [this] { bvNextYear_Action(); });
    c.LbTotal = makeLabel(c.GroupMois, QStringLiteral("Total mois : 45h25"), {14, true, true});
    c.LbTotal->setObjectName(QStringLiteral("LbTotal"));
    place(c.LbTotal, 158, 610, 469, 20);

    // The year group comes after the month group, so that it lies above it.
    c.GroupAnn = makeGroup(content, QString(), 20, true);
    c.GroupAnn->setObjectName(QStringLiteral("GroupAnn"));
    // Covers almost the same area as the month group, so the two can't be used together; showView
    // keeps one of them hidden.
    place(c.GroupAnn, 35, 26, 725, 615);
    c.LibAnnee = makeLabel(c.GroupAnn, QStringLiteral("2013"), {16, true});
    c.LibAnnee->setObjectName(QStringLiteral("LibAnnee"));
    place(c.LibAnnee, 35, 28, 725, 22);
    c.bvNextAnnee = bevel(c.GroupAnn, "bvNextAnnee", QStringLiteral(">"), {696, 608, 45, 22});
    connect(c.bvNextAnnee, &QToolButton::clicked, this, [this] { bvNextAnnee_Action(); });
    c.LbTotAnnuel = makeLabel(c.GroupAnn, QStringLiteral("Total année : 45h25"), {14, true, true, Qt::AlignHCenter});
    c.LbTotAnnuel->setObjectName(QStringLiteral("LbTotAnnuel"));
    place(c.LbTotAnnuel, 118, 610, 554, 20);

    createYearGrid();

    c.bvPrevAnnee = bevel(c.GroupAnn, "bvPrevAnnee", QStringLiteral("<"), {54, 608, 45, 22});
    connect(c.bvPrevAnnee, &QToolButton::clicked, this, [this] { bvPrevAnnee_Action(); });
}

void W_Cal::createMonthGrid()
{
    // Makes the badge of cell i and the label inside it. The label is the badge's child, so hiding
    // the badge hides its text.
    const auto makeBadge = [&](int i, QWidget *parent) {
        auto *badge = new RoundRectangleControl(parent);
        registerElement(badge, "rFlight", i);
        badge->fill = QColor::fromRgb(badgeColour(i));
        badge->borderWidth = 0;
        badge->border = Qt::black;
        badge->oval = {16, 16};
        place(badge, BadgeAt[i].x, BadgeAt[i].y, 89, 36);
        c.rFlight[i] = badge;
        // No background of its own, so the badge's fill shows behind the white text.
        QLabel *text = makeLabel(badge, QStringLiteral("Planfait"), {10, false, false, Qt::AlignLeft, White, false});
        registerElement(text, "LibFlight", i);
        place(text, FlightLabelAt[i].x, FlightLabelAt[i].y, 80, 12);
        c.LibFlight[i] = text;
    };

    for (int i = 0; i < Cells; ++i) {
        const int row = i / 7;
        const Point cell{ColumnLeft[std::size_t(i % 7)], rowTop(row)};
        auto *rect = new RectangleControl(c.GroupMois);
        registerElement(rect, "RectDay", i);
        rect->fill = Qt::white;
        rect->borderWidth = 2;
        rect->topLeftBorder = rect->bottomRightBorder = QColor::fromRgb(Grey);
        place(rect, cell.x, cell.y, 100, 90);
        c.RectDay[i] = rect;

        // Shows the cell index until showMonth writes the day number. Being a child of the cell,
        // it needs no hiding of its own.
        QLabel *number = makeLabel(rect, QString::number(i), {14, true, false, Qt::AlignHCenter, Black, false});
        registerElement(number, "LabDay", i);
        // The first row sets its number 3 pixels down and the others 4, except cell 23 with 6: its
        // row top of 334 gives 340.
        const int dy = i == 23 ? 6 : row == 0 ? 3 : 4;
        place(number, cell.x + 13, cell.y + dy, 75, 30);
        c.LabDay[i] = number;

        for (const FurtherLabel &f : FurtherLabels) {
            if (f.cell != i)
                continue;
            // Child of the day number, so it is seen only while that cell is. It goes into
            // LibFlight above the 37 labels that showMonth fills, which leaves it unchanged.
            QLabel *further =
                makeLabel(number, QStringLiteral("Planfait"), {10, false, false, Qt::AlignLeft, White, true});
            registerElement(further, "LibFlight", f.index);
            place(further, f.at.x, f.at.y, 51, 12);
            c.LibFlight[std::size_t(f.index)] = further;
        }
        // Made after the day number, so that the badge lies above it within the cell.
        if (!badgeInGroup(i))
            makeBadge(i, rect);
    }
    // After every cell, so that they lie above the cells.
    for (int i = 0; i < Cells; ++i)
        if (badgeInGroup(i))
            makeBadge(i, c.GroupMois);
}

void W_Cal::createYearGrid()
{
    for (int m = 0; m < 12; ++m) {
        const Point box = monthBox(m);
        QGroupBox *group = makeGroup(c.GroupAnn, QStringLiteral("Untitled"), 12, false);
        registerElement(group, "gpMois", m);
        place(group, box.x, box.y, 163, 171);
        c.gpMois[m] = group;

        for (int i = 0; i < Cells; ++i) {
            // Drawn without a background of their own, so that the box shows evenly behind them.
            QLabel *day = makeLabel(group, QStringLiteral("00"), {11, false, false, Qt::AlignHCenter, Black, false});
            // Replaces the top alignment from makeLabel, to centre the number in its 20 x 20
            // square.
            day->setAlignment(Qt::AlignCenter);
            registerElement(day, DayArrays[std::size_t(m)], i);
            // The days begin 44 pixels below the box's top, right under the headings. The last
            // cell, 36, is in column 1 of row 5: 31 to the right and 144 down, ending at 164 of
            // the box's 171.
            place(day, box.x + 11 + 20 * (i % 7), box.y + 44 + 20 * (i / 7), 20, 20);
            c.days[m][i] = day;
        }
        for (int k = 1; k <= 7; ++k) {
            QLabel *heading = makeLabel(group, QLatin1String(HeadingSamples[std::size_t(k - 1)]),
                                        {11, true, false, Qt::AlignHCenter, Black, false});
            heading->setAlignment(Qt::AlignCenter);
            // The name made here, "J1" to "J7", lives until the statement ends, which is enough
            // because setObjectName keeps its own copy. The index is the month, not the column.
            registerElement(heading, qPrintable(QStringLiteral("J%1").arg(k)), m);
            place(heading, box.x + 11 + 20 * (k - 1), box.y + 24, 20, 20);
            // Column first, then month: the reverse of the order in days.
            c.J[std::size_t(k - 1)][std::size_t(m)] = heading;
        }
    }
    // Comes after the grid is built, since it restyles labels that the loop above creates.
    for (const FirstLook &look : JanuaryLooks) {
        QLabel *day = c.days[0][std::size_t(look.cell)];
        setTextStyle(day, look.size, look.bold);
        setTextColour(day, look.colour);
    }
    // Only January's labels send their events through W_Cal::eventFilter; presses on the other
    // months' days don't pass there.
    for (QLabel *day : c.days[0])
        day->installEventFilter(this);
}

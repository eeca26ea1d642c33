/*
 * Shows the logbook's totals, means and one chart at a time. Opening runs in a fixed order:
 * captions, then the whole-logbook totals, which set dDeb and dFin, then the year lists and the
 * year panel, and last the first chart, which reads the range pop-ups and so needs them filled.
 * Later a change of either range pop-up recomputes the totals and redraws the chart, while the
 * year pop-up recomputes the year panel and a chart button draws its own chart. The two sides
 * share dFin: a range moves it, and the year panel counts back from it.
 */
#include "stats/W_Stat.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/LeadingNumber.h"
#include "logbook/YearPopups.h"
#include "stats/ChartPicture.h"
#include "stats/StatFigures.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
// Below this the window's texts would not be read.
constexpr int SmallestPixelSize = 8;

// The largest pixel size, from the font's own down, at which `text` fits `room` pixels.
int fittingPixelSize(const QFont &font, const QString &text, int room)
{
    QFont f = font;
    // QFontInfo gives pixels even for a font set in points, for which QFont::pixelSize() is -1.
    int size = QFontInfo(font).pixelSize();
    f.setPixelSize(size);
    // A text that first fits at 11 from a font of 13 is measured at 13, 12 and 11. The loop stops
    // at SmallestPixelSize even if the text is still too wide, and a font already that small keeps
    // its size.
    while (size > SmallestPixelSize && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPixelSize(--size);
    return size;
}

// A figure longer than its label (a period of many years, many hours) is drawn smaller.
void setFigure(QLabel *label, const QString &text)
{
    label->setText(text);
    // The search starts from the parent's font, not the label's own: a figure once shrunk would
    // otherwise stay small when a shorter text follows.
    QFont font = label->parentWidget()->font();
    font.setPixelSize(fittingPixelSize(font, text, label->contentsRect().width()));
    label->setFont(font);
}

// The room a push button gives its caption.
int captionRoom(const QPushButton *button)
{
    // The style takes its border and margins off the button's rectangle. The option carries the
    // caption, so the button must have its final text before this is called.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}
} // namespace

W_Stat *W_Stat::openFromMain()
{
    if (W_Stat *open = ifOpen()) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    // Read before the new window is shown, since from then on the active window may be this one.
    QWidget *front = QApplication::activeWindow();
    W_Stat *w = instance();
    // The window was never shown, so no close will delete it; it has to be deleted here.
    if (!w->Event_Open()) {
        delete w;
        return nullptr;
    }
    if (front)
        w->move(front->frameGeometry().center() - w->rect().center());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool W_Stat::Event_Open()
{
    Traduction();
    if (!Stat_carnet())
        return false;
    Chart_Tot_Vols(c.PopupYear1->currentText(), c.PopupYear2->currentText());
    return true;
}

void W_Stat::Traduction()
{
    App &a = app();
    setWindowTitle(a.T(TextFlightStats));
    // Label1 and Label7 get general headings here; showTotals replaces them with the titles that
    // come with the totals.
    const std::pair<QLabel *, int> labels[] = {
        {c.Label1, TextTotals},          {c.Label2, TextTotalHours},     {c.Label3, TextTotalFlights},
        {c.Label4, TextPeriod},          {c.Label5, TextFirstFlight},    {c.Label6, TextLastFlight},
        {c.Label7, TextMeans},           {c.Label8, TextFlightsPerYear}, {c.Label9, TextHoursPerYear},
        {c.Label10, TextMeanDuration},   {c.Label11, TextFlightsPerMonth}, {c.Label12, TextHoursPerMonth},
        {c.Label14, TextTotalHours},     {c.Label15, TextTotalFlights},  {c.Label16, TextMeanDuration},
        {c.Label17, TextFlightsPerMonth}, {c.Label18, TextHoursPerMonth},
    };
    for (const auto &[label, row] : labels)
        label->setText(a.T(row));
    const std::pair<QPushButton *, int> buttons[] = {
        {c.btVolsTotal, TextMonthlyFlights}, {c.btHeuresTotal, TextMonthlyHours}, {c.btVolsCum, TextAnnualFlights},
        {c.btHeuresCum, TextAnnualHours},    {c.btVoiles, TextGliders},           {c.btSites, TextSites},
    };
    // The chart buttons keep one size of text, small enough for the longest caption.
    QFont font = c.btVoiles->parentWidget()->font();
    int size = QFontInfo(font).pixelSize();
    for (const auto &[button, row] : buttons) {
        button->setText(a.T(row));
        // Each caption can only lower the common size: from 13, fits of 13, 11 and 12 leave 11.
        // The font is therefore set in a second loop, once all the captions have been measured.
        size = std::min(size, fittingPixelSize(font, button->text(), captionRoom(button)));
    }
    font.setPixelSize(size);
    for (const auto &[button, row] : buttons)
        button->setFont(font);
}

void W_Stat::showTotals(const LogbookTotals &t)
{
    setFigure(c.lb_First, t.firstDate);
    // The dates are kept beside their texts because later steps calculate with them. Moving dFin
    // does not refresh the year panel by itself; that waits for the next Calc_Year.
    dDeb = t.first;
    setFigure(c.lb_Last, t.lastDate);
    dFin = t.last;
    setFigure(c.lb_Period, t.period);
    c.Label1->setText(t.totalsTitle);
    c.Label7->setText(t.meansTitle);
    // A figure whose statement failed keeps what it showed.
    if (t.flights)
        setFigure(c.lb_NbVols, *t.flights);
    if (t.hours)
        setFigure(c.lb_Hours, *t.hours);
    setFigure(c.lb_M_NbVols, t.flightsPerYear);
    setFigure(c.lb_M_NbHours, t.hoursPerYear);
    setFigure(c.lb_M_Duree, t.meanDuration);
    setFigure(c.lb_M_VolsM, t.flightsPerMonth);
    setFigure(c.lb_M_DureeM, t.hoursPerMonth);
}

bool W_Stat::Stat_carnet()
{
    const std::optional<LogbookTotals> totals = logbookTotals(app().db);
    if (!totals)
        return false;
    showTotals(*totals);
    // dFin is set: the year panel that the filling of the pop-ups asks for counts from it.
    const int years = totals->last.date().year() - totals->first.date().year();
    Build_List_Year(years);
    Calc_Year(0);
    // Cleared only once the lists are filled. Earlier, each change made by the filling would
    // recompute the totals and draw a chart for a half-set range.
    First = false;
    return true;
}

void W_Stat::Stat_carnet_Bornes(const QString &first, const QString &last)
{
    if (const std::optional<LogbookTotals> totals = rangeTotals(app().db, first, last))
        showTotals(*totals);
}

void W_Stat::Build_List_Year(int)
{
    Remplit_Annees_Stat(
        c.PopupYear, c.PopupYear1, c.PopupYear2, [this] { PopupYear_Change(); }, [this] { PopupYear1_Change(); },
        [this] { PopupYear2_Change(); });
}

void W_Stat::Calc_Year(int yearsBefore)
{
    // The year is asked for as a distance from dFin: with dFin in 2018, 2 means 2016 and -1 means
    // 2019.
    const YearTotals y = yearTotals(app().db, dFin, yearsBefore);
    if (y.flights)
        setFigure(c.lb_Curr_NbVols, *y.flights);
    setFigure(c.lb_Curr_Hours, y.hours);
    setFigure(c.lb_Curr_Duree, y.meanDuration);
    setFigure(c.lb_Curr_VolsM, y.flightsPerMonth);
    setFigure(c.lb_Curr_DureeM, y.hoursPerMonth);
}

// If a range has moved dFin to 2018, picking 2016 calls Calc_Year(2); with dFin in 2024 the same
// choice calls Calc_Year(8). With nothing selected, the year after dFin's is asked for.
void W_Stat::PopupYear_Change()
{
    // Counted back from the year of dFin, wherever a range has moved it.
    if (c.PopupYear->currentIndex() >= 0)
        Calc_Year(dFin.date().year() - leadingInt(c.PopupYear->currentText()));
    else
        Calc_Year(-1);
}

void W_Stat::PopupYear1_Change()
{
    if (First)
        return;
    Stat_carnet_Bornes(c.PopupYear1->currentText(), c.PopupYear2->currentText());
    Actu_Graphique();
}

// The two pop-ups are the ends of one range, so a change of either reads both again.
void W_Stat::PopupYear2_Change()
{
    PopupYear1_Change();
}

void W_Stat::btVolsTotal_Action()
{
    Chart_Tot_Vols(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::btHeuresTotal_Action()
{
    Chart_Tot_Heures(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::btVolsCum_Action()
{
    Chart_Cum_Vols(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::btHeuresCum_Action()
{
    Chart_Cum_Heures(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::btVoiles_Action()
{
    Chart_Cum_Voiles(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::btSites_Action()
{
    Chart_Cum_Sites(c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::Chart_Tot_Vols(const QString &first, const QString &last)
{
    drawChart(StatChart::MonthlyFlights, first, last);
}

void W_Stat::Chart_Tot_Heures(const QString &first, const QString &last)
{
    drawChart(StatChart::MonthlyHours, first, last);
}

void W_Stat::Chart_Cum_Vols(const QString &first, const QString &last)
{
    drawChart(StatChart::YearlyFlights, first, last);
}

void W_Stat::Chart_Cum_Heures(const QString &first, const QString &last)
{
    drawChart(StatChart::YearlyHours, first, last);
}

void W_Stat::Chart_Cum_Voiles(const QString &first, const QString &last)
{
    drawChart(StatChart::Gliders, first, last);
}

void W_Stat::Chart_Cum_Sites(const QString &first, const QString &last)
{
    drawChart(StatChart::Sites, first, last);
}

// Relies on the order of StatChart: a number outside MonthlyFlights to YearlyHours, such as the
// initial 0, draws nothing.
void W_Stat::Actu_Graphique()
{
    if (NumGraph >= int(StatChart::MonthlyFlights) && NumGraph <= int(StatChart::YearlyHours))
        drawChart(StatChart(NumGraph), c.PopupYear1->currentText(), c.PopupYear2->currentText());
}

void W_Stat::drawChart(StatChart which, const QString &first, const QString &last)
{
    // The filter is read anew at each drawing; it only concerns the glider and site charts.
    const StatChartResult result = statChart(app().db, which, first, last, c.Canvas1->size(), c.tx_Filtre->text());
    // When the result is not numbered, NumGraph keeps the earlier chart's number, and a later
    // change of range redraws that earlier chart.
    if (result.numbered)
        NumGraph = int(which);
    // Without a chart in the result, the canvas keeps its former picture.
    if (result.chart)
        setBackdrop(c.Canvas1, chartPicture(*result.chart));
}

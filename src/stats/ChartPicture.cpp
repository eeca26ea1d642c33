/*
 * Paints a ChartPlan into a pixmap and puts such pixmaps behind a widget's children. chartPicture
 * first widens the room for names, then builds the axes, the scale and the series in a QChart,
 * forces its layout, and paints in layers: backgrounds, chart, shade on the bars. The same
 * ValueScale sets the axis and places the shade, so the two agree. Nothing is kept between calls;
 * setBackdrop stores the picture in a label on the canvas, where backdrop finds it again.
 */
#include "stats/ChartPicture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// Colours of the series that bring none, in turn.
const QRgb Palette[] = {0xFF3333, 0x33CC33, 0x6666FF, 0xFFCC00, 0xFF66FF, 0x33CCCC,
                        0xFF9933, 0x999999, 0xCC9999, 0x339966, 0x999900, 0x993399};

// Chart texts are given in points; they are drawn at 96 pixels per inch, where they read well.
QFont fontOf(const ChartFont &f)
{
    QFont font;
    font.setStyleHint(f.serif ? QFont::Serif : QFont::SansSerif);
    font.setFamilies(f.serif ? QStringList{"Liberation Serif", "DejaVu Serif", "Times New Roman"}
                             : QStringList{"Liberation Sans", "DejaVu Sans", "Arial"});
    // 12 points become 16 pixels. At least 1, because Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(f.size * 4 / 3))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// A category axis wants labels that differ ("M" for March and May): repeats get invisible
// zero-width spaces.
QStringList distinctLabels(const QStringList &labels)
{
    // Of three labels "J" the second gets one space and the third two. The axis drops a label it
    // already has, which would leave fewer categories than values.
    QStringList out;
    for (const QString &label : labels) {
        QString text = label;
        while (out.contains(text))
            text += QChar(0x200B);
        out << text;
    }
    return out;
}

QBrush barBrush(const ChartPlan &plan, const QColor &colour)
{
    if (!plan.barGradient.isValid())
        return colour; // shaded afterwards (shadeBars)
    // Along the picture: a bar changes colour as it grows.
    QLinearGradient g(plan.barGradient.start, plan.barGradient.end);
    g.setColorAt(0, plan.barGradient.from);
    g.setColorAt(1, plan.barGradient.to);
    return g;
}

QColor seriesColour(const ChartSeries &s, int index)
{
    // The palette starts again after its twelfth colour. A series with its own colour still uses
    // up a turn, because callers count each series.
    return s.colour.isValid() ? s.colour : QColor(Palette[index % int(std::size(Palette))]);
}

// The value axis's range and step: round numbers, zero included.
ValueScale valueScale(const ChartPlan &plan)
{
    double low = 0;
    double high = 0;
    for (const ChartSeries &s : plan.series)
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // With a longest bar of 100 and value labels on, the scale has to reach 115.
    const bool lying = plan.kind == ChartPlan::Kind::HorizontalBars;
    // Lying bars leave room after the longest for its value.
    if (lying && plan.barLabelDecimals >= 0)
        high *= 1.15;
    // Steps are asked for by room: a plot 200 pixels high at the default 40 asks for 5, and a very
    // small one still for 1.
    const int spacing = plan.valueTickSpacing > 0 ? plan.valueTickSpacing : 40;
    const double length = lying ? plan.plotArea.width() : plan.plotArea.height();
    ValueScale scale = niceScale(low, high, std::max(1, int(length / spacing)));
    // Counts must not show fractions: 0 to 0.8 by 0.2 becomes 0 to 1 by 1. The low + 1 keeps the
    // range from being empty when the values are all zero.
    if (plan.wholeValues && scale.step < 1) {
        scale.step = 1;
        scale.low = std::floor(scale.low);
        scale.high = std::max(std::ceil(scale.high), scale.low + 1);
    }
    // A line's symbol on the top of the scale would be cut in half.
    if (plan.kind == ChartPlan::Kind::Lines && high > 0 && high >= scale.high)
        scale.high += scale.step;
    return scale;
}

QValueAxis *valueAxis(const ChartPlan &plan, const ValueScale &scale)
{
    auto *axis = new QValueAxis;
    axis->setRange(scale.low, scale.high);
    // Both ends carry a tick, so 0 to 10 by 2 needs 6. Rounding absorbs the small error of a
    // division by a step such as 0.1.
    axis->setTickCount(int(std::lround((scale.high - scale.low) / scale.step)) + 1);
    // As many decimals as the step needs: 0.5 gives 1 and 0.05 gives 2. The 1e-9 keeps a rounding
    // error at 0.1 from asking for a second one.
    const int decimals = scale.step >= 1 ? 0 : int(std::ceil(-std::log10(scale.step) - 1e-9));
    // arg() fills only the "%1", so one decimal gives "%.1f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    axis->setLabelsFont(fontOf(plan.valueLabelFont));
    axis->setLabelsColor(plan.valueLabelFont.colour);
    axis->setLabelsVisible(plan.valueScale);
    axis->setLineVisible(false);
    axis->setMinorGridLineVisible(false);
    if (plan.gridColour.isValid() && plan.gridColour.alpha() > 0)
        axis->setGridLinePen(QPen(plan.gridColour, 1, Qt::DotLine));
    else
        axis->setGridLineVisible(false);
    if (!plan.valueTitle.isEmpty()) {
        axis->setTitleText(plan.valueTitle);
        axis->setTitleFont(fontOf(plan.valueTitleFont));
        axis->setTitleBrush(plan.valueTitleFont.colour);
    }
    return axis;
}

QBarCategoryAxis *categoryAxis(const ChartPlan &plan)
{
    auto *axis = new QBarCategoryAxis;
    QStringList labels = plan.categories.isEmpty() ? QStringList{QString()} : plan.categories;
    // Names beside lying bars have the room left of the plot area, and no more.
    if (plan.kind == ChartPlan::Kind::HorizontalBars) {
        // The 8 pixels are the same gap that withRoomForNames adds, so a name it made room for is
        // not cut. With the plot area starting at 100, a name may take 92.
        const QFontMetrics metrics(fontOf(plan.categoryFont));
        for (QString &label : labels)
            label = metrics.elidedText(label, Qt::ElideRight, std::max(0, plan.plotArea.left() - 8));
    }
    // Done after the cutting, since two long names can become equal by it.
    axis->append(distinctLabels(labels));
    // Month initials in a narrow chart are drawn whole, never cut to "...".
    axis->setTruncateLabels(false);
    axis->setGridLineVisible(false);
    axis->setLabelsFont(fontOf(plan.categoryFont));
    axis->setLabelsColor(plan.categoryFont.colour);
    axis->setLinePen(QPen(Qt::black, 1));
    axis->setLineVisible(plan.kind != ChartPlan::Kind::HorizontalBars);
    return axis;
}

QGraphicsSimpleTextItem *text(QGraphicsItem *parent, const QString &content, const ChartFont &font)
{
    // As a child of its parent the item is painted and deleted with it.
    auto *item = new QGraphicsSimpleTextItem(content, parent);
    item->setFont(fontOf(font));
    item->setBrush(font.colour);
    return item;
}

// One bar set per series, all in one bar series, so the bars of a category stand side by side. The
// chart takes over the series and the axes; both must be added to it before they can be attached.
void addBars(QChart *chart, const ChartPlan &plan, QAbstractAxis *categories, QValueAxis *values)
{
    const bool lying = plan.kind == ChartPlan::Kind::HorizontalBars;
    QAbstractBarSeries *series = lying ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                       : static_cast<QAbstractBarSeries *>(new QBarSeries);
    int index = 0;
    for (const ChartSeries &s : plan.series) {
        auto *set = new QBarSet(s.name);
        for (double v : s.values)
            set->append(v);
        const QColor colour = seriesColour(s, index++);
        set->setColor(colour);
        set->setBrush(barBrush(plan, colour));
        set->setPen(Qt::NoPen);
        series->append(set);
    }
    // A gap of 0.3 leaves 0.7 of each category to its bars. shadeBars repeats this formula; change
    // both together, or the shade slides off the bars.
    series->setBarWidth(std::clamp(1.0 - plan.barGap, 0.05, 1.0));
    chart->addSeries(series);
    chart->addAxis(categories, lying ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, lying ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
}

// Each series becomes a line and, if the plan wants symbols, a scatter series over the same
// points.
void addLines(QChart *chart, const ChartPlan &plan, QAbstractAxis *categories, QValueAxis *values)
{
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    int index = 0;
    for (const ChartSeries &s : plan.series) {
        const QColor colour = seriesColour(s, index++);
        auto *line = new QLineSeries;
        line->setName(s.name);
        line->setPen(QPen(colour, plan.lineWidth));
        // A category axis centres its n-th category on the whole number n, counted from 0, so the
        // index serves as x.
        for (int i = 0; i < s.values.size(); ++i)
            line->append(i, s.values[i]);
        chart->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(values);
        if (plan.symbol == ChartPlan::Symbol::None)
            continue;
        // It gets no name on purpose of the legend: chartPicture hides markers without a label, so
        // each line is listed once.
        auto *symbols = new QScatterSeries;
        symbols->setMarkerShape(plan.symbol == ChartPlan::Symbol::Circle ? QScatterSeries::MarkerShapeCircle
                                                                         : QScatterSeries::MarkerShapeRotatedRectangle);
        symbols->setMarkerSize(plan.symbolSize);
        symbols->setColor(colour);
        symbols->setBorderColor(colour.darker(150));
        symbols->append(line->points());
        chart->addSeries(symbols);
        symbols->attachAxis(categories);
        symbols->attachAxis(values);
    }
}

// The value beside the end of each lying bar.
void labelBars(QChart *chart, const ChartPlan &plan)
{
    // Labels the first series only. The chart must be laid out already, since mapToPosition
    // answers from the current geometry.
    if (plan.barLabelDecimals < 0 || chart->series().isEmpty() || plan.series.isEmpty())
        return;
    QAbstractSeries *series = chart->series().constFirst();
    const QLocale locale;
    const QList<double> &values = plan.series.constFirst().values;
    for (int i = 0; i < values.size(); ++i) {
        const QPointF end = chart->mapToPosition(QPointF(values[i], i), series);
        QGraphicsSimpleTextItem *label =
            text(chart, locale.toString(values[i], 'f', plan.barLabelDecimals) + plan.barLabelSuffix, plan.barLabelFont);
        label->setZValue(1000); // over the bars
        const QRectF box = label->boundingRect();
        // In a picture 400 wide, a bar ending at 380 would put a label of 30 at 384 to 414; it
        // moves to 346, inside the bar.
        QPointF at(end.x() + 4, end.y() - box.height() / 2);
        // A label that would leave the picture goes inside its bar.
        if (at.x() + box.width() > plan.size.width())
            at.setX(end.x() - 4 - box.width());
        label->setPos(at);
    }
}

// The light on upright bars, laid over the flat bars the chart drew: one strip of shade across a
// bar's width, stretched to each bar. (A gradient brush per bar would cost Qt's painter a
// hundred times more.)
void shadeBars(QPainter &painter, const ChartPlan &plan, const ValueScale &scale)
{
    const int sets = int(plan.series.size());
    const int categories = int(std::max<qsizetype>(1, plan.categories.size()));
    if (plan.kind != ChartPlan::Kind::Bars || plan.barLook == ChartPlan::BarLook::Flat || sets == 0)
        return;
    // Works out again where the chart put its bars. With a plot 300 wide, 3 categories, 2 series
    // and a gap of 0.4, a category takes 100, its group 60 and a bar 30; the second bar of the
    // second category starts at 100 + 20 + 30 = 150 from the plot's left edge.
    const QRectF plot = plan.plotArea;
    const double category = plot.width() / categories;
    const double group = std::clamp(1.0 - plan.barGap, 0.05, 1.0) * category;
    const double bar = group / sets;
    QImage strip(std::max(1, int(std::lround(bar))), 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < strip.width(); ++x) {
        // Runs from 0 at the left edge to 1 at the right; a strip one pixel wide takes the middle,
        // which avoids dividing by zero.
        const double t = strip.width() > 1 ? double(x) / (strip.width() - 1) : 0.5;
        QColor c;
        // For the cylinder, white rises from an alpha of 40 to 140 at 0.35 and fades to 0 at 0.6;
        // from there black grows to 110 at the right edge.
        if (plan.barLook == ChartPlan::BarLook::Cylinder)
            // Lit from the front: dark edges, a light band left of the middle.
            c = t < 0.35 ? QColor(255, 255, 255, int(40 + 100 * t / 0.35))
                : t < 0.6 ? QColor(255, 255, 255, int(140 * (0.6 - t) / 0.25))
                          : QColor(0, 0, 0, int(110 * (t - 0.6) / 0.4));
        else
            // Lit from the left.
            c = t < 0.5 ? QColor(255, 255, 255, int(110 * (0.5 - t) / 0.5)) : QColor(0, 0, 0, int(70 * (t - 0.5) / 0.5));
        // The image format stores colours already multiplied by their alpha.
        strip.setPixel(x, 0, qPremultiply(c.rgba()));
    }
    // Picture coordinates grow downwards: on a scale of 0 to 10 over 200 pixels, 2.5 lies 50 above
    // the bottom edge.
    const auto yOf = [&](double v) { return plot.bottom() - (v - scale.low) / (scale.high - scale.low) * plot.height(); };
    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int k = 0; k < sets; ++k)
        for (int c = 0; c < categories && c < plan.series[k].values.size(); ++c) {
            // A bar reaches from the zero line to its value, on either side: for -3 the top is at
            // zero and the bottom at -3. Bars less than a pixel high get no shade.
            const double top = yOf(std::max(0.0, plan.series[k].values[c]));
            const double bottom = yOf(std::min(0.0, plan.series[k].values[c]));
            const double left = plot.left() + c * category + (category - group) / 2 + k * bar;
            if (bottom - top >= 1)
                painter.drawImage(QRectF(left, top, bar, bottom - top), strip);
        }
    painter.restore();
}
} // namespace

// Moves the left edge of the plot area to the right until the widest name fits, but not past the
// middle of the picture; the right edge stays. From a left edge of 60 in a picture 300 wide, a
// name of 92 moves it to 100 and one of 200 to 150, where categoryAxis then shortens the name.
ChartPlan withRoomForNames(ChartPlan plan)
{
    if (plan.kind != ChartPlan::Kind::HorizontalBars)
        return plan;
    const QFontMetrics metrics(fontOf(plan.categoryFont));
    int widest = 0;
    for (const QString &name : std::as_const(plan.categories))
        widest = std::max(widest, metrics.horizontalAdvance(name));
    const int left = plan.plotArea.left();
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    plan.plotArea.setLeft(std::clamp(widest + 8, left, std::max(left, plan.size.width() / 2)));
    return plan;
}

QPixmap chartPicture(const ChartPlan &given)
{
    // An empty size gives a null pixmap, which callers must expect.
    if (given.size.isEmpty())
        return {};
    const ChartPlan plan = withRoomForNames(given);
    QGraphicsScene scene;
    auto *chart = new QChart;
    // The scene owns the chart from here on, and both end with this function.
    scene.addItem(chart);
    // The picture is taken at once; an animation would be caught at its start.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins());
    // The scale's numbers in the user's own form.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    // The backgrounds are painted under the chart (below): a chart in a scene without a view
    // leaves its own undrawn.
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setPlotArea(plan.plotArea);

    const bool lying = plan.kind == ChartPlan::Kind::HorizontalBars;
    QBarCategoryAxis *categories = categoryAxis(plan);
    const ValueScale scale = valueScale(plan);
    QValueAxis *values = valueAxis(plan, scale);
    if (plan.kind == ChartPlan::Kind::Lines)
        addLines(chart, plan, categories, values);
    else
        addBars(chart, plan, categories, values);

    QLegend *legend = chart->legend();
    bool named = false;
    // Series without a name are left out, and if none has one the legend is hidden altogether.
    for (QLegendMarker *marker : legend->markers()) {
        marker->setVisible(!marker->label().isEmpty());
        named = named || !marker->label().isEmpty();
    }
    if (plan.legend && named) {
        // Detached, the legend takes the place the plan gives it and no longer follows the chart's
        // own layout.
        legend->detachFromChart();
        legend->setBackgroundVisible(false);
        legend->setAlignment(Qt::AlignTop);
        QFont font = fontOf(ChartFont{});
        font.setPixelSize(int(std::lround(plan.legendFontSize * 4 / 3)));
        legend->setFont(font);
        // Room for two lines and 6 pixels: a font of 12 pixels gives a height of 30.
        legend->setGeometry(QRectF(plan.legendAt, QSizeF(plan.size.width() - plan.legendAt.x() - 4, font.pixelSize() * 2 + 6)));
    } else {
        legend->hide();
    }

    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(plan.size)));
    // The chart lays itself out on a posted event: it must be done before the labels are placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!plan.title.isEmpty()) {
        QGraphicsSimpleTextItem *title = text(chart, plan.title, plan.titleFont);
        title->setPos((plan.size.width() - title->boundingRect().width()) / 2, 4);
    }
    if (lying)
        labelBars(chart, plan);

    // Painted from back to front: the background, or transparency without one, then the plot
    // area's gradient, the chart and the shade.
    QPixmap picture(plan.size);
    picture.fill(plan.background.isValid() ? plan.background : QColor(Qt::transparent));
    QPainter painter(&picture);
    if (plan.plotBackground.isValid()) {
        QLinearGradient g(plan.plotBackground.start, plan.plotBackground.end);
        g.setColorAt(0, plan.plotBackground.from);
        g.setColorAt(1, plan.plotBackground.to);
        painter.fillRect(plan.plotArea, g);
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(plan.size));
    // Source and target are the same rectangle, so the scene is drawn unscaled and shadeBars can
    // use the plan's pixel coordinates.
    scene.render(&painter, all, all);
    shadeBars(painter, plan, scale);
    return picture;
}

// A repeated call reuses the label, so a canvas holds one backdrop and not a pile of them. Only
// direct children are searched, so the backdrop of a nested canvas is left alone.
void setBackdrop(QWidget *canvas, const QPixmap &picture)
{
    auto *shown = canvas->findChild<QLabel *>(QStringLiteral("backdrop"), Qt::FindDirectChildrenOnly);
    if (!shown) {
        shown = new QLabel(canvas);
        shown->setObjectName(QStringLiteral("backdrop"));
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Put below the other children the canvas has at this moment, and shown explicitly, since
        // a child added to a visible widget stays hidden.
        shown->lower();
        shown->show();
    }
    shown->setPixmap(picture);
    // The label takes the picture's size, so a null picture shrinks it to nothing.
    shown->setGeometry(QRect(QPoint(0, 0), picture.size()));
}

// Gives a null pixmap for a canvas that has no backdrop yet.
QPixmap backdrop(const QWidget *canvas)
{
    const auto *shown = canvas->findChild<const QLabel *>(QStringLiteral("backdrop"), Qt::FindDirectChildrenOnly);
    return shown ? shown->pixmap() : QPixmap();
}

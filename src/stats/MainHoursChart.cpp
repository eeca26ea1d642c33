/*
 * Joins the year pop-up, the logbook and the canvas: each entry reads the chosen years, has the
 * plan built at the canvas's current size, draws it and sets it as the backdrop.
 */
#include "stats/MainHoursChart.h"

#include "app/App.h"
#include "app/seams/Clock.h"
#include "main/W_Main.h"
#include "stats/ChartPicture.h"
#include "stats/HoursChart.h"

#include <QComboBox>

namespace {
QDate today()
{
    App &a = app();
    // The app's clock, when there is one, takes precedence over the system date.
    return a.clock ? a.clock->now().date() : QDate::currentDate();
}

ChartYears chosenYears(const W_Main &main)
{
    const QComboBox *years = main.PopupYear();
    return chartYears(years->currentIndex(), years->currentText(), today());
}
} // namespace

void Maj_Chart_Mensuel()
{
    W_Main &main = *W_Main::instance();
    QWidget *canvas = main.CanChart();
    setBackdrop(canvas, chartPicture(monthlyHoursChart(app().db, chosenYears(main), canvas->size())));
}

void Maj_Chart_Annuel()
{
    W_Main &main = *W_Main::instance();
    QWidget *canvas = main.CanChart();
    setBackdrop(canvas, chartPicture(yearToDateChart(app().db, chosenYears(main), today().month(), canvas->size())));
}

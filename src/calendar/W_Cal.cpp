/*
 * Runs the calendar window from its construction to each step of the navigation. A step moves the
 * model, then Affiche_Cal queries the logbook, has the days turned into a page and copies that
 * page into the month grid. The year grid follows only when the model's ChangeYear flag is set,
 * which spares a year query on other steps. Drawing takes no account of the view on screen, so the
 * switch merely shows one group and hides the other. Without a span of flights nothing is drawn.
 */
#include "calendar/W_Cal.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "calendar/ShapeControls.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"
#include "main/W_Main.h"
#include "common/WindowPlacement.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {
constexpr QRgb FlyingBlue = 0x0080FF;
constexpr QRgb Grey = 0xB3B3B3;
// Rows of the program's texts, each a comma-separated list that textField cuts up.
constexpr int WeekdayInitialsRow = 478;
constexpr int WeekdayNamesRow = 479;
constexpr int MonthNamesRow = 160;
// A flying day's badge and label: heights, and the gap below the badge.
constexpr int BadgeHeight = 50;
constexpr int BadgeGap = 5;
constexpr int FlightLabelHeight = 24;

void setTextColour(QLabel *label, QRgb colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(p);
}

void setBold(QLabel *label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// A window place's top, in window coordinates.
int windowTop(const QWidget *control, const QWidget *window)
{
    return control->mapTo(window, QPoint(0, 0)).y();
}
} // namespace

W_Cal::W_Cal()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    MenuBar1::instance().installOn(this);
    beep = [] { QApplication::beep(); };

    // Must exist before CreateControls, which parents controls to it and measures every place from
    // it.
    content = new QWidget(this);
    setCentralWidget(content);
    CreateControls();
    // On a small screen the month and year buttons and the total scroll into view.
    scrollWhenSmaller(this, QSize(795, 661));
    // The menu bar's height is added so that the content keeps its 661 pixels. The bar must be
    // installed by now, as menuWidget() is null until one is set.
    resize(795, 661 + menuWidget()->sizeHint().height());
    Event_Open();
}

void W_Cal::Event_Open()
{
    Traduction();
    Ini_Cal();
}

void W_Cal::Traduction()
{
    const App &a = app();
    const QString months = a.T(MonthNamesRow);
    const QString initials = a.T(WeekdayInitialsRow);
    // Months and grid columns count from 0 but text fields from 1, hence m + 1.
    for (int m = 0; m < 12; ++m) {
        c.gpMois[m]->setTitle(textField(months, m + 1));
        for (int k = 1; k <= 7; ++k)
            weekdayHeading(k, m)->setText(textField(initials, k));
    }
    const QString names = a.T(WeekdayNamesRow);
    for (int i = 0; i < 7; ++i)
        c.LbJour[i]->setText(textField(names, i + 1));
}

void W_Cal::Ini_Cal()
{
    const std::optional<MonthSpan> span = Query_Bornes(logbookDb());
    // The month view is chosen before the span is tested, so an empty logbook opens on it too.
    TypeCal = 0;
    showView(0);
    if (!span) {
        // Nothing to show: no sample of the layout may pass for a flight.
        clearViews();
        Message_OK(app().T(OwnText::calendarNoFlight));
        return;
    }
    cal.start(*span);
    Affiche_Cal();
}

void W_Cal::Affiche_Cal()
{
    if (!cal.hasSpan())
        return;
    showMonth(monthPage(cal.CurrYear, cal.CurrMonth, Query_Month(logbookDb(), cal.CurrYear, cal.CurrMonth),
                        CalendarTexts::current()));
    if (cal.ChangeYear)
        Affiche_Annee();
}

void W_Cal::Affiche_Annee()
{
    // Lowered here, so that later steps within the same year leave the year grid alone.
    cal.ChangeYear = false;
    if (!cal.hasSpan())
        return;
    showYear(yearPage(cal.CurrYear, Query_Year(logbookDb(), cal.CurrYear), CalendarTexts::current()));
}

void W_Cal::showMonth(const MonthPage &page)
{
    c.LbMois->setText(page.title);
    for (int i = 0; i < Cells; ++i) {
        const MonthCell &cell = page.cells[i];
        // The day number is a child of the cell and disappears with it; some badges are not, so
        // the badge gets its own setVisible below.
        c.RectDay[i]->setVisible(cell.day != 0);
        c.LabDay[i]->setText(cell.day != 0 ? QString::number(cell.day) : QString());
        RoundRectangleControl *badge = c.rFlight[i];
        QLabel *label = c.LibFlight[i];
        badge->setVisible(cell.flying);
        label->setVisible(cell.flying);
        label->setText(cell.badge);
        if (!cell.flying)
            continue;
        // The badge sits at the bottom of its cell, the label on its top.
        const int cellBottom = windowTop(c.RectDay[i], content) + c.RectDay[i]->height();
        // Left and width are read back and kept; only top and height change. A top row cell, at 70
        // and 90 high, gives 160 - 5 - 50 = 105.
        place(badge, badge->mapTo(content, QPoint(0, 0)).x(), cellBottom - BadgeGap - BadgeHeight, badge->width(),
              BadgeHeight);
        badge->fill = QColor::fromRgb(FlyingBlue);
        // The fill is a plain field, so setting it schedules no repaint by itself.
        badge->update();
        // The label is the badge's child and moves with it, so it can only be placed once the
        // badge is.
        place(label, label->mapTo(content, QPoint(0, 0)).x(), windowTop(badge, content) + 1, label->width(),
              FlightLabelHeight);
    }
    c.LbTotal->setText(page.total);
}

void W_Cal::showYear(const YearPage &page)
{
    c.LibAnnee->setText(page.title);
    for (int m = 0; m < 12; ++m) {
        for (int i = 0; i < Cells; ++i) {
            QLabel *day = c.days[m][i];
            const bool flying = page.flying[m][i];
            // Colour and weight are set for days without flights too, as the label still carries
            // those of the year drawn before.
            setTextColour(day, flying ? FlyingBlue : Grey);
            setBold(day, flying);
            day->setText(page.days[m][i] != 0 ? QString::number(page.days[m][i]) : QString());
        }
    }
    c.LbTotAnnuel->setText(page.total);
}

void W_Cal::clearViews()
{
    c.LbMois->clear();
    c.LbTotal->clear();
    for (int i = 0; i < Cells; ++i) {
        c.RectDay[i]->hide();
        c.rFlight[i]->hide();
        c.LibFlight[i]->clear();
    }
    c.LibAnnee->clear();
    c.LbTotAnnuel->clear();
    for (auto &month : c.days)
        for (QLabel *day : month) {
            day->clear();
            setTextColour(day, Grey);
            setBold(day, false);
        }
}

void W_Cal::showView(int type)
{
    TypeCal = type;
    const QImage picture = type == 0 ? app().Cal_Plus() : app().Cal_Moins();
    c.bv_Switch->setIcon(QIcon(QPixmap::fromImage(picture)));
    // The picture may shrink but is not enlarged: on the 22 x 22 button, a 32 x 32 picture is
    // shown at 18 x 18.
    c.bv_Switch->setIconSize(picture.size().boundedTo(c.bv_Switch->size() - QSize(4, 4)));
    c.GroupMois->setVisible(type == 0);
    c.GroupAnn->setVisible(type == 1);
}

void W_Cal::bv_Switch_Action()
{
    // TypeCal is public; a value other than 0 or 1 leaves the view as it is.
    if (TypeCal == 0 || TypeCal == 1)
        showView(1 - TypeCal);
}

void W_Cal::step(bool (CalendarModel::*move)())
{
    // A refused move beeps, and the month is still read and drawn again.
    if (!(cal.*move)())
        beep();
    Affiche_Cal();
}

void W_Cal::bvPrevYear_Action()
{
    step(&CalendarModel::Dec_Year);
}

void W_Cal::bvPrevMonth_Action()
{
    step(&CalendarModel::Dec_Month);
}

void W_Cal::bvNextMonth_Action()
{
    step(&CalendarModel::Inc_Month);
}

void W_Cal::bvNextYear_Action()
{
    step(&CalendarModel::Inc_Year);
}

// The year view's arrows move the same model as the month view's buttons, so a year step here
// changes the month view as well.
void W_Cal::bvNextAnnee_Action()
{
    step(&CalendarModel::Inc_Year);
}

void W_Cal::bvPrevAnnee_Action()
{
    step(&CalendarModel::Dec_Year);
}

bool W_Cal::Jan_MouseDown(QLabel *, int, int)
{
    return false;
}

bool W_Cal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // January's labels are known by the object name that the layout gives them; the two texts
        // must stay equal. The false from Jan_MouseDown lets the press go on to the label.
        if (auto *day = qobject_cast<QLabel *>(watched); day && day->objectName() == QLatin1String("Jan")) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            return Jan_MouseDown(day, at.x(), at.y());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void registerCalendar()
{
    Openers::add(MainOpeners::Cal, std::function<void()>([] {
        W_Cal *w = W_Cal::instance();
        w->show();
        w->raise();
        w->activateWindow();
    }));
}

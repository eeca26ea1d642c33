#pragma once

#include "calendar/CalendarModel.h"
#include "calendar/CalendarPages.h"
#include "calendar/MonthGrid.h"
#include "common/SingleWindow.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QToolButton;
class RectangleControl;
class RoundRectangleControl;

// The flight calendar: the flying days of the logbook, one month as a grid of day cells with a
// badge on each flying day (the month view), or a whole year of small month grids with the
// flying days in bold blue (the year view). The user steps by month or year within the span of
// months that hold flights. Non-modal; it reads the logbook and changes nothing.
class W_Cal : public QMainWindow, public SingleWindow<W_Cal>
{
    Q_OBJECT

public:
    static constexpr int Cells = MonthGrid::Cells;
    // The flight labels 37 to 51: further labels of the layout inside the day numbers of cells
    // 1-5, 8-12 and 15-19 that no display changes.
    static constexpr int FlightLabels = 52;

    // The month shown, the span and whether the year view must be drawn again.
    CalendarModel cal;
    // The view shown: 0 the month view, 1 the year view.
    int TypeCal = 0;
    // The alert sound of a step that finds no room; tests count it.
    std::function<void()> beep;

    // Captions, then the span of the logbook's flights and the first display.
    void Event_Open();
    void Traduction();
    void Ini_Cal();
    // Draws the month view of the month shown, then the year view when the year changed.
    void Affiche_Cal();
    void Affiche_Annee();

    void bv_Switch_Action();
    void bvPrevYear_Action();
    void bvPrevMonth_Action();
    void bvNextMonth_Action();
    void bvNextYear_Action();
    void bvNextAnnee_Action();
    void bvPrevAnnee_Action();
    // A press on a January day of the year view: not handled, no effect.
    bool Jan_MouseDown(QLabel *cell, int x, int y);

    // Controls by name; an array element by its index, nullptr outside the array.
    QToolButton *bv_Switch() const { return c.bv_Switch; }
    QGroupBox *GroupMois() const { return c.GroupMois; }
    RectangleControl *RectDay(int i) const { return at(c.RectDay, i); }
    QLabel *LabDay(int i) const { return at(c.LabDay, i); }
    QLabel *LibFlight(int i) const { return at(c.LibFlight, i); }
    RoundRectangleControl *rFlight(int i) const { return at(c.rFlight, i); }
    QLabel *LbJour(int i) const { return at(c.LbJour, i); }
    QLabel *LbMois() const { return c.LbMois; }
    QToolButton *bvPrevYear() const { return c.bvPrevYear; }
    QToolButton *bvPrevMonth() const { return c.bvPrevMonth; }
    QToolButton *bvNextMonth() const { return c.bvNextMonth; }
    QToolButton *bvNextYear() const { return c.bvNextYear; }
    QLabel *LbTotal() const { return c.LbTotal; }
    QGroupBox *GroupAnn() const { return c.GroupAnn; }
    QLabel *LibAnnee() const { return c.LibAnnee; }
    QToolButton *bvNextAnnee() const { return c.bvNextAnnee; }
    QLabel *LbTotAnnuel() const { return c.LbTotAnnuel; }
    QGroupBox *gpMois(int m) const { return at(c.gpMois, m); }
    // Day cell i of the year view's month m (0 January): the arrays Jan to Dec.
    QLabel *dayLabel(int m, int i) const { return m >= 0 && m < 12 ? at(c.days[m], i) : nullptr; }
    QLabel *Jan(int i) const { return dayLabel(0, i); }
    QLabel *Fev(int i) const { return dayLabel(1, i); }
    QLabel *Mar(int i) const { return dayLabel(2, i); }
    QLabel *Avr(int i) const { return dayLabel(3, i); }
    QLabel *Mai(int i) const { return dayLabel(4, i); }
    QLabel *Jun(int i) const { return dayLabel(5, i); }
    QLabel *Jul(int i) const { return dayLabel(6, i); }
    QLabel *Aou(int i) const { return dayLabel(7, i); }
    QLabel *Sep(int i) const { return dayLabel(8, i); }
    QLabel *Oct(int i) const { return dayLabel(9, i); }
    QLabel *Nov(int i) const { return dayLabel(10, i); }
    QLabel *Dec(int i) const { return dayLabel(11, i); }
    // The weekday heading of column k - 1 (J1 Sunday to J7 Saturday) in month box m.
    QLabel *weekdayHeading(int k, int m) const { return k >= 1 && k <= 7 ? at(c.J[k - 1], m) : nullptr; }
    QLabel *J1(int m) const { return weekdayHeading(1, m); }
    QLabel *J2(int m) const { return weekdayHeading(2, m); }
    QLabel *J3(int m) const { return weekdayHeading(3, m); }
    QLabel *J4(int m) const { return weekdayHeading(4, m); }
    QLabel *J5(int m) const { return weekdayHeading(5, m); }
    QLabel *J6(int m) const { return weekdayHeading(6, m); }
    QLabel *J7(int m) const { return weekdayHeading(7, m); }
    QToolButton *bvPrevAnnee() const { return c.bvPrevAnnee; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_Cal>;
    W_Cal();

    template <class T, std::size_t N>
    static T *at(const std::array<T *, N> &controls, int i)
    {
        return i >= 0 && i < int(N) ? controls[std::size_t(i)] : nullptr;
    }

    // Built in W_CalLayout.cpp.
    void CreateControls();
    void createMonthGrid();
    void createYearGrid();
    // Places a control at a place given in window coordinates, whatever its parent.
    void place(QWidget *control, int left, int top, int width, int height) const;

    // Runs one step of the navigation and draws again; a step without room beeps.
    void step(bool (CalendarModel::*move)());
    void showMonth(const MonthPage &page);
    void showYear(const YearPage &page);
    // The views without any month: nothing to show.
    void clearViews();
    void showView(int type);

    QWidget *content = nullptr;
    struct Controls
    {
        QToolButton *bv_Switch = nullptr;
        QGroupBox *GroupMois = nullptr;
        std::array<RectangleControl *, Cells> RectDay{};
        std::array<QLabel *, Cells> LabDay{};
        std::array<QLabel *, FlightLabels> LibFlight{};
        std::array<RoundRectangleControl *, Cells> rFlight{};
        std::array<QLabel *, 7> LbJour{};
        QLabel *LbMois = nullptr;
        QToolButton *bvPrevYear = nullptr, *bvPrevMonth = nullptr, *bvNextMonth = nullptr, *bvNextYear = nullptr;
        QLabel *LbTotal = nullptr;
        QGroupBox *GroupAnn = nullptr;
        QLabel *LibAnnee = nullptr;
        QToolButton *bvNextAnnee = nullptr;
        QLabel *LbTotAnnuel = nullptr;
        std::array<QGroupBox *, 12> gpMois{};
        std::array<std::array<QLabel *, Cells>, 12> days{};
        std::array<std::array<QLabel *, 12>, 7> J{};
        QToolButton *bvPrevAnnee = nullptr;
    } c;
};

// Makes the main window's calendar button live: it opens the calendar, or brings the open one
// to the front unchanged.
void registerCalendar();

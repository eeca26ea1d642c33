#pragma once

#include "calendar/PickerMonth.h"
#include "common/SingleWindow.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The date picker: one month as a grid of day buttons under a month and a year pop-up (1904 to
// 2039), with buttons for the previous, the current and the next month and a cancel button.
// Modal. A pick closes it at once.
class Calendar : public QDialog, public SingleWindow<Calendar>
{
    Q_OBJECT

public:
    // Shows the month of `date` and returns the picked day at the time of day of `date` (or of
    // the moment the current-month button was pressed); nullopt when the user cancels or closes
    // the window. Each call works on a new window.
    static std::optional<QDateTime> GetDate(QWidget *parent, const QDateTime &date);

    // What GetDate does before and after the modal run, for callers that drive the window.
    void prepare(const QDateTime &date);
    std::optional<QDateTime> result() const { return picked; }

    // True while the opening step fills the pop-ups: their change handlers then do nothing.
    bool IniList = true;
    // The month shown and the kept time of day.
    const PickerMonth &month() const { return shown; }

    void Event_Open();
    // Brings both pop-ups and the day grid into line with the month shown.
    void updateMonth();

    void PopupMonth_Change(int row);
    void PopupYear_Change(int row);
    void BevelButton1_Action(int index);
    void PushButton1_Action(); // next month
    void PushButton2_Action(); // previous month
    void PushButton3_Action(); // current month
    void BevelButton2_Action(); // cancel

    QComboBox *PopupMonth() const { return popupMonth; }
    QComboBox *PopupYear() const { return popupYear; }
    QToolButton *BevelButton1(int i) const { return i >= 0 && i < MonthGrid::Cells ? days[std::size_t(i)] : nullptr; }
    QPushButton *PushButton1() const { return next; }
    QPushButton *PushButton2() const { return previous; }
    QPushButton *PushButton3() const { return current; }
    QLabel *StaticText1(int i) const { return i >= 0 && i < 7 ? headings[std::size_t(i)] : nullptr; }
    QToolButton *BevelButton2() const { return cancel; }

private:
    friend class SingleWindow<Calendar>;
    Calendar();
    void CreateControls();

    PickerMonth shown;
    std::optional<QDateTime> picked;

    QComboBox *popupMonth = nullptr;
    QComboBox *popupYear = nullptr;
    std::array<QToolButton *, MonthGrid::Cells> days{};
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;
    QPushButton *current = nullptr;
    std::array<QLabel *, 7> headings{};
    QToolButton *cancel = nullptr;
};

/*
 * Asks for one day in a modal dialog. GetDate builds the dialog, waits in exec and reads the
 * calendar only after it was accepted, so a cancelled dialog never yields a day.
 */
#include "flight/W_DatePickerMin.h"

#include "app/App.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

W_DatePickerMin::W_DatePickerMin(QWidget *parent, const QDate &start) : QDialog(parent)
{
    setWindowTitle(app().T(3));
    calendar = new QCalendarWidget(this);
    // An invalid start date, such as that of a flight not yet dated, falls back to today.
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(app().T(32));
    buttons->button(QDialogButtonBox::Cancel)->setText(app().T(31));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a day in the calendar, for example by double-click, accepts it just as OK does.
    connect(calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

std::optional<QDate> W_DatePickerMin::GetDate(QWidget *parent, const QDate &start)
{
    W_DatePickerMin picker(parent, start);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.calendar->selectedDate();
}

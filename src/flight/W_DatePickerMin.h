#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

// A small modal date picker for the manual flight window, until the program's own date
// picker exists: a month calendar with OK and Cancel.
class W_DatePickerMin : public QDialog
{
    Q_OBJECT

public:
    // Shows the picker on the month of `start`; the chosen day, or nothing when cancelled.
    static std::optional<QDate> GetDate(QWidget *parent, const QDate &start);

private:
    W_DatePickerMin(QWidget *parent, const QDate &start);
    QCalendarWidget *calendar;
};

#pragma once

#include <QString>

#include <functional>

class QComboBox;

// Fill the year pop-ups of the windows from the open logbook, newest year first. Each pop-up is
// filled with its signals blocked; then its change handler, when it has one, runs once.

// The main window and the export dialog: the years, then the all-years row (text row 177);
// the newest year is selected. Without flights the pop-up is hidden with no selection.
void Remplit_Annees_Main(QComboBox *popup, const std::function<void()> &onChange);
void Remplit_Annees_Export(QComboBox *popup);

// The statistics window: the years in all three pop-ups, no all-years row; the first and third
// select the newest year, the second the oldest. Only the first is emptied before.
void Remplit_Annees_Stat(QComboBox *popupYear, QComboBox *popupYear1, QComboBox *popupYear2,
                         const std::function<void()> &onChange, const std::function<void()> &onChange1,
                         const std::function<void()> &onChange2);

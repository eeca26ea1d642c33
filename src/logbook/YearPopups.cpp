/*
 * Fills the year pop-ups from the text of Liste_Annees. Signals are blocked while the rows change,
 * and the handlers are then called by hand, so a window reacts once to the final state and not to
 * each step. The main window and the export dialog share one filling routine; the statistics
 * window has its own for three pop-ups.
 */
#include "logbook/YearPopups.h"

#include "app/Texts.h"
#include "logbook/YearList.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace {
// The years of "2015;2014;": every field before the closing ";".
QStringList years()
{
    QStringList fields = Liste_Annees().split(QLatin1Char(';'));
    // Splitting "2015;2014;" gives a last empty field. The empty text also splits into one empty
    // field, so there is always one to remove and no flights gives an empty list.
    fields.removeLast();
    return fields;
}

void call(const std::function<void()> &handler)
{
    if (handler)
        handler();
}

void fillWithAllYearsRow(QComboBox *popup, const std::function<void()> &onChange)
{
    // Must be read before clear(), which drops the selection.
    const bool hadSelection = popup->currentIndex() != -1;
    const QStringList list = years();
    {
        const QSignalBlocker blocker(popup);
        popup->clear();
        if (list.isEmpty()) {
            popup->setVisible(false);
            popup->setCurrentIndex(-1);
        } else {
            popup->addItems(list);
            popup->addItem(T(177));
            popup->setVisible(true);
            popup->setCurrentIndex(0);
        }
    }
    // An emptied pop-up lost its selection, which its window must hear about too.
    if (!list.isEmpty() || hadSelection)
        call(onChange);
}
} // namespace

void Remplit_Annees_Main(QComboBox *popup, const std::function<void()> &onChange)
{
    fillWithAllYearsRow(popup, onChange);
}

void Remplit_Annees_Export(QComboBox *popup)
{
    // The empty handler is skipped by call().
    fillWithAllYearsRow(popup, {});
}

void Remplit_Annees_Stat(QComboBox *popupYear, QComboBox *popupYear1, QComboBox *popupYear2,
                         const std::function<void()> &onChange, const std::function<void()> &onChange1,
                         const std::function<void()> &onChange2)
{
    const bool hadSelection = popupYear->currentIndex() != -1;
    const QStringList list = years();
    {
        const QSignalBlocker b0(popupYear), b1(popupYear1), b2(popupYear2);
        popupYear->clear();
        if (list.isEmpty()) {
            popupYear->setVisible(false);
            popupYear->setCurrentIndex(-1);
        } else {
            popupYear->addItems(list);
            popupYear1->addItems(list);
            popupYear2->addItems(list);
            popupYear->setVisible(true);
            popupYear->setCurrentIndex(0);
            popupYear1->setVisible(true);
            // The list runs from newest to oldest, so the last row is the oldest year.
            popupYear1->setCurrentIndex(popupYear1->count() - 1);
            popupYear2->setVisible(true);
            popupYear2->setCurrentIndex(0);
        }
    }
    // Without flights only the first pop-up was changed, so only its handler may run.
    if (list.isEmpty()) {
        if (hadSelection)
            call(onChange);
        return;
    }
    // The handlers wait until all three selections are set, so that each can read the others.
    call(onChange);
    call(onChange1);
    call(onChange2);
}

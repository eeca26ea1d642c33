#pragma once

#include <QtGlobal>

#include <functional>

// What the flight windows ask of the main window's flight list once they changed the logbook.
// The main window installs these when it has its list; until then nothing happens.
struct MainListHooks
{
    // Rebuilds the year pop-up, newest year selected, which refills the list.
    std::function<void()> yearsChanged;
    // Rebuilds the list and selects `row` again, when that row still holds flight `id`.
    std::function<void(int row, qint64 id)> rebuildList;
};

MainListHooks &mainListHooks();
void refreshMainYears();
void rebuildMainList(int row, qint64 id);

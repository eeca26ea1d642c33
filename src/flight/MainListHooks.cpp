/*
 * Holds one shared set of callbacks, created on first use, and skips a call whose callback is not
 * installed.
 */
#include "flight/MainListHooks.h"

MainListHooks &mainListHooks()
{
    static MainListHooks hooks;
    return hooks;
}

void refreshMainYears()
{
    if (mainListHooks().yearsChanged)
        mainListHooks().yearsChanged();
}

void rebuildMainList(int row, qint64 id)
{
    if (mainListHooks().rebuildList)
        mainListHooks().rebuildList(row, id);
}

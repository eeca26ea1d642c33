#include "calendar/CalendarQueries.h"

// The calendar's readers, for the test of the logbook's query plans.
bool readCalendar(QSqlDatabase &db)
{
    return Query_Bornes(db).has_value() && Query_Month(db, 2015, 7).size() == 1 && Query_Year(db, 2016).size() == 1;
}

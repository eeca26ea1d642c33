#include "calendar/CalendarQueries.h"

// The calendar's readers, in a file of their own: the calendar and the statistics each name
// their span type FlightSpan.
bool readCalendar(QSqlDatabase &db)
{
    return Query_Bornes(db).has_value() && Query_Month(db, 2015, 7).size() == 1 && Query_Year(db, 2016).size() == 1;
}

#include "app/App.h"
#include "app/TextRows.h"

// A list's index is the instrument's or league's code throughout the program, so the order is
// fixed. "XC" stands twice in the league list.
void App::Ini_GPSList()
{
    GPS_List = {T(TextSelectGps),
                QStringLiteral("6020/6030"),
                QStringLiteral("6015"),
                QStringLiteral("Flynet"),
                QStringLiteral("Flymaster (old)"),
                QStringLiteral("Reversale"),
                QStringLiteral("Skytraax 2"),
                QStringLiteral("Oudie"),
                QStringLiteral("Element"),
                QStringLiteral("Sensbox"),
                QStringLiteral("Syride"),
                QStringLiteral("Flymaster"),
                QStringLiteral("Connect"),
                QStringLiteral("Skytraax 3"),
                QStringLiteral("C Pilot Evo")};
    League_List = {QStringLiteral("FR"), QStringLiteral("CH"), QStringLiteral("XC"), QStringLiteral("AU"),
                   QStringLiteral("CZ"), QStringLiteral("CZX"), QStringLiteral("ES"), QStringLiteral("FI"),
                   QStringLiteral("HU"), QStringLiteral("MX"), QStringLiteral("NE"), QStringLiteral("NEX"),
                   QStringLiteral("SK"), QStringLiteral("SKX"), QStringLiteral("XC")};
}

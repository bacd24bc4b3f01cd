// The holiday editor's records and lines.
#include "manager/holiday_menu.h"

HolidayArray Holidays;
std::vector<PickItem> HolidayMenu;

// PrintHolidayList: not built yet; prints nothing.
#include "manager/holiday_menu.h"

void PrintHolidayList() {}

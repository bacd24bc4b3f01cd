// The item blocks of the holiday editor and of the sort it opens: each allocated when its menu
// opens, so that a shortage of memory abandons only that step.
#pragma once

#include <cstdint>
#include <memory>

#include "tui/pickmenu.h"

enum class HolidayBlock {
    HolidayMenu,
    OptionMenu,
    EditForm,
    TypeMenu,
    MonthMenu,
    DayOfWeekMenu,
    WeekMenu,
    SortMenu,
};

// Count items filled with zero bytes; null when the memory cannot be had.
std::unique_ptr<PickItem[]> AllocateHolidayItems(uint16_t count, HolidayBlock block);

// Whether the allocation of Block is to fail (the tests' HolidayAllocationFails says so).
bool HolidayAllocationRefused(HolidayBlock block);

// For the tests: when set, asked before each block is allocated; true makes that allocation
// fail as a shortage of memory would.
extern bool (*HolidayAllocationFails)(HolidayBlock block);

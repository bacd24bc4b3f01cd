// The item blocks of the holiday editor.
#include "manager/holiday_blocks.h"

#include <new>

bool (*HolidayAllocationFails)(HolidayBlock block) = nullptr;

bool HolidayAllocationRefused(HolidayBlock block) {
    // The hook is normally null, so it is tested before being called.
    return HolidayAllocationFails != nullptr && HolidayAllocationFails(block);
}

std::unique_ptr<PickItem[]> AllocateHolidayItems(uint16_t count, HolidayBlock block) {
    if (HolidayAllocationRefused(block)) return nullptr;
    // The nothrow form returns null on a shortage, which callers must test.
    return std::unique_ptr<PickItem[]>(new (std::nothrow) PickItem[count]());
}

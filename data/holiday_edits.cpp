// The rules by which a holiday record is edited.
#include "data/holiday_edits.h"

#include <iterator>

#include "codec/text.h"
#include "data/calendar.h"

const char* HolidayEditRefusal(const HolidayRecord& record, uint8_t item) {
    if (record.HolidayType == kHolidayInternal) return kInternalEditRefusal;
    if (record.AuthorLock == 1 && item != kItemLock && item != kItemSwitch)
        return kAuthorLockEditRefusal;
    return nullptr;
}

uint8_t LastValidDay(uint16_t month, uint16_t year) {
    const uint8_t length = MonthLength(month, year);
    return length == 0 ? 31 : length;
}

std::string ValidDaysMessage(uint16_t month, uint16_t year) {
    const std::string last = std::to_string(LastValidDay(month, year));
    if (month < 1 || month > 12) return "Valid days are 1 thru " + last + "!";
    return "Valid days in " + MonthName(month) + " are 1 thru " + last + "!";
}

void SetDayOfMonth(HolidayRecord& record, uint8_t day) {
    record.Day = static_cast<uint16_t>((record.Day & 0xFF00) | day);
}

uint8_t LastStartDay(uint16_t month) {
    constexpr uint16_t kCommonYear = 2001;
    return LastValidDay(month, kCommonYear);
}

std::string StartDaysMessage(uint16_t month) {
    constexpr uint16_t kCommonYear = 2001;
    return ValidDaysMessage(month, kCommonYear);
}

int16_t HolidayTypeChoice(uint8_t type) {
    for (size_t i = 0; i < std::size(kChosenHolidayTypes); ++i) {
        if (kChosenHolidayTypes[i] == type) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

void SetHolidayType(HolidayRecord& record, uint8_t type) {
    const uint8_t from = record.HolidayType;
    if (from == type) return;
    record.HolidayType = type;
    switch (type) {
        case kHolidayVariable:
            if (record.Day > 6) record.Day = 6;
            record.Week = 1;
            break;
        case kHolidayConstant:
            if (from == kHolidayWeekdayAfter) record.Day = record.Week;
            break;
        case kHolidayWeekdayAfter:
            if (from == kHolidayConstant) record.Week = record.Day;
            if (record.Week < 1 || record.Week > 31) record.Week = 1;
            if (record.Day > 6) record.Day = 6;
            break;
        default:
            break;
    }
}

bool IsEasterType(uint8_t type) {
    return type == kHolidayEaster || type == kHolidayOrthodoxEaster;
}

uint8_t ToggledFlag(uint8_t flag) {
    return flag == 0 ? 1 : 0;  // logical negation, as every editor toggles
}

void TypeScreenTitle(HolidayRecord& record, const std::string& typed) {
    record.ScreenTitle.Assign(UpperCase(typed));
    record.ScreenTitle.Assign(StripChars(record.ScreenTitle.Text(), kTitleStrippedChars));
}

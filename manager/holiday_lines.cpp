// The holiday menu's lines and the edit form's values, worked out from the records.
#include "manager/holiday_lines.h"

#include <algorithm>

#include "codec/text.h"
#include "data/calendar.h"

namespace {

constexpr char kLine = '\xC4';  // the box-drawing horizontal line

// The text of a boolean byte: its two words, or the number of another value.
std::string FlagText(uint8_t flag, const char* off, const char* on) {
    if (flag == 0) return off;
    if (flag == 1) return on;
    return std::to_string(flag);
}

PickItem Line(const std::string& dateText, const HolidayRecord& record, int32_t number) {
    PickItem line{};
    SetItemText(line, HolidayLineText(dateText, record));
    SetItemSpare(line, number);
    return line;
}

// The month of the form: an internal holiday's from its line's date, else the record's; a
// month without a name shows as the first.
std::string FormMonth(const HolidayRecord& record, const std::string& lineDate) {
    if (IsEasterType(record.HolidayType)) return "n/a";
    uint16_t month = record.Month;
    if (record.HolidayType == kHolidayInternal) {
        uint16_t day = 0;
        ReadDateText(lineDate, month, day);
    }
    if (month < 1 || month > 12) month = 1;
    return MonthName(month);
}

std::string FormDay(const HolidayRecord& record, const std::string& lineDate) {
    switch (record.HolidayType) {
        case kHolidayConstant:
            return Num2Str(&record.Day, kWord);
        case kHolidayVariable:
        case kHolidayWeekdayAfter:
            return record.Day <= 6 ? DayName(record.Day) : "unknown";
        case kHolidayInternal: {
            std::string day = lineDate.size() > 3 ? lineDate.substr(3, 2) : "";
            if (!day.empty() && day[0] == '0') day.erase(0, 1);
            return day;
        }
        default:
            return "n/a";
    }
}

// Item 8: the week of a Variable holiday, or the day a Weekday-after holiday falls on or
// after, under its own label.
std::string FormWeek(const HolidayRecord& record) {
    if (record.HolidayType == kHolidayWeekdayAfter)
        return "On or After:   " + Num2Str(&record.Week, kWord);
    std::string name = "n/a";
    if (record.HolidayType == kHolidayVariable && !WeekName(record.Week).empty())
        name = WeekName(record.Week);
    return "Week:          " + name;
}

}  // namespace

std::string SwitchText(uint8_t onOffSwitch) {
    return FlagText(onOffSwitch, "Off", "On");
}

std::string LockText(uint8_t authorLock) {
    return FlagText(authorLock, "No", "Yes");
}

std::string TypeText(uint8_t holidayType) {
    const std::string name = HolidayTypeName(holidayType);
    return name.empty() ? std::to_string(holidayType) : name;
}

std::string HolidayLineText(const std::string& dateText, const HolidayRecord& record) {
    return dateText + " " + PadRight(record.HolidayName.Text(), kLineNameWidth) +
           SwitchText(record.OnOffSwitch);
}

void AddHolidayLines(std::vector<PickItem>& lines, const HolidayRecord& record, int32_t number,
                     HolidayPass& pass) {
    if (record.HolidayType == kHolidayInternal && HasFridayThirteenthCode(record)) {
        const FridayListRecord& fridays = pass.FridayList;
        for (uint8_t k = 1; k < fridays.Count && k < fridays.Entries.size(); ++k) {
            lines.push_back(Line(fridays.Entries[k], record, number));
        }
    }
    lines.push_back(Line(HolidayDateText(record, pass), record, number));
}

std::array<std::string, kFormItems> HolidayFormTexts(const HolidayRecord& record,
                                                     const std::string& lineDate) {
    std::array<std::string, kFormItems> texts;
    texts[0] = "Holiday Name:  " + record.HolidayName.Text();
    texts[1] = "Screen Title:  " + record.ScreenTitle.Text();
    texts[2] = "Author Lock:   " + LockText(record.AuthorLock);
    texts[3] = "On/Off Switch: " + SwitchText(record.OnOffSwitch);
    texts[4] = "Screen Type:   " + TypeText(record.HolidayType);
    texts[5] = "Month:         " + FormMonth(record, lineDate);
    texts[6] = "Day:           " + FormDay(record, lineDate);
    texts[7] = FormWeek(record);
    texts[8] = "Shift:         " + std::to_string(record.Shift);
    size_t longest = 0;
    for (size_t i = 0; i < 9; ++i) longest = std::max(longest, texts[i].size());
    const auto width = static_cast<uint8_t>(longest);
    texts[9] = std::string(width, kLine);
    texts[10] = Center("CANCEL", width);
    texts[11] = Center("OK", width);
    return texts;
}

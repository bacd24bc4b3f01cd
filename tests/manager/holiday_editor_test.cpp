// The holiday database editor driven through the test backend on a board folder: the holiday
// menu and its refusals, the field steps, the edit form's ways out, adding, deleting, the
// pick lists and their rows, and the messages of a shortage of memory.
#include "manager/holiday_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec/text.h"
#include "manager/edit_session.h"
#include "manager/editors.h"
#include "manager/holiday_sort.h"
#include "tests/manager/holiday_fixture.h"
#include "tests/support/lock_holder.h"
#include "tui/save_wait.h"

namespace {

using holidaytest::Bytes;
using holidaytest::Holiday;

// The board's database in 2026: the Friday holiday gives three lines (03/13, 11/13, 02/13),
// so the records 2 to 5 are on the lines 4 to 7.
std::vector<HolidayRecord> Board() {
    return {
        Holiday("Friday the 13th", "JB3074FT.SCR", {.type = kHolidayInternal, .lock = 1}),
        Holiday("Christmas Day", "XMAS.SCR", {.month = 12, .day = 25, .lock = 1}),
        Holiday("Zulu Day", "ZULU.SCR", {.month = 6, .day = 1}),
        Holiday("Mother's Day", "MOTHERS.SCR",
                {.type = kHolidayVariable, .month = 5, .day = 0, .week = 2}),
        Holiday("Birthday", "BIRTHDAY.SCR", {.type = kHolidayDefault}),
    };
}

// Text typed into a field: each character a key.
void Type(platform::TestBackend& backend, const std::string& text) {
    backend.PushText(text);
}

class HolidayEditor : public holidaytest::HolidayEditorTest {
  protected:
    // The board's JUBILO.DAT, loaded with its lines.
    Bytes Open(const std::vector<HolidayRecord>& records = Board()) {
        const Bytes bytes = holidaytest::Encode(records);
        holidaytest::WriteFile(kHolidayFileName, bytes);
        EXPECT_TRUE(BuildHolidayMenu(state));
        return bytes;
    }
    Bytes File() const { return holidaytest::ReadFile(kHolidayFileName); }
};

TEST_F(HolidayEditor, BuildsTheLinesOfTheFile) {
    Open();
    EXPECT_EQ(state.Holidays.count, 5);
    const std::vector<std::string> texts = holidaytest::Texts(state.HolidayMenu);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "03/13 Friday the 13th                On");
    EXPECT_EQ(texts[2], "02/13 Friday the 13th                On");
    EXPECT_EQ(texts[5], "05/10 Mother's Day                   On");
    EXPECT_EQ(texts[6], "      Birthday                       On");
    EXPECT_EQ(holidaytest::Records(state.HolidayMenu), (std::vector<int32_t>{1, 1, 1, 2, 3, 4, 5}));
}

TEST_F(HolidayEditor, FilesTooBigForTheMenuAreNotOpened) {
    // 700 records: 16 Friday holidays of 3 lines each and 684 others give 732 lines.
    auto many = [](size_t records, size_t fridays) {
        std::vector<HolidayRecord> list;
        for (size_t i = 0; i < records; ++i) {
            const std::string n = std::to_string(i);
            list.push_back(i < fridays ? Holiday("F" + n, "JB3074." + n, {.type = kHolidayInternal})
                                       : Holiday("H" + n, "H" + n, {.month = 1, .day = 1}));
        }
        return holidaytest::Encode(list);
    };
    struct Case {
        size_t records, fridays;
        bool opens;
        const char* message;
    };
    const std::vector<Case> cases = {
        {700, 1, true, nullptr},
        {701, 1, false, "Unable to edit JUBILO.DAT: it holds more than 700 holidays!"},
        {700, 31, true, nullptr},  // 762 lines
        {700, 32, false, "Unable to edit JUBILO.DAT: it needs more than 762 holiday lines!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " " + std::to_string(c.fridays));
        const Bytes bytes = many(c.records, c.fridays);
        holidaytest::WriteFile(kHolidayFileName, bytes);
        screens.clear();
        EXPECT_EQ(BuildHolidayMenu(state), c.opens);
        if (c.opens) {
            EXPECT_EQ(state.HolidayMenu.size(), c.records + 2 * c.fridays);
        } else {
            EXPECT_EQ(Seen(c.message), 1);
            EXPECT_TRUE(state.HolidayMenu.empty());
            EXPECT_EQ(state.Holidays.count, 0);
            // The editor says the same and opens nothing.
            screens.clear();
            EditHolidayDatabase(state);
            EXPECT_EQ(Seen(c.message), 1);
            EXPECT_EQ(Seen("Holiday Database"), 0);
        }
        EXPECT_EQ(File(), bytes);
        FreeHolidayMenu(state);
    }
}

TEST_F(HolidayEditor, InternalAndLockedHolidaysAreRefused) {
    const HolidayRecord internal = Board()[0];
    const HolidayRecord locked = Board()[1];
    for (uint8_t item = 1; item <= 9; ++item) {
        SCOPED_TRACE(int(item));
        screens.clear();
        HolidayRecord r = internal;
        EditHolidayItem(state, r, item);
        EXPECT_EQ(r, internal);
        EXPECT_EQ(Seen("Unable to edit an internal holiday!"), 1);

        screens.clear();
        r = locked;
        EditHolidayItem(state, r, item);
        if (item == 3) {
            EXPECT_EQ(r.AuthorLock, 0);
        } else if (item == 4) {
            EXPECT_EQ(r.OnOffSwitch, 0);
        } else {
            EXPECT_EQ(r, locked);
            EXPECT_EQ(Seen("Unable to edit holiday. Author lock!"), 1);
        }
        if (item == 3 || item == 4) {
            EXPECT_EQ(screens.size(), 0u) << "nothing asked";
        }
    }
}

TEST_F(HolidayEditor, FieldSteps) {
    struct Case {
        const char* name;
        holidaytest::Fields before;
        uint8_t item;
        std::vector<uint16_t> keys;
        std::string text;  // typed before the keys
        holidaytest::Fields after;
    };
    using F = holidaytest::Fields;
    const std::vector<Case> cases = {
        {"month menu starts on the month",
         F{.month = 3, .day = 1},
         6,
         {kKeyEnter},
         "",
         F{.month = 3, .day = 1}},
        {"month menu, the next month",
         F{.month = 3, .day = 1},
         6,
         {kKeyDown, kKeyEnter},
         "",
         F{.month = 4, .day = 1}},
        {"month menu left with Esc",
         F{.month = 3, .day = 1},
         6,
         {kKeyDown, kKeyEsc},
         "",
         F{.month = 3, .day = 1}},
        {"month 0 starts on January", F{.month = 0}, 6, {kKeyEnter}, "", F{.month = 1}},
        {"weekday menu starts on Day + 1",
         F{.type = kHolidayVariable, .month = 5, .day = 2, .week = 1},
         7,
         {kKeyDown, kKeyEnter},
         "",
         F{.type = kHolidayVariable, .month = 5, .day = 3, .week = 1}},
        {"weekday 9 starts on Sunday",
         F{.type = kHolidayVariable, .month = 5, .day = 9, .week = 1},
         7,
         {kKeyEnter},
         "",
         F{.type = kHolidayVariable, .month = 5, .day = 0, .week = 1}},
        {"week menu",
         F{.type = kHolidayVariable, .month = 5, .week = 2},
         8,
         {kKeyEnd, kKeyEnter},
         "",
         F{.type = kHolidayVariable, .month = 5, .week = 5}},
        {"no week menu for a Constant holiday",
         F{.month = 5, .day = 1, .week = 2},
         8,
         {},
         "",
         F{.month = 5, .day = 1, .week = 2}},
        {"shift",
         F{.month = 5, .day = 1},
         9,
         {kKeyEnter},
         "-5",
         F{.month = 5, .day = 1, .shift = -5}},
        // The type list starts on the holiday's type: Constant, Variable, Easter, Orthodox
        // Easter, Weekday after.
        {"type Variable to Constant keeps the day",
         F{.type = kHolidayVariable, .month = 5, .day = 3, .week = 2},
         5,
         {kKeyUp, kKeyEnter},
         "",
         F{.month = 5, .day = 3, .week = 2}},
        {"type Constant to Variable",
         F{.month = 12, .day = 25},
         5,
         {kKeyDown, kKeyEnter},
         "",
         F{.type = kHolidayVariable, .month = 12, .day = 6, .week = 1}},
        {"type Constant to Weekday after",
         F{.month = 12, .day = 25},
         5,
         {kKeyEnd, kKeyEnter},
         "",
         F{.type = kHolidayWeekdayAfter, .month = 12, .day = 6, .week = 25}},
        {"type Orthodox Easter to Easter",
         F{.type = kHolidayOrthodoxEaster, .month = 4, .day = 1},
         5,
         {kKeyUp, kKeyEnter},
         "",
         F{.type = kHolidayEaster, .month = 4, .day = 1}},
        {"type list left with Esc",
         F{.month = 12, .day = 25},
         5,
         {kKeyDown, kKeyEsc},
         "",
         F{.month = 12, .day = 25}},
        {"no month menu for an Easter holiday",
         F{.type = kHolidayEaster},
         6,
         {},
         "",
         F{.type = kHolidayEaster}},
        {"no day prompt for an Easter holiday",
         F{.type = kHolidayOrthodoxEaster},
         7,
         {},
         "",
         F{.type = kHolidayOrthodoxEaster}},
        {"no week menu for an Easter holiday",
         F{.type = kHolidayEaster},
         8,
         {},
         "",
         F{.type = kHolidayEaster}},
        {"weekday menu of a Weekday-after holiday",
         F{.type = kHolidayWeekdayAfter, .month = 6, .day = 5, .week = 20},
         7,
         {kKeyDown, kKeyEnter},
         "",
         F{.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 20}},
        {"the day a Weekday-after holiday falls on or after",
         F{.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 0x0114},
         8,
         {kKeyEnter},
         "21",
         F{.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 21}},
        {"day", F{.month = 2, .day = 14}, 7, {kKeyEnter}, "28", F{.month = 2, .day = 28}},
        {"day of a Default holiday",
         F{.type = kHolidayDefault, .month = 4},
         7,
         {kKeyEnter},
         "30",
         F{.type = kHolidayDefault, .month = 4, .day = 30}},
        {"day left with Esc",
         F{.month = 2, .day = 14},
         7,
         {kKeyEsc},
         "2",
         F{.month = 2, .day = 14}},
        {"day in the low byte only",
         F{.month = 2, .day = 0x0105},
         7,
         {kKeyEnter},
         "7",
         F{.month = 2, .day = 0x0107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HolidayRecord r = Holiday("Name", "NAME.SCR", c.before);
        Type(*backend, c.text);
        for (uint16_t k : c.keys) backend->PushKey(k);
        screens.clear();
        EditHolidayItem(state, r, c.item);
        EXPECT_EQ(r, Holiday("Name", "NAME.SCR", c.after));
        if (c.keys.empty() && c.text.empty()) {
            EXPECT_EQ(screens.size(), 0u) << "nothing asked";
        }
    }
}

TEST_F(HolidayEditor, NameAndTitlePrompts) {
    HolidayRecord r = Holiday("Old Name", "OLD.SCR", {.month = 1, .day = 1});
    Type(*backend, "New Year's Day");
    backend->PushKey(kKeyEnter);
    EditHolidayItem(state, r, 1);
    EXPECT_EQ(r.HolidayName.Text(), "New Year's Day");
    EXPECT_EQ(Shown("Enter Holiday Name"), 1);
    // Upper case, and no blank, "\" or "/" kept.
    Type(*backend, "a b\\c/d.scr");
    backend->PushKey(kKeyEnter);
    EditHolidayItem(state, r, 2);
    EXPECT_EQ(r.ScreenTitle.Text(), "ABCD.SCR");
    EXPECT_EQ(Shown("Enter Screen Title"), 1);
}

TEST_F(HolidayEditor, TheDayIsAskedAgainUntilTheMonthHasIt) {
    struct Case {
        uint16_t year, month;
        std::string first;  // typed first; then 28 is typed when it was refused
        const char* message;
        uint16_t day;
    };
    const std::vector<Case> cases = {
        {2026, 2, "30", "Valid days in February are 1 thru 28!", 28},
        {2026, 2, "29", "Valid days in February are 1 thru 28!", 28},
        {2028, 2, "29", nullptr, 29},
        {2026, 4, "31", "Valid days in April are 1 thru 30!", 28},
        {2026, 4, "0", "Valid days in April are 1 thru 30!", 28},
        {2026, 4, "-1", "Valid days in April are 1 thru 30!", 28},
        {2026, 0, "31", nullptr, 31},
        {2026, 0, "32", "Valid days are 1 thru 31!", 28},
        {2026, 13, "99", "Valid days are 1 thru 31!", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + c.first + "/" + std::to_string(c.year));
        state.Today.Year = c.year;
        HolidayRecord r = Holiday("Name", "NAME.SCR", {.month = c.month, .day = 14});
        Type(*backend, c.first);
        backend->PushKey(kKeyEnter);
        if (c.message != nullptr) {
            backend->PushKey(kKeyEnter);  // the message's key
            Type(*backend, "28");
            backend->PushKey(kKeyEnter);
        }
        screens.clear();
        EditHolidayItem(state, r, 7);
        EXPECT_EQ(r.Day, c.day);
        EXPECT_EQ(Shown("Enter Day in the Month"), c.message ? 2 : 1);
        if (c.message != nullptr) {
            EXPECT_EQ(Seen(c.message), 1);
        }
    }
    // The day a Weekday-after holiday falls on or after: every year must have it, so
    // February takes 28 days in a leap year too.
    for (const uint16_t year : {2026, 2028}) {
        state.Today.Year = year;
        HolidayRecord r =
            Holiday("Name", "NAME.SCR", {.type = kHolidayWeekdayAfter, .month = 2, .week = 3});
        Type(*backend, "29");
        Keys({kKeyEnter, kKeyEnter});
        Type(*backend, "22");
        backend->PushKey(kKeyEnter);
        screens.clear();
        EditHolidayItem(state, r, 8);
        EXPECT_EQ(r.Week, 22) << year;
        EXPECT_EQ(Seen("Valid days in February are 1 thru 28!"), 1) << year;
        EXPECT_EQ(Shown("Enter Day On or After"), 2) << year;
    }
    // Esc after a refused day keeps the day the holiday had.
    state.Today.Year = 2026;
    HolidayRecord r = Holiday("Name", "NAME.SCR", {.month = 2, .day = 14});
    Type(*backend, "30");
    Keys({kKeyEnter, kKeyEnter, kKeyEsc});
    EditHolidayItem(state, r, 7);
    EXPECT_EQ(r.Day, 14);
}

TEST_F(HolidayEditor, TheFormWritesOnlyOnOkAnsweredYes) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;  // in the form of Zulu Day (record 3, line 5)
        bool saved;
        std::vector<const char*> asked;
    };
    // Item 4 toggles the switch. The form keeps its selection, so End then goes to OK and End
    // Up to CANCEL; on a Yes/No question Home is Yes and End No.
    const uint16_t toggle[] = {kKeyDown, kKeyDown, kKeyDown, kKeyEnter};
    auto with = [&](std::vector<uint16_t> rest) {
        std::vector<uint16_t> keys(std::begin(toggle), std::end(toggle));
        keys.insert(keys.end(), rest.begin(), rest.end());
        return keys;
    };
    const std::vector<Case> cases = {
        {"OK, Yes", with({kKeyEnd, kKeyEnter, kKeyEnter}), true, {kSaveHolidayQuestion}},
        {"OK, No", with({kKeyEnd, kKeyEnter, kKeyEnd, kKeyEnter}), false, {kSaveHolidayQuestion}},
        {"CANCEL, Yes",
         with({kKeyEnd, kKeyUp, kKeyEnter, kKeyHome, kKeyEnter}),
         false,
         {kCancelQuestion}},
        {"CANCEL, No, then OK",
         with({kKeyEnd, kKeyUp, kKeyEnter, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter}),
         true,
         {kCancelQuestion, kSaveHolidayQuestion}},
        {"Esc, Yes", with({kKeyEsc, kKeyHome, kKeyEnter}), false, {kEscapeQuestion}},
        {"Esc, Esc (No), then OK",
         with({kKeyEsc, kKeyEsc, kKeyEnd, kKeyEnter, kKeyEnter}),
         true,
         {kEscapeQuestion, kSaveHolidayQuestion}},
        {"OK without a change", {kKeyEnd, kKeyEnter}, false, {}},
        {"CANCEL without a change", {kKeyEnd, kKeyUp, kKeyEnter}, false, {}},
        {"Esc without a change", {kKeyEsc}, false, {}},
        // Toggled twice: a change all the same, so OK asks and saves the same bytes.
        {"toggled back",
         with({kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter}),
         false,
         {kSaveHolidayQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = Open();
        for (uint16_t k : c.keys) backend->PushKey(k);
        screens.clear();
        state.MenuMaxRows = 10;
        EditHoliday(state, 3, 5);
        EXPECT_EQ(state.MenuMaxRows, 12);
        Bytes expected = before;
        if (c.saved) expected[2 * 64 + holiday_layout::kOnOffSwitch] ^= 1;
        EXPECT_EQ(File(), expected);
        const char* const questions[] = {kSaveHolidayQuestion, kCancelQuestion, kEscapeQuestion};
        for (const char* question : questions) {
            const int asked =
                static_cast<int>(std::count_if(c.asked.begin(), c.asked.end(), [&](const char* q) {
                    return std::string(q) == question;
                }));
            EXPECT_EQ(Seen(question) > 0, asked > 0) << question;
        }
        EXPECT_EQ(Seen("Select Item To Edit"), static_cast<int>(screens.size()) -
                                                   Seen(kSaveHolidayQuestion) -
                                                   Seen(kCancelQuestion) - Seen(kEscapeQuestion));
        FreeHolidayMenu(state);
    }
}

TEST_F(HolidayEditor, TheFormShowsTheRecordAndTheLinesDate) {
    Open();
    // The Friday holiday chosen on its second line (11/13): month and day of that line.
    screens.clear();
    backend->PushKey(kKeyEsc);
    EditHoliday(state, 1, 2);
    ASSERT_GE(screens.size(), 1u);
    EXPECT_NE(screens[0].find("Month:         November"), std::string::npos);
    EXPECT_NE(screens[0].find("Day:           13"), std::string::npos);
    EXPECT_NE(screens[0].find("Screen Type:   Internal"), std::string::npos);
    // Refused, but counted as a change: OK asks, and Yes writes the same bytes again.
    const Bytes before = File();
    screens.clear();
    Keys({kKeyEnter, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter});  // the message takes a key
    EditHoliday(state, 1, 2);
    EXPECT_EQ(Seen("Unable to edit an internal holiday!"), 1);
    EXPECT_EQ(Seen(kSaveHolidayQuestion), 1);
    EXPECT_EQ(File(), before);
}

TEST_F(HolidayEditor, DeleteRefusesAsksAndRewrites) {
    const Bytes before = Open();
    screens.clear();
    Keys({kKeyEnter});  // the message
    EXPECT_FALSE(DeleteHoliday(state, 1));
    EXPECT_EQ(Seen("Unable to delete an internal holiday!"), 1);
    Keys({kKeyEnter});
    EXPECT_FALSE(DeleteHoliday(state, 2));
    EXPECT_EQ(Seen("Unable to delete selected holiday. Locked by Author!"), 1);
    EXPECT_EQ(Seen("OK to delete"), 0);
    // The default is No.
    backend->PushKey(kKeyEnter);
    EXPECT_FALSE(DeleteHoliday(state, 3));
    EXPECT_EQ(Seen("OK to delete Zulu Day?"), 1);
    EXPECT_EQ(File(), before);
    Keys({kKeyHome, kKeyEnter});
    EXPECT_TRUE(DeleteHoliday(state, 3));
    std::vector<HolidayRecord> rest = Board();
    rest.erase(rest.begin() + 2);
    EXPECT_EQ(File(), holidaytest::Encode(rest));
}

TEST_F(HolidayEditor, AddAsksStepByStepAndAppends) {
    const Bytes before = Open();
    // Name, title, type Variable, March, Monday, the 2nd week, shift 2, Yes.
    Type(*backend, "Gamma Day");
    backend->PushKey(kKeyEnter);
    Type(*backend, "gamma.scr");
    Keys({kKeyEnter, kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter,
          kKeyDown, kKeyEnter});
    Type(*backend, "2");
    Keys({kKeyEnter, kKeyEnter});
    screens.clear();
    EXPECT_TRUE(AddHoliday(state));
    Bytes expected = before;
    const Bytes added = holidaytest::Encode({Holiday(
        "Gamma Day", "GAMMA.SCR",
        {.type = kHolidayVariable, .month = 3, .day = 1, .week = 2, .shift = 2, .lock = 0})});
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(File(), expected);
    const char* steps[] = {"Enter Holiday Name",  "Enter Screen Title",
                           "Select Holiday Type", "Select Month",
                           "Select Day Of Week",  "Select Week Number",
                           "Enter Days to Shift", "OK to add new holiday to database?"};
    int last = -1;
    for (const char* step : steps) {
        const int at = FirstSeen(step);
        EXPECT_GT(at, last) << step;
        last = at;
    }

    // An Easter holiday asks for its shift alone: Easter (the third type), shift 39, Yes.
    // A Weekday-after holiday asks for its month, weekday and day: June, Saturday, the 20th.
    struct Added {
        std::vector<uint16_t> typeKeys;
        std::vector<std::string> typed;  // each entered; arrows between them are the keys below
        std::vector<uint16_t> keys;
        HolidayRecord record;
        std::vector<const char*> steps, skipped;
    };
    const Added newHolidays[] = {
        {{kKeyDown, kKeyDown, kKeyEnter},
         {"39"},
         {},
         Holiday("Ascension", "ASCEND.SCR", {.type = kHolidayEaster, .shift = 39}),
         {"Select Holiday Type", "Enter Days to Shift", "OK to add new holiday to database?"},
         {"Select Month", "Select Day Of Week", "Select Week Number", "Enter Day in the Month"}},
        {{kKeyEnd, kKeyEnter},
         {"20", "-1"},
         {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter},
         Holiday("Midsummer Eve", "MIDSUMR.SCR",
                 {.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 20, .shift = -1}),
         {"Select Holiday Type", "Select Month", "Select Day Of Week", "Enter Day On or After",
          "Enter Days to Shift"},
         {"Select Week Number", "Enter Day in the Month"}},
    };
    for (const Added& a : newHolidays) {
        SCOPED_TRACE(a.record.HolidayName.Text());
        FreeHolidayMenu(state);
        holidaytest::WriteFile(kHolidayFileName, before);
        ASSERT_TRUE(BuildHolidayMenu(state));
        Type(*backend, a.record.HolidayName.Text());
        backend->PushKey(kKeyEnter);
        Type(*backend, a.record.ScreenTitle.Text());
        backend->PushKey(kKeyEnter);
        for (uint16_t k : a.typeKeys) backend->PushKey(k);
        for (uint16_t k : a.keys) backend->PushKey(k);
        for (const std::string& text : a.typed) {
            Type(*backend, text);
            backend->PushKey(kKeyEnter);
        }
        backend->PushKey(kKeyEnter);  // Yes
        screens.clear();
        EXPECT_TRUE(AddHoliday(state));
        Bytes withIt = before;
        const Bytes record = holidaytest::Encode({a.record});
        withIt.insert(withIt.end(), record.begin(), record.end());
        EXPECT_EQ(File(), withIt);
        int previous = -1;
        for (const char* step : a.steps) {
            const int at = FirstSeen(step);
            EXPECT_GT(at, previous) << step;
            previous = at;
        }
        for (const char* step : a.skipped) EXPECT_EQ(Seen(step), 0) << step;
    }

    // Esc at every step: a Default holiday, on, with nothing else set; No adds nothing.
    FreeHolidayMenu(state);
    FreeHolidayMenu(state);
    holidaytest::WriteFile(kHolidayFileName, before);
    ASSERT_TRUE(BuildHolidayMenu(state));
    Keys({kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEnd, kKeyEnter});
    EXPECT_FALSE(AddHoliday(state));
    EXPECT_EQ(File(), before);
    Keys({kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEnter});
    screens.clear();
    EXPECT_FALSE(AddHoliday(state)) << "a holiday with neither a name nor a title is not added";
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Seen("Select Holiday Type"), 0);
    EXPECT_EQ(Seen("OK to add new holiday to database?"), 0);
}

// The input ends (a hang-up) with the screen title typed into its prompt, the name entered:
// the prompt is left as with Esc and the question's default Yes is not taken, so nothing is
// appended.
TEST_F(HolidayEditor, TheEndOfInputInAddNewHolidayAppendsNothing) {
    const Bytes before = Open();
    Type(*backend, "Hangup Day");
    backend->PushKey(kKeyEnter);
    Type(*backend, "HANG");
    screens.clear();
    EXPECT_FALSE(AddHoliday(state));
    EXPECT_EQ(File(), before);
    EXPECT_GT(Seen("Enter Screen Title"), 0);
}

TEST_F(HolidayEditor, AFullDatabaseTakesNoMoreHolidays) {
    std::vector<HolidayRecord> records;
    for (int i = 0; i < kMaxHolidays; ++i) {
        records.push_back(Holiday("H" + std::to_string(i), "H", {.month = 1, .day = 1}));
    }
    const Bytes before = Open(records);
    screens.clear();
    EXPECT_FALSE(AddHoliday(state));
    EXPECT_EQ(Seen("Unable to add holiday: JUBILO.DAT holds 700 holidays!"), 1);
    EXPECT_EQ(Seen("Enter Holiday Name"), 0);
    EXPECT_EQ(File(), before);
}

// Fifteen holidays "Holiday 01" .. "Holiday 15", so that a list shows fewer than all of them.
std::vector<HolidayRecord> Fifteen() {
    std::vector<HolidayRecord> records;
    for (int i = 1; i <= 15; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        // Later names on earlier dates: 12/02 and 12/01 for the first two, 05/15 for the last.
        records.push_back(Holiday(
            "Holiday " + n, "H" + n + ".SCR",
            {.month = static_cast<uint16_t>(13 - (i + 1) / 2), .day = static_cast<uint16_t>(i)}));
    }
    return records;
}

// The names of the list lines on a screen.
int ListedLines(const std::string& screen) {
    int n = 0;
    for (size_t at = screen.find("Holiday "); at != std::string::npos;
         at = screen.find("Holiday ", at + 1)) {
        n += screen.compare(at, 9, "Holiday 0") == 0 || screen.compare(at, 9, "Holiday 1") == 0;
    }
    return n;
}

TEST_F(HolidayEditor, ListsShowTenRowsUntilTheFormHasOpenedAndShareOneSelection) {
    holidaytest::WriteFile(kHolidayFileName, holidaytest::Encode(Fifteen()));
    // List: Down 3 times, Esc. Edit: opens on line 4 (Esc there too moves the selection);
    // Enter, the form, Esc. List again: 12 rows, still on line 4. Esc, Esc.
    Keys({kKeyHome,  kKeyDown, kKeyDown,  kKeyDown, kKeyDown, kKeyEnter,  // List Holidays
          kKeyDown,  kKeyDown, kKeyDown,  kKeyEsc,                        // line 4
          kKeyHome,  kKeyDown, kKeyEnter,                                 // Edit Holiday
          kKeyEnter, kKeyEsc,                                             // line 4, form
          kKeyHome,  kKeyDown, kKeyDown,  kKeyDown, kKeyDown, kKeyEnter,  // List Holidays
          kKeyEsc,   kKeyEsc});
    state.MenuMaxRows = 14;
    EditHolidayDatabase(state);
    std::vector<int> listed;
    std::vector<std::string> lists;
    for (size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].find("ESCape Cancels!") != std::string::npos) {
            listed.push_back(ListedLines(screens[i]));
            lists.push_back(bars[i]);
        }
    }
    // Four reads in the first list, one in the edit list, one in the last.
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed, (std::vector<int>{10, 10, 10, 10, 10, 12}));
    EXPECT_NE(lists[3].find("Holiday 04"), std::string::npos);
    EXPECT_NE(lists[4].find("Holiday 04"), std::string::npos) << "edit list on the line chosen";
    EXPECT_NE(lists[5].find("Holiday 04"), std::string::npos) << "kept through the rebuild";
    EXPECT_EQ(Seen("Select Holiday To Edit"), 1);
    EXPECT_EQ(Seen("Holiday List"), 5);
    EXPECT_EQ(state.MenuMaxRows, 12);
    EXPECT_TRUE(state.HolidayMenu.empty());
    EXPECT_EQ(state.Holidays.count, 0);
}

TEST_F(HolidayEditor, TheChosenOrderOutlivesARebuild) {
    holidaytest::WriteFile(kHolidayFileName, holidaytest::Encode(Fifteen()));
    state.SortMode = kSortByDate;  // the editor opens in file order whatever came before
    // Sort by name, add "Holiday 07a" (Esc at every step after the name, then Yes), and the
    // list: the new holiday comes right after Holiday 07.
    Keys({kKeyHome, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,  // Sort Holidays
          kKeyDown, kKeyEnter,                                // Sort By Name
          kKeyHome, kKeyEnter});                              // Add New Holiday
    Type(*backend, "Holiday 07a");
    Keys({kKeyEnter, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEnter,  // Yes
          kKeyHome, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,        // List Holidays
          kKeyEnd, kKeyEsc, kKeyEsc});
    EditHolidayDatabase(state);
    const int list = FirstSeen("ESCape Cancels!");
    ASSERT_GE(list, 0);
    const std::string& screen = screens[static_cast<size_t>(list)];
    const size_t seven = screen.find("Holiday 07 ");
    const size_t added = screen.find("Holiday 07a");
    const size_t eight = screen.find("Holiday 08");
    ASSERT_NE(added, std::string::npos);
    EXPECT_LT(seven, added);
    EXPECT_LT(added, eight);
    EXPECT_LT(screen.find("Holiday 01"), seven);
    EXPECT_EQ(state.SortMode, kSortByName);
    EXPECT_EQ(holidaytest::ReadFile(kHolidayFileName).size(), 16u * 64);
}

TEST_F(HolidayEditor, AShortageOfMemoryAbandonsOnlyItsStep) {
    constexpr uint16_t kKeyA = 0x1E41;  // a name for the new holiday
    struct Case {
        HolidayBlock block;
        const char* message;
        std::vector<uint16_t> keys;  // from the option menu
        const char* notSeen;         // what the block would have shown
    };
    const std::vector<Case> cases = {
        {HolidayBlock::HolidayMenu,
         "Unable to get enough memory for holiday menu!",
         {},
         "Holiday Database"},
        {HolidayBlock::OptionMenu,
         "Not enough memory for holiday option menu!",
         {},
         "Holiday Database"},
        {HolidayBlock::EditForm,
         "Unable to get enough memory for edit holiday menu!",
         {kKeyDown, kKeyEnter, kKeyEnter},
         "Select Item To Edit"},
        {HolidayBlock::SortMenu,
         "Unable to get enough memory for sort menu!",
         {kKeyEnd, kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyEnter},
         "Select Method To Sort"},
        {HolidayBlock::TypeMenu,
         "Unable to get enough memory for holiday type menu!",
         {kKeyEnter, kKeyA, kKeyEnter, kKeyEsc, kKeyEnter, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEnd,
          kKeyEnter},
         "Select Holiday Type"},
        {HolidayBlock::MonthMenu,
         "Unable to get enough memory for month menu!",
         {kKeyEnter, kKeyA, kKeyEnter, kKeyEsc, kKeyEsc, kKeyEnter, kKeyEsc, kKeyEsc, kKeyEnd,
          kKeyEnter},
         "Select Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Bytes before = holidaytest::Encode(Board());
        holidaytest::WriteFile(kHolidayFileName, before);
        static HolidayBlock failing;
        failing = c.block;
        HolidayAllocationFails = [](HolidayBlock block) { return block == failing; };
        for (uint16_t k : c.keys) backend->PushKey(k);
        screens.clear();
        EditHolidayDatabase(state);
        HolidayAllocationFails = nullptr;
        EXPECT_EQ(Seen(c.message), 1);
        EXPECT_EQ(Seen(c.notSeen), 0);
        EXPECT_TRUE(state.HolidayMenu.empty());
        EXPECT_EQ(state.Holidays.count, 0);
        EXPECT_EQ(File(), before);
    }
    // The weekday and week menus of a Variable holiday.
    const HolidayRecord variable = Board()[3];
    for (auto [block, message] :
         {std::pair{HolidayBlock::DayOfWeekMenu,
                    "Unable to get enough memory for day of week menu!"},
          std::pair{HolidayBlock::WeekMenu, "Unable to get enough memory for week number menu!"}}) {
        static HolidayBlock failing;
        failing = block;
        HolidayAllocationFails = [](HolidayBlock b) { return b == failing; };
        screens.clear();
        HolidayRecord r = variable;
        EditHolidayItem(state, r, block == HolidayBlock::WeekMenu ? 8 : 7);
        HolidayAllocationFails = nullptr;
        EXPECT_EQ(Seen(message), 1);
        EXPECT_EQ(r, variable);
    }
}

// Each save of the holiday editor while a daily run holds the data folder: Esc in the box
// writes nothing and goes back (the form with its edits, the add question again, the option
// menu after a delete); the save made again waits until the run lets go.
TEST_F(HolidayEditor, SavesWhileARunHoldsTheFolderWaitAndEscWritesNothing) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;  // 'x' is read in the second box, where the run lets go
        // (each box reads exactly one key: Esc in the first, 'x' in the second)
        std::function<bool()> run;  // the step; its result
        bool result;
        const char* back;  // on the screen after the first box
        std::function<Bytes(const Bytes&)> saved;
    };
    const std::vector<Case> cases = {
        {"edit form",
         // Zulu Day's switch toggled, OK, Yes; Esc; OK, Yes.
         {kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter, kKeyEsc,
          kKeyEnter, kKeyEnter, 'x'},
         [this] {
             EditHoliday(state, 3, 5);
             return true;
         },
         true,
         "Select Item To Edit",
         [](Bytes b) {
             b[2 * 64 + holiday_layout::kOnOffSwitch] ^= 1;
             return b;
         }},
        {"add",
         // A name, Esc at every other step, Yes; Esc; Yes.
         {'A', kKeyEnter, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEnter, kKeyEsc,
          kKeyEnter, 'x'},
         [this] { return AddHoliday(state); },
         true,
         "OK to add new holiday to database?",
         [](Bytes b) {
             HolidayRecord added;
             added.HolidayName.Assign("A");
             added.OnOffSwitch = 1;
             const Bytes more = holidaytest::Encode({added});
             b.insert(b.end(), more.begin(), more.end());
             return b;
         }},
        {"delete",
         // Yes to deleting Zulu Day; Esc.
         {kKeyHome, kKeyEnter, kKeyEsc},
         [this] { return DeleteHoliday(state, 3); },
         false,
         nullptr,
         nullptr},
    };
    const auto record = backend->onKeyRead;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = Open();
        testlock::LockHolder run;
        ASSERT_TRUE(run.Took());
        int boxes = 0;
        int boxReads = 0;
        bool inBox = false;
        std::string back;
        screens.clear();
        backend->onKeyRead = [&] {
            record();
            const bool box = screens.back().find(kSaveWaitLine) != std::string::npos;
            boxReads += box;
            if (box && !inBox) {
                ++boxes;
                EXPECT_EQ(File(), before);
            }
            if (inBox && !box && back.empty()) back = screens.back();
            if (box && boxes == 2) run.Release();
            inBox = box;
        };
        for (uint16_t k : c.keys) backend->PushKey(k);
        backend->PushChar('Z');
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(ReadKey(), 'Z');
        EXPECT_EQ(boxes, c.saved ? 2 : 1);
        EXPECT_EQ(boxReads, boxes);
        if (c.back != nullptr) {
            EXPECT_NE(back.find(c.back), std::string::npos) << back;
        }
        EXPECT_EQ(File(), c.saved ? c.saved(before) : before);
        if (!c.saved) {
            EXPECT_EQ(state.Holidays.count, 5) << "the records in memory as they were";
        }
        EXPECT_FALSE(platform::HoldsDataFolderLock());
        FreeHolidayMenu(state);
        backend->onKeyRead = record;
    }
}

}  // namespace

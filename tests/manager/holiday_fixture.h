// Helpers of the holiday editor's tests: records built field by field, the lines of a record
// list, and a board folder with a JUBILO.DAT and a test backend whose screens are kept at
// every key read.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "manager/holiday_editor.h"
#include "manager/holiday_lines.h"
#include "manager/holiday_menu.h"
#include "manager/manager_state.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/files.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"

namespace holidaytest {

struct Fields {
    uint8_t type = kHolidayConstant;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t week = 0;
    int8_t shift = 0;
    uint8_t lock = 0;
    uint8_t on = 1;
};

inline HolidayRecord Holiday(const std::string& name, const std::string& title, Fields f) {
    HolidayRecord r;
    r.HolidayName.Assign(name);
    r.ScreenTitle.Assign(title);
    r.HolidayType = f.type;
    r.Month = f.month;
    r.Day = f.day;
    r.Week = f.week;
    r.Shift = f.shift;
    r.AuthorLock = f.lock;
    r.OnOffSwitch = f.on;
    return r;
}

// The lines of Records in file order for Year, as BuildHolidayMenu makes them.
inline std::vector<PickItem> LinesOf(const std::vector<HolidayRecord>& records, uint16_t year) {
    HolidayArray array;
    array.bytes.assign(records.size() * kHolidayRecordSize, 0);
    array.size = static_cast<uint16_t>(array.bytes.size());
    array.count = static_cast<uint16_t>(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], array.bytes.data() + i * kHolidayRecordSize);
    }
    HolidayPass pass = StartHolidayPass(array, year);
    std::vector<PickItem> lines;
    for (size_t i = 0; i < records.size(); ++i) {
        AddHolidayLines(lines, records[i], static_cast<int32_t>(i + 1), pass);
    }
    return lines;
}

inline std::vector<std::string> Texts(const std::vector<PickItem>& lines) {
    std::vector<std::string> texts;
    for (const PickItem& line : lines) texts.push_back(ItemText(line));
    return texts;
}

inline std::vector<int32_t> Records(const std::vector<PickItem>& lines) {
    std::vector<int32_t> numbers;
    for (const PickItem& line : lines) numbers.push_back(LineRecord(line));
    return numbers;
}

using testfiles::Bytes;

inline Bytes Encode(const std::vector<HolidayRecord>& records) {
    Bytes bytes(records.size() * kHolidayRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], bytes.data() + i * kHolidayRecordSize);
    }
    return bytes;
}

using testfiles::ReadFile;
using testfiles::WriteFile;

[[noreturn]] inline void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

// A board folder made current, the year 2026 (Fridays the 13th in February, March and
// November), and a test backend; the screen is kept at every key read.
class HolidayEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/jubilo_holiday_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        state.Today.Year = 2026;
        TheScreen().Colours = ColourScheme{};
        TheScreen().MenuColours = MenuColourSet{};
        state.MenuMaxRows = 10;
        state.HolidayListSelection = 0;
        HolidayAllocationFails = nullptr;
        backend = std::make_unique<platform::TestBackend>(8);
        backend->onKeyRead = [this] {
            screens.push_back(backend->Text());
            bars.push_back(BarRow());
            rows.push_back(state.MenuMaxRows);
        };
    }
    void TearDown() override {
        backend.reset();
        FreeHolidayMenu(state);
        HolidayAllocationFails = nullptr;
        platform::SetExitHook(nullptr);
        platform::ClearExitActions();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Keys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) backend->PushKey(k);
    }
    // The number of screens, of those seen at key reads, that show Text.
    int Seen(const std::string& text) const {
        int n = 0;
        for (const std::string& s : screens) n += s.find(text) != std::string::npos;
        return n;
    }
    // The number of times Text came on the screen: runs of key reads that show it.
    int Shown(const std::string& text) const {
        int n = 0;
        bool before = false;
        for (const std::string& s : screens) {
            const bool now = s.find(text) != std::string::npos;
            n += now && !before;
            before = now;
        }
        return n;
    }
    // The index of the first screen at a key read that shows Text, or -1.
    int FirstSeen(const std::string& text) const {
        for (size_t i = 0; i < screens.size(); ++i) {
            if (screens[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }

    // The text (code page 437) of the row that holds the highlight bar of the menu on the
    // screen, below the title lines; empty when there is none.
    std::string BarRow() const {
        for (int y = 9; y <= 25; ++y) {
            for (int x = 1; x <= 80; ++x) {
                if (backend->AttrAt(x, y) == TheScreen().MenuColours.MenuBarColour)
                    return backend->RawRow(y);
            }
        }
        return "";
    }

    ManagerState state;
    std::unique_ptr<platform::TestBackend> backend;
    std::vector<std::string> screens;  // at each key read: the screen,
    std::vector<std::string> bars;     // the bar's row
    std::vector<uint16_t> rows;        // and MenuMaxRows
    std::filesystem::path old_, dir_;
};

}  // namespace holidaytest

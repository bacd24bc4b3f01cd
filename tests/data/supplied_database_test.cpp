// Tests of the supplied holiday database the build lays into the share folder, and of the
// refusals of the tool that builds it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "data_fixture.h"
#include "platform/dosfile.h"

namespace {

using datatest::DataFileTest;

const std::string kSupplied = JUBILO_BINARY_DIR "/share/JUBILO.DAT";
// RunTool starts this program through the shell, from the folder of the running test.
const std::string kTool = JUBILO_BINARY_DIR "/tools/make_holidays";

// The movable feasts in the order of the table's columns.
const std::vector<std::string> kTableColumnNames = {
    "Shrove Tuesday", "Ash Wednesday", "Palm Sunday",     "Passover",      "Maundy Thursday",
    "Good Friday",    "Easter Sunday", "Rogation Sunday", "Ascension Day", "Pentecost",
    "Trinity Sunday", "Rosh Hashanah", "Yom Kippur",      "Hanukkah",
};

// A plain upper-case 8.3 name of letters and digits, as the manager's editor would store it.
bool Is83Name(const std::string& title) {
    // The stem ends at the first dot. In A.B.C the extension is therefore B.C, and the letter
    // check below turns it down for its second dot.
    const size_t dot = title.find('.');
    const std::string stem = title.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : title.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
    // A dot with nothing behind it, as in NAME., is refused, while a name without any dot may
    // pass.
    if (dot != std::string::npos && ext.empty()) return false;
    for (char c : stem + ext) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return platform::IsPlainName(title);
}

// Copies the supplied database into the test's own folder under the name that LoadHolidays reads,
// then loads it the way a program would. Tests work on the copy, so the built file stays as it is.
class SuppliedDatabaseTest : public DataFileTest {
  protected:
    void SetUp() override {
        DataFileTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(kSupplied)) << kSupplied;
        std::filesystem::copy_file(kSupplied, kHolidayFileName);
        ASSERT_TRUE(LoadHolidays(holidays_));
        EXPECT_TRUE(datatest::g_messages.empty());
        // Holidays are numbered from 1, so holiday n ends up in records_[n - 1].
        for (uint16_t n = 1; n <= holidays_.count; ++n) {
            records_.push_back(GetHoliday(holidays_, n));
        }
    }

    // The resolved record named Name (the test fails when there is none).
    HolidayRecord Named(const HolidayArray& resolved, const std::string& name) {
        for (uint16_t n = 1; n <= resolved.count; ++n) {
            const HolidayRecord r = GetHoliday(resolved, n);
            if (r.HolidayName.Text() == name) return r;
        }
        // Marks the test as failed but lets it go on with a blank record, so that the remaining
        // names are still checked.
        ADD_FAILURE() << "no holiday named " << name;
        return HolidayRecord{};
    }

    HolidayArray holidays_;
    std::vector<HolidayRecord> records_;
};

TEST_F(SuppliedDatabaseTest, IsWholeRecordsOfSwitchedOnHolidaysWithOwnScreens) {
    // A remainder would mean that the file ends in the middle of a record.
    EXPECT_EQ(std::filesystem::file_size(kSupplied) % kHolidayRecordSize, 0u);
    EXPECT_EQ(holidays_.count, 50);
    std::vector<std::string> titles;
    for (const HolidayRecord& r : records_) {
        const std::string name = r.HolidayName.Text();
        const std::string title = r.ScreenTitle.Text();
        EXPECT_EQ(r.OnOffSwitch, 1) << name;
        EXPECT_EQ(r.AuthorLock, 1) << name;
        EXPECT_TRUE(Is83Name(title)) << name << ": " << title;
        EXPECT_LE(r.HolidayType, kHolidayInternal) << name;
        for (uint8_t b : r.HolidayReserved) EXPECT_EQ(b, 0) << name;
        // Compares the title with those of all the holidays before it, so that no two holidays
        // share a screen.
        for (const std::string& seen : titles) EXPECT_NE(seen, title) << name;
        titles.push_back(title);
    }
}

TEST_F(SuppliedDatabaseTest, MovableFeastsStandInTheOrderOfTheTableColumns) {
    std::vector<std::string> tableDriven;
    for (const HolidayRecord& r : records_) {
        if (IsTableDrivenHoliday(r)) tableDriven.push_back(r.HolidayName.Text());
    }
    // Comparing whole lists checks number, names and order at once. Friday the 13th and Admin.
    // Professionals' Day are of the internal type too, but follow their own rules and must not
    // appear here.
    EXPECT_EQ(tableDriven, kTableColumnNames);
}

TEST_F(SuppliedDatabaseTest, HolidaysFallOnTheirDatesOf2026) {
    struct Case {
        const char* name;
        uint8_t type;
        const char* date;
    };
    // Many of these follow from Easter on April 5: Ash Wednesday is 46 days before, Ascension Day
    // 39 days after and Pentecost 49 days after. 2026 has a Friday the 13th in February, March and
    // November, and the first counts. April 29 is a Wednesday too, but its week runs into May, so
    // Admin. Professionals' Day falls on April 22.
    const Case cases[] = {
        {"Friday the 13th", kHolidayInternal, "02/13"},
        {"Admin. Professionals' Day", kHolidayInternal, "04/22"},
        {"Shrove Tuesday", kHolidayInternal, "02/17"},
        {"Ash Wednesday", kHolidayInternal, "02/18"},
        {"Palm Sunday", kHolidayInternal, "03/29"},
        {"Passover", kHolidayInternal, "04/02"},
        {"Maundy Thursday", kHolidayInternal, "04/02"},
        {"Good Friday", kHolidayInternal, "04/03"},
        {"Easter Sunday", kHolidayInternal, "04/05"},
        {"Rogation Sunday", kHolidayInternal, "05/10"},
        {"Ascension Day", kHolidayInternal, "05/14"},
        {"Pentecost", kHolidayInternal, "05/24"},
        {"Trinity Sunday", kHolidayInternal, "05/31"},
        {"Rosh Hashanah", kHolidayInternal, "09/12"},
        {"Yom Kippur", kHolidayInternal, "09/21"},
        {"Hanukkah", kHolidayInternal, "12/05"},
        {"New Year's Day", kHolidayConstant, "01/01"},
        {"New Year's Eve", kHolidayConstant, "12/31"},
        {"Memorial Day", kHolidayVariable, "05/25"},
        {"Grandparents' Day", kHolidayVariable, "09/13"},
        {"Election Day", kHolidayVariable, "11/03"},
        {"Thanksgiving", kHolidayVariable, "11/26"},
    };
    // The year is given outright, so the results do not depend on the day the test is run.
    const HolidayArray resolved = ResolveHolidayDates(holidays_, 2026);
    for (const Case& c : cases) {
        const HolidayRecord r = Named(resolved, c.name);
        EXPECT_EQ(r.HolidayType, c.type) << c.name;
        EXPECT_EQ(DateText(r.Month, r.Day), c.date) << c.name;
    }
    // Every holiday has a date this year.
    for (uint16_t n = 1; n <= resolved.count; ++n) {
        const HolidayRecord r = GetHoliday(resolved, n);
        EXPECT_TRUE(r.Month >= 1 && r.Month <= 12 && r.Day >= 1) << r.HolidayName.Text();
    }
}

// Runs the tool on a source of Lines; its exit status and what it wrote on standard error.
struct ToolRun {
    // The tool's exit status, or -1 when it could not be started or did not exit normally.
    int status;
    std::string errors;
};
ToolRun RunTool(const std::vector<std::string>& lines) {
    {
        // The enclosing block closes the stream, so all lines are on disk before the tool reads
        // them.
        std::ofstream src("holidays.txt");
        for (const std::string& line : lines) src << line << "\n";
    }
    // popen passes on standard output only, so standard error is joined to it to catch the
    // refusals.
    const std::string command = kTool + " holidays.txt OUT.DAT 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, {}};
    if (pipe == nullptr) return run;
    // A line longer than the buffer arrives in pieces, which are simply added together.
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.errors += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(DataFileTest, HolidayToolRefusesABadLineByItsPlace) {
    const std::string good =
        "Halloween | HALLOWEN.SCR | Constant | October | 31 | - | 0 | yes | on";
    struct Case {
        const char* line;
        const char* why;
    };
    // Some of these break a limit by count: April has no day 31, the stem LONGSCREEN has 10
    // characters where 8 are allowed, ANSI is an extension of 4 where 3 are, the long holiday name
    // has 36 characters against 30, and the last line has only eight fields.
    const Case cases[] = {
        {"Leap | LEAP.SCR | Yearly | 2 | 29 | - | 0 | no | on", "unknown holiday type"},
        {"Leap | LEAP.SCR | Constant | 13 | 1 | - | 0 | no | on", "month out of range"},
        {"Leap | LEAP.SCR | Constant | April | 31 | - | 0 | no | on", "day out of range"},
        {"Leap | LEAP.SCR | Variable | May | Funday | Last | 0 | no | on", "unknown weekday"},
        {"Leap | LEAP.SCR | Variable | May | Monday | 6 | 0 | no | on", "week out of range"},
        {"Leap | LEAP.SCR | Constant | May | 1 | - | 200 | no | on", "shift out of range"},
        {"Leap | LEAP.SCR | Internal | May | - | - | 0 | no | on", "takes no month"},
        {"Leap | LONGSCREEN.SCR | Constant | May | 1 | - | 0 | no | on", "not a plain 8.3"},
        {"Leap | ..\\LEAP.SCR | Constant | May | 1 | - | 0 | no | on", "not a plain 8.3"},
        {"Leap | LEAP.ANSI | Constant | May | 1 | - | 0 | no | on", "not a plain 8.3"},
        {"Leap | leap.scr | Constant | May | 1 | - | 0 | no | on", "not in upper case"},
        {"The Longest Holiday Name Of All Time | LEAP.SCR | Constant | May | 1 | - | 0 | no | on",
         "longer than 30"},
        {"Leap | HALLOWEN.SCR | Constant | May | 1 | - | 0 | no | on", "already used on line 1"},
        {"Leap | LEAP.SCR | Constant | May | 1 | - | 0 | locked | on", "yes or no"},
        {"Leap | LEAP.SCR | Constant | May | 1 | - | 0 | no", "nine fields"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({good, c.line});
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_NE(run.errors.find("holidays.txt:2: "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
        // A refused source must leave no database at all, not even one with the valid first line.
        // The cases share a folder, so a file left by one would also fail the next.
        EXPECT_FALSE(std::filesystem::exists("OUT.DAT")) << c.line;
    }
    // February 29 is a day of February (it has a date in leap years).
    const ToolRun run =
        RunTool({good, "Leap Day | LEAP.SCR | Constant | February | 29 | - | 0 | no | off"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // Both holidays are written, including the one that is switched off.
    EXPECT_EQ(std::filesystem::file_size("OUT.DAT"), 2u * kHolidayRecordSize);
}

TEST_F(DataFileTest, HolidayToolAllowsAtMostFourteenMovableFeasts) {
    // The Friday-the-13th and April-Wednesday rules take no column of the table.
    std::vector<std::string> lines = {
        "Friday | JB3074FT.SCR | Internal | - | - | - | 0 | yes | on",
        "April | JB3225AP.SCR | Internal | - | - | - | 0 | yes | on",
    };
    for (int i = 1; i <= 15; ++i) {
        lines.push_back("Feast | FEAST" + std::to_string(i) +
                        ".SCR | Internal | - | - | - | 0 | yes | on");
    }
    const ToolRun run = RunTool(lines);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("holidays.txt:17: more than 14"), std::string::npos) << run.errors;
    // Without the fifteenth feast, the remaining 14 and the two rules are accepted, so the limit
    // counts neither rule.
    lines.pop_back();
    EXPECT_EQ(RunTool(lines).status, 0);
}

}  // namespace

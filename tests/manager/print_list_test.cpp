// The printed holiday list: its lines for the holiday menu, and the list through the print
// job to the recording ports.
#include "manager/print_list.h"

#include <gtest/gtest.h>

#include "manager/holiday_menu.h"
#include "manager/manager_state.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

// Checks the printed holiday list in two stages. The first tests build menu rows with BuildLines
// and compare the text that HolidayListLines or HolidayListLine makes from them with literal
// lines. The last two call PrintHolidayList on a filled ManagerState and look at Print.Tmp, the
// recording ports and the screen. Banner and SomeHolidays supply the shared expectations and
// records, and the menu has to be built from the same records and year that the list is given.
const std::string kBar(75, '\xC4');

// The ten lines before the first holiday, as they read when no sysop name is configured. Tests
// rely on the positions: index 4 holds the sysop, index 8 the column headings, and holidays start
// at index 10.
std::vector<std::string> Banner() {
    return {
        "[BON]",
        "\xDA" + kBar + "\xBF",
        "\xB3" + std::string(75, ' ') + "\xB3",
        "\xB3                          H O L I D A Y   L I S T                          \xB3",
        "\xB3               Jubilo! v5.2  Holiday Swaps for: Sysop's Name               \xB3",
        "\xB3" + std::string(75, ' ') + "\xB3",
        "\xC0" + kBar + "\xD9",
        "[BOFF]",
        "Date      Name                            Code          On/Off  Author Locked",
        std::string(77, '\xC4'),
    };
}

// One record of each kind, already in the order the tests expect from the menu. The 4 passed for
// Thanksgiving is a weekday, not a day of the month, so its date moves: 11/24 in 2005, 11/26 in
// 2015.
std::vector<HolidayRecord> SomeHolidays() {
    HolidayRecord thanksgiving = Holiday("Thanksgiving", "TURKEY", kHolidayVariable, 11, 4);
    thanksgiving.Week = 4;  // the fourth Thursday
    return {
        Holiday("Christmas", "XMAS", kHolidayConstant, 12, 25, true, true),
        Holiday("Default Screen", "DEFAULT", kHolidayDefault, 0, 0, false, false),
        Holiday("Friday the 13th", "JB3074", kHolidayInternal, 0, 0, true, false),
        thanksgiving,
    };
}

class PrintListTest : public PrintTest {
  protected:
    ManagerState state;  // the holiday editor's records and lines, and no sysop configured
};

TEST_F(PrintListTest, AYearEndingIn05AndThreeFridaysThe13th) {
    struct Case {
        uint16_t year;
        std::vector<std::string> holidayLines;
    };
    // Rows and records differ in number: the Friday the 13th record gives one row in 2005 but
    // three in 2015. The default screen has no date, so its month and day stay blank before the
    // year.
    const Case cases[] = {
        {2005,
         {
             "12/25/05  Christmas                       XMAS           On          Yes",
             "     /05  Default Screen                  DEFAULT        Off         No",
             "05/13/05  Friday the 13th                 JB3074         On          No",
             "11/24/05  Thanksgiving                    TURKEY         On          No",
         }},
        {2015,  // Fridays the 13th in February, March and November
         {
             "12/25/15  Christmas                       XMAS           On          Yes",
             "     /15  Default Screen                  DEFAULT        Off         No",
             "03/13/15  Friday the 13th                 JB3074         On          No",
             "11/13/15  Friday the 13th                 JB3074         On          No",
             "02/13/15  Friday the 13th                 JB3074         On          No",
             "11/26/15  Thanksgiving                    TURKEY         On          No",
         }},
    };
    for (const Case& c : cases) {
        const HolidayArray holidays = ArrayOf(SomeHolidays());
        const std::vector<PickItem> menu = BuildLines(holidays, c.year);
        std::vector<std::string> expected = Banner();
        expected.insert(expected.end(), c.holidayLines.begin(), c.holidayLines.end());
        expected.push_back("");
        // The total counts printed rows, not records: four records give 6 in 2015.
        expected.push_back("[BON]A Total Of " + std::to_string(c.holidayLines.size()) +
                           " Holidays![BOFF]");
        EXPECT_EQ(HolidayListLines(menu, holidays, c.year, ConfigRecord{}), expected) << c.year;
    }
}

TEST_F(PrintListTest, TheColumnsSitUnderTheirHeadings) {
    const std::string heading = Banner()[8];
    // Headings and values start in different columns: On/Off at 57 above a value at 58, Author
    // Locked at 65 above one at 70.
    EXPECT_EQ(heading.find("On/Off") + 1, 57u);
    EXPECT_EQ(heading.find("Author Locked") + 1, 65u);
    HolidayRecord r = Holiday("N", "T", kHolidayConstant, 1, 2, false, true);
    r.HolidayName.Assign(std::string(30, 'n'));
    r.ScreenTitle.Assign(std::string(12, 't'));
    const HolidayArray holidays = ArrayOf({r});
    const std::string line = HolidayListLine(BuildLines(holidays, 1998).at(0), holidays, 1998);
    EXPECT_EQ(line.substr(0, 10), "01/02/98  ");
    EXPECT_EQ(line.substr(10, 32), std::string(30, 'n') + "  ");   // columns 11-42
    EXPECT_EQ(line.substr(42, 15), std::string(12, 't') + "   ");  // 43-57
    EXPECT_EQ(line.substr(57, 12), "Off         ");                // 58-69
    EXPECT_EQ(line.substr(69), "Yes");                             // 70-
    // The list follows the menu's order, whatever it is.
    std::vector<PickItem> menu = BuildLines(ArrayOf(SomeHolidays()), 1998);
    // 1998 also has three Fridays the 13th, so the menu has six rows. After the swap Thanksgiving
    // is at index 10 and Christmas at 10 + 6 - 1 = 15.
    std::swap(menu.front(), menu.back());
    const auto lines = HolidayListLines(menu, ArrayOf(SomeHolidays()), 1998, ConfigRecord{});
    EXPECT_EQ(lines[10].substr(10, 12), "Thanksgiving");
    EXPECT_EQ(lines[10 + menu.size() - 1].substr(10, 9), "Christmas");
}

TEST_F(PrintListTest, TheBannerNamesTheConfiguredSysop) {
    const HolidayArray holidays = ArrayOf(SomeHolidays());
    ConfigRecord config;
    config.SysopName.Assign("Jane Doe");
    const auto lines = HolidayListLines(BuildLines(holidays, 2005), holidays, 2005, config);
    // The padding after the name shrinks or grows with it, keeping the right frame in place: 8
    // characters and 19 spaces fill the same 27 columns as the default name's 12 and 15.
    EXPECT_EQ(
        lines[4],
        "\xB3               Jubilo! v5.2  Holiday Swaps for: Jane Doe                   \xB3");
}

TEST_F(PrintListTest, TheListGoesThroughThePrintJob) {
    state.Today.Year = 2005;
    state.Holidays = ArrayOf(SomeHolidays());
    state.HolidayMenu = BuildLines(state.Holidays, state.Today.Year);
    // Queued before the call because the key is read while PrintHolidayList runs.
    Keys({kKeyEnter});
    PrintHolidayList(state);
    std::string expectedFile;
    for (const std::string& line :
         HolidayListLines(state.HolidayMenu, state.Holidays, 2005, state.Config)) {
        expectedFile += line + "\r\n";
    }
    // Print.Tmp keeps the [BON] and [BOFF] tags and the frame bytes; they are translated only on
    // the way to the port.
    EXPECT_EQ(ReadFile("Print.Tmp"), expectedFile);
    const std::string& sent = ports->sent[0];
    // Epson, plain lines: bold on alone on its line, the frame in plain characters.
    EXPECT_EQ(sent.substr(0, 4),
              "\x1B"
              "E\r\n");
    // 79 is 77 frame characters plus CR and LF, so the next line starts at 4 + 79 = 83.
    EXPECT_EQ(sent.substr(4, 79), "-" + std::string(75, '-') + "-\r\n");
    EXPECT_EQ(sent.substr(83, 79), "|" + std::string(75, ' ') + "|\r\n");
    EXPECT_NE(sent.find("\r\n\x1B"
                        "F\r\nDate      Name"),
              std::string::npos);
    EXPECT_NE(sent.find("\r\n\r\n\x1B"
                        "EA Total"),
              std::string::npos)
        << "the empty line";
    EXPECT_NE(sent.find("\x1B"
                        "EA Total Of 4 Holidays!\x1B"
                        "F\r\n"),
              std::string::npos);
    EXPECT_EQ(sent.find('\xC4'), std::string::npos);
}

TEST_F(PrintListTest, AJobThatCannotStartPrintsNothing) {
    state.Today.Year = 2005;
    state.Holidays = ArrayOf(SomeHolidays());
    state.HolidayMenu = BuildLines(state.Holidays, state.Today.Year);
    // A directory with the work file's name keeps the file from being created, so the job fails
    // before the prompt.
    std::filesystem::create_directory("Print.Tmp");
    PrintHolidayList(state);
    EXPECT_EQ(ports->jobsBegun, 0u);
    EXPECT_FALSE(Shown("Begin Printing"));
}

}  // namespace

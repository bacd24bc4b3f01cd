// swapper --show: a screen's bytes as terminal text, and the choice of a day's screen checked
// against the daily run's own choice.
#include "swapper/show.h"

#include "swapper_fixture.h"

namespace {

using swaptest::SwapperTest;

TEST(ShowScreenText, EscapesKeptOrLeftOutAndCp437AsUtf8) {
    struct Case {
        const char* bytes;
        const char* terminal;
        const char* plain;
    };
    const Case cases[] = {
        {"\x1b[1;31mRed\x1b[0m\r\n", "\x1b[1;31mRed\x1b[0m\r\n", "Red\n"},
        {"\xdb\xb0\xc4 \xe1", "█░─ ß", "█░─ ß"},
        // Control characters show as their glyphs, but for the layout ones.
        {"\x01\x03\x0e\x7f", "☺♥♫⌂", "☺♥♫⌂"},
        {"a\tb\n", "a\tb\n", "a\tb\n"},
        {"a\bb", "a\bb", "a◘b"},
        // A lone CR and a lone ESC: kept for the terminal, glyphs in plain text.
        {"a\rb", "a\rb", "a♪b"},
        {"\x1bx", "\x1bx", "←x"},
        // Cursor moves and parameters of any length are one sequence each.
        {"\x1b[2J\x1b[10;20HX\x1b[K", "\x1b[2J\x1b[10;20HX\x1b[K", "X"},
        // An unfinished sequence at the end is the end.
        {"X\x1b[1;3", "X\x1b[1;3", "X"},
        // The end-of-file mark ends the text: what follows is no part of the screen.
        {"end\x1a\x1b[31mSAUCE", "end", "end"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenText(c.bytes, true), c.terminal) << c.bytes;
        EXPECT_EQ(ScreenText(c.bytes, false), c.plain) << c.bytes;
    }
    // A zero byte is a blank, not the end of the text.
    EXPECT_EQ(ScreenText(std::string_view("a\0b", 3), false), "a b");
}

void SetTarget(SwapList& list, int t, const std::string& name, uint8_t on, uint8_t flag,
               uint8_t sequential, uint8_t last, const std::vector<std::string>& screens) {
    SwapTarget& target = list[static_cast<size_t>(t - 1)];
    target.TargetFileName.Assign(name);
    target.OnOffSwitch = on;
    target.FlaggedForHoliday = flag;
    target.SequenceType = sequential;
    target.LastCopied = last;
    for (size_t k = 0; k < screens.size(); ++k) target.SwapScreens[k].Assign(screens[k]);
}

TodaysHolidayList Holidays(const std::vector<std::string>& titles) {
    TodaysHolidayList list;
    for (const std::string& title : titles) {
        list.Holidays[static_cast<size_t>(list.Count++)].ScreenTitle.Assign(title);
    }
    return list;
}

// The day's choice is the one the daily run makes: every target, with and without holidays.
TEST_F(SwapperTest, ShowChoosesWhatTheRunChooses) {
    SetTarget(*Swaps, 1, "OFFFLAG", 0, 1, 1, 0, {"X.BBS"});
    SetTarget(*Swaps, 2, "FIRST", 1, 1, 1, 2, {"A.BBS", "B.BBS", "C.BBS"});
    SetTarget(*Swaps, 3, "PLAIN", 1, 0, 1, 3, {"A.BBS", "B.BBS", "C.BBS"});
    SetTarget(*Swaps, 5, "SECOND", 1, 1, 1, 0, {"D.BBS"});
    SetTarget(*Swaps, 7, "THIRD", 1, 1, 1, 9, {"E.BBS", "F.BBS"});  // LastCopied past the end
    for (int count = 0; count <= 3; ++count) {
        const std::vector<std::string> all = {"H1.BBS", "H2.BBS", "H3.BBS"};
        const TodaysHolidayList holidays =
            Holidays(std::vector<std::string>(all.begin(), all.begin() + count));
        const SwapList before = *Swaps;
        std::vector<ShownScreens> shown;
        for (int t = 1; t <= kSwapTargetCount; ++t) {
            shown.push_back(ScreensForDay(*Swaps, t, holidays, 1));
        }
        TodaysHolidays = holidays;
        SelectScreens();
        for (int t = 1; t <= kSwapTargetCount; ++t) {
            const ShownScreens& s = shown[static_cast<size_t>(t - 1)];
            const std::string& chosen = TargetChoice[static_cast<size_t>(t - 1)];
            const bool on = before[static_cast<size_t>(t - 1)].OnOffSwitch == 1 &&
                            !before[static_cast<size_t>(t - 1)].SwapScreens[0].Empty();
            EXPECT_EQ(s.names, on ? std::vector<std::string>{chosen} : std::vector<std::string>{})
                << "target " << t << ", " << count << " holidays";
        }
        *Swaps = before;
    }
}

// Days ahead continue the rotation one step a day, as that many daily runs would.
TEST_F(SwapperTest, ShowContinuesTheRotationDayByDay) {
    SetTarget(*Swaps, 4, "SEQ", 1, 0, 1, 2, {"A.BBS", "B.BBS", "C.BBS"});
    for (int64_t days = 1; days <= 7; ++days) {
        const ShownScreens shown = ScreensForDay(*Swaps, 4, TodaysHolidayList{}, days);
        const SwapList before = *Swaps;
        for (int64_t d = 0; d < days; ++d) SelectScreens();
        EXPECT_EQ(shown.names, std::vector<std::string>{TargetChoice[3]}) << days << " days";
        EXPECT_FALSE(shown.holiday);
        EXPECT_FALSE(shown.random);
        *Swaps = before;
    }
}

TEST_F(SwapperTest, ShowListsEveryRandomScreenAndMarksAHoliday) {
    SetTarget(*Swaps, 1, "RAND", 1, 1, 0, 1, {"A.BBS", "B.BBS", "C.BBS"});
    const ShownScreens random = ScreensForDay(*Swaps, 1, TodaysHolidayList{}, 3);
    EXPECT_TRUE(random.random);
    EXPECT_EQ(random.names, (std::vector<std::string>{"A.BBS", "B.BBS", "C.BBS"}));
    const ShownScreens holiday = ScreensForDay(*Swaps, 1, Holidays({"XMAS.SCR"}), 3);
    EXPECT_TRUE(holiday.holiday);
    EXPECT_FALSE(holiday.random);
    EXPECT_EQ(holiday.names, std::vector<std::string>{"XMAS.SCR"});
}

HolidayRecord Holiday(const std::string& title, uint16_t month, uint16_t day,
                      uint8_t type = kHolidayConstant) {
    HolidayRecord r;
    r.HolidayName.Assign(title);
    r.ScreenTitle.Assign(title);
    r.OnOffSwitch = 1;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    return r;
}

std::vector<std::string> Titles(const TodaysHolidayList& list) {
    std::vector<std::string> titles;
    for (int16_t i = 0; i < list.Count; ++i) {
        titles.push_back(list.Holidays[static_cast<size_t>(i)].ScreenTitle.Text());
    }
    return titles;
}

// The holidays of a day are the run's own on that day, in that day's year: a fixed date and
// a Friday the 13th (November 2026; November 13, 2027 is a Saturday).
TEST_F(SwapperTest, ShowFindsTheHolidaysTheRunFindsOnThatDay) {
    const std::vector<HolidayRecord> records = {
        Holiday("XMAS.SCR", 12, 25), Holiday("JB3074.BBS", 0, 0, kHolidayInternal),
        Holiday("NOV13.BBS", 11, 13), Holiday("OFF.BBS", 0, 0, kHolidayDefault)};
    std::string bytes(records.size() * kHolidayRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * 64);
    }
    swaptest::WriteFile(kHolidayFileName, bytes);
    const CalendarDate days[] = {{2026, 12, 25}, {2026, 11, 13}, {2027, 11, 13}, {2026, 6, 10}};
    for (const CalendarDate& day : days) {
        const std::vector<std::string> shown = Titles(HolidaysOn(day));
        CurrentYear = day.Year;
        Today = SwapperToday{day.Year, day.Month, day.Day, DayOfWeek(day)};
        FindTodaysHolidays();
        EXPECT_EQ(shown, Titles(TodaysHolidays)) << day.Year << "-" << day.Month << "-" << day.Day;
    }
    EXPECT_EQ(Titles(HolidaysOn({2026, 11, 13})),
              (std::vector<std::string>{"JB3074.BBS", "NOV13.BBS"}));
    EXPECT_EQ(Titles(HolidaysOn({2027, 11, 13})), std::vector<std::string>{"NOV13.BBS"});
}

}  // namespace

namespace {

// Day after day the run's choices, holidays included, end where the shown day's choice says:
// a day on which a flagged target gets a holiday screen does not move its rotation on.
TEST_F(SwapperTest, ShowFollowsTheRunsAcrossHolidays) {
    const std::vector<HolidayRecord> records = {
        Holiday("JUN12.BBS", 6, 12), Holiday("JUN14.BBS", 6, 14), Holiday("JUN14B.BBS", 6, 14)};
    std::string bytes(records.size() * kHolidayRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * 64);
    }
    swaptest::WriteFile(kHolidayFileName, bytes);
    SetTarget(*Swaps, 1, "FIRST", 1, 1, 1, 1, {"A.BBS", "B.BBS", "C.BBS"});
    SetTarget(*Swaps, 2, "SECOND", 1, 1, 1, 0, {"D.BBS", "E.BBS", "F.BBS", "G.BBS"});
    const SwapList start = *Swaps;
    const CalendarDate today{2026, 6, 10};
    for (int64_t days = 1; days <= 8; ++days) {
        *Swaps = start;
        CalendarDate day = today;
        for (int64_t d = 1; d <= days; ++d) {
            AddDays(day, 1);
            TodaysHolidays = HolidaysOn(day);
            SelectScreens();
        }
        for (int t = 1; t <= 2; ++t) {
            const ShownScreens shown =
                ScreensForDay(start, t, HolidaysOn(day), RotationSteps(start, t, today, days));
            EXPECT_EQ(shown.names,
                      std::vector<std::string>{TargetChoice[static_cast<size_t>(t - 1)]})
                << "target " << t << ", " << days << " days";
        }
    }
    // Two holidays on June 14 go to both targets; one on June 12 to the first only.
    EXPECT_EQ(RotationSteps(start, 1, today, 4), 2);
    EXPECT_EQ(RotationSteps(start, 2, today, 4), 3);
}

}  // namespace

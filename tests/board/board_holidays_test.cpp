// Tests of the holiday lines of the board description: the bytes they give compared with what
// the holiday editor itself writes for the same change, the editor's refusals and date checks,
// the limit of 700 records, "holidays with-screens", and random databases written as record
// lines and read back to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "data/calendar.h"
#include "data/holiday_edits.h"
#include "tests/manager/holiday_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The record count is rounded down, so bytes left over behind the last whole record stay in bytes
// and size but are not counted: one record and one more byte give a count of 1. The size is
// narrowed to 16 bits, so it is true only up to 65535 bytes.
HolidayArray ArrayOf(const Bytes& bytes) {
    HolidayArray a;
    a.bytes = bytes;
    a.size = static_cast<uint16_t>(bytes.size());
    a.count = static_cast<uint16_t>(bytes.size() / kHolidayRecordSize);
    return a;
}

// The file is read anew from the build folder at each call, so a test can change the bytes it gets
// without another test seeing that.
Bytes Supplied() {
    return holidaytest::ReadFile(JUBILO_BINARY_DIR "/share/JUBILO.DAT");
}

// The record number (1-based) of the holiday named Name in Bytes.
uint16_t Numbered(const Bytes& bytes, const std::string& name) {
    const HolidayArray a = ArrayOf(bytes);
    // The name is compared exactly, case included, and the first of several equal names wins.
    for (uint16_t n = 1; n <= a.count; ++n)
        if (GetHoliday(a, n).HolidayName.Text() == name) return n;
    // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned:
    // 0, which is no record number, as these start at 1.
    ADD_FAILURE() << "no holiday " << name;
    return 0;
}

// A board whose JUBILO.DAT is there or not, and whose screens are all missing.
board::HolidayBoard Board(bool fileThere) {
    // With every screen missing, a test whose outcome hangs on screens has to put its own function
    // in place of this one.
    board::HolidayBoard board;
    board.fileThere = fileThere;
    board.screens = [](const std::string& name) { return BoardScreen{ScreenState::Missing, name}; };
    return board;
}

// The year the holiday lines' days are checked in, unless a test says otherwise: a common year.
constexpr uint16_t kYear = 2026;

// Text put into Database, its days checked in Year; the problems as "LINE: text".
std::vector<std::string> Apply(const std::string& text, Bytes& database,
                               const board::HolidayBoard& board = Board(true),
                               uint16_t year = kYear) {
    // Reading and applying add to one list of problems. A problem in reading stops the work before
    // Database is touched, so a line that does not parse changes nothing.
    std::vector<board::Problem> problems;
    std::istringstream in(text);
    const board::Description d = board::ReadDescription(in, year, problems);
    if (problems.empty()) {
        HolidayArray a = ArrayOf(database);
        board::ApplyHolidays(d, a, board, problems);
        // The bytes are taken over even when ApplyHolidays reported problems, so a change made in
        // spite of a refusal would show in Database. Size and count are not handed back: ArrayOf
        // works them out again from the bytes.
        database = a.bytes;
    }
    std::vector<std::string> shown;
    for (const auto& p : problems) shown.push_back(std::to_string(p.line) + ": " + p.text);
    return shown;
}

// The holiday editor on a folder holding the supplied database, in 2026.
class AsTheEditor : public holidaytest::HolidayEditorTest {
  protected:
    // The file has to be written before the menu is built from it. The bytes returned are those
    // from before any edit, from which the test makes the same change through the board
    // description. The check is an EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    Bytes OpenSupplied() {
        const Bytes bytes = Supplied();
        holidaytest::WriteFile(kHolidayFileName, bytes);
        EXPECT_TRUE(BuildHolidayMenu(state));
        return bytes;
    }
    // This reads the file back from disk, so a comparison with it covers what the editor saved and
    // not only what it holds in memory.
    Bytes File() const { return holidaytest::ReadFile(kHolidayFileName); }
};

// Each holiday is made twice from the same starting bytes, once by keys typed into the editor and
// once by a description line, and the two files must agree byte for byte.
TEST_F(AsTheEditor, AHolidayOfOnesOwnIsAddedAsTheEditorAddsIt) {
    struct Case {
        const char* line;
        std::vector<uint16_t> keys;  // after the name and the title
        const char* name;
        const char* title;
        const char* day;  // typed into the day prompt after the keys, when there is one
        // The shift is typed in every case, so a line that leaves it out, as Pascha's does, has
        // "0" here.
        const char* shift;
    };
    const Case cases[] = {
        // Constant, March (3rd item), day 17, shift 1, Yes.
        {"holiday \"Kappa Day\" on constant 03/17 shift 1 kappa.scr",
         {kKeyEnter, kKeyDown, kKeyDown, kKeyEnter},
         "Kappa Day",
         "kappa.scr",
         "17",
         "1"},
        // Variable, March, Monday, the 2nd week, shift -2, Yes.
        {"holiday \"Gamma Day\" on variable march MONDAY 2nd shift -2 \"gam ma.scr\"",
         {kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter, kKeyDown,
          kKeyEnter},
         "Gamma Day",
         "gam ma.scr",
         nullptr,
         "-2"},
        // Easter (3rd type), shift 39, Yes.
        {"holiday Ascension on easter shift 39 ascend.scr",
         {kKeyDown, kKeyDown, kKeyEnter},
         "Ascension",
         "ascend.scr",
         nullptr,
         "39"},
        // Orthodox Easter, no shift.
        {"holiday Pascha on orthodox-easter PASCHA.SCR",
         {kKeyDown, kKeyDown, kKeyDown, kKeyEnter},
         "Pascha",
         "PASCHA.SCR",
         nullptr,
         "0"},
        // Weekday after (the last type), June, Saturday, on or after the 20th, shift -1.
        {"holiday \"Midsummer Eve\" on weekday-after 6/20 Saturday shift -1 midsumr.scr",
         {kKeyEnd, kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd,
          kKeyEnter},
         "Midsummer Eve",
         "midsumr.scr",
         "20",
         "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Bytes before = OpenSupplied();
        // All the input is queued before AddHoliday runs and is used up in this order: name,
        // title, the choice of type and date, the day where one is asked for, and the shift. A key
        // too many or too few would move every later answer to the wrong prompt.
        backend->PushText(c.name);
        backend->PushKey(kKeyEnter);
        backend->PushText(c.title);
        backend->PushKey(kKeyEnter);
        for (uint16_t k : c.keys) backend->PushKey(k);
        if (c.day != nullptr) {
            backend->PushText(c.day);
            backend->PushKey(kKeyEnter);
        }
        backend->PushText(c.shift);
        // The first Enter ends the shift, the second answers Yes.
        Keys({kKeyEnter, kKeyEnter});
        ASSERT_TRUE(AddHoliday(state));
        // The line starts from the bytes of before the edit; started from the editor's file, it
        // would meet the holiday the editor has just added.
        Bytes tool = before;
        ASSERT_TRUE(Apply(c.line, tool).empty());
        ASSERT_EQ(tool.size(), before.size() + kHolidayRecordSize);
        const HolidayArray made = ArrayOf(tool);
        // The new record is the last one, so its number is the count. It is compared by itself
        // first, and with EXPECT, so that a difference shows as a record as well as in the
        // comparison of the whole file below.
        EXPECT_EQ(GetHoliday(made, made.count), GetHoliday(ArrayOf(File()), made.count));
        EXPECT_EQ(tool, File());
        // The next case builds its menu anew from a freshly written file, so this one is given up
        // first.
        FreeHolidayMenu(state);
    }
}

TEST_F(AsTheEditor, ASwitchIsSetAsTheEditorTogglesIt) {
    // Christmas Day is author-locked: the form still toggles its switch (item 4), OK, Yes.
    const Bytes before = OpenSupplied();
    const uint16_t n = Numbered(before, "Christmas Day");
    // Three times Down leads from the first item to the fourth and Enter toggles it; End goes to
    // OK, and the last two Enters choose it and answer Yes.
    Keys({kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter});
    EditHoliday(state, n, 0);
    Bytes tool = before;
    ASSERT_TRUE(Apply("holiday \"CHRISTMAS day\" off\n", tool).empty());
    EXPECT_EQ(tool, File());
    // Without this check the test would also pass if neither the editor nor the line had changed
    // anything.
    EXPECT_NE(tool, before);
}

// Record N of Bytes with its switch byte set to On.
Bytes Switched(Bytes bytes, uint16_t n, uint8_t on) {
    // Records are numbered from 1 but lie from offset 0, so record 1 starts at 0 and record 3 at
    // twice the record size. Bytes came by value, so the caller's copy keeps its old switch.
    bytes[(n - 1u) * kHolidayRecordSize + holiday_layout::kOnOffSwitch] = on;
    return bytes;
}

TEST(BoardHolidays, SwitchesOneOrAllByNameInAnyCase) {
    const Bytes supplied = Supplied();
    const HolidayArray a = ArrayOf(supplied);
    Bytes allOff = supplied;
    for (uint16_t n = 1; n <= a.count; ++n) allOff = Switched(allOff, n, 0);
    const uint16_t easter = Numbered(supplied, "Easter Sunday");

    struct Case {
        std::string text;
        Bytes expected;
    };
    // The statements work in the order of their lines: in the second case Easter Sunday comes back
    // on because its line follows the one that switches all off. The third case gives the supplied
    // bytes back only because every supplied holiday is switched on with the value 1.
    const Case cases[] = {
        {"holidays off\n", allOff},
        {"holidays OFF\nholiday \"easter SUNDAY\" on\n", Switched(allOff, easter, 1)},
        {"holidays off\nholidays on\n", supplied},
        {"holiday \"Easter Sunday\" on\n", supplied},  // on already: not a byte changes
    };
    for (const Case& c : cases) {
        Bytes database = supplied;
        EXPECT_TRUE(Apply(c.text, database).empty()) << c.text;
        EXPECT_EQ(database, c.expected) << c.text;
    }

    // A switch byte of another value is off to every reader: "off" keeps it, "on" makes it 1.
    Bytes odd = Switched(supplied, easter, 7);
    Bytes database = odd;
    ASSERT_TRUE(Apply("holiday \"Easter Sunday\" off\n", database).empty());
    EXPECT_EQ(database, odd);
    // The switch goes from 7 to 1, the value it has in the supplied file, so the whole database
    // must equal that file again.
    ASSERT_TRUE(Apply("holiday \"Easter Sunday\" on\n", database).empty());
    EXPECT_EQ(database, supplied);
}

TEST(BoardHolidays, RefusesWhatTheEditorRefuses) {
    Bytes full;
    for (int i = 0; i < kMaxHolidays; ++i) {
        const Bytes one = holidaytest::Encode(
            {holidaytest::Holiday("H" + std::to_string(i), "H.SCR", {.month = 1, .day = 1})});
        // The records are encoded one by one and joined, which gives a database at the limit with
        // the names H0 to H699. The name H700 used below is therefore a new holiday, not a change
        // of one already there.
        full.insert(full.end(), one.begin(), one.end());
    }
    struct Case {
        std::string line;
        std::string problem;
        Bytes database;
    };
    const Bytes supplied = Supplied();
    const Case cases[] = {
        {"holiday Nobody on", "2: no holiday is named \"Nobody\"", supplied},
        {"holiday \"Easter Sunday\" on constant 04/05 EASTER.SCR",
         "2: \"Easter Sunday\": Unable to edit an internal holiday! Only its switch can be set "
         "(holiday NAME on|off)",
         supplied},
        {"holiday \"new year's day\" off variable january monday 1st NEWYEAR.SCR",
         "2: \"new year's day\": Unable to edit holiday. Author lock! Only its switch can be set "
         "(holiday NAME on|off)",
         supplied},
        {"holiday Leap on constant 02/29 LEAP.SCR", "2: Valid days in February are 1 thru 28!",
         supplied},
        {"holiday Late on constant 04/31 LATE.SCR", "2: Valid days in April are 1 thru 30!",
         supplied},
        {"holiday Odd on constant 13/01 ODD.SCR", "2: \"13/01\": there is no month 13 (MM/DD)",
         supplied},
        {"holiday Odd on constant 1-1 ODD.SCR", "2: constant takes its date as MM/DD, not \"1-1\"",
         supplied},
        {"holiday Odd on variable may funday 1st ODD.SCR",
         "2: \"funday\" is no weekday: sunday to saturday", supplied},
        {"holiday Odd on variable may sunday 5th ODD.SCR",
         "2: \"5th\" is no week: 1st, 2nd, 3rd, 4th or last", supplied},
        {"holiday Odd on constant 01/01 shift 128 ODD.SCR",
         "2: shift takes a number of days -128 to 127, not \"128\"", supplied},
        {"holiday Odd on constant 01/01", "2: the holiday's screen is missing after its date",
         supplied},
        {"holiday Odd on constant 01/01 *.SCR", "2: screen \"*.SCR\" is refused by the swapper",
         supplied},
        {"holiday New Year's Day off",
         "2: holiday New: \"Year's\" is neither on nor off (a name with blanks is quoted: \"New "
         "Year's Day\")",
         supplied},
        {"holiday Mid on weekday-after 02/29 monday M.SCR",
         "2: Valid days in February are 1 thru 28!", supplied},
        {"holiday Mid on weekday-after 06/20 funday M.SCR",
         "2: \"funday\" is no weekday: sunday to saturday", supplied},
        {"holiday Mid on weekday-after 6-20 saturday M.SCR",
         "2: weekday-after takes its date as MM/DD, not \"6-20\"", supplied},
        {"holiday Mid on weekday-after 06/20 M.SCR",
         "2: \"M.SCR\" is no weekday: sunday to saturday", supplied},
        {"holiday Mid on weekday-after 06/20",
         "2: weekday-after takes MM/DD WEEKDAY (06/20 saturday)", supplied},
        {"holiday Asc on easter", "2: the holiday's screen is missing after its date", supplied},
        {"holiday Asc on easter 39 ASC.SCR",
         "2: \"ASC.SCR\" after the screen: the screen is the last word", supplied},
        {"holidays from D",
         "2: holidays from takes a country's two-letter code (holidays from DE), not \"D\"",
         supplied},
        {"holidays from", "2: holidays from takes a country's two-letter code (holidays from DE)",
         supplied},
        {"holiday H700 on constant 01/01 H.SCR", "2: " + std::string(kFullDatabaseRefusal), full},
        {"holidays on", "2: there are no holidays to switch: JUBILO.DAT holds none", {}},
    };
    for (const Case& c : cases) {
        // Apply writes into the database it is given, so it works on a copy and the case stays as
        // it is.
        Bytes database = c.database;
        // The whole list is compared, so a second problem reported for the same line would fail
        // the test as well.
        EXPECT_EQ(Apply("sysop Jo\n" + c.line + "\n", database),
                  std::vector<std::string>{c.problem});
    }
    // The day the current year has: February 29 in a leap year; and the 700th record still goes in.
    Bytes database = supplied;
    // The same line was refused above for 2026; 2028 is a leap year, so its February has the 29th.
    EXPECT_TRUE(
        Apply("holiday Leap on constant 02/29 LEAP.SCR\n", database, Board(true), 2028).empty());
    // Cutting off the last record takes H699 away and leaves 699, so the line adds a new holiday
    // under that name and brings the size back to that of the full database.
    Bytes almost(full.begin(), full.end() - kHolidayRecordSize);
    EXPECT_TRUE(Apply("holiday H699 on constant 01/01 H.SCR\n", almost).empty());
    EXPECT_EQ(almost.size(), full.size());
}

TEST(BoardHolidays, RedefinesAHolidayAsTheEditorsFormDoes) {
    // An unlocked Variable holiday with a Day whose high byte is set, reserved bytes, and an
    // incomplete record behind it.
    HolidayRecord zulu = holidaytest::Holiday(
        "Zulu Day", "ZULU.SCR", {.type = kHolidayVariable, .month = 6, .day = 0x0203, .week = 4});
    // Reserved bytes other than zero show whether a change of the holiday carries them along; were
    // they zero, a record built from scratch would look the same.
    zulu.HolidayReserved.fill(9);
    Bytes database = holidaytest::Encode({zulu});
    database.push_back(0x55);
    // To Constant: the day prompt edits the low byte of Day; Week stays; the tail stays.
    HolidayRecord constant = zulu;
    constant.HolidayType = kHolidayConstant;
    constant.Month = 7;
    // Day was 0x0203. The 4 of 7/4 replaces only the low byte, 03, and the high byte 02 stays,
    // which gives 0x0204.
    constant.Day = 0x0204;
    constant.Shift = -1;
    constant.OnOffSwitch = 0;
    // The line spells the title z.scr and the record is expected to hold it in capitals. It is
    // assigned on the copy of the old record, so whatever Assign leaves behind the shorter title
    // is expected too.
    constant.ScreenTitle.Assign("Z.SCR");
    Bytes expected = holidaytest::Encode({constant});
    expected.push_back(0x55);
    ASSERT_TRUE(Apply("holiday \"zulu day\" off constant 7/4 shift -1 z.scr\n", database).empty());
    EXPECT_EQ(database, expected);
    // A new holiday goes over the incomplete record, as the editor appends.
    ASSERT_TRUE(Apply("holiday Other on variable 5 sunday last O.SCR\n", database).empty());
    // The database was one record and one byte long. Two whole records and nothing more show that
    // the new record took the place of the stray byte instead of following it.
    ASSERT_EQ(database.size(), 2u * kHolidayRecordSize);
    // In a Variable holiday Day holds the weekday, with Sunday as 0, and Week holds the week, with
    // "last" as 5; so "5 sunday last" becomes month 5, day 0, week 5.
    const HolidayRecord other = GetHoliday(ArrayOf(database), 2);
    EXPECT_EQ(other,
              holidaytest::Holiday("Other", "O.SCR",
                                   {.type = kHolidayVariable, .month = 5, .day = 0, .week = 5}));
}

TEST(BoardHolidays, RedefinesAHolidayAsAnotherTypeAsTheFormDoes) {
    // The fields a type does not use stay as they were; Weekday after takes all three.
    const HolidayRecord zulu = holidaytest::Holiday(
        "Zulu Day", "ZULU.SCR", {.type = kHolidayConstant, .month = 6, .day = 21, .week = 3});
    struct Case {
        const char* line;
        HolidayRecord expected;
    };
    // Easter changes only the type and the shift, so month 6, day 21 and week 3 stay though
    // nothing in the line names them. Weekday after keeps the weekday in Day and the day of the
    // month in Week: 05/18 monday becomes month 5, day 1, week 18.
    const Case cases[] = {
        {"holiday \"Zulu Day\" on easter shift 39 ZULU.SCR",
         holidaytest::Holiday(
             "Zulu Day", "ZULU.SCR",
             {.type = kHolidayEaster, .month = 6, .day = 21, .week = 3, .shift = 39})},
        {"holiday \"Zulu Day\" on weekday-after 05/18 monday ZULU.SCR",
         holidaytest::Holiday("Zulu Day", "ZULU.SCR",
                              {.type = kHolidayWeekdayAfter, .month = 5, .day = 1, .week = 18})},
    };
    for (const Case& c : cases) {
        Bytes database = holidaytest::Encode({zulu});
        ASSERT_TRUE(Apply(c.line, database).empty()) << c.line;
        EXPECT_EQ(GetHoliday(ArrayOf(database), 1), c.expected) << c.line;
    }
}

// The holidays of a set text, read as a shipped set is read.
std::vector<HolidayRecord> Set(const std::string& text) {
    std::istringstream in(text);
    std::vector<HolidayRecord> records;
    std::string why;
    // The reason is printed when the set is refused, so a mistake in a test's own set text shows
    // here and not as a puzzling difference later.
    EXPECT_TRUE(board::ReadHolidaySet(in, kYear, records, why)) << why;
    return records;
}

// Database with the holiday statements of Text applied, "holidays from XX" taking Sets[XX].
std::vector<std::string> ApplyWithSets(const std::string& text, Bytes& database,
                                       const std::map<std::string, std::string>& sets) {
    std::vector<board::Problem> problems;
    std::istringstream in(text);
    // Reading a description only notes the code of each set. The records are filled in here from
    // the test's texts, and this must come before ApplyHolidays, which works with them. The lookup
    // is case-sensitive and throws for a code that is not in the map, so "holidays from de" finds
    // "DE" only because the reader has put the code in capitals.
    board::Description d = board::ReadDescription(in, kYear, problems);
    for (board::HolidayStatement& s : d.holidays)
        if (s.kind == board::HolidayStatement::Kind::AddSet) s.setRecords = Set(sets.at(s.set));
    if (problems.empty()) {
        HolidayArray a = ArrayOf(database);
        board::HolidayBoard board = Board(true);
        // The board is given the same year the lines and the sets were read in, so that all dates
        // in the run belong to one year.
        board.year = kYear;
        board::ApplyHolidays(d, a, board, problems);
        database = a.bytes;
    }
    std::vector<std::string> shown;
    for (const auto& p : problems) shown.push_back(std::to_string(p.line) + ": " + p.text);
    return shown;
}

// The names come in record order with repeated ones kept, so a test can tell both what was added
// and where.
std::vector<std::string> Names(const Bytes& bytes) {
    std::vector<std::string> names;
    const HolidayArray a = ArrayOf(bytes);
    for (uint16_t n = 1; n <= a.count; ++n) names.push_back(GetHoliday(a, n).HolidayName.Text());
    return names;
}

TEST(BoardHolidays, ASetAddsTheHolidaysNotThereByNameAndDate) {
    // A holiday counts as already there only when name and date both match, the name in any case.
    // So Mother's Day and Boxing Day, which match in just one of the two, are added beside the
    // supplied ones, while Good Friday and Christmas Day are not.
    const std::map<std::string, std::string> sets = {
        {"DE",
         "# Germany\n"
         "holiday \"Good Friday\" off easter shift -2 GOODFRI.SCR\n"  // the internal one's date
         "holiday \"christmas day\" off constant 12/25 XMAS.SCR\n"    // in any case
         "holiday \"Whit Monday\" off easter shift 50 WHITMON.SCR\n"
         "holiday \"Mother's Day\" off constant 05/10 MOTHERS.SCR\n"  // a name on another date
         "holiday \"Boxing Day\" off constant 12/25 XMAS2.SCR\n"},    // a date by another name
        {"AT",
         "holiday \"Whit Monday\" off easter shift 50 PFINGST.SCR\n"
         "holiday \"Assumption Day\" off constant 08/15 ASSUMPT.SCR\n"},
    };
    const Bytes supplied = Supplied();
    Bytes database = supplied;
    // The first statement adds three holidays and the repeated one none, since they are there by
    // then. AT adds only Assumption Day, because its Whit Monday has the name and date of the one
    // from DE. That makes the four expected below.
    ASSERT_TRUE(
        ApplyWithSets("holidays from de\nholidays from DE\nholidays from AT\n", database, sets)
            .empty());
    const std::vector<std::string> names = Names(database);
    // This has to be an ASSERT: the lines below step back four names from the end, which needs at
    // least that many.
    ASSERT_EQ(names.size(), Names(supplied).size() + 4);
    EXPECT_EQ(
        std::vector<std::string>(names.end() - 4, names.end()),
        (std::vector<std::string>{"Whit Monday", "Mother's Day", "Boxing Day", "Assumption Day"}));
    // Added as the set has them, switched off, after the supplied records left as they were.
    EXPECT_TRUE(std::equal(supplied.begin(), supplied.end(), database.begin()));
    // The first record added comes right after the supplied ones. Its screen is WHITMON.SCR from
    // DE, so the later set with PFINGST.SCR did not overwrite it.
    const HolidayRecord whit = GetHoliday(ArrayOf(database), ArrayOf(supplied).count + 1);
    EXPECT_EQ(whit, holidaytest::Holiday("Whit Monday", "WHITMON.SCR",
                                         {.type = kHolidayEaster, .shift = 50, .on = 0}));
}

TEST(BoardHolidays, ASetThatDoesNotFitAddsNothing) {
    const std::string set =
        "holiday One off constant 01/02 ONE.SCR\nholiday Two off constant 01/03 TWO.SCR\n";
    std::vector<HolidayRecord> records;
    for (int i = 0; i < kMaxHolidays - 1; ++i)
        records.push_back(
            holidaytest::Holiday("H" + std::to_string(i), "H.SCR", {.month = 1, .day = 1}));
    // This is one record short of the limit, so of the set's two holidays only one would fit.
    const Bytes almost = holidaytest::Encode(records);
    Bytes database = almost;
    EXPECT_EQ(ApplyWithSets("sysop Jo\nholidays from NO\n", database, {{"NO", set}}),
              std::vector<std::string>{"2: holidays from NO: 2 holidays of the set are not in "
                                       "JUBILO.DAT, which has room for 1 more (it holds at most "
                                       "700): none added"});
    // A set goes in whole or not at all: the one holiday there was room for must not have been
    // added either.
    EXPECT_EQ(database, almost);
    // One of them there already: the other fits.
    records.back() = holidaytest::Holiday("TWO", "T.SCR", {.month = 1, .day = 3});
    // The last record now has the name and date of the set's second holiday, with the name in
    // capitals. Only One is still new, and it takes the last free place.
    database = holidaytest::Encode(records);
    EXPECT_TRUE(ApplyWithSets("holidays from NO\n", database, {{"NO", set}}).empty());
    EXPECT_EQ(Names(database).back(), "One");
    EXPECT_EQ(database.size(), size_t{kMaxHolidays} * kHolidayRecordSize);
}

TEST(BoardHolidays, ASetHoldsHolidaysOfTheirOwnOnly) {
    struct Case {
        const char* text;
        const char* why;
    };
    const char* only =
        "a holiday set holds holidays of their own only (holiday NAME on|off DATE SCREEN)";
    const Case cases[] = {
        {"# a set\nholiday A off easter A.SCR\nholidays off\n", "3: "},
        {"holiday A off\n", "1: "},
        {"sysop Jo\n", "1: "},
        {"\nholiday A off constant 02/30 A.SCR\n", "2: Valid days in February are 1 thru 28!"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<HolidayRecord> records;
        std::string why;
        EXPECT_FALSE(board::ReadHolidaySet(in, kYear, records, why)) << c.text;
        const std::string expected = c.why;
        // An expectation of three characters is just a line number such as "3: ", and the shared
        // refusal is added to it; a longer one is already the whole message.
        EXPECT_EQ(why, expected.size() == 3 ? expected + only : expected);
    }
}

TEST(BoardHolidays, WithScreensSwitchesOnExactlyTheHolidaysWhoseScreenIsThere) {
    Bytes database = holidaytest::Encode({
        holidaytest::Holiday("A", "A.SCR", {.on = 0}),
        holidaytest::Holiday("B", "B.SCR", {.on = 1}),
        holidaytest::Holiday("C", "C.SCR", {.on = 2}),
    });
    board::HolidayBoard board = Board(true);
    board.screens = [](const std::string& name) {
        return BoardScreen{name == "A.SCR" ? ScreenState::There : ScreenState::Missing, name};
    };
    // A goes from 0 to 1 as its screen is there, and B from 1 to 0 as its screen is not. C's
    // screen is missing too, but its switch value 2 already counts as off and is kept.
    ASSERT_TRUE(Apply("holidays with-screens\n", database, board).empty());
    const HolidayArray a = ArrayOf(database);
    EXPECT_EQ(GetHoliday(a, 1).OnOffSwitch, 1);
    EXPECT_EQ(GetHoliday(a, 2).OnOffSwitch, 0);
    EXPECT_EQ(GetHoliday(a, 3).OnOffSwitch, 2);  // off already
    // When the screens cannot be looked up the statement is refused, even though the function
    // above would still give an answer for each name.
    board.screensUnknown = "the screen folder S:\\ cannot be reached";
    EXPECT_EQ(Apply("holidays with-screens\n", database, board),
              std::vector<std::string>{"1: holidays with-screens cannot tell which screens are "
                                       "there: the screen folder S:\\ cannot be reached"});
}

// A random database: records of random bytes (names, titles, odd switch, lock and type values,
// reserved bytes), some of them ordinary, and at times an incomplete last record.
Bytes RandomDatabase(std::mt19937& random) {
    // This gives a number from 0 to n - 1. n must be at least 1, since for 0 the upper bound would
    // wrap round to the largest size_t.
    auto below = [&random](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    // One database in four has at most two records, so that empty and tiny ones turn up often; the
    // others have up to 59.
    const size_t records = below(4) == 0 ? below(3) : below(60);
    Bytes bytes(records * kHolidayRecordSize);
    for (auto& b : bytes) b = static_cast<uint8_t>(below(256));
    HolidayArray a = ArrayOf(bytes);
    for (uint16_t n = 1; n <= a.count; ++n) {
        // About half the records keep their wholly random bytes. The others are built field by
        // field below, with values that are mostly ordinary or just past the edge.
        if (below(2) == 0) continue;  // all random
        HolidayRecord r;
        std::string name(below(31), 'x');
        // The characters run from 0x20 to 0xFF, so names hold blanks, quotes and bytes above
        // ASCII, which a record line has to carry through unchanged.
        for (char& c : name) c = static_cast<char>(0x20 + below(0xE0));
        r.HolidayName.Assign(name);
        r.ScreenTitle.Assign(below(5) == 0 ? "" : "T" + std::to_string(n) + ".SCR");
        // The ranges reach a little past what a real date has: months 0 to 13, days 0 to 32, weeks
        // 0 to 6. The shift takes all 256 values of its byte.
        r.HolidayType = static_cast<uint8_t>(below(8));
        r.Month = static_cast<uint16_t>(below(14));
        r.Day = static_cast<uint16_t>(below(33));
        r.Week = static_cast<uint16_t>(below(7));
        r.Shift = static_cast<int8_t>(below(256));
        r.AuthorLock = static_cast<uint8_t>(below(3));
        r.OnOffSwitch = static_cast<uint8_t>(below(3));
        if (below(3) == 0) r.HolidayReserved[below(10)] = static_cast<uint8_t>(below(256));
        PutHoliday(a, n, r);
    }
    if (below(3) == 0) {
        // From 1 to 63 bytes are added behind the last whole record. Only the bytes are returned,
        // so the size and count in the array need not follow.
        for (size_t k = 1 + below(63); k > 0; --k)
            a.bytes.push_back(static_cast<uint8_t>(below(256)));
    }
    return a.bytes;
}

TEST(BoardHolidays, RecordLinesGiveTheDatabaseBackByteForByte) {
    // The fixed seed gives the same databases in every run with the same standard library, so the
    // round named in a failure can be run again.
    std::mt19937 random(18);
    for (int round = 1; round <= 300; ++round) {
        const Bytes original = RandomDatabase(random);
        const std::string text = board::WriteHolidays(ArrayOf(original));
        // Into an empty folder, and over a database of the same bytes.
        for (const Bytes& start : {Bytes{}, original}) {
            Bytes database = start;
            // The board's file counts as there only when the starting bytes are not empty. Over a
            // database of the same bytes the lines must replace what is there, not add to it, or
            // the result would be too long. The first problem is read for the message only when
            // the check fails, so an empty list is never indexed.
            const auto problems = Apply(text, database, Board(!start.empty()));
            ASSERT_TRUE(problems.empty()) << "round " << round << ": " << problems[0] << "\n"
                                          << text;
            ASSERT_EQ(database, original) << "round " << round << "\n" << text;
        }
    }
}

TEST(BoardHolidays, RecordLinesSayTheRecordPlainly) {
    const Bytes supplied = Supplied();
    const HolidayArray a = ArrayOf(supplied);
    EXPECT_EQ(board::RecordLine(GetHoliday(a, Numbered(supplied, "Easter Sunday"))),
              "record \"Easter Sunday\" on internal EASTER.SCR locked");
    // The first Monday of November with a shift of 1 is the Tuesday after it: in 2026 that Monday
    // is the 2nd, so the day is the 3rd.
    EXPECT_EQ(board::RecordLine(GetHoliday(a, Numbered(supplied, "Election Day"))),
              "record \"Election Day\" on variable november monday 1st shift 1 ELECTION.SCR "
              "locked");
    struct Case {
        HolidayRecord record;
        const char* line;
    };
    // What the date form of a type cannot say follows the screen as a name and a value, as month=4
    // day=2 does for Pascha. Values with no word of their own are written as numbers: weekday 9
    // and day 300 stay 9 and 300, so that the line can give the same record back.
    const Case cases[] = {
        {holidaytest::Holiday("Ascension", "ASCEND.SCR", {.type = kHolidayEaster, .shift = 39}),
         "record Ascension on easter shift 39 ASCEND.SCR"},
        {holidaytest::Holiday("Pascha", "P.SCR",
                              {.type = kHolidayOrthodoxEaster, .month = 4, .day = 2, .on = 0}),
         "record Pascha off orthodox-easter P.SCR month=4 day=2"},
        {holidaytest::Holiday(
             "Midsummer", "M.SCR",
             {.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 20, .shift = -1}),
         "record Midsummer on weekday-after 06/20 saturday shift -1 M.SCR"},
        {holidaytest::Holiday("Odd", "O.SCR",
                              {.type = kHolidayWeekdayAfter, .month = 13, .day = 9, .week = 300}),
         "record Odd on weekday-after 13/300 9 O.SCR"},
        {holidaytest::Holiday("Odd", "O.SCR", {.type = 7, .week = 2}),
         "record Odd on default O.SCR type=7 week=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(board::RecordLine(c.record), c.line);
    // A name renamed shorter in the editor keeps its old characters behind the length.
    HolidayRecord r = holidaytest::Holiday("Zulu Day", "Z", {.month = 6, .day = 1, .on = 7});
    r.HolidayName.Assign("Zed");
    // The first byte, 03, is the length; 5a6564 is "Zed" and 7520446179 is "u Day", the rest of
    // the old name. The switch value 7 reads as off, so the line says off and adds switch=7 to
    // keep the byte.
    EXPECT_EQ(board::RecordLine(r),
              "record Zed off constant 06/01 Z switch=7 name-bytes=035a65647520446179")
        << "the bytes of \"Zed\" over \"Zulu Day\"";
}

TEST(BoardHolidays, TwoSlotsOfOneDisplayFileAreRefused) {
    std::vector<board::Problem> problems;
    std::istringstream in(
        "slot WELCOME on - random\nslot - off - random\nslot - off - random\n"
        "slot welcome off - random\n");
    board::ReadDescription(in, kYear, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_EQ(problems[0].text, "target name \"WELCOME\" is given twice (first on line 1)");
}

}  // namespace

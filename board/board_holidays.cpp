// The holiday lines of the board description: reading them, putting them into the holiday
// database by the holiday editor's rules, and writing the database as record lines that give
// it back byte for byte.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/board_text.h"
#include "board/board_words.h"
#include "codec/text.h"
#include "data/calendar.h"
#include "data/holiday_edits.h"
#include "data/names.h"

namespace board {

namespace {

// Holiday lines take two routes into a Description: "holiday" and "holidays" lines queue as
// statements in the order given, while record lines are encoded at once into raw record bytes.
// ApplyHolidays then replaces the database with those bytes, if there are some, and runs the
// statements over the result, so record lines act first wherever they stand in the text. A fault
// in a line's wording is raised through Fail while reading; a statement that cannot be carried out
// becomes a Problem with its line number and the next one still runs. In the other direction
// RecordLine writes what ReadRecordLine reads, so a change to one needs its counterpart in the
// other.
constexpr uint8_t kNameCapacity = ShortString<30>::kCapacity;
constexpr uint8_t kTitleCapacity = ShortString<12>::kCapacity;

using Words = std::vector<Word>;

// Word I of Args, or the fault Why when the line ends before it.
const Word& At(const Words& args, size_t i, const std::string& why) {
    // Callers pass i++ as the index, so their position already stands behind the word that is
    // returned. The result refers into args and lives no longer than it does.
    if (i >= args.size()) Fail(why);
    return args[i];
}

bool IsWord(const Word& word, const char* text) {
    // A quoted word is no keyword, which lets a name or screen be spelled like one. The text to
    // compare with must be given in lower case, since only the word is lowered.
    return !word.quoted && Lower(word.text) == text;
}

// A decimal number of at most Digits digits, or -1.
long Digits(const std::string& word, size_t digits) {
    // The length limit comes before the conversion, so std::stol cannot overflow: callers ask for
    // five digits at most. Leading zeros count towards the length, and a sign or a blank gives -1
    // like other text.
    if (word.empty() || word.size() > digits) return -1;
    for (char c : word)
        if (c < '0' || c > '9') return -1;
    return std::stol(word);
}

// The position (1-based) of Word among Names in any case, or 0.
template <size_t N>
uint16_t NamedIn(const std::array<std::string_view, N>& names, const std::string& word) {
    // Positions start at 1 so that 0 is free to mean "not found". Callers that store weekdays from
    // 0 subtract one afterwards.
    for (size_t i = 0; i < N; ++i)
        if (Lower(std::string(names[i])) == Lower(word)) return static_cast<uint16_t>(i + 1);
    return 0;
}

uint16_t MonthNumber(const std::string& word) {
    for (uint16_t m = 1; m <= 12; ++m)
        if (Lower(MonthName(m)) == Lower(word)) return m;
    return 0;
}

// A 16-bit value of a record line: its number, or (for Names) its name.
uint16_t RecordValue(const std::string& word, uint16_t named, const std::string& what) {
    // A name that was found wins over reading a number. Otherwise 65535 passes, 65536 to 99999
    // fail the range test, and six digits already come back from Digits as -1.
    if (named != 0) return named;
    const long n = Digits(word, 5);
    if (n < 0 || n > 0xFFFF)
        Fail(what + " \"" + word + "\" is neither a name nor a number 0 to 65535");
    return static_cast<uint16_t>(n);
}

// "shift N" at Args[I] when it is there and a word follows it (the screen); I moves past it.
void ReadShift(const Words& args, size_t& i, HolidayRecord& record) {
    // Three words must remain: "shift", its number and the screen. In "easter shift" the word is
    // therefore left in place and becomes the screen, while "easter shift 3 EGGS" reads a shift of
    // 3 and leaves i at EGGS.
    if (i + 2 >= args.size() || !IsWord(args[i], "shift")) return;
    std::string n = args[i + 1].text;
    const bool negative = !n.empty() && n[0] == '-';
    // The sign is taken off because Digits accepts digits alone. The range is tested after the
    // sign is applied again, so "-128" passes by way of 128 while "128" is refused.
    if (!n.empty() && (n[0] == '-' || n[0] == '+')) n.erase(0, 1);
    long value = Digits(n, 3);
    if (value >= 0 && negative) value = -value;
    if (value < -128 || value > 127 || n.empty())
        Fail("shift takes a number of days -128 to 127, not \"" + args[i + 1].text + "\"");
    record.Shift = static_cast<int8_t>(value);
    i += 2;
}

// A month and a day given as MM/DD after Kind (constant, weekday-after): with Editor, two
// digits each, the month 1 to 12 (the day is checked by the caller); otherwise any 16-bit
// numbers.
std::pair<uint16_t, uint16_t> MonthAndDay(const Word& word, const std::string& kind, bool editor) {
    const std::string& date = word.text;
    const size_t slash = date.find('/');
    const size_t digits = editor ? 2 : 5;
    // Digits sets an upper limit on the length, so 6/20 and 06/20 read the same. A missing slash
    // makes both halves -1, and a second slash ends up in the day part, where Digits refuses it.
    const long month = slash == std::string::npos ? -1 : Digits(date.substr(0, slash), digits);
    const long day = slash == std::string::npos ? -1 : Digits(date.substr(slash + 1), digits);
    if (month < 0 || day < 0 || month > 0xFFFF || day > 0xFFFF)
        Fail(kind + " takes its date as MM/DD, not \"" + date + "\"");
    if (editor && (month < 1 || month > 12))
        Fail("\"" + date + "\": there is no month " + std::to_string(month) + " (MM/DD)");
    return {static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
}

// The date of a holiday: "constant MM/DD", "variable MONTH WEEKDAY WEEK", "easter",
// "orthodox-easter" or "weekday-after MM/DD WEEKDAY", then "shift N", from Args[I] on; I moves
// past it. With EditorYear: the values the editor offers, the day checked as its day prompt
// checks it in that year; without (a record line) any 16-bit numbers.
void ReadDate(const Words& args, size_t& i, HolidayRecord& record,
              std::optional<uint16_t> editorYear) {
    // Whether a year was given decides more than the day check: it also selects the number limits
    // and whether the types internal and default are known.
    const bool editor = editorYear.has_value();
    const std::string kinds =
        "constant MM/DD, variable MONTH WEEKDAY WEEK, easter, orthodox-easter or weekday-after "
        "MM/DD WEEKDAY";
    const Word& type = At(args, i++, "a holiday's date is " + kinds);
    if (IsWord(type, "constant")) {
        record.HolidayType = kHolidayConstant;
        const auto [month, day] =
            MonthAndDay(At(args, i++, "constant takes its date as MM/DD"), "constant", editor);
        // LastValidDay can be asked here because MonthAndDay has already held the month to 1 to 12
        // in editor mode.
        if (editor && (day < 1 || day > LastValidDay(month, *editorYear)))
            Fail(ValidDaysMessage(month, *editorYear));
        record.Month = month;
        record.Day = day;
    } else if (IsWord(type, "easter")) {
        record.HolidayType = kHolidayEaster;
    } else if (IsWord(type, "orthodox-easter")) {
        record.HolidayType = kHolidayOrthodoxEaster;
    } else if (IsWord(type, "weekday-after")) {
        record.HolidayType = kHolidayWeekdayAfter;
        const std::string why = "weekday-after takes MM/DD WEEKDAY (06/20 saturday)";
        const auto [month, day] = MonthAndDay(At(args, i++, why), "weekday-after", editor);
        const std::string weekday = At(args, i++, why).text;
        const uint16_t weekdayNamed = NamedIn(DayNames, weekday);
        if (editor) {
            if (day < 1 || day > LastStartDay(month)) Fail(StartDaysMessage(month));
            if (weekdayNamed == 0) Fail("\"" + weekday + "\" is no weekday: sunday to saturday");
        }
        // This type uses the fields differently from the others: the day of the month goes into
        // Week and the weekday into Day. "06/20 saturday" gives Month 6 and Week 20. RecordLine
        // writes them back in the same exchanged places.
        record.Month = month;
        record.Week = day;
        // A named weekday is stored one below its 1-based position, but a number is stored as
        // given. RecordValue gets 0 for the name because it would return a name's position without
        // that subtraction.
        record.Day = weekdayNamed != 0 ? static_cast<uint16_t>(weekdayNamed - 1)
                                       : RecordValue(weekday, 0, "the weekday");
    } else if (IsWord(type, "variable")) {
        record.HolidayType = kHolidayVariable;
        const std::string why = "variable takes MONTH WEEKDAY WEEK (May Sunday 2nd)";
        const std::string month = At(args, i++, why).text;
        const std::string weekday = At(args, i++, why).text;
        const std::string week = At(args, i++, why).text;
        const uint16_t monthNamed = MonthNumber(month);
        const uint16_t weekdayNamed = NamedIn(DayNames, weekday);
        const uint16_t weekNamed = NamedIn(WeekNames, week);
        if (editor) {
            // Digits gives -1 for a month's name, so the number counts only when no name matched.
            // "May" and "05" both end as Month 5.
            const long number = Digits(month, 2);
            if (monthNamed == 0 && (number < 1 || number > 12))
                Fail("\"" + month + "\" is no month: 1 to 12 or its name");
            if (weekdayNamed == 0) Fail("\"" + weekday + "\" is no weekday: sunday to saturday");
            if (weekNamed == 0) Fail("\"" + week + "\" is no week: 1st, 2nd, 3rd, 4th or last");
            record.Month = monthNamed != 0 ? monthNamed : static_cast<uint16_t>(number);
            record.Day = static_cast<uint16_t>(weekdayNamed - 1);
            // The week keeps its 1-based position, unlike the weekday just above it.
            record.Week = weekNamed;
        } else {
            record.Month = RecordValue(month, monthNamed, "the month");
            record.Day = weekdayNamed != 0 ? static_cast<uint16_t>(weekdayNamed - 1)
                                           : RecordValue(weekday, 0, "the weekday");
            record.Week = RecordValue(week, weekNamed, "the week");
        }
    } else if (!editor && IsWord(type, "internal")) {
        // Internal and default records can be described by a record line but not made by a
        // "holiday" line, where these words fall through to the fault below.
        record.HolidayType = kHolidayInternal;
    } else if (!editor && IsWord(type, "default")) {
        record.HolidayType = kHolidayDefault;
    } else {
        Fail("a holiday's date is " + kinds + ", not \"" + type.text + "\"" +
             (editor ? "" : " (or internal, default)"));
    }
    // A shift may follow every type, so it is read once after the branches. On return i stands at
    // the word for the screen or title.
    ReadShift(args, i, record);
}

std::string NameOf(const Word& word) {
    // The length is measured after conversion because the field holds code page 437 bytes: an
    // accented letter that takes two bytes in UTF-8 can take one here.
    const std::string name = ToCp437(word.text);
    if (name.size() > kNameCapacity)
        Fail("holiday name " + Shown(name) + " is longer than the " +
             std::to_string(kNameCapacity) + " characters of its field");
    return name;
}

// Hex digits as bytes, at most Most of them.
std::vector<uint8_t> HexBytes(const std::string& hex, size_t most, const std::string& what) {
    // Odd lengths, excess bytes and characters that are not hex digits are refused before the
    // loop, so std::stoi is given two valid digits each time. An empty string passes and yields no
    // bytes; a caller that needs some must check.
    if (hex.size() % 2 != 0 || hex.size() / 2 > most ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        Fail(what + " takes at most " + std::to_string(most) + " bytes in hex digits, not \"" +
             hex + "\"");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Bytes as hex digits; zeros at the end go without saying unless Whole.
std::string Hex(const uint8_t* bytes, size_t n, bool whole = false) {
    while (!whole && n > 0 && bytes[n - 1] == 0) --n;
    // Trimming zeros loses nothing for a fixed field, since PutBytes clears the field before
    // copying: the bytes 41 00 00 become "41" and read back as three bytes. A record tail has no
    // fixed length, so it is written with whole set.
    std::string out;
    char pair[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out += pair;
    }
    return out;
}

// The fill makes a short list end in zeros instead of bytes from the field's earlier value. The
// copy itself does not check the length; callers keep to the field's size through the limit they
// give HexBytes.
template <size_t N>
void PutBytes(std::array<uint8_t, N>& field, const std::vector<uint8_t>& bytes) {
    field.fill(0);
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

// The value of a FIELD=VALUE word of a record line.
long FieldValue(const std::string& key, const std::string& value, long most) {
    // The limit matches the width of the field, 255 or 65535, so the casts in SetField lose
    // nothing.
    const long n = Digits(value, 5);
    if (n < 0 || n > most)
        Fail(key + "= takes a number 0 to " + std::to_string(most) + ", not \"" + value + "\"");
    return n;
}

// These words are read after the plain ones and overwrite what those set. RecordLine depends on
// it: a switch byte of 5 is written as "off" with "switch=5", and reading sets 0 first, then 5.
void SetField(HolidayRecord& r, const std::string& key, const std::string& value) {
    if (key == "type") {
        r.HolidayType = static_cast<uint8_t>(FieldValue(key, value, 255));
    } else if (key == "switch") {
        r.OnOffSwitch = static_cast<uint8_t>(FieldValue(key, value, 255));
    } else if (key == "lock") {
        r.AuthorLock = static_cast<uint8_t>(FieldValue(key, value, 255));
    } else if (key == "month") {
        r.Month = static_cast<uint16_t>(FieldValue(key, value, 0xFFFF));
    } else if (key == "day") {
        r.Day = static_cast<uint16_t>(FieldValue(key, value, 0xFFFF));
    } else if (key == "week") {
        r.Week = static_cast<uint16_t>(FieldValue(key, value, 0xFFFF));
    } else if (key == "name-bytes") {
        PutBytes(r.HolidayName.bytes, HexBytes(value, ShortString<30>::kSize, key + "="));
    } else if (key == "title-bytes") {
        PutBytes(r.ScreenTitle.bytes, HexBytes(value, ShortString<12>::kSize, key + "="));
    } else if (key == "reserved") {
        PutBytes(r.HolidayReserved, HexBytes(value, r.HolidayReserved.size(), key + "="));
    } else {
        Fail("\"" + key + "=\" is no field of a record (type, switch, lock, month, day, week, " +
             "name-bytes, title-bytes, reserved)");
    }
}

std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Both numbers follow from the bytes, so this must run after every change of their length. The
// division leaves an incomplete last record out of count, while size still includes it.
void SetSizes(HolidayArray& database) {
    database.size = static_cast<uint16_t>(database.bytes.size());
    database.count = static_cast<uint16_t>(database.bytes.size() / kHolidayRecordSize);
}

// Record added as the editor appends: after the last whole record, over an incomplete one.
void Append(HolidayArray& database, const HolidayRecord& record) {
    // No limit is checked here. AddSet and ApplyHolidays compare with kMaxHolidays before they
    // call.
    database.bytes.resize(static_cast<size_t>(database.count) * kHolidayRecordSize);
    database.bytes.resize(database.bytes.size() + kHolidayRecordSize, 0);
    // Must come before PutHoliday: records are numbered from 1, so the new count is also the new
    // record's number.
    SetSizes(database);
    PutHoliday(database, database.count, record);
}

// A holiday's dates in a year and the next, as month and day ((0, 0): none), for telling a
// holiday of a set from one in the database.
using Dates = std::array<uint16_t, 4>;

// The first pass fills slots 0 and 1 for the year, the second fills 2 and 3 for the next. AddSet
// builds its Dates from the database in the same order, because the arrays are compared whole.
Dates DatesOf(const HolidayRecord& record, uint16_t year) {
    Dates dates{};
    for (size_t k = 0; k < 2; ++k) {
        HolidayPass pass = StartHolidayPass(HolidayArray{}, static_cast<uint16_t>(year + k));
        ReadDateText(HolidayDateText(record, pass), dates[2 * k], dates[2 * k + 1]);
    }
    return dates;
}

// The holidays of a set that the database does not hold by name and dates, appended; none
// when they do not all fit.
void AddSet(const HolidayStatement& s, HolidayArray& database, uint16_t year,
            std::vector<Problem>& problems) {
    // Two years are compared because different rules can meet in one of them: 05/11 and the second
    // Sunday of May are the same day in 2025 but not in 2026. With one year alone, two such
    // holidays of the same name would pass for one.
    std::vector<std::pair<std::string, Dates>> known;
    const HolidayArray thisYear = ResolveHolidayDates(database, year);
    const HolidayArray nextYear = ResolveHolidayDates(database, static_cast<uint16_t>(year + 1));
    for (uint16_t n = 1; n <= database.count; ++n) {
        // Relies on both resolved arrays keeping the database's record order, so that n means the
        // same holiday in each.
        const HolidayRecord a = GetHoliday(thisYear, n), b = GetHoliday(nextYear, n);
        known.emplace_back(a.HolidayName.Text(), Dates{a.Month, a.Day, b.Month, b.Day});
    }
    // Pointers into s.setRecords, which stays unchanged during the call; appending touches the
    // database alone.
    std::vector<const HolidayRecord*> fresh;
    for (const HolidayRecord& record : s.setRecords) {
        const std::string name = record.HolidayName.Text();
        const Dates dates = DatesOf(record, year);
        const bool there = std::any_of(known.begin(), known.end(), [&](const auto& k) {
            return k.second == dates && SameHolidayName(k.first, name);
        });
        if (there) continue;
        // An accepted holiday counts as known from here on, so one that occurs twice in the set is
        // added once.
        known.emplace_back(name, dates);
        fresh.push_back(&record);
    }
    // The min keeps the unsigned subtraction from wrapping round to a huge number when the
    // database already holds more than kMaxHolidays; room is then 0.
    const size_t room = kMaxHolidays - std::min<size_t>(database.count, kMaxHolidays);
    // The whole set is counted before the first Append, so a set that does not fit leaves the
    // database as it was. A set with nothing new passes even when there is no room.
    if (fresh.size() > room) {
        problems.push_back({s.line, "holidays from " + s.set + ": " +
                                        Plural(fresh.size(), "holiday", "holidays") +
                                        " of the set are not in JUBILO.DAT, which has room for " +
                                        std::to_string(room) + " more (it holds at most " +
                                        std::to_string(kMaxHolidays) + "): none added"});
        return;
    }
    for (const HolidayRecord* record : fresh) Append(database, *record);
}

}  // namespace

// One notion of equal names serves both finding the holidays a line means and finding those of a
// set that are already there.
bool SameHolidayName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// Args starts after the word "holidays". The statement is queued once its checks are done, so a
// line that fails leaves the Description unchanged.
void ReadHolidaysLine(const Words& args, int line, Description& text) {
    HolidayStatement statement;
    statement.line = line;
    if (!args.empty() && IsWord(args[0], "from")) {
        const std::string why =
            "holidays from takes a country's two-letter code (holidays from DE)";
        if (args.size() != 2) Fail(why);
        const std::string code = args[1].text;
        // The casts are needed because std::isalpha is undefined for negative values, which a
        // plain char can have for bytes above 127.
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])))
            Fail(why + ", not \"" + code + "\"");
        // Just the code is recorded here. The set's records must be put into setRecords before
        // ApplyHolidays runs, since AddSet reads them from there.
        statement.kind = HolidayStatement::Kind::AddSet;
        statement.set = UpperCase(code);
        text.holidays.push_back(std::move(statement));
        return;
    }
    if (args.size() != 1) Fail("holidays takes on, off, with-screens or from CODE");
    const std::string word = Lower(args[0].text);
    if (word == "on") {
        statement.kind = HolidayStatement::Kind::AllOn;
    } else if (word == "off") {
        statement.kind = HolidayStatement::Kind::AllOff;
    } else if (word == "with-screens") {
        statement.kind = HolidayStatement::Kind::WithScreens;
    } else {
        Fail("holidays takes on, off, with-screens or from CODE, not \"" + args[0].text + "\"");
    }
    text.holidays.push_back(std::move(statement));
}

// The number of words decides the kind: a name and a switch alone change holidays that exist, and
// more words define one. The year is needed to check the day of a constant date.
void ReadHolidayLine(const Words& args, int line, uint16_t year, Description& text) {
    if (args.size() < 2)
        Fail(
            "holiday takes a name and on or off, then for a holiday of its own its date and "
            "its screen");
    HolidayStatement statement;
    statement.line = line;
    statement.name = NameOf(args[0]);
    if (statement.name.empty()) Fail("a holiday needs a name");
    const std::string onOff = Lower(args[1].text);
    // A name with blanks but no quotes shows up here, because its second word stands where on or
    // off belongs; hence the hint in the message.
    if (onOff != "on" && onOff != "off")
        Fail("holiday " + args[0].text + ": \"" + args[1].text +
             "\" is neither on nor off (a name with blanks is quoted: \"New Year's Day\")");
    statement.on = onOff == "on";
    if (args.size() == 2) {
        statement.kind = HolidayStatement::Kind::Switch;
        text.holidays.push_back(std::move(statement));
        return;
    }
    // A holiday of one's own: the record the editor's Add New Holiday makes of these answers.
    statement.kind = HolidayStatement::Kind::Define;
    HolidayRecord& record = statement.record;
    record.HolidayName.Assign(statement.name);
    record.OnOffSwitch = statement.on ? 1 : 0;
    // With "Founders on constant 06/20 TREE" the date starts at word 2, ReadDate leaves i at 4,
    // and taking the screen makes it 5, the number of words. A different i at the end means
    // something follows the screen.
    size_t i = 2;
    ReadDate(args, i, record, year);
    const Word& screen = At(args, i++, "the holiday's screen is missing after its date");
    if (i != args.size())
        Fail("\"" + args[i].text + "\" after the screen: the screen is the last word");
    const std::string typed = ToCp437(screen.text);
    if (typed.size() > kTitleCapacity)
        Fail("screen " + Shown(typed) + " is longer than the " + std::to_string(kTitleCapacity) +
             " characters of its field");
    // The typed text becomes the title by the editor's rules, so the checks for an empty or
    // unusable title below look at the result and not at what was typed. The typed text is kept as
    // well, because ApplyHolidays types it again over holidays that exist.
    TypeScreenTitle(record, typed);
    statement.typedTitle = typed;
    const std::string title = record.ScreenTitle.Text();
    if (title.empty()) Fail("a holiday needs its screen");
    if (!UsableName(title)) Fail("screen " + Shown(title) + " is refused by the swapper");
    text.holidays.push_back(std::move(statement));
}

// Reading stops at the first line that fails, with why as its number and the reason. Records of
// earlier lines are then already in the vector, so on false the caller must not take it for the
// complete set.
bool ReadHolidaySet(std::istream& in, uint16_t year, std::vector<HolidayRecord>& records,
                    std::string& why) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // std::getline removes the line feed but leaves the carriage return of a file with Windows
        // line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            const Words words = SplitWords(line);
            // Blank lines are skipped but still counted, so the number in a message is the real
            // line of the file. The test also guards words.begin() + 1 below.
            if (words.empty()) continue;
            const Words args(words.begin() + 1, words.end());
            // A new Description for each line makes holidays[0] the statement of this line. It
            // stays empty when the line begins with another word, and the test below refuses that
            // together with lines that merely switch a holiday.
            Description holiday;
            if (IsWord(words[0], "holiday")) ReadHolidayLine(args, number, year, holiday);
            if (holiday.holidays.empty() ||
                holiday.holidays[0].kind != HolidayStatement::Kind::Define)
                Fail(
                    "a holiday set holds holidays of their own only (holiday NAME on|off DATE "
                    "SCREEN)");
            records.push_back(holiday.holidays[0].record);
        } catch (const LineFault& fault) {
            why = std::to_string(number) + ": " + fault.text;
            return false;
        }
    }
    return true;
}

void ReadRecordLine(const Words& args, Description& text) {
    // A remainder can come from a tail alone: records are added whole, and ReadRecordTailLine
    // takes from one byte to one less than a record.
    if (text.recordBytes.size() % kHolidayRecordSize != 0)
        Fail("a record line after the record-tail line: the tail comes last");
    // Equality is enough because each record line adds exactly one record.
    if (text.recordBytes.size() / kHolidayRecordSize == kMaxHolidays)
        Fail("more than " + std::to_string(kMaxHolidays) + " holiday records");
    const std::string why = "record takes NAME on|off, the date, TITLE, then [locked] and fields";
    HolidayRecord record;
    const Word& name = At(args, 0, why);
    // A bare - stands for an empty name, as RecordLine writes it; in quotes it is the name itself.
    // The title below follows the same rule.
    record.HolidayName.Assign(!name.quoted && name.text == "-" ? "" : NameOf(name));
    record.OnOffSwitch = Choice(At(args, 1, why), "on", "off", "the switch") ? 1 : 0;
    size_t i = 2;
    // Without a year the date may hold values the editor would not offer, so that records found in
    // a file can be given back unchanged.
    ReadDate(args, i, record, std::nullopt);
    const Word& title = At(args, i++, why);
    const std::string stored = !title.quoted && title.text == "-" ? "" : ToCp437(title.text);
    if (stored.size() > kTitleCapacity)
        Fail("title " + Shown(stored) + " is longer than the " + std::to_string(kTitleCapacity) +
             " characters of its field");
    record.ScreenTitle.Assign(stored);
    // Fields come last so that they can correct what the name, switch, date and title have set.
    // Their order matters only when one is repeated, or when "locked" and lock= meet: the later
    // one stands.
    for (; i < args.size(); ++i) {
        const Word& word = args[i];
        if (IsWord(word, "locked")) {
            record.AuthorLock = 1;
            continue;
        }
        // The first equals sign splits the word. The key is read in any case, while the value is
        // passed on as written.
        const size_t equals = word.text.find('=');
        if (word.quoted || equals == std::string::npos)
            Fail("\"" + word.text + "\" after the title: locked or FIELD=VALUE");
        SetField(record, Lower(word.text.substr(0, equals)), word.text.substr(equals + 1));
    }
    uint8_t bytes[kHolidayRecordSize];
    EncodeHolidayRecord(record, bytes);
    // Tells ApplyHolidays to replace the database instead of changing the one it was given.
    text.recordsGiven = true;
    text.recordBytes.insert(text.recordBytes.end(), bytes, bytes + kHolidayRecordSize);
}

// A tail may stand without records before it, which gives a database of a few bytes and a count of
// 0. The line may come once, and no record line may follow.
void ReadRecordTailLine(const Words& args, Description& text) {
    if (args.size() != 1) Fail("record-tail takes the bytes in hex digits");
    if (text.recordBytes.size() % kHolidayRecordSize != 0) Fail("record-tail is given twice");
    const std::vector<uint8_t> tail = HexBytes(args[0].text, kHolidayRecordSize - 1, "record-tail");
    // An empty tail would leave the length a multiple of the record size, and later lines could
    // not tell that a tail had been given.
    if (tail.empty()) Fail("record-tail takes at least one byte");
    text.recordsGiven = true;
    text.recordBytes.insert(text.recordBytes.end(), tail.begin(), tail.end());
}

// Statements run in the order of the text and each sees the changes of those before it: a holiday
// defined by one line can be switched by the next. Problems are added to the list and do not undo
// what earlier statements did.
void ApplyHolidays(const Description& text, HolidayArray& database, const HolidayBoard& board,
                   std::vector<Problem>& problems) {
    if (text.recordsGiven) {
        // Given records take the place of everything the database held, so the refusal of an
        // oversized file below does not apply to them.
        database.bytes = text.recordBytes;
        SetSizes(database);
    } else if (board.tooLarge && !text.holidays.empty()) {
        problems.push_back({text.holidays.front().line,
                            "JUBILO.DAT holds more than 700 holidays: no program here changes it"});
        return;
    }
    for (const HolidayStatement& s : text.holidays) {
        using Kind = HolidayStatement::Kind;
        auto problem = [&](std::string why) { problems.push_back({s.line, std::move(why)}); };
        if (s.kind == Kind::AllOn || s.kind == Kind::AllOff || s.kind == Kind::WithScreens) {
            if (database.count == 0) {
                problem(board.fileThere || text.recordsGiven
                            ? "there are no holidays to switch: JUBILO.DAT holds none"
                            : "there are no holidays to switch: there is no JUBILO.DAT in this "
                              "folder (copy the supplied one here)");
                continue;
            }
            // Checked before the loop: without knowledge of the screens, each lookup could only be
            // a guess, and holidays would be switched by it. The whole statement is refused
            // instead.
            if (s.kind == Kind::WithScreens && !board.screensUnknown.empty()) {
                problem("holidays with-screens cannot tell which screens are there: " +
                        board.screensUnknown);
                continue;
            }
            for (uint16_t n = 1; n <= database.count; ++n) {
                // GetHoliday returns a copy, so the change takes effect with PutHoliday.
                // HolidayEditRefusal is not asked here, because the switch may be set even where
                // the other fields may not.
                HolidayRecord record = GetHoliday(database, n);
                bool on = s.kind == Kind::AllOn;
                // Just the state There switches a holiday on; with every other state it goes off.
                if (s.kind == Kind::WithScreens)
                    on = board.screens(record.ScreenTitle.Text()).state == ScreenState::There;
                PutSwitch(record.OnOffSwitch, on);
                PutHoliday(database, n, record);
            }
            continue;
        }
        if (s.kind == Kind::AddSet) {
            AddSet(s, database, board.year, problems);
            continue;
        }
        // Several holidays can share a name, and the statement then applies to all of them.
        // Without a match, a switch is a problem but a definition adds a new holiday.
        std::vector<uint16_t> named;
        for (uint16_t n = 1; n <= database.count; ++n)
            if (SameHolidayName(GetHoliday(database, n).HolidayName.Text(), s.name))
                named.push_back(n);
        if (s.kind == Kind::Switch) {
            if (named.empty()) problem("no holiday is named " + Shown(s.name));
            for (uint16_t n : named) {
                HolidayRecord record = GetHoliday(database, n);
                PutSwitch(record.OnOffSwitch, s.on);
                PutHoliday(database, n, record);
            }
            continue;
        }
        if (named.empty()) {
            // The comparison is >= because a database can already hold more than the limit.
            if (database.count >= kMaxHolidays) {
                problem(kFullDatabaseRefusal);
                continue;
            }
            Append(database, s.record);
            continue;
        }
        // All holidays of the name are asked before the first is written, so one that refuses
        // keeps the others unchanged too. The first refusal found is the one reported.
        const char* refusal = nullptr;
        for (uint16_t n : named)
            if (!refusal) refusal = HolidayEditRefusal(GetHoliday(database, n), kItemTitle);
        if (refusal) {
            problem(Shown(s.name) + ": " + refusal + " Only its switch can be set (holiday " +
                    "NAME on|off)");
            continue;
        }
        // The editor's form over the holiday: the title, the type, the month, the day, the
        // week (those the type uses), the shift and the switch. The name, the lock and the
        // reserved bytes stay.
        const HolidayRecord& wanted = s.record;
        for (uint16_t n : named) {
            HolidayRecord record = GetHoliday(database, n);
            // An equal title is not typed again, which leaves the bytes of its field exactly as
            // they are.
            if (record.ScreenTitle.Text() != wanted.ScreenTitle.Text())
                TypeScreenTitle(record, s.typedTitle);
            SetHolidayType(record, wanted.HolidayType);
            if (wanted.HolidayType == kHolidayConstant) {
                record.Month = wanted.Month;
                // The cast loses nothing: ReadDate has held the day of a constant date to a valid
                // day of its month. Week is not written for this type, and for the Easter types
                // none of the three date fields is.
                SetDayOfMonth(record, static_cast<uint8_t>(wanted.Day));
            } else if (!IsEasterType(wanted.HolidayType)) {
                record.Month = wanted.Month;
                record.Day = wanted.Day;
                record.Week = wanted.Week;
            }
            record.Shift = wanted.Shift;
            PutSwitch(record.OnOffSwitch, s.on);
            PutHoliday(database, n, record);
        }
    }
}

// The line and its FIELD=VALUE words are gathered apart because the fields may only follow the
// title, while the leftovers that need them are found as early as the date.
std::string RecordLine(const HolidayRecord& r) {
    auto word = [](const std::string& cp437) {
        if (cp437.empty()) return std::string("-");
        // Unquoted, these two could be taken for keywords: a title SHIFT with two more words
        // behind it would be read by ReadShift as a shift.
        if (Lower(cp437) == "shift" || Lower(cp437) == "locked") return Quote(ToUtf8(cp437));
        return Quoted(cp437, true);
    };
    // Pads but does not cut: 5 becomes 05 and 300 stays 300, which ReadDate accepts in a record
    // line.
    auto two = [](uint16_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::string line =
        "record " + word(r.HolidayName.Text()) + " " + (r.OnOffSwitch == 1 ? "on" : "off") + " ";
    std::string fields;
    auto field = [&fields](const char* key, long value) {
        // A zero is left out, which relies on a new HolidayRecord starting with zeros when the
        // line is read again.
        if (value != 0) fields += " " + std::string(key) + "=" + std::to_string(value);
    };
    if (r.HolidayType == kHolidayConstant) {
        line += "constant " + two(r.Month) + "/" + two(r.Day);
        // The words of a constant date have no place for a week, so one left in the record goes as
        // a field. The variable and weekday-after forms carry month, day and week in their words
        // and need none.
        field("week", r.Week);
    } else if (r.HolidayType == kHolidayVariable) {
        const std::string month = Lower(MonthName(r.Month));
        const std::string day = Lower(DayName(r.Day));
        const std::string week = Lower(WeekName(r.Week));
        // A value without a name is written as its number, which RecordValue accepts when the line
        // is read.
        line += "variable " + (month.empty() ? std::to_string(r.Month) : month) + " " +
                (day.empty() ? std::to_string(r.Day) : day) + " " +
                (week.empty() ? std::to_string(r.Week) : week);
    } else if (r.HolidayType == kHolidayWeekdayAfter) {
        const std::string day = Lower(DayName(r.Day));
        line += "weekday-after " + two(r.Month) + "/" + two(r.Week) + " " +
                (day.empty() ? std::to_string(r.Day) : day);
    } else {
        if (r.HolidayType == kHolidayEaster) {
            line += "easter";
        } else if (r.HolidayType == kHolidayOrthodoxEaster) {
            line += "orthodox-easter";
        } else {
            // A type above the last known one has no word of its own. It is written as "default",
            // and type= then puts the real number back.
            line += r.HolidayType == kHolidayInternal ? "internal" : "default";
            if (r.HolidayType > kLastHolidayType) field("type", r.HolidayType);
        }
        // These types give no month, day or week in words, so whatever the record holds there must
        // go as fields.
        field("month", r.Month);
        field("day", r.Day);
        field("week", r.Week);
    }
    // Must stand between the date and the title, the one place where ReadDate looks for it.
    if (r.Shift != 0) line += " shift " + std::to_string(r.Shift);
    line += " " + word(r.ScreenTitle.Text());
    if (r.AuthorLock == 1) line += " locked";
    if (r.OnOffSwitch > 1) field("switch", r.OnOffSwitch);
    if (r.AuthorLock > 1) field("lock", r.AuthorLock);
    // The text fields as the words give them back; other bytes (behind the length, or a
    // character the words cannot carry) go as they are.
    HolidayRecord plain;
    // Takes the texts through the same conversions as writing and reading the line would. If the
    // resulting fields differ in a single byte, the words alone do not restore them and the bytes
    // are added.
    plain.HolidayName.Assign(ToCp437(ToUtf8(r.HolidayName.Text())));
    plain.ScreenTitle.Assign(ToCp437(ToUtf8(r.ScreenTitle.Text())));
    if (plain.HolidayName.bytes != r.HolidayName.bytes)
        fields += " name-bytes=" + Hex(r.HolidayName.bytes.data(), r.HolidayName.bytes.size());
    if (plain.ScreenTitle.bytes != r.ScreenTitle.bytes)
        fields += " title-bytes=" + Hex(r.ScreenTitle.bytes.data(), r.ScreenTitle.bytes.size());
    const std::string reserved = Hex(r.HolidayReserved.data(), r.HolidayReserved.size());
    // Reserved bytes that are all zero come back from Hex as an empty string and need no word.
    if (!reserved.empty()) fields += " reserved=" + reserved;
    return line + fields;
}

std::string WriteHolidays(const HolidayArray& database) {
    // An empty database gives no text at all, not even the heading. One with a size but no whole
    // record still gets the heading and its tail.
    if (database.size == 0) return "";
    std::string out =
        "# The holiday database JUBILO.DAT: " + Plural(database.count, "record", "records") +
        " in file order. A record line gives its record\n# back as it is, internal and locked "
        "ones too; the record lines set the whole database.\n# \"holiday\" and \"holidays\" "
        "lines change it as the holiday editor does.\n";
    for (uint16_t n = 1; n <= database.count; ++n)
        out += RecordLine(GetHoliday(database, n)) + "\n";
    const size_t whole = static_cast<size_t>(database.count) * kHolidayRecordSize;
    // The tail goes last and with its zeros, since ReadRecordTailLine takes its length from the
    // digits and ReadRecordLine refuses to follow it.
    if (database.size > whole)
        out +=
            "record-tail " + Hex(database.bytes.data() + whole, database.size - whole, true) + "\n";
    return out;
}

}  // namespace board

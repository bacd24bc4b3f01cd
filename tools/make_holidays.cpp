// make_holidays: builds the holiday database JUBILO.DAT (64-byte holiday records in file
// order) from its readable source. Usage: make_holidays SOURCE OUTPUT.
//
// The source holds one holiday per line, nine fields separated by "|" (blanks around a field
// do not count); "#" at the start of a line begins a comment, blank lines are skipped:
//
//   name | title | type | month | day | week | shift | lock | switch
//
//   name    1 to 30 printable ASCII characters
//   title   the screen file: a plain upper-case 8.3 name (1 to 8 characters, then optionally
//           "." and 1 to 3 characters, letters, digits and _ - $ ~ ! # % & @ ^ only)
//   type    Constant, Variable, Internal or Default
//   month   Constant and Variable: 1 to 12 or the month's English name; otherwise "-"
//   day     Constant: 1 to the month's length (29 for February); Variable: a weekday name
//           Sunday to Saturday or its number 0 to 6; otherwise "-"
//   week    Variable: 1st, 2nd, 3rd, 4th, Last or 1 to 5; otherwise "-"
//   shift   -128 to 127 for Constant and Variable; 0 for Internal and Default
//   lock    yes or no (AuthorLock)
//   switch  on or off (OnOffSwitch)
//
// Names of types, months, weekdays, weeks and the yes/no and on/off words are matched
// without regard to case. Every line is checked and the first fault ends the run with
// "SOURCE:LINE: why" and exit code 1; so do a repeated screen title, more than 700 holidays,
// more than 14 internal holidays that take their date from the table of movable feasts, and
// a source without any holiday. Nothing is written then.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "platform/safefile.h"

namespace {

struct Source {
    std::string path;
    int line = 0;
};

[[noreturn]] void Fail(const Source& src, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", src.path.c_str(), src.line, why.c_str());
    std::exit(1);
}

std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameWord(std::string_view a, std::string_view b) {
    return Lower(std::string(a)) == Lower(std::string(b));
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        fields.push_back(Trim(std::string_view(line).substr(start, bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

// A decimal number with an optional sign; false when Word is anything else.
bool ReadNumber(const std::string& word, long& value) {
    if (word.empty()) return false;
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size() || word.size() > 6) return false;
    for (; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    }
    value = std::strtol(word.c_str(), nullptr, 10);
    return true;
}

void ExpectUnused(const Source& src, const std::string& field, const char* what,
                  const std::string& type) {
    if (field != "-") {
        Fail(src, std::string("a ") + type + " holiday takes no " + what + " (\"-\")");
    }
}

std::string CheckName(const Source& src, const std::string& name) {
    if (name.empty()) Fail(src, "the holiday has no name");
    if (name.size() > 30) {
        Fail(src, "name longer than 30 characters (" + std::to_string(name.size()) + "): " + name);
    }
    for (char c : name) {
        if (c < 0x20 || c > 0x7E) Fail(src, "a name holds printable ASCII only");
    }
    return name;
}

bool TitleChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-$~!#%&@^").find(c) != std::string_view::npos;
}

std::string CheckTitle(const Source& src, const std::string& title) {
    const size_t dot = title.find('.');
    const std::string stem = title.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : title.substr(dot + 1);
    bool plain = !stem.empty() && stem.size() <= 8 && ext.size() <= 3 &&
                 (dot == std::string::npos || !ext.empty());
    bool lower = false;
    for (char c : stem + ext) {
        lower = lower || (c >= 'a' && c <= 'z');
        plain = plain && TitleChar(c);
    }
    if (lower) Fail(src, "screen title not in upper case: " + title);
    if (!plain) Fail(src, "screen title is not a plain 8.3 file name: \"" + title + "\"");
    return title;
}

uint8_t Type(const Source& src, const std::string& word) {
    for (uint8_t t = kHolidayDefault; t <= kHolidayInternal; ++t) {
        if (SameWord(word, HolidayTypeName(t))) return t;
    }
    Fail(src, "unknown holiday type: " + word);
}

uint16_t Month(const Source& src, const std::string& word) {
    long n = 0;
    if (ReadNumber(word, n)) {
        if (n < 1 || n > 12) Fail(src, "month out of range 1..12: " + word);
        return static_cast<uint16_t>(n);
    }
    for (uint16_t m = 1; m <= 12; ++m) {
        if (SameWord(word, MonthTable[m - 1].Name)) return m;
    }
    Fail(src, "unknown month: " + word);
}

uint16_t DayOfMonth(const Source& src, const std::string& word, uint16_t month) {
    // February 29 is accepted: such a holiday has a date in leap years only.
    const long last = month == 2 ? 29 : MonthTable[month - 1].Days;
    long n = 0;
    if (!ReadNumber(word, n)) Fail(src, "day of the month expected: " + word);
    if (n < 1 || n > last) {
        Fail(src, "day out of range for " + std::string(MonthTable[month - 1].Name) + " (1.." +
                      std::to_string(last) + "): " + word);
    }
    return static_cast<uint16_t>(n);
}

uint16_t Weekday(const Source& src, const std::string& word) {
    long n = 0;
    if (ReadNumber(word, n)) {
        if (n < 0 || n > 6) Fail(src, "weekday out of range 0..6: " + word);
        return static_cast<uint16_t>(n);
    }
    for (uint16_t d = 0; d < 7; ++d) {
        if (SameWord(word, DayNames[d])) return d;
    }
    Fail(src, "unknown weekday: " + word);
}

uint16_t Week(const Source& src, const std::string& word) {
    long n = 0;
    if (ReadNumber(word, n)) {
        if (n < 1 || n > 5) Fail(src, "week out of range 1..5: " + word);
        return static_cast<uint16_t>(n);
    }
    for (uint16_t w = 1; w <= 5; ++w) {
        if (SameWord(word, WeekNames[w - 1])) return w;
    }
    Fail(src, "unknown week (1st, 2nd, 3rd, 4th or Last): " + word);
}

int8_t Shift(const Source& src, const std::string& word) {
    long n = 0;
    if (!ReadNumber(word, n)) Fail(src, "shift expected (a number of days): " + word);
    if (n < -128 || n > 127) Fail(src, "shift out of range -128..127: " + word);
    return static_cast<int8_t>(n);
}

uint8_t Flag(const Source& src, const std::string& word, const char* yes, const char* no) {
    if (SameWord(word, yes)) return 1;
    if (SameWord(word, no)) return 0;
    Fail(src, std::string(yes) + " or " + no + " expected: " + word);
}

HolidayRecord ParseHoliday(const Source& src, const std::string& line) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 9) {
        Fail(src, "nine fields separated by \"|\" expected, found " + std::to_string(f.size()));
    }
    HolidayRecord r;  // all zero bytes, as every new record
    r.HolidayName.Assign(CheckName(src, f[0]));
    r.ScreenTitle.Assign(CheckTitle(src, f[1]));
    r.HolidayType = Type(src, f[2]);
    const std::string typeName = HolidayTypeName(r.HolidayType);
    switch (r.HolidayType) {
        case kHolidayConstant:
            r.Month = Month(src, f[3]);
            r.Day = DayOfMonth(src, f[4], r.Month);
            ExpectUnused(src, f[5], "week", typeName);
            r.Shift = Shift(src, f[6]);
            break;
        case kHolidayVariable:
            r.Month = Month(src, f[3]);
            r.Day = Weekday(src, f[4]);
            r.Week = Week(src, f[5]);
            r.Shift = Shift(src, f[6]);
            break;
        default:
            ExpectUnused(src, f[3], "month", typeName);
            ExpectUnused(src, f[4], "day", typeName);
            ExpectUnused(src, f[5], "week", typeName);
            if (Shift(src, f[6]) != 0) Fail(src, "a " + typeName + " holiday takes no shift (0)");
            break;
    }
    r.AuthorLock = Flag(src, f[7], "yes", "no");
    r.OnOffSwitch = Flag(src, f[8], "on", "off");
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_holidays SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_holidays: cannot read %s\n", argv[1]);
        return 1;
    }
    Source src{argv[1], 0};
    std::vector<HolidayRecord> records;
    std::map<std::string, int> titleLines;
    int tableDriven = 0;
    for (std::string line; std::getline(in, line);) {
        ++src.line;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        const HolidayRecord r = ParseHoliday(src, text);
        const auto [at, fresh] = titleLines.emplace(r.ScreenTitle.Text(), src.line);
        if (!fresh) {
            Fail(src, "screen title " + r.ScreenTitle.Text() + " already used on line " +
                          std::to_string(at->second));
        }
        if (IsTableDrivenHoliday(r) && ++tableDriven > kTableColumns) {
            Fail(src, "more than " + std::to_string(kTableColumns) +
                          " internal holidays take their date from the table of movable feasts");
        }
        if (records.size() == kMaxHolidays) {
            Fail(src, "more than " + std::to_string(kMaxHolidays) + " holidays");
        }
        records.push_back(r);
    }
    if (records.empty()) {
        std::fprintf(stderr, "make_holidays: %s defines no holiday\n", argv[1]);
        return 1;
    }

    std::vector<uint8_t> bytes(records.size() * kHolidayRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], bytes.data() + i * kHolidayRecordSize);
    }
    if (platform::ReplaceHostFile(argv[2], platform::BytesOf(bytes.data(), bytes.size())) !=
        platform::kErrNone) {
        std::fprintf(stderr, "make_holidays: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

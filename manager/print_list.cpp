// The printed holiday list: the banner, the heading, a line for each line of the holiday
// menu and the total, through the print job.
#include "manager/print_list.h"

#include "codec/text.h"
#include "data/config.h"
#include "manager/holiday_menu.h"
#include "manager/manager_state.h"
#include "manager/print_job.h"

namespace {

// These codes, 0xDA (218) down to 0xB3 (179), all lie in the 179..218 range that PlainLineChars
// replaces, so the list can use them freely: without ExtendedLines the print job sends plain
// characters instead.
constexpr char kCornerTopLeft = '\xDA';
constexpr char kCornerTopRight = '\xBF';
constexpr char kCornerBottomLeft = '\xC0';
constexpr char kCornerBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr uint8_t kBannerWidth = 75;

std::string Boxed(const std::string& text) {
    return kVertical + Center(text, kBannerWidth) + kVertical;
}

// The year without its first two digits when it has four.
std::string ShortYear(uint16_t year) {
    // Num2Str gets a bare address, so kWord has to match the 16-bit Year. 1998 gives "98"; a year
    // such as 800 stays whole.
    const std::string text = Num2Str(&year, kWord);
    return text.size() == 4 ? text.substr(2) : text;
}

}  // namespace

std::string HolidayListLine(const PickItem& line, const HolidayArray& holidays, uint16_t year) {
    const int32_t n = LineRecord(line);
    // The range is tested on the signed number before the cast: -1 would otherwise become record
    // 65535. A line without a valid record is still printed, from a default record.
    const HolidayRecord record = n >= 1 && n <= holidays.count
                                     ? GetHoliday(holidays, static_cast<uint16_t>(n))
                                     : HolidayRecord{};
    // Padding and then cutting makes the date exactly 5 characters, so with "/", two year digits
    // and two blanks the name starts at offset 10, under its heading.
    const std::string text = PadRight(ItemText(line), 5);
    std::string out = text.substr(0, 5) + "/" + ShortYear(year) + "  ";
    out += PadRight(record.HolidayName.Text(), 32);
    out += PadRight(record.ScreenTitle.Text(), 15);
    out += PadRight(record.OnOffSwitch == 1 ? "On" : "Off", 12);
    out += record.AuthorLock == 1 ? "Yes" : "No";
    return out.substr(0, 80);
}

std::vector<std::string> HolidayListLines(const std::vector<PickItem>& menu,
                                          const HolidayArray& holidays, uint16_t year,
                                          const ConfigRecord& config) {
    // The parentheses matter: braces would build a two-character string instead of 75 copies.
    const std::string rule(kBannerWidth, kHorizontal);
    std::vector<std::string> lines = {
        "[BON]",
        kCornerTopLeft + rule + kCornerTopRight,
        Boxed(""),
        Boxed("H O L I D A Y   L I S T"),
        Boxed(TitleText(2, TitleSysop(config))),
        Boxed(""),
        kCornerBottomLeft + rule + kCornerBottomRight,
        "[BOFF]",
        "Date      Name                            Code          On/Off  Author Locked",
        std::string(77, kHorizontal),
    };
    for (const PickItem& line : menu) lines.push_back(HolidayListLine(line, holidays, year));
    lines.push_back("");
    // The total counts menu lines, including one whose record number was out of range.
    lines.push_back("[BON]A Total Of " + std::to_string(menu.size()) + " Holidays![BOFF]");
    return lines;
}

void PrintHolidayList(ManagerState& state) {
    PrintJob job(state.Printer);
    if (!job.Start()) return;
    for (const std::string& line :
         HolidayListLines(state.HolidayMenu, state.Holidays, state.Today.Year, state.Config)) {
        job.WriteLine(line);
    }
    // Finish comes after the last line, since it puts the new file in place and prints it; without
    // it the job is dropped.
    job.Finish();
}

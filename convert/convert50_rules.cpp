// The record rules of the version 5.0 converter.
#include "convert/convert50_rules.h"

#include <string>

#include "codec/records.h"
#include "codec/text.h"

namespace convert50 {
namespace {

// Turns the raw bytes of 5.0 records into the current holiday and configuration records and the
// 5.1 swap list, working on memory alone. Text is cut out at its fixed width, trimmed, upper-cased
// where needed, and passed to BuildTextField along with the untouched source bytes. Holiday types
// and package numbers out of range fall back to a default. Buffer lengths are not checked, so a
// caller must pass whole records even when its file was short.
std::string OldText(const uint8_t* old, size_t width) {
    return std::string(reinterpret_cast<const char*>(old), width);
}

// A text field whose text is the trimmed old characters, upper-cased when Upper.
template <uint8_t N>
void BuildField(ShortString<N>& field, const uint8_t* old, size_t width, bool upper) {
    const std::string text = Trim(OldText(old, width));
    BuildTextField(field.bytes.data(), N, old, width, upper ? UpperCase(text) : text);
}

// A directory of the configuration: upper case, trimmed, ending in "\".
void BuildPathField(ShortString<50>& field, const uint8_t* old) {
    std::string text = UpperCase(Trim(OldText(old, config50_layout::kPathWidth)));
    // An empty path becomes "\" alone. Thirty characters plus the added backslash still fit the
    // capacity of 50.
    if (text.empty() || text.back() != '\\') text += '\\';
    BuildTextField(field.bytes.data(), 50, old, config50_layout::kPathWidth, text);
}

}  // namespace

void BuildTextField(uint8_t* field, uint8_t capacity, const uint8_t* old, size_t width,
                    const std::string& text) {
    // The smaller of the two bounds both the read and the write: 30 old characters in a field of
    // 50 copy 30.
    const size_t kept = width < capacity ? width : capacity;
    for (size_t i = 0; i < kept; ++i) field[1 + i] = old[i];
    field[0] = static_cast<uint8_t>(kept);
    PutShortString(field, capacity, text);
}

uint16_t TranslateWeekday(uint16_t day50) {
    // 5.0 counted the weekdays from Friday (1) to Thursday (7).
    if (day50 < 1 || day50 > 7) return day50;
    // Friday 1 gives 5 % 7 = 5, Sunday 3 gives 7 % 7 = 0, Thursday 7 gives 11 % 7 = 4.
    return static_cast<uint16_t>((day50 + 4) % 7);
}

int HolidayCount(const uint8_t* header) {
    // Widened to int before subtracting, so a count word of 0 gives -1 and the caller's loop runs
    // zero times instead of 65535.
    return static_cast<int>(GetU16(header + holiday50_layout::kCount)) - 1;
}

HolidayRecord ConvertHolidayRecord(const uint8_t* old) {
    namespace L = holiday50_layout;
    HolidayRecord record;
    BuildField(record.HolidayName, old + L::kName, L::kNameWidth, false);
    BuildField(record.ScreenTitle, old + L::kScreen, L::kScreenWidth, true);
    record.AuthorLock = old[L::kAuthorLock] > 1 ? 0 : old[L::kAuthorLock];
    record.OnOffSwitch = old[L::kOffSwitch] == 1 ? 0 : 1;
    const uint8_t type = old[L::kType];
    const bool known = type >= kHolidayConstant && type <= kHolidayInternal;
    record.HolidayType = known ? type : static_cast<uint8_t>(kHolidayConstant);
    record.Month = GetU16(old + L::kMonth);
    record.Day = GetU16(old + L::kDay);
    // Tests the type already corrected above, so a record of unknown type, now Constant, keeps its
    // day number unchanged.
    if (record.HolidayType == kHolidayVariable) record.Day = TranslateWeekday(record.Day);
    record.Week = GetU16(old + L::kWeek);
    // Takes one byte of the two-byte field as signed: 0xFF becomes -1.
    record.Shift = static_cast<int8_t>(old[L::kShift]);
    return record;
}

uint8_t ClearScreenTypeOf(uint16_t package) {
    // The whole word is tested before narrowing, so 257 gives 2 and cannot pass as 1.
    return package >= 1 && package <= kLastDosClearScreenType ? static_cast<uint8_t>(package) : 2;
}

ConfigRecord ConvertConfigRecord(const uint8_t* old, uint16_t package) {
    namespace L = config50_layout;
    ConfigRecord record;
    BuildField(record.SysopName, old + L::kSysopName, 30, false);
    BuildField(record.BBSName, old + L::kBBSName, 30, false);
    BuildPathField(record.SourcePath, old + L::kSourcePath);
    BuildPathField(record.TargetPath, old + L::kTargetPath);
    BuildField(record.ArchiveFile, old + L::kArchiveFile, 12, true);
    BuildField(record.AnsiFileType, old + L::kAnsiFileType, 3, true);
    BuildField(record.AsciiFileType, old + L::kAsciiFileType, 3, true);
    BuildField(record.GraphicFileType, old + L::kGraphicFileType, 3, true);
    record.GraphicSupport = GetU16(old + L::kGraphicSupport);
    record.ClearScreenType = ClearScreenTypeOf(package);
    return record;
}

void ConvertSwapList(const uint8_t* old, uint8_t* out) {
    namespace O = swap50_layout;
    namespace N = swap51_layout;
    // Clears the list first because the loop leaves gaps, such as the 62 bytes behind each
    // target's twenty screen names.
    for (size_t i = 0; i < kSwapList51Size; ++i) out[i] = 0;
    for (size_t n = 0; n < kSwapTargets50; ++n) {
        const uint8_t* from = old + n * kSwapTarget50Size;
        uint8_t* to = out + n * kSwapTarget51Size;
        std::string name = UpperCase(Trim(OldText(from + O::kName, O::kNameWidth)));
        BuildTextField(to + N::kName, 8, from + O::kName, O::kNameWidth, name);
        // The 5.0 flags were words; 5.1 keeps their low bytes.
        to[N::kFlaggedForHoliday] = from[O::kHolidayFlag];
        to[N::kOnOffSwitch] = from[O::kOnOffSwitch];
        to[N::kSequenceType] = from[O::kSequenceType];
        to[N::kLastCopied] = from[O::kLastCopied];
        for (size_t j = 0; j < kSwapScreens50; ++j) {
            // Names lie back to back: the last, j = 19, starts at 28 + 228 = 256 and ends with the
            // 268-byte target.
            const uint8_t* screen = from + O::kScreens + j * O::kScreenWidth;
            std::string text = UpperCase(Trim(OldText(screen, O::kScreenWidth)));
            BuildTextField(to + N::kScreens + j * N::kScreenSize, 12, screen, O::kScreenWidth,
                           text);
        }
    }
}

}  // namespace convert50

// The record rules of the version 5.0 converter: the 5.0 layouts of the holiday file, the
// configuration and the swap list, and how each 5.0 record becomes its current (or, for the
// swap list, version 5.1) record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/swap51.h"
#include "data/config.h"
#include "data/holidays.h"

namespace convert50 {

constexpr const char* kOldHolidayFileName = "JubilOld.DAT";
constexpr const char* kOldConfigFileName = "JubilOld.INI";
constexpr const char* kSwap50FileName = "Swap.Dat";
constexpr const char* kPackageFileName = "BBSTYPE.DAT";

// The 5.0 holiday file: a header record, then the holidays, 56 bytes each.
constexpr uint16_t kHolidayRecord50Size = 56;
namespace holiday50_layout {
constexpr size_t kCount = 48;  // header only: one more than the number of holidays
constexpr size_t kName = 0;    // 30 characters, no length byte
constexpr size_t kNameWidth = 30;
constexpr size_t kScreen = 30;  // 12 characters
constexpr size_t kScreenWidth = 12;
constexpr size_t kAuthorLock = 42;
constexpr size_t kOffSwitch = 44;  // 1 means off
constexpr size_t kType = 46;
constexpr size_t kMonth = 48;
constexpr size_t kDay = 50;  // for Variable holidays the 5.0 weekday number
constexpr size_t kWeek = 52;
constexpr size_t kShift = 54;
static_assert(kScreen == kName + kNameWidth && kAuthorLock == kScreen + kScreenWidth);
static_assert(kShift + 2 == kHolidayRecord50Size);
}  // namespace holiday50_layout

// The 5.0 configuration: the first 150 bytes of the 5.0 JUBILO.INI.
constexpr uint16_t kConfigRecord50Size = 150;
namespace config50_layout {
constexpr size_t kSysopName = 0;    // 30 characters
constexpr size_t kBBSName = 30;     // 30 characters
constexpr size_t kSourcePath = 67;  // 30 characters
constexpr size_t kTargetPath = 97;  // 30 characters
constexpr size_t kPathWidth = 30;
constexpr size_t kArchiveFile = 127;   // 12 characters
constexpr size_t kAnsiFileType = 139;  // 3 characters each
constexpr size_t kAsciiFileType = 142;
constexpr size_t kGraphicFileType = 145;
constexpr size_t kGraphicSupport = 148;
static_assert(kTargetPath == kSourcePath + kPathWidth && kArchiveFile == kTargetPath + kPathWidth);
static_assert(kGraphicSupport + 2 == kConfigRecord50Size);
}  // namespace config50_layout

// The 5.0 swap list Swap.Dat: 10 targets of 268 bytes.
constexpr uint8_t kSwapTargets50 = 10;
constexpr uint8_t kSwapScreens50 = 20;
constexpr uint16_t kSwapTarget50Size = 268;
constexpr uint16_t kSwapList50Size = kSwapTargets50 * kSwapTarget50Size;
namespace swap50_layout {
constexpr size_t kName = 0;  // 8 characters
constexpr size_t kNameWidth = 8;
constexpr size_t kHolidayFlag = 8;  // 16-bit words from here on
constexpr size_t kOnOffSwitch = 10;
constexpr size_t kSequenceType = 12;
constexpr size_t kLastCopied = 14;
constexpr size_t kScreens = 28;  // 20 names of 12 characters
constexpr size_t kScreenWidth = 12;
static_assert(kScreens + kSwapScreens50 * kScreenWidth == kSwapTarget50Size);
}  // namespace swap50_layout

// The version 5.1 swap list that the 5.0 list becomes (its ten targets keep their places).
static_assert(kSwapTargets51 == kSwapTargets50);
static_assert(swap51_layout::kScreens + kSwapScreens50 * swap51_layout::kScreenSize + 62 ==
              kSwapTarget51Size);
using ::kOldSwapFileName;
using ::kSwapList51Size;
using ::kSwapTarget51Size;
namespace swap51_layout = ::swap51_layout;

// Builds a text field of the new layouts from Width old characters at Old: the old characters
// fill the field's character bytes under a length of Width, then Text (the trimmed old text)
// is stored over them, so the bytes behind the new length keep the rest of the old characters.
void BuildTextField(uint8_t* field, uint8_t capacity, const uint8_t* old, size_t width,
                    const std::string& text);

// The current weekday (0 Sunday..6 Saturday) of a 5.0 Variable holiday's weekday number 1..7
// (1 Friday .. 7 Thursday); any other value is kept.
uint16_t TranslateWeekday(uint16_t day50);

// How many holidays a 5.0 header announces: its count word less one (below 0 when it is 0).
int HolidayCount(const uint8_t* header);

// The current holiday record of the 56-byte 5.0 record at Old. Only an off switch of 1 turns
// the holiday off; an author lock above 1 is dropped; types other than 1..3 become Constant.
HolidayRecord ConvertHolidayRecord(const uint8_t* old);

// The ClearScreenType of a BBSTYPE.DAT number: 1..6 as they are, anything else 2.
uint8_t ClearScreenTypeOf(uint16_t package);

// The current configuration of the 150-byte 5.0 configuration at Old and the BBSTYPE.DAT
// number. No defaults are applied; the paths always end in "\".
ConfigRecord ConvertConfigRecord(const uint8_t* old, uint16_t package);

// Fills the 3350 bytes at Out (the 5.1 swap list) from the 2680 bytes of Swap.Dat at Old.
void ConvertSwapList(const uint8_t* old, uint8_t* out);

}  // namespace convert50

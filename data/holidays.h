// The holiday database JUBILO.DAT: the 64-byte HolidayRecord, the whole file held in memory as
// the HolidayArray, and the load, save, append and rewrite operations the programs share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/records.h"

constexpr const char* kHolidayFileName = "JUBILO.DAT";

constexpr uint16_t kHolidayRecordSize = 64;
// Room of the HolidayArray: 700 records (44,800 bytes).
constexpr uint16_t kMaxHolidays = 700;
constexpr uint16_t kHolidayArrayCapacity = kMaxHolidays * kHolidayRecordSize;

// Values of HolidayType.
enum HolidayTypeValue : uint8_t {
    kHolidayDefault = 0,   // no date; never today's holiday
    kHolidayConstant = 1,  // fixed Month and Day, then Shift
    kHolidayVariable = 2,  // the Week-th (5: last) weekday Day of Month, then Shift
    kHolidayInternal = 3,  // a built-in rule chosen by the start of ScreenTitle
    // The types below were never written by the DOS programs, which give any type above 3 no
    // date: a file of theirs means the same to this system.
    kHolidayEaster = 4,          // Easter Sunday (Gregorian computus), then Shift
    kHolidayOrthodoxEaster = 5,  // Easter Sunday by the Julian computus, then Shift
    kHolidayWeekdayAfter = 6,    // the first weekday Day on or after day Week of Month, then Shift
};
constexpr uint8_t kLastHolidayType = kHolidayWeekdayAfter;

// One holiday, as stored at its offsets in the file. The booleans stay raw bytes (readers
// test for 1), and the strings keep their raw bytes, so a decoded record encodes back to the
// very bytes it came from.
struct HolidayRecord {
    ShortString<30> HolidayName;  // offset 0
    ShortString<12> ScreenTitle;  // offset 31: screen file name; for internal holidays the code
    uint8_t AuthorLock = 0;       // offset 44: 1 = may be neither edited nor deleted
    uint8_t OnOffSwitch = 0;      // offset 45: 1 = can become today's holiday
    uint8_t HolidayType = 0;      // offset 46: HolidayTypeValue
    uint16_t Month = 0;           // offset 47: 1 to 12 (not used by Easter types)
    uint16_t Day = 0;             // offset 49: day of the month (Constant), or weekday 0
                                  // Sunday..6 Saturday (Variable, Weekday after)
    uint16_t Week = 0;            // offset 51: Variable: 1..4, 5 = last; Weekday after: the day
                                  // of the month it falls on or after, 1..31
    int8_t Shift = 0;             // offset 53: days moved, positive later
    std::array<uint8_t, 10> HolidayReserved{};  // offset 54: never interpreted, carried along

    bool operator==(const HolidayRecord&) const = default;
};

namespace holiday_layout {
constexpr size_t kHolidayName = 0;
constexpr size_t kScreenTitle = 31;
constexpr size_t kAuthorLock = 44;
constexpr size_t kOnOffSwitch = 45;
constexpr size_t kHolidayType = 46;
constexpr size_t kMonth = 47;
constexpr size_t kDay = 49;
constexpr size_t kWeek = 51;
constexpr size_t kShift = 53;
constexpr size_t kHolidayReserved = 54;
static_assert(kScreenTitle == kHolidayName + ShortString<30>::kSize);
static_assert(kAuthorLock == kScreenTitle + ShortString<12>::kSize);
static_assert(kHolidayReserved + std::tuple_size_v<decltype(HolidayRecord::HolidayReserved)> ==
              kHolidayRecordSize);
}  // namespace holiday_layout

// Record from / to the 64 bytes at Bytes.
HolidayRecord DecodeHolidayRecord(const uint8_t* bytes);
void EncodeHolidayRecord(const HolidayRecord& record, uint8_t* bytes);

// The whole holiday file in memory: its bytes (record n at (n - 1) x 64, an incomplete last
// record's bytes behind the last whole one), the size in bytes and the record count.
struct HolidayArray {
    std::vector<uint8_t> bytes;
    uint16_t size = 0;
    uint16_t count = 0;
};

// Record N (1 to count) of the array, decoded; and stored back in place.
HolidayRecord GetHoliday(const HolidayArray& holidays, uint16_t n);
void PutHoliday(HolidayArray& holidays, uint16_t n, const HolidayRecord& record);
// The 64 bytes of record N (1 to count).
uint8_t* HolidayBytes(HolidayArray& holidays, uint16_t n);
const uint8_t* HolidayBytes(const HolidayArray& holidays, uint16_t n);

// Deleting in memory: moves every byte behind record N (the incomplete tail too) down by one
// record. Size and count stay as they were; RewriteHolidays then writes all but the last 64
// bytes.
void CloseHolidayGap(HolidayArray& holidays, uint16_t n);

// Frees the array (size and count 0).
void FreeHolidays(HolidayArray& holidays);

// Loads JUBILO.DAT into Holidays. True when the array, its size and its count are set; false
// after a report ("Unable to find JUBILO.DAT", "Unable to find any holidays!", "Unable to get
// enough memory for holiday array!", or the file-error text of a failed open or read, which
// the swapper's sink leaves out), with the array empty. A file of more than 700 whole records
// loads its first 700 records (44,800 bytes) and nothing behind them, without a report.
bool LoadHolidays(HolidayArray& holidays);

// Writes the whole array over the start of JUBILO.DAT without truncating it (created empty
// first when missing). I/O errors are fatal.
void SaveHolidays(const HolidayArray& holidays);

// Writes Record after the last whole record of JUBILO.DAT (over an incomplete last record),
// creating the file when missing. I/O errors are fatal.
void AppendHoliday(const HolidayRecord& record);

// Replaces JUBILO.DAT by the array less its last 64 bytes (after a deletion, see
// CloseHolidayGap). I/O errors are fatal.
void RewriteHolidays(const HolidayArray& holidays);

// Replaces JUBILO.DAT by the whole array, nothing of the old file kept (a database given
// whole, by the board tool). I/O errors are fatal.
void ReplaceHolidays(const HolidayArray& holidays);

// "Default", "Constant", "Variable", "Internal", "Easter", "Orthodox Easter", "Weekday after"
// for the values 0 to 6; empty for others.
std::string HolidayTypeName(uint8_t type);

// The internal rule codes, matched on the first six characters of ScreenTitle in upper case
// (further characters do not matter, a character in front of the code does).
constexpr const char* kFridayThirteenthCode = "JB3074";
constexpr const char* kAprilWednesdayCode = "JB3225";
bool HasFridayThirteenthCode(const HolidayRecord& record);
bool HasAprilWednesdayCode(const HolidayRecord& record);

// The date rule of an Internal record: Friday the 13th, the April Wednesday, or the next pair
// of the table of movable dates (taken in file order).
enum class InternalRule { FridayThirteenth, AprilWednesday, Table };
InternalRule InternalRuleOf(const HolidayRecord& record);
// An Internal record that takes its date from the table.
bool IsTableDrivenHoliday(const HolidayRecord& record);

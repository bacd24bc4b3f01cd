// The holiday database file JUBILO.DAT: record encoding and the file operations.
#include "data/holidays.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/text.h"
#include "data/reports.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"

using namespace holiday_layout;

HolidayRecord DecodeHolidayRecord(const uint8_t* bytes) {
    HolidayRecord r;
    r.HolidayName.Decode(bytes + kHolidayName);
    r.ScreenTitle.Decode(bytes + kScreenTitle);
    r.AuthorLock = bytes[kAuthorLock];
    r.OnOffSwitch = bytes[kOnOffSwitch];
    r.HolidayType = bytes[kHolidayType];
    r.Month = GetU16(bytes + kMonth);
    r.Day = GetU16(bytes + kDay);
    r.Week = GetU16(bytes + kWeek);
    r.Shift = static_cast<int8_t>(bytes[kShift]);
    DecodeBytes(r.HolidayReserved, bytes + kHolidayReserved);
    return r;
}

void EncodeHolidayRecord(const HolidayRecord& r, uint8_t* bytes) {
    r.HolidayName.Encode(bytes + kHolidayName);
    r.ScreenTitle.Encode(bytes + kScreenTitle);
    bytes[kAuthorLock] = r.AuthorLock;
    bytes[kOnOffSwitch] = r.OnOffSwitch;
    bytes[kHolidayType] = r.HolidayType;
    PutU16(bytes + kMonth, r.Month);
    PutU16(bytes + kDay, r.Day);
    PutU16(bytes + kWeek, r.Week);
    bytes[kShift] = static_cast<uint8_t>(r.Shift);
    EncodeBytes(r.HolidayReserved, bytes + kHolidayReserved);
}

uint8_t* HolidayBytes(HolidayArray& holidays, uint16_t n) {
    return holidays.bytes.data() + static_cast<size_t>(n - 1) * kHolidayRecordSize;
}

const uint8_t* HolidayBytes(const HolidayArray& holidays, uint16_t n) {
    return holidays.bytes.data() + static_cast<size_t>(n - 1) * kHolidayRecordSize;
}

HolidayRecord GetHoliday(const HolidayArray& holidays, uint16_t n) {
    return DecodeHolidayRecord(HolidayBytes(holidays, n));
}

void PutHoliday(HolidayArray& holidays, uint16_t n, const HolidayRecord& record) {
    EncodeHolidayRecord(record, HolidayBytes(holidays, n));
}

void CloseHolidayGap(HolidayArray& holidays, uint16_t n) {
    if (n < 1 || n > holidays.count) return;
    size_t at = static_cast<size_t>(n - 1) * kHolidayRecordSize;
    size_t behind = holidays.size - at - kHolidayRecordSize;
    std::memmove(holidays.bytes.data() + at, holidays.bytes.data() + at + kHolidayRecordSize,
                 behind);
}

void FreeHolidays(HolidayArray& holidays) {
    std::vector<uint8_t>().swap(holidays.bytes);
    holidays.size = 0;
    holidays.count = 0;
}

bool LoadHolidays(HolidayArray& holidays) {
    FreeHolidays(holidays);
    if (!FileExists(kHolidayFileName)) {
        ReportDataMessage("Unable to find JUBILO.DAT");
        return false;
    }
    platform::DosFile file;
    int rc = platform::DosOpen(file, kHolidayFileName, platform::OpenMode::Read);
    if (rc != 0) {
        ReportFileError(rc);
        return false;
    }
    uint32_t fileSize = 0;
    rc = platform::DosFileSize(file, fileSize);
    if (rc != 0) {
        ReportFileError(rc);
        return false;
    }
    if (fileSize < kHolidayRecordSize) {
        platform::DosClose(file);
        ReportDataMessage("Unable to find any holidays!");
        return false;
    }
    // The array has room for 700 records and an incomplete one; a longer file (only another
    // program writes one) gives its first 700 records.
    uint32_t size = fileSize;
    if (size >= kHolidayArrayCapacity + kHolidayRecordSize) size = kHolidayArrayCapacity;
    try {
        holidays.bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        platform::DosClose(file);
        ReportDataMessage("Unable to get enough memory for holiday array!");
        return false;
    }
    uint32_t got = 0;
    rc = platform::DosRead(file, holidays.bytes.data(), size, got);
    if (rc != 0) {
        FreeHolidays(holidays);
        ReportFileError(rc);
        return false;
    }
    platform::DosClose(file);
    holidays.size = static_cast<uint16_t>(size);
    holidays.count = static_cast<uint16_t>(size / kHolidayRecordSize);
    return true;
}

namespace {

// Creates JUBILO.DAT empty when it is missing.
void EnsureHolidayFile() {
    if (FileExists(kHolidayFileName)) return;
    platform::DosFile file;
    platform::CheckIo(platform::DosCreate(file, kHolidayFileName));
    platform::CheckIo(platform::DosClose(file));
}

}  // namespace

void SaveHolidays(const HolidayArray& holidays) {
    EnsureHolidayFile();
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kHolidayFileName, platform::OpenMode::Write));
    platform::CheckIo(platform::DosWrite(file, holidays.bytes.data(), holidays.size));
    platform::CheckIo(platform::DosClose(file));
}

void AppendHoliday(const HolidayRecord& record) {
    EnsureHolidayFile();
    uint8_t bytes[kHolidayRecordSize] = {};
    EncodeHolidayRecord(record, bytes);
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kHolidayFileName, platform::OpenMode::ReadWrite));
    uint32_t size = 0;
    platform::CheckIo(platform::DosFileSize(file, size));
    platform::CheckIo(platform::DosSeek(file, size / kHolidayRecordSize * kHolidayRecordSize));
    platform::CheckIo(platform::DosWrite(file, bytes, kHolidayRecordSize));
    platform::CheckIo(platform::DosClose(file));
}

void RewriteHolidays(const HolidayArray& holidays) {
    platform::DosFile file;
    platform::CheckIo(platform::DosCreate(file, kHolidayFileName));
    uint32_t keep = holidays.size > kHolidayRecordSize ? holidays.size - kHolidayRecordSize : 0;
    platform::CheckIo(platform::DosWrite(file, holidays.bytes.data(), keep));
    platform::CheckIo(platform::DosClose(file));
}

std::string HolidayTypeName(uint8_t type) {
    static const char* const kNames[] = {"Default", "Constant", "Variable", "Internal"};
    return type < 4 ? kNames[type] : "";
}

namespace {

bool TitleBeginsWith(const HolidayRecord& record, const char* code) {
    std::string title = record.ScreenTitle.Text();
    size_t n = std::strlen(code);
    if (title.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = title[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != code[i]) return false;
    }
    return true;
}

}  // namespace

bool HasFridayThirteenthCode(const HolidayRecord& record) {
    return TitleBeginsWith(record, kFridayThirteenthCode);
}

bool HasAprilWednesdayCode(const HolidayRecord& record) {
    return TitleBeginsWith(record, kAprilWednesdayCode);
}

InternalRule InternalRuleOf(const HolidayRecord& record) {
    if (HasFridayThirteenthCode(record)) return InternalRule::FridayThirteenth;
    if (HasAprilWednesdayCode(record)) return InternalRule::AprilWednesday;
    return InternalRule::Table;
}

bool IsTableDrivenHoliday(const HolidayRecord& record) {
    return record.HolidayType == kHolidayInternal && InternalRuleOf(record) == InternalRule::Table;
}

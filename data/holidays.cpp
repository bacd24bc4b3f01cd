// The holiday database file JUBILO.DAT: record encoding and the file operations.
#include "data/holidays.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "codec/text.h"
#include "data/reports.h"
#include "platform/dosfile.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/safefile.h"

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

// Every writer of JUBILO.DAT makes the whole new file beside the old one and renames it over
// it, under the data folder lock, so that a kill or a full disk leaves the old database or the
// new one. The new file holds what the write in place left: where that wrote over the start
// of a longer file, the old bytes beyond are carried over. Every failure is fatal, and the old
// file stays as it was.

// The data folder lock for a write of the file. One that cannot be had fails as opening the
// file would: 5 when another program holds it (after waiting some seconds for it), else the
// error of the lock file.
void CheckLock(const platform::DataWriteLock& lock,
               platform::CodePosition where = platform::CodePosition::current()) {
    platform::CheckIo(lock.DosError(), where);
}

// Opens the old file for reading, when there is one (Old stays closed when there is none).
void OpenOldFile(platform::DosFile& old) {
    if (!FileExists(kHolidayFileName)) return;
    platform::CheckIo(platform::DosOpen(old, kHolidayFileName, platform::OpenMode::Read));
}

// Puts the new file in place and closes the old one.
void Finish(platform::FileReplacement& file, platform::DosFile& old) {
    if (old.fd >= 0) platform::CheckReplacementIo(file, platform::DosClose(old));
    platform::CheckIo(platform::CommitReplacement(file));
}

}  // namespace

// The array over the start of the file; the bytes of a file that has grown meanwhile beyond
// the array are kept. A missing file is made.
void SaveHolidays(const HolidayArray& holidays) {
    platform::DataWriteLock lock;
    CheckLock(lock);
    platform::DosFile old;
    OpenOldFile(old);
    platform::FileReplacement file;
    platform::CheckIo(platform::BeginReplacement(file, kHolidayFileName));
    platform::CheckReplacementIo(
        file, platform::DosWrite(file.file, holidays.bytes.data(), holidays.size));
    if (old.fd >= 0) {
        platform::CheckReplacementIo(file, platform::CopyTailInto(file, old, holidays.size));
    }
    Finish(file, old);
}

// The record goes after the last whole record, over an incomplete one; it reaches past the
// end of the old file, so nothing of the old file lies beyond it.
void AppendHoliday(const HolidayRecord& record) {
    uint8_t bytes[kHolidayRecordSize] = {};
    EncodeHolidayRecord(record, bytes);
    platform::DataWriteLock lock;
    CheckLock(lock);
    platform::DosFile old;
    OpenOldFile(old);
    uint32_t size = 0;
    if (old.fd >= 0) platform::CheckIo(platform::DosFileSize(old, size));
    platform::FileReplacement file;
    platform::CheckIo(platform::BeginReplacement(file, kHolidayFileName));
    if (old.fd >= 0) platform::CheckReplacementIo(file, platform::CopyTailInto(file, old, 0));
    platform::CheckReplacementIo(
        file, platform::DosSeek(file.file, size / kHolidayRecordSize * kHolidayRecordSize));
    platform::CheckReplacementIo(file, platform::DosWrite(file.file, bytes, kHolidayRecordSize));
    Finish(file, old);
}

namespace {

// A new file of the first Keep bytes of the array, nothing of the old file kept.
void WriteNewHolidayFile(const HolidayArray& holidays, uint32_t keep,
                         platform::CodePosition where = platform::CodePosition::current()) {
    platform::DataWriteLock lock;
    CheckLock(lock, where);
    platform::CheckIo(
        platform::ReplaceFile(kHolidayFileName, platform::BytesOf(holidays.bytes.data(), keep)),
        where);
}

}  // namespace

// A new file of the array less its last record.
void RewriteHolidays(const HolidayArray& holidays) {
    WriteNewHolidayFile(
        holidays, holidays.size > kHolidayRecordSize ? holidays.size - kHolidayRecordSize : 0);
}

void ReplaceHolidays(const HolidayArray& holidays) {
    WriteNewHolidayFile(holidays, holidays.size);
}

std::string HolidayTypeName(uint8_t type) {
    static const char* const kNames[] = {"Default", "Constant",        "Variable",     "Internal",
                                         "Easter",  "Orthodox Easter", "Weekday after"};
    return type <= kLastHolidayType ? kNames[type] : "";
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

// The record of the swapper's last run.
#include "swapper/lastrun.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/names.h"
#include "platform/dosfile.h"
#include "platform/safefile.h"

namespace {

// The most of the file that is read: far more than twenty targets' three display files.
constexpr uint32_t kMaxRecordBytes = 4096;
// A display file name: a target's name of up to 8 characters, ".", a type of up to 3.
constexpr size_t kMaxDisplayName = 12;

bool DisplayFileName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxDisplayName && UsableName(name) &&
           name.find('.') != std::string::npos;
}

bool ReadRecord(std::string& text) {
    platform::DosFile file;
    if (platform::DosOpen(file, kLastRunFileName, platform::OpenMode::Read) != platform::kErrNone) {
        return false;
    }
    text.assign(kMaxRecordBytes, '\0');
    uint32_t got = 0;
    const bool read =
        platform::DosRead(file, text.data(), kMaxRecordBytes, got) == platform::kErrNone;
    text.resize(read ? got : 0);
    return read;
}

}  // namespace

bool ReadLastRun(CalendarDate& date) {
    std::string text;
    if (!ReadRecord(text) || text.size() < 10) return false;
    text.resize(std::min<size_t>(text.size(), 11));
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &end) < 3) return false;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > MonthLength(static_cast<uint16_t>(month), static_cast<uint16_t>(year))) {
        return false;
    }
    date = CalendarDate{static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                        static_cast<uint16_t>(day)};
    return true;
}

std::vector<std::string> LastWrittenOf(const std::string& text) {
    std::vector<std::string> names;
    size_t start = text.find('\n');
    while (start != std::string::npos && start < text.size()) {
        const size_t end = text.find('\n', start + 1);
        std::string line =
            text.substr(start + 1, (end == std::string::npos ? text.size() : end) - start - 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (DisplayFileName(line)) names.push_back(line);
        start = end;
    }
    return names;
}

std::vector<std::string> ReadLastWritten() {
    std::string text;
    if (!ReadRecord(text)) return {};
    return LastWrittenOf(text);
}

std::string LastRunText(const CalendarDate& date, const std::vector<std::string>& written) {
    char line[32];
    std::snprintf(line, sizeof line, "%04u-%02u-%02u\n", date.Year, date.Month, date.Day);
    std::string text = line;
    for (const std::string& name : written) {
        if (DisplayFileName(name)) text += name + "\n";
    }
    return text;
}

int RecordLastRun(const CalendarDate& date, const std::vector<std::string>& written) {
    const std::string text = LastRunText(date, written);
    platform::FileReplacement file;
    if (int err = platform::BeginReplacement(file, kLastRunFileName); err != platform::kErrNone) {
        return err;
    }
    if (int err = platform::DosWrite(file.file, text.data(), static_cast<uint32_t>(text.size()));
        err != platform::kErrNone) {
        platform::AbandonReplacement(file);
        return err;
    }
    return platform::CommitReplacement(file);
}

bool TodaysRunDone(const CalendarDate& today) {
    CalendarDate last;
    return ReadLastRun(last) && last.Year == today.Year && last.Month == today.Month &&
           last.Day == today.Day;
}

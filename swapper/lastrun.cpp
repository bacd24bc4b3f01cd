// The record of the swapper's last run.
#include "swapper/lastrun.h"

#include <string>
#include <string_view>

#include "data/isodate.h"
#include "data/names.h"
#include "platform/dosfile.h"
#include "platform/safefile.h"

namespace {

// The most of the file that is read: far more than twenty targets' three display files.
constexpr uint32_t kMaxRecordBytes = 4096;
// A display file name: a target's name of up to 8 characters, ".", a type of up to 3.
constexpr size_t kMaxDisplayName = 12;

// The same test guards reading and writing the record. "WELCOME.ANS" (11 characters) can pass;
// "WELCOME" cannot, having no dot.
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
    // A file shorter than the buffer is normal, so the text is cut to the bytes that came; after a
    // failed read it is empty.
    text.resize(read ? got : 0);
    return read;
}

}  // namespace

bool ReadLastRun(CalendarDate& date) {
    std::string text;
    if (!ReadRecord(text) || text.size() < 10) return false;
    return ReadIsoDate(std::string_view(text).substr(0, 10), date);
}

std::vector<std::string> LastWrittenOf(const std::string& text) {
    std::vector<std::string> names;
    // The search starts at the first line feed, which skips the date; a text without one gives no
    // names.
    size_t start = text.find('\n');
    while (start != std::string::npos && start < text.size()) {
        const size_t end = text.find('\n', start + 1);
        // With "2030-01-02\nMAIN.ANS\r\n", start is 10 and end is 20, so 9 characters are taken
        // and the CR is then dropped. After a final line feed, start + 1 equals the text's size,
        // which substr allows; the empty line it gives is refused below.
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
    std::string text = IsoDateText(date) + "\n";
    for (const std::string& name : written) {
        if (DisplayFileName(name)) text += name + "\n";
    }
    return text;
}

int RecordLastRun(const CalendarDate& date, const std::vector<std::string>& written) {
    return platform::ReplaceFile(kLastRunFileName, LastRunText(date, written));
}

// The date must match exactly: a missing or unreadable record, or one with a later date, counts as
// not done.
bool TodaysRunDone(const CalendarDate& today) {
    CalendarDate last;
    return ReadLastRun(last) && last.Year == today.Year && last.Month == today.Month &&
           last.Day == today.Day;
}

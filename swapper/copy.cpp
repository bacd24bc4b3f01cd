// CopyFile: one screen file copied block by block with its date and time.
#include "swapper/copy.h"

#include <unistd.h>

#include <memory>
#include <new>

#include "common/messages.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "swapper/run.h"

namespace {

constexpr uint32_t kCopyBlock = 65520;
constexpr size_t kMaxName = 80;
// A source that exists but cannot be opened is tried this often, this far apart: the run is
// unattended and must not hang on it.
constexpr int kOpenAttempts = 3;
constexpr unsigned kOpenPauseMs = 1000;

void Report(const std::string& line) {
    Beep();
    ConsoleLine(line);
}

}  // namespace

bool CopyFile(const std::string& sourceName, const std::string& destinationName) {
    const std::string source = sourceName.substr(0, kMaxName);
    const std::string destination = destinationName.substr(0, kMaxName);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyBlock]());
    if (!buffer) return false;
    uint16_t attributes = 0;
    if (platform::DosGetAttributes(source, attributes) != platform::kErrNone) return false;

    platform::DosFile from;
    for (int attempt = 1;; ++attempt) {
        const int error = platform::DosOpen(from, source, platform::OpenMode::Read);
        if (error == platform::kErrNone) break;
        Report("Error #" + std::to_string(error) + " while resetting " + source);
        if (attempt == kOpenAttempts) return false;
        usleep(kOpenPauseMs * 1000);
    }

    platform::DosFile to;
    if (const int error = platform::DosCreate(to, destination); error != platform::kErrNone) {
        Report("Error #" + std::to_string(error) + " while creating " + destination);
        platform::CheckIo(platform::DosClose(from));
        return false;
    }

    uint32_t remaining = 0;
    platform::CheckIo(platform::DosFileSize(from, remaining));
    bool readFailed = false;
    bool writeFailed = false;
    while (remaining > 0) {
        const uint32_t n = remaining < kCopyBlock ? remaining : kCopyBlock;
        uint32_t got = 0;
        if (platform::DosRead(from, buffer.get(), n, got) != platform::kErrNone || got < n) {
            readFailed = true;
            break;
        }
        if (platform::DosWrite(to, buffer.get(), n) != platform::kErrNone) {
            writeFailed = true;
            break;
        }
        remaining -= n;
    }
    if (!readFailed && !writeFailed) {
        uint32_t stamp = 0;
        if (platform::DosGetFileTime(from, stamp) == platform::kErrNone) {
            platform::DosSetFileTime(to, stamp);
        }
    }
    platform::CheckIo(platform::DosClose(from));
    platform::CheckIo(platform::DosClose(to));
    if (readFailed) Report("Problem reading from " + source);
    if (writeFailed) Report("Problem writing to " + destination);
    return !readFailed && !writeFailed;
}

// CopyFile: one screen file copied block by block with its date and time.
#include "swapper/copy.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "common/messages.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/dresser.h"
#include "swapper/state.h"

namespace {

// Copies a screen file into a file the caller has already opened, and puts the result in place
// once the copy is complete. CopyFile checks the source, begins a replacement, lets CopyInto fill
// the replacement's file and then commits it. CopyInto works through one block buffer: with a
// dressPrefix the bytes pass through a ScreenDresser on the way, without one they go out unchanged
// and the source's time is carried over. A missing source comes back as SourceMissing without a
// console line, so a caller can tell it from Failed.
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

// The file `to` is still open on return, as it belongs to the caller. After Failed it may hold
// part of a screen, so it must not be put in place.
CopyResult CopyInto(const std::string& source, const std::string& sourceShown,
                    platform::DosFile& to, const std::string& destination,
                    const std::string* dressPrefix) {
    // Every byte of it is read before it is written: no need to clear it first.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyBlock]);
    if (!buffer) return CopyResult::Failed;
    uint16_t attributes = 0;
    if (platform::DosGetAttributes(source, attributes) != platform::kErrNone) {
        return CopyResult::SourceMissing;
    }
    uint64_t limit = 0;
    if (std::string error; !platform::ScreenSizeLimit(limit, error)) {
        Report(error);
        return CopyResult::Failed;
    }

    platform::DosFile from;
    // Each failed attempt writes its error line, but the pause falls between attempts: three
    // failures mean two pauses of 1000 * 1000 microseconds, about two seconds.
    for (int attempt = 1;; ++attempt) {
        const int error = platform::DosOpen(from, source, platform::OpenMode::Read);
        if (error == platform::kErrNone) break;
        Report("Error #" + std::to_string(error) + " while resetting " + sourceShown);
        if (attempt == kOpenAttempts) return CopyResult::Failed;
        usleep(kOpenPauseMs * 1000);
    }

    uint64_t remaining = 0;
    platform::CheckIo(platform::DosFileSize(from, remaining));
    if (remaining > limit) {
        // The hint about the setting is left out when the limit already stands at kMaxScreenBytes
        // and cannot be raised further.
        Report(sourceShown + " is larger than " + std::to_string(limit) + " bytes: not a screen" +
               (limit < platform::kMaxScreenBytes
                    ? std::string(" (JUBILO_MAX_SCREEN_BYTES raises the limit)")
                    : std::string()));
        platform::CheckIo(platform::DosClose(from));
        return CopyResult::Failed;
    }
    bool readFailed = false;
    bool writeFailed = false;
    std::optional<ScreenDresser> dresser;
    if (dressPrefix != nullptr) dresser.emplace(*dressPrefix);
    std::string dressed;
    auto put = [&](const void* bytes, size_t count) {
        return platform::DosWrite(to, bytes, static_cast<uint32_t>(count)) == platform::kErrNone;
    };
    // A source of 150000 bytes goes in blocks of 65520, 65520 and 18960. The size was taken once
    // before the loop, so a read that brings fewer bytes than asked for is a failure, not the end
    // of the file. An empty source skips the loop.
    while (remaining > 0) {
        const uint32_t n = remaining < kCopyBlock ? static_cast<uint32_t>(remaining) : kCopyBlock;
        uint32_t got = 0;
        if (platform::DosRead(from, buffer.get(), n, got) != platform::kErrNone || got < n) {
            readFailed = true;
            break;
        }
        bool written = true;
        if (dresser) {
            dressed.clear();
            dresser->Feed(std::string_view(reinterpret_cast<const char*>(buffer.get()), n),
                          dressed);
            written = put(dressed.data(), dressed.size());
        } else {
            written = put(buffer.get(), n);
        }
        if (!written) {
            writeFailed = true;
            break;
        }
        remaining -= n;
    }
    // One dresser sees the blocks in order, and what it still has to add comes after the last of
    // them, so Finish must wait until the loop has ended without a failure.
    if (dresser && !readFailed && !writeFailed) {
        dressed.clear();
        dresser->Finish(dressed);
        writeFailed = !put(dressed.data(), dressed.size());
    }
    // Only an unchanged copy takes the source's time. A time that cannot be read or set does not
    // fail the copy.
    if (!dresser && !readFailed && !writeFailed) {
        uint32_t stamp = 0;
        if (platform::DosGetFileTime(from, stamp) == platform::kErrNone) {
            platform::DosSetFileTime(to, stamp);
        }
    }
    platform::CheckIo(platform::DosClose(from));
    if (readFailed) Report("Problem reading from " + sourceShown);
    if (writeFailed) Report("Problem writing to " + destination);
    return readFailed || writeFailed ? CopyResult::Failed : CopyResult::Copied;
}

bool CopyFile(const std::string& sourceName, const std::string& destinationName) {
    const std::string source = sourceName.substr(0, kMaxName);
    const std::string destination = destinationName.substr(0, kMaxName);
    uint16_t attributes = 0;
    // Tested before BeginReplacement, so that a missing source starts no replacement and writes no
    // line.
    if (platform::DosGetAttributes(source, attributes) != platform::kErrNone) return false;
    platform::FileReplacement replacement;
    if (const int error = platform::BeginReplacement(replacement, destination);
        error != platform::kErrNone) {
        Report("Error #" + std::to_string(error) + " while creating " + destination);
        return false;
    }
    if (CopyInto(source, source, replacement.file, destination) != CopyResult::Copied) {
        return false;
    }
    if (const int error = platform::CommitReplacement(replacement); error != platform::kErrNone) {
        Report("Problem writing to " + destination + ": " + IoErrorText(error));
        return false;
    }
    return true;
}

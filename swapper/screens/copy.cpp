// CopyInto: one screen file copied block by block with its date and time.
#include "swapper/screens/copy.h"

#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "swapper/screens/dresser.h"
#include "swapper/state.h"
#include "tui/messages.h"

namespace {

constexpr uint32_t kCopyBlock = 65520;
// A source that exists but cannot be opened is tried this often, this far apart: the run is
// unattended and must not hang on it.
constexpr int kOpenAttempts = 3;
constexpr unsigned kOpenPauseMs = 1000;

void Report(const std::string& line) {
    Beep();
    ConsoleLine(line);
}

// What stands at a name that is not a regular file, as the lines say it.
std::string KindOf(platform::TargetKind kind) {
    switch (kind) {
        case platform::TargetKind::Folder:
            return "a folder";
        case platform::TargetKind::Fifo:
            return "a FIFO";
        case platform::TargetKind::Device:
            return "a device";
        case platform::TargetKind::Socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

ScreenOpening OpenScreen(const std::string& source, platform::DosFile& from) {
    ScreenOpening opening;
    std::string error;
    // A bad setting has stopped the run (and --check says so) before any screen is opened.
    platform::ScreenSizeLimit(opening.limit, error);
    opening.error = platform::DosOpen(from, source, platform::OpenMode::Read);
    if (opening.error == platform::kErrNone) {
        platform::CheckIo(platform::DosFileSize(from, opening.size));
        opening.result = ScreenOpen::Opened;
        if (opening.size > opening.limit) {
            opening.result = ScreenOpen::TooLarge;
            platform::CheckIo(platform::DosClose(from));
        }
        return opening;
    }
    if (opening.error == platform::kErrFileNotFound ||
        opening.error == platform::kErrPathNotFound) {
        opening.result = ScreenOpen::Missing;
        return opening;
    }
    // The open refuses anything but a regular file as it refuses a file it may not read (5):
    // what stands there tells the two apart.
    std::string host;
    platform::TargetKind kind = platform::TargetKind::None;
    if (opening.error == platform::kErrAccessDenied &&
        platform::ResolveDosPath(source, host) == platform::kErrNone &&
        (kind = platform::HostTargetKind(host)) != platform::TargetKind::None) {
        if (kind != platform::TargetKind::File) {
            opening.result = ScreenOpen::NotAFile;
            opening.what = KindOf(kind);
            if (platform::HostEntryKind(host) == platform::EntryKind::Link) {
                opening.what = "a link to " + opening.what;
            }
        } else {
            opening.result = ScreenOpen::Unreadable;
        }
    }
    return opening;
}

CopyResult CopyInto(const std::string& source, const std::string& sourceShown,
                    platform::DosFile& to, const std::string& destination,
                    const ScreenDresser* dressing) {
    // Every byte of it is read before it is written: no need to clear it first.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyBlock]);
    if (!buffer) return CopyResult::Failed;
    uint64_t limit = 0;
    if (std::string error; !platform::ScreenSizeLimit(limit, error)) {
        Report(error);
        return CopyResult::Failed;
    }

    platform::DosFile from;
    ScreenOpening opening;
    for (int attempt = 1;; ++attempt) {
        opening = OpenScreen(source, from);
        if (opening.result == ScreenOpen::Opened || opening.result == ScreenOpen::TooLarge) break;
        // A source that is not there (or whose attributes cannot be had) is no copy's
        // matter: nothing is said.
        uint16_t attributes = 0;
        if (opening.result == ScreenOpen::Missing ||
            platform::DosGetAttributes(source, attributes) != platform::kErrNone) {
            return CopyResult::SourceMissing;
        }
        Report("Error #" + std::to_string(opening.error) + " while resetting " + sourceShown);
        if (attempt == kOpenAttempts) return CopyResult::Failed;
        platform::PauseMs(kOpenPauseMs);
    }
    if (opening.result == ScreenOpen::TooLarge) {
        Report(sourceShown + " is larger than " + std::to_string(limit) + " bytes: not a screen" +
               (limit < platform::kMaxScreenBytes
                    ? std::string(" (JUBILO_MAX_SCREEN_BYTES raises the limit)")
                    : std::string()));
        return CopyResult::Failed;
    }
    uint64_t remaining = opening.size;
    bool readFailed = false;
    bool writeFailed = false;
    std::optional<ScreenDresser> dresser;
    if (dressing != nullptr) dresser.emplace(*dressing);
    std::string dressed;
    auto put = [&](const void* bytes, size_t count) {
        return platform::DosWrite(to, bytes, static_cast<uint32_t>(count)) == platform::kErrNone;
    };
    while (remaining > 0) {
        const uint32_t n = remaining < kCopyBlock ? static_cast<uint32_t>(remaining) : kCopyBlock;
        uint32_t got = 0;
        if (platform::DosRead(from, buffer.get(), n, got) != platform::kErrNone || got < n) {
            readFailed = true;
            break;
        }
        bool written = true;
        if (dresser) {
            // What the dresser gives is written a block at a time, so a screen that fits in
            // one block is one write with its end.
            dresser->Feed(std::string_view(reinterpret_cast<const char*>(buffer.get()), n),
                          dressed);
            if (dressed.size() >= kCopyBlock) {
                written = put(dressed.data(), dressed.size());
                dressed.clear();
            }
        } else {
            written = put(buffer.get(), n);
        }
        if (!written) {
            writeFailed = true;
            break;
        }
        remaining -= n;
    }
    if (dresser && !readFailed && !writeFailed) {
        dresser->Finish(dressed);
        writeFailed = !put(dressed.data(), dressed.size());
    }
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

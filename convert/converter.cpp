// The converters' shared command line, lock, start, title screen and file steps.
#include "convert/converter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/text.h"
#include "data/lock_refusal.h"
#include "data/reports.h"
#include "platform/cleanup.h"
#include "platform/cmdline.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace converter {

using platform::CheckIo;
using platform::DosFile;
using platform::OpenMode;

namespace {

// What the converters' work folders are for. They make none: nothing carries their prefix but
// what another program of the system may make under it one day, and that only when its
// process is gone.
constexpr std::string_view kWorkFolderUse = "convert";

}  // namespace

void TakeCommandLineAndLock(int argc, char** argv, const char* program, const char* about) {
    // The arguments are settled before the lock is asked for, so a help request or a usage error
    // never waits for another holder.
    platform::TakeNoArguments(argc, argv, program, about, platform::kExitConverterUsage);
    const platform::LockResult lock = platform::LockDataFolder(platform::kDataWriteWaitMs);
    // Every result but Held ends the run here, so the steps below and whatever the caller does
    // next can count on the lock.
    if (lock != platform::LockResult::Held) {
        std::fprintf(stderr, "%s: %s\n", program,
                     LockRefusalText(lock, LockSpeaker::Converter).c_str());
        std::fflush(stderr);
        std::exit(platform::kExitLocked);
    }
    // SIGTERM, SIGINT, SIGHUP and SIGQUIT remove this run's temporaries; what a kill that
    // cannot be caught left is removed here, under the lock.
    platform::InstallSignalCleanup();
    platform::RemoveStaleWork(".", platform::WorkFolderPrefix(kWorkFolderUse));
}

void Start() {
    platform::UsePlainOutputWhenSmall();
    StartLibrary(false);
    SetDataReports(DataReports{ShowMessage, ShowFileError});
}

void DrawTitleScreen(const std::string& title) {
    FillRect(1, 1, 80, 25, ' ', 0x07);
    DrawBox(1, 1, 80, 5, 0x1F, 0, false);
    // Row 3 is the middle of the box's five rows, and the 78 columns from 2 to 79 lie just inside
    // its borders, which the text must not overwrite.
    WriteAt(2, 3, 78, Center(title, 78), 0x1F);
}

void ReportIoError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

uint32_t ReadRecord(DosFile& file, uint8_t* buffer, uint32_t count) {
    uint32_t got = 0;
    const int error = platform::DosRead(file, buffer, count, got);
    // A short read can come without an error code, so it is reported as kErrDiskRead, while a real
    // error keeps its own code. With 3350 bytes asked for and 3000 delivered, the message is shown
    // and 3000 is returned.
    if (error != platform::kErrNone || got < count) {
        ReportIoError(error != platform::kErrNone ? error : platform::kErrDiskRead);
    }
    return got;
}

uint32_t FileSize(const char* name) {
    DosFile file;
    CheckIo(platform::DosOpen(file, name, OpenMode::Read));
    uint32_t size = 0;
    CheckIo(platform::DosFileSize(file, size));
    CheckIo(platform::DosClose(file));
    return size;
}

bool SameContents(const char* name, const char* other) {
    DosFile a;
    DosFile b;
    if (platform::DosOpen(a, name, OpenMode::Read) != platform::kErrNone ||
        platform::DosOpen(b, other, OpenMode::Read) != platform::kErrNone) {
        return false;
    }
    std::vector<uint8_t> left(32 * 1024);
    std::vector<uint8_t> right(left.size());
    const uint32_t block = static_cast<uint32_t>(left.size());
    for (;;) {
        uint32_t gotA = 0;
        uint32_t gotB = 0;
        // Differing counts mean differing lengths, and this must be settled before the comparison,
        // which takes gotA as the length of both blocks.
        if (platform::DosRead(a, left.data(), block, gotA) != platform::kErrNone ||
            platform::DosRead(b, right.data(), block, gotB) != platform::kErrNone || gotA != gotB) {
            return false;
        }
        // Only the bytes just read are compared; behind them the buffers may still hold the
        // previous block.
        if (!std::equal(left.begin(), left.begin() + gotA, right.begin())) return false;
        // A block that is not full marks the end of both files. Two equal files of exactly 32768
        // bytes need a second pass, which reads 0 bytes from each and ends here.
        if (gotA < block) return true;
    }
}

void BackUp(const char* name, const char* backup) {
    // Call this while Name still holds the old version: once Name is replaced the contents differ,
    // and the copy below would overwrite the old backup with the new bytes.
    if (FileExists(backup) && SameContents(name, backup)) return;
    CheckIo(platform::ReplaceWithCopyOf(backup, name));
}

void ReadStart(const char* name, uint8_t* buffer, uint32_t size) {
    DosFile file;
    CheckIo(platform::DosOpen(file, name, OpenMode::Read));
    // ReadRecord writes only what the file delivers, so the zeros must be in place first; any
    // bytes missing at the end then read as zero.
    for (uint32_t i = 0; i < size; ++i) buffer[i] = 0;
    ReadRecord(file, buffer, size);
    CheckIo(platform::DosClose(file));
}

void BeginNewFile(platform::FileReplacement& file, const char* name) {
    const int error = platform::BeginReplacement(file, name);
    if (error != platform::kErrNone) {
        ReportIoError(error);
        platform::RuntimeError(error);
    }
}

void WriteNewFile(const char* name, const uint8_t* bytes, uint32_t size) {
    platform::ReplaceStep failed{};
    const int error = platform::ReplaceFile(name, platform::BytesOf(bytes, size), &failed);
    if (error == platform::kErrNone) return;
    // Only a failure to begin is shown on the screen first; a failure in a later step goes
    // straight to the runtime error.
    if (failed == platform::ReplaceStep::Begin) ReportIoError(error);  // as BeginNewFile does
    platform::RuntimeError(error);
}

}  // namespace converter

// Waiting for the data folder's lock before a save, with the sysop's way back.
#include "tui/save_wait.h"

#include "codec/text.h"
#include "platform/clock.h"
#include "platform/lock.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace {

constexpr uint64_t kMinuteMs = 60000;

// A length of time in whole seconds, or whole minutes from two minutes on, rounded up.
std::string Duration(uint64_t ms) {
    if (ms >= 2 * kMinuteMs) return std::to_string((ms + kMinuteMs - 1) / kMinuteMs) + " minutes";
    const uint64_t seconds = (ms + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Waits in the box while the lock is busy; Result receives the last answer of LockDataFolder.
// True when Esc was pressed.
bool WaitInBox(uint64_t maxWaitMs, platform::LockResult& result) {
    ScreenImage saved;
    SaveScreen(saved);
    DrawNotice(kSaveWaitLine, kSaveWaitPrompt);
    const uint64_t deadline = platform::MonotonicMs() + maxWaitMs;
    bool escaped = false;
    for (;;) {
        // The Esc that a read answers once the input has ended is nobody's.
        if (!InputEnded() && KeyPressed() && ReadKey() == kKeyEsc && !InputEnded()) {
            escaped = true;
            break;
        }
        while (TakeMouseEvent()) {
        }
        result = platform::LockDataFolder(0);
        if (result != platform::LockResult::Busy || platform::MonotonicMs() >= deadline) break;
        platform::PauseMs(kSaveWaitPollMs);
    }
    RestoreScreen(saved);
    return escaped;
}

}  // namespace

std::string LockRefusalText() {
    const std::string name = platform::kLockFileName;
    switch (platform::LastLockFileKind()) {
        case platform::LockFileKind::Folder:
            return name + " is a folder, not a lock file: remove it and save again";
        case platform::LockFileKind::Link:
            return name + " is a symbolic link, not a lock file: remove it and save again";
        case platform::LockFileKind::Special:
            return name + " is a FIFO, socket or device: remove it and save again";
        case platform::LockFileKind::NoPermission:
            return name + " cannot be read by this user: give it read permission";
        case platform::LockFileKind::None:
            break;
    }
    return "Cannot lock " + name + ": " + IoErrorText(platform::LastLockError());
}

std::string StillLockedText(uint64_t maxWaitMs) {
    return std::string(platform::kLockFileName) + " is still locked after " + Duration(maxWaitMs) +
           ": nothing was saved";
}

SaveWait WaitForDataFolder(uint64_t maxWaitMs) {
    platform::LockResult result = platform::LockDataFolder(0);
    if (result == platform::LockResult::Busy) {
        if (WaitInBox(maxWaitMs, result)) return SaveWait::Escaped;
        if (result == platform::LockResult::Busy) {
            ShowMessage(StillLockedText(maxWaitMs));
            return SaveWait::Refused;
        }
    }
    if (result == platform::LockResult::Held) return SaveWait::Held;
    ShowMessage(LockRefusalText());
    return SaveWait::Refused;
}

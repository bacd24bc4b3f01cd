// The manager's turns at the data folder's lock.
#include "manager/save_turn.h"

#include <string>

#include "data/swaplist.h"
#include "platform/child.h"
#include "platform/lock.h"
#include "platform/settings.h"

namespace {

constexpr uint64_t kScreensPerRun = uint64_t{kSwapTargetCount} * 2;
constexpr uint64_t kRestOfRunMs = 60000;

}  // namespace

uint64_t LongestRunMs() {
    unsigned seconds = 0;
    std::string error;
    platform::ExtractTimeLimit(seconds, error);  // a bad setting: the run's default limit
    // With a limit of 30 seconds this is 40 * (30000 + grace) + 60000 ms, worked out in 64 bits
    // from the first factor on.
    return kScreensPerRun * (uint64_t{seconds} * 1000 + platform::kChildGraceMs) + kRestOfRunMs;
}

SaveTurn::SaveTurn(Wait wait) {
    // A lock this program already holds is shared: took_ stays false, so the end of a nested turn
    // leaves the lock with its outer holder.
    if (platform::HoldsDataFolderLock()) {
        held_ = true;
        return;
    }
    if (wait == Wait::NotAtAll) {
        held_ = platform::LockDataFolder(0) == platform::LockResult::Held;
    } else {
        held_ = WaitForDataFolder(LongestRunMs()) == SaveWait::Held;
    }
    took_ = held_;
}

SaveTurn::~SaveTurn() {
    if (took_) platform::UnlockDataFolder();
}

// Temporary names, the registry of live temporaries, and the signal clean-up of a run: the
// child ended, temporaries and folders removed.
#include "platform/cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/child.h"
#include "platform/folder_table.h"

namespace platform {
namespace {

// Paths a signal handler may read at any moment. Fixed buffers, so that the handler reads
// them without allocating. A slot is in use while its first byte is not 0; that byte is
// written last when a path is registered and first when it is forgotten, so the handler
// never sees a slot in use that holds half a path. Each slot also holds the descriptor of
// the path's folder in the folder table (and where its last component begins), so that the
// handler removes the entry from the folder the program works in, whatever became of the
// folder's path; AT_FDCWD where there is none.
template <int kSlots>
class SignalSafePaths {
  public:
    void Add(const std::string& hostPath) {
        if (hostPath.empty() || hostPath.size() >= PATH_MAX) return;
        int dir = AT_FDCWD;
        size_t leaf = 0;
        if (FolderScopeActive()) {
            Placed placed;
            if (PlaceHost(hostPath, placed) && placed.Dir() != AT_FDCWD) {
                dir = placed.Dir();
                leaf = hostPath.size() - placed.name.size();
            }
        }
        for (Slot& slot : slots_) {
            if (slot.path[0] != '\0') continue;
            std::memcpy(slot.path + 1, hostPath.c_str() + 1, hostPath.size());
            slot.dir = dir;
            slot.leaf = static_cast<int>(leaf);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            slot.path[0] = hostPath[0];
            return;
        }
    }
    void Remove(const std::string& hostPath) {
        for (Slot& slot : slots_) {
            if (slot.path[0] != '\0' && hostPath == slot.path) {
                slot.path[0] = '\0';
                std::atomic_signal_fence(std::memory_order_seq_cst);
            }
        }
    }
    // The folder descriptors are about to be closed: each path is taken as it stands again.
    void Detach() {
        for (Slot& slot : slots_) {
            slot.dir = AT_FDCWD;
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
    }
    // Async-signal-safe: unlinkat with each entry in use, with Flags (0, or AT_REMOVEDIR).
    void ForEach(int flags) {
        for (Slot& slot : slots_) {
            if (slot.path[0] == '\0') continue;
            const int dir = slot.dir;
            unlinkat(dir, dir == AT_FDCWD ? slot.path : slot.path + slot.leaf, flags);
        }
    }

  private:
    struct Slot {
        char path[PATH_MAX] = {};
        volatile sig_atomic_t dir = AT_FDCWD;
        volatile sig_atomic_t leaf = 0;
    };
    Slot slots_[kSlots];
};

SignalSafePaths<16> g_files;
SignalSafePaths<4> g_folders;

// Tells temporaries of one process apart; with the pid in the name, apart from other runs.
unsigned g_counter = 0;

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

sigset_t EndingSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : kEndingSignals) sigaddset(&ending, sig);
    return ending;
}

// The ending signal whose handler is being set, and whether it came meanwhile: it waits until
// the handler's predecessor is known (an ignored signal stays ignored).
volatile sig_atomic_t g_settingSignal = 0;
volatile sig_atomic_t g_cameWhileSetting = 0;

void OnEndingSignal(int sig) {
    if (sig == g_settingSignal) {
        g_cameWhileSetting = 1;
        return;
    }
    StopRunningChild();
    RemoveTemporaries();
    g_folders.ForEach(AT_REMOVEDIR);
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

std::string WorkFolderPrefix(std::string_view use) {
    std::string prefix(kTemporaryPrefix);
    prefix += use;
    prefix += '-';
    return prefix;
}

namespace {

// This process's id, asked once (a child of a fork asks again).
pid_t g_pid = 0;

void ForgetPid() {
    g_pid = 0;
}

pid_t OwnPid() {
    if (g_pid == 0) {
        static const bool once = pthread_atfork(nullptr, nullptr, ForgetPid) == 0;
        (void)once;
        g_pid = getpid();
    }
    return g_pid;
}

}  // namespace

std::string TemporaryNameStart(std::string_view prefix) {
    std::string start(prefix);
    start += std::to_string(OwnPid());
    start += '-';
    return start;
}

pid_t TemporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    size_t i = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000) {
        pid = pid * 10 + (name[i] - '0');
        ++i;
    }
    return i > 0 && i < name.size() && name[i] == '-' ? pid : 0;
}

std::string NextTemporaryFileName(const std::string& folder) {
    return folder + TemporaryNameStart(kTemporaryPrefix) + std::to_string(++g_counter) + ".tmp";
}

void InstallSignalCleanup() {
    struct sigaction sa {};
    sa.sa_handler = OnEndingSignal;
    sa.sa_mask = EndingSignals();  // one handler at a time
    for (int sig : kEndingSignals) {
        // A signal the program was started with ignored (nohup, a background job) stays so:
        // the handler is set and the one it replaced put back where that one ignored it.
        // Should the signal come between the two, it counts as it would have after them.
        g_cameWhileSetting = 0;
        g_settingSignal = sig;
        struct sigaction old {};
        const bool wasIgnored = sigaction(sig, &sa, &old) == 0 && old.sa_handler == SIG_IGN;
        if (wasIgnored) sigaction(sig, &old, nullptr);
        g_settingSignal = 0;
        if (g_cameWhileSetting != 0 && !wasIgnored) raise(sig);
    }
    signal(SIGXFSZ, SIG_IGN);
}

void LetEndingSignalsThrough() {
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void RegisterTemporary(const std::string& hostPath) {
    g_files.Add(hostPath);
}

void UnregisterTemporary(const std::string& hostPath) {
    g_files.Remove(hostPath);
}

// Only unlink: a handler may run while the registry is being changed, and each slot it sees
// in use holds a whole path.
void RemoveTemporaries() {
    g_files.ForEach(0);
}

void DetachTemporaries() {
    g_files.Detach();
    g_folders.Detach();
}

void RegisterTemporaryFolder(const std::string& hostPath) {
    g_folders.Add(hostPath);
}

void UnregisterTemporaryFolder(const std::string& hostPath) {
    g_folders.Remove(hostPath);
}

}  // namespace platform

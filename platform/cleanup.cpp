// Temporary names, the registry of live temporaries, and the signal clean-up of a run: the
// child ended, temporaries and folders removed.
#include "platform/cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/child.h"

namespace platform {
namespace {

// Paths a signal handler may read at any moment. Fixed buffers, so that the handler reads
// them without allocating. A slot is in use while its first byte is not 0; that byte is
// written last when a path is registered and first when it is forgotten, so the handler
// never sees a slot in use that holds half a path.
template <int kSlots>
class SignalSafePaths {
  public:
    void Add(const std::string& hostPath) {
        if (hostPath.empty() || hostPath.size() >= PATH_MAX) return;
        for (auto& slot : slots_) {
            if (slot[0] != '\0') continue;
            std::memcpy(slot + 1, hostPath.c_str() + 1, hostPath.size());
            std::atomic_signal_fence(std::memory_order_seq_cst);
            slot[0] = hostPath[0];
            return;
        }
    }
    void Remove(const std::string& hostPath) {
        for (auto& slot : slots_) {
            if (slot[0] != '\0' && hostPath == slot) {
                slot[0] = '\0';
                std::atomic_signal_fence(std::memory_order_seq_cst);
            }
        }
    }
    // Async-signal-safe: calls Act (unlink, rmdir) with each path in use.
    void ForEach(int (*act)(const char*)) {
        for (auto& slot : slots_) {
            if (slot[0] != '\0') act(slot);
        }
    }

  private:
    char slots_[kSlots][PATH_MAX] = {};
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

void OnEndingSignal(int sig) {
    StopRunningChild();
    RemoveTemporaries();
    g_folders.ForEach(rmdir);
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

std::string TemporaryNameStart(std::string_view prefix) {
    std::string start(prefix);
    start += std::to_string(getpid());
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
        // A signal the program was started with ignored (nohup, a background job) stays so.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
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
    g_files.ForEach(unlink);
}

void RegisterTemporaryFolder(const std::string& hostPath) {
    g_folders.Add(hostPath);
}

void UnregisterTemporaryFolder(const std::string& hostPath) {
    g_folders.Remove(hostPath);
}

}  // namespace platform

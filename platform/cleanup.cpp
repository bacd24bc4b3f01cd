// Signal clean-up of an unattended run: the child ended, temporaries and folders removed.
#include "platform/cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/child.h"
#include "platform/safefile.h"

namespace platform {
namespace {

constexpr int kFolderSlots = 4;
// Fixed buffers, so that the handler reads them without allocating. A slot is in use while
// its first byte is not 0.
char g_folders[kFolderSlots][PATH_MAX];

void OnEndingSignal(int sig) {
    StopRunningChild();
    RemoveTemporaries();
    for (auto& folder : g_folders) {
        if (folder[0] != '\0') rmdir(folder);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void InstallSignalCleanup() {
    struct sigaction sa {};
    sa.sa_handler = OnEndingSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&sa.sa_mask, sig);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        // A signal the program was started with ignored (nohup, a background job) stays so.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
}

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void RegisterTemporaryFolder(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.size() >= PATH_MAX) return;
    for (auto& folder : g_folders) {
        if (folder[0] != '\0') continue;
        // The first byte last: a handler never sees a slot in use that holds half a path.
        std::memcpy(folder + 1, hostPath.c_str() + 1, hostPath.size());
        std::atomic_signal_fence(std::memory_order_seq_cst);
        folder[0] = hostPath[0];
        return;
    }
}

void UnregisterTemporaryFolder(const std::string& hostPath) {
    for (auto& folder : g_folders) {
        if (folder[0] != '\0' && hostPath == folder) {
            folder[0] = '\0';
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
    }
}

}  // namespace platform

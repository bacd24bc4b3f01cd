// Child programs: the DOS-style program search and posix_spawn of an argument vector.
#include "platform/child.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/clock.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"

extern char** environ;

namespace platform {
namespace {

// Whether Name carries the DOS extension Extension after a stem of at least one character.
bool HasDosExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() && EndsWithIgnoringCase(name, extension);
}

volatile sig_atomic_t g_child = 0;  // the pid RunProgramAt waits for; 0 when none

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder.empty() ? "." : folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

// The program Name in one folder: as written, else the first entry in sort order that equals
// the stem (Name less a .EXE or .COM extension), stem.EXE or stem.COM, ignoring case.
// Candidates that exist but cannot be run are added to PassedOver.
bool FindInFolder(const std::string& folder, std::string_view name, std::string& found,
                  std::vector<std::string>* passedOver) {
    auto runnable = [passedOver](const std::string& path) {
        if (IsRunnableProgram(path)) return true;
        struct stat st {};
        if (passedOver != nullptr && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            passedOver->push_back(path);
        }
        return false;
    };
    if (runnable(Join(folder, name))) {
        found = Join(folder, name);
        return true;
    }
    std::string_view stem = name;
    if (HasDosExtension(name, ".exe") || HasDosExtension(name, ".com")) {
        stem = name.substr(0, name.size() - 4);
    }
    const std::string withExe = std::string(stem) + ".exe";
    const std::string withCom = std::string(stem) + ".com";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (!EqualIgnoringCase(candidate, stem) && !EqualIgnoringCase(candidate, withExe) &&
            !EqualIgnoringCase(candidate, withCom)) {
            continue;
        }
        if (!best.empty() && candidate >= std::string_view(best)) continue;
        if (candidate == name) continue;  // looked at above
        if (runnable(Join(folder, candidate))) best.assign(candidate);
    }
    closedir(dir);
    if (best.empty()) return false;
    found = Join(folder, best);
    return true;
}

// The folder of the running program; empty when it cannot be told.
std::string OwnFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

constexpr unsigned kPollMs = 10;

void Pause(unsigned ms) {
    const timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Whether the child Pid has ended, without reaping it (while it is a zombie its pid cannot be
// given to another process). A child already reaped (by the signal clean-up) counts as ended.
bool ChildEnded(pid_t pid) {
    siginfo_t info{};
    for (;;) {
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0) {
            return info.si_pid != 0;
        }
        if (errno != EINTR) return true;
    }
}

// Waits until the child Pid ends (unreaped) or the monotonic clock reaches DeadlineMs; true
// when it ended. A pidfd wakes the wait as soon as the child ends; where there is none, the
// child is looked at every few milliseconds.
bool AwaitChild(pid_t pid, uint64_t deadlineMs) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        if (ChildEnded(pid)) {
            ended = true;
            break;
        }
        const uint64_t now = MonotonicMs();
        if (now >= deadlineMs) break;
        const uint64_t left = deadlineMs - now;
        if (pidfd >= 0) {
            pollfd wake{pidfd, POLLIN, 0};
            poll(&wake, 1, left > 60000 ? 60000 : static_cast<int>(left));
        } else {
            Pause(left < kPollMs ? static_cast<unsigned>(left) : kPollMs);
        }
    }
    if (pidfd >= 0) close(pidfd);
    return ended;
}

}  // namespace

bool IsRunnableProgram(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char head[4] = {};
    ssize_t n = 0;
    while ((n = read(fd, head, sizeof head)) < 0 && errno == EINTR) {
    }
    close(fd);
    if (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return true;
    return n >= 2 && head[0] == '#' && head[1] == '!';
}

int FindProgram(std::string_view program, std::string& hostPath,
                std::vector<std::string>* passedOver) {
    if (program.empty() || program.find('\0') != std::string_view::npos) return kErrFileNotFound;
    const size_t separator = program.find_last_of("\\/:");
    if (separator != std::string_view::npos) {
        const std::string_view name = program.substr(separator + 1);
        if (name.empty()) return kErrFileNotFound;
        std::string folder;
        if (int err = ResolveDosPath(program.substr(0, separator + 1), folder); err != kErrNone) {
            return err;
        }
        return FindInFolder(folder, name, hostPath, passedOver) ? kErrNone : kErrFileNotFound;
    }
    if (FindInFolder(".", program, hostPath, passedOver)) return kErrNone;
    const std::string own = OwnFolder();
    if (!own.empty() && FindInFolder(own, program, hostPath, passedOver)) return kErrNone;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (FindInFolder(folder.empty() ? "." : folder, program, hostPath, passedOver)) {
            return kErrNone;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return kErrFileNotFound;
}

int RunProgramAt(const std::string& path, const std::vector<std::string>& arguments,
                 ChildStatus& status, unsigned timeLimit) {
    status = ChildStatus{};
    std::vector<std::string> words;
    words.push_back(path.substr(path.rfind('/') + 1));
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signal blocked; what the caller ignores (SIGPIPE for a console
    // that may lose its reader) stays ignored for it.
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::fflush(nullptr);  // what the caller wrote comes before what the child writes
    int result = kErrNone;
    // The child's pid is known to the signal handlers before a signal can ask for it.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    if (err == 0) g_child = pid;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (err != 0) {
        result = DosErrorFromErrno(err);
    } else {
        // Wait for the end without reaping: while the child is a zombie its pid cannot be
        // given to another process, so a signal before g_child is cleared still names it.
        if (timeLimit == 0) {
            siginfo_t info{};
            while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 &&
                   errno == EINTR) {
            }
        } else if (!AwaitChild(pid, MonotonicMs() + uint64_t{timeLimit} * 1000)) {
            // Past its time: ended as a signal that ends the caller ends it.
            status.timedOut = true;
            kill(pid, SIGTERM);
            if (!AwaitChild(pid, MonotonicMs() + kChildGraceMs)) {
                kill(pid, SIGKILL);
                AwaitChild(pid, UINT64_MAX);
            }
        }
        g_child = 0;
        int wstatus = 0;
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(wstatus)) {
            status.signalled = true;
            status.exitCode = 128 + WTERMSIG(wstatus);
        } else {
            status.exitCode = WEXITSTATUS(wstatus);
        }
        // A child ended for its time did not finish its work, however it ended.
        if (status.timedOut) status.signalled = true;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

int RunProgram(std::string_view program, const std::vector<std::string>& arguments,
               ChildStatus& status, unsigned timeLimit) {
    status = ChildStatus{};
    // A run starts the same program again and again: it is looked for once, and looked for
    // anew only when what was found can no longer be run.
    static std::map<std::string, std::string, std::less<>> found;
    auto known = found.find(program);
    if (known == found.end() || !IsRunnableProgram(known->second)) {
        std::string path;
        if (int err = FindProgram(program, path); err != kErrNone) return err;
        known = found.insert_or_assign(std::string(program), path).first;
    }
    return RunProgramAt(known->second, arguments, status, timeLimit);
}

void StopRunningChild() {
    const pid_t pid = static_cast<pid_t>(g_child);
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // The child cleans up after itself; it is waited for (the grace at most, then killed),
    // so that nothing it made outlasts the caller's own clean-up.
    for (unsigned waited = 0; waited < kChildGraceMs; waited += kPollMs) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        Pause(kPollMs);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace platform

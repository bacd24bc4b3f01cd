// Child programs: the DOS-style program search and the start of an argument vector by the
// descriptor of the program file.
#include "platform/child.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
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

// The name of the user Uid, or "uid N" when it has none.
std::string UserNameOf(uid_t uid) {
    if (const passwd* entry = getpwuid(uid); entry != nullptr) return entry->pw_name;
    return "uid " + std::to_string(uid);
}

// Why the program at Path, whose file has the status St, is not to be started; empty when
// it may be.
std::string RefusalOf(const std::string& path, const struct stat& st) {
    const bool group = (st.st_mode & S_IWGRP) != 0;
    const bool others = (st.st_mode & S_IWOTH) != 0;
    if (group || others) {
        return path + " is writable by " +
               (group && others ? "its group and others"
                : group         ? "its group"
                                : "others") +
               " (chmod go-w " + path + ")";
    }
    const uid_t self = geteuid();
    if (st.st_uid != 0 && st.st_uid != self) {
        return path + " belongs to " + UserNameOf(st.st_uid) +
               (self == 0 ? ", not to root" : ", neither root nor " + UserNameOf(self)) +
               " (chown root " + path + ")";
    }
    return "";
}

// Fd moved above the standard streams, so that setting up the child's standard input cannot
// take its number (a caller may run with its standard streams closed). -1 when it cannot be.
int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// In the child, between fork and exec: its standard input /dev/null, the caller's signal
// handlers back to the defaults (what the caller ignores stays ignored), no signal blocked,
// then the program by its descriptor. A script keeps the descriptor open, for its
// interpreter reads it by it (as /dev/fd/N). Only async-signal-safe calls. When the exec
// fails, its errno goes to Report.
// Out, when not -1, becomes its standard output, and its standard error too with Errors.
[[noreturn]] void StartChild(int program, bool script, int report, char* const* argv, int out,
                             bool errors) {
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0 && in != STDIN_FILENO) {
        dup2(in, STDIN_FILENO);
        close(in);
    }
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        if (errors) dup2(out, STDERR_FILENO);
    }
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN) continue;
        if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL) continue;
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(sig, &byDefault, nullptr);
    }
    if (script) fcntl(program, F_SETFD, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    syscall(SYS_execveat, program, "", argv, environ, AT_EMPTY_PATH);
    const int err = errno;
    while (write(report, &err, sizeof err) < 0 && errno == EINTR) {
    }
    _exit(127);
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

std::string RunningProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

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
    // Never the current directory: a board folder, which others may be able to write.
    const std::string own = RunningProgramFolder();
    if (!own.empty() && FindInFolder(own, program, hostPath, passedOver)) return kErrNone;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // An empty or relative entry names the current directory, or a folder in it.
        if (!folder.empty() && folder[0] == '/' &&
            FindInFolder(folder, program, hostPath, passedOver)) {
            return kErrNone;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return kErrFileNotFound;
}

std::string ProgramRefusal(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "";
    return RefusalOf(path, st);
}

namespace {

// The descriptor the child's standard output goes to for Output (above the standard streams,
// closed on exec), or -1 for the caller's own.
int OutputFor(ChildOutput output) {
    switch (output) {
        case ChildOutput::Shared:
            return -1;
        case ChildOutput::Discarded:
            return AboveStandardStreams(open("/dev/null", O_WRONLY | O_CLOEXEC));
        case ChildOutput::Kept: {
            const char* folder = std::getenv("TMPDIR");
            int fd = folder != nullptr && *folder == '/'
                         ? open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)
                         : -1;
            if (fd < 0) fd = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            if (fd < 0) {
                // A file system without unnamed files: a named one, its name gone at once.
                char name[] = "/tmp/.jubilo-output-XXXXXX";
                fd = mkostemp(name, O_CLOEXEC);
                if (fd >= 0) unlink(name);
            }
            return AboveStandardStreams(fd);
        }
    }
    return -1;
}

// The bytes the child wrote into the temporary file Fd.
void ReadBack(int fd, std::string& kept) {
    kept.clear();
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        kept.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

int RunProgramWith(const std::string& path, const std::vector<std::string>& arguments,
                   ChildStatus& status, unsigned timeLimit, int out, bool errors) {
    // The program is opened once; what is checked and started is that file.
    const int program = AboveStandardStreams(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (program < 0) return DosErrorFromErrno(errno);
    struct stat st {};
    if (fstat(program, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(program);
        return kErrAccessDenied;
    }
    status.refused = RefusalOf(path, st);
    if (!status.refused.empty()) {
        close(program);
        return kErrAccessDenied;
    }
    char head[2] = {};
    const bool script =
        pread(program, head, sizeof head, 0) == 2 && head[0] == '#' && head[1] == '!';

    std::vector<std::string> words;
    words.push_back(path.substr(path.rfind('/') + 1));
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The child reports a failed exec through a pipe that the exec closes.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int err = errno;
        close(program);
        return DosErrorFromErrno(err);
    }
    report[0] = AboveStandardStreams(report[0]);
    report[1] = AboveStandardStreams(report[1]);

    std::fflush(nullptr);  // what the caller wrote comes before what the child writes
    // No signal handler runs in the child before its exec, and the child's pid is known to
    // the handlers before a signal can ask for it.
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const pid_t pid = report[0] >= 0 && report[1] >= 0 ? fork() : -1;
    if (pid == 0) StartChild(program, script, report[1], argv.data(), out, errors);
    const int forkError = errno;
    if (pid > 0) g_child = pid;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    close(program);
    if (report[1] >= 0) close(report[1]);
    int execError = 0;
    if (pid > 0) {
        ssize_t n = 0;
        while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
        }
        if (n != sizeof execError) execError = 0;
    }
    if (report[0] >= 0) close(report[0]);
    if (pid < 0) return DosErrorFromErrno(report[0] < 0 || report[1] < 0 ? EMFILE : forkError);
    if (execError != 0) {
        g_child = 0;
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return DosErrorFromErrno(execError);
    }

    // Wait for the end without reaping: while the child is a zombie its pid cannot be given
    // to another process, so a signal before g_child is cleared still names it.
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
    return kErrNone;
}

}  // namespace

int RunProgramAt(const std::string& path, const std::vector<std::string>& arguments,
                 ChildStatus& status, unsigned timeLimit, ChildOutput output, std::string* kept) {
    status = ChildStatus{};
    if (kept != nullptr) kept->clear();
    const int out = OutputFor(output);
    const int err = RunProgramWith(path, arguments, status, timeLimit, out,
                                   output == ChildOutput::Discarded);
    if (out >= 0 && output == ChildOutput::Kept && kept != nullptr && err == kErrNone) {
        ReadBack(out, *kept);
    }
    if (out >= 0) close(out);
    return err;
}

int RunProgram(std::string_view program, const std::vector<std::string>& arguments,
               ChildStatus& status, unsigned timeLimit, ChildOutput output, std::string* kept) {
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
    return RunProgramAt(known->second, arguments, status, timeLimit, output, kept);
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

// The exit-action chain, the orderly end of a program and the fatal I/O-error convention.
#include "platform/runtime.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/dosfile.h"
#include "platform/lock.h"
#include "platform/safefile.h"

namespace platform {
namespace {

std::vector<ExitAction>& Actions() {
    static std::vector<ExitAction> actions;
    return actions;
}

ExitHook g_hook = nullptr;
ErrorExplainer g_explainer = nullptr;
bool g_ending = false;

// Runs the exit actions newest first, each once, then shuts the backend down.
void Unwind() {
    if (g_ending) return;  // an exit action that fails ends the program without looping
    g_ending = true;
    auto& actions = Actions();
    while (!actions.empty()) {
        ExitAction action = actions.back();
        actions.pop_back();
        action();
    }
    if (Backend* backend = RunningBackend()) backend->Shutdown();
}

[[noreturn]] void Leave(int code) {
    if (g_hook) {
        g_ending = false;
        g_hook(code);
    }
    std::fflush(nullptr);
    RemoveTemporaries();  // no destructor runs after this
    _exit(code);
}

}  // namespace

void InstallExitAction(ExitAction action) { Actions().push_back(action); }

void ClearExitActions() {
    Actions().clear();
    g_ending = false;
}

void SetExitHook(ExitHook hook) { g_hook = hook; }

void SetErrorExplainer(ErrorExplainer explainer) { g_explainer = explainer; }

void ProgramExit(int code) {
    Unwind();
    Leave(code);
}

void ProgramExitWithLine(int code, const std::string& line) {
    NoteMessageAfterScreen();
    Unwind();
    std::fflush(stdout);
    std::fprintf(stdout, "%s\n", line.c_str());
    Leave(code);
}

void RuntimeError(int code, CodePosition where) {
    NoteMessageAfterScreen();
    Unwind();
    std::fflush(stdout);
    std::fprintf(stderr, "Runtime error %d at %s:%u\n", code, where.file, where.line);
    if (g_explainer) {
        const std::string text = g_explainer(code);
        if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    }
    // A data file that could not be written for want of the folder's lock: what stands at
    // the lock file's name, and what to do about it.
    if (const std::string lock = LockFileTrouble(); !lock.empty() && code == LastLockError()) {
        std::fprintf(stderr, "%s\n", lock.c_str());
    }
    Leave(code);
}

}  // namespace platform

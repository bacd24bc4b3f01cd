// Program start and end: the chain of exit actions, the orderly end with an exit code,
// and the fatal I/O-error convention ("Runtime error N at <file>:<line>", exit code N).
#pragma once

#include <string>

namespace platform {

// The first call of every program's main: standard input, output and error that the program
// was started without (a cron or init that closes them) are opened on /dev/null, so that no
// file the program opens later takes descriptor 0, 1 or 2 and receives its console lines or
// reads. A program that cannot even open /dev/null ends at once with the DOS error number.
void OpenClosedStandardStreams();

// Where in the code an operation failed (the caller's file and line, project-relative).
struct CodePosition {
    const char* file;
    unsigned line;
    static constexpr CodePosition current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) {
        return CodePosition{file, line};
    }
};

// An exit action: installed actions run newest first on every way out of the program.
// Each set-up step that needs undoing at the end installs one (the cursor, the mouse).
using ExitAction = void (*)();
void InstallExitAction(ExitAction action);

// Ends the program: runs the exit actions, shuts the backend down (final screen, terminal
// restored) and exits with Code.
[[noreturn]] void ProgramExit(int code);

// Ends the program like ProgramExit and then writes Line on standard output, below the final
// screen, once the terminal is restored.
[[noreturn]] void ProgramExitWithLine(int code, const std::string& line);

// The fatal I/O-error convention: ends the program with exit code Code after writing
// "Runtime error <Code> at <file>:<line>" to standard error.
[[noreturn]] void RuntimeError(int code, CodePosition where = CodePosition::current());

// The line written after "Runtime error N at ...": what error N means and, where it helps,
// what to do about it. The library sets it at start-up; without one nothing more is written.
using ErrorExplainer = std::string (*)(int code);
void SetErrorExplainer(ErrorExplainer explainer);

// Ends the program when Code is not 0 (a DOS error number from a file operation).
inline void CheckIo(int code, CodePosition where = CodePosition::current()) {
    if (code != 0) RuntimeError(code, where);
}

// Tests replace the process exit: the hook is called with the exit code instead (it must not
// return, typically it throws ProgramEnded). The exit actions still run.
struct ProgramEnded {
    int code;
};
using ExitHook = void (*)(int code);
void SetExitHook(ExitHook hook);
// Forgets every installed exit action (tests start each case fresh).
void ClearExitActions();

}  // namespace platform

// Child programs: a program found the way DOS found programs and run from an argument vector,
// never through a shell, so that no file name can become a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether the file at HostPath is a program this system can run: an executable regular file
// that is a Linux program (ELF) or a script ("#!"). A DOS executable copied from a board is
// not, though it may carry the execute bit.
bool IsRunnableProgram(const std::string& hostPath);

// The folder of the running program, its links followed (where the project's programs are
// installed side by side); empty when it cannot be told.
std::string RunningProgramFolder();

// Finds Program and gives its host path. A name with a separator or a drive is a DOS path
// (ResolveDosPath). A plain name is looked for in the folder of the running program (where
// the project's own programs are installed side by side), then in each folder of PATH that
// is an absolute path; never in the current directory (a board folder, where anyone who may
// write there could leave a program of the name), so an empty or relative PATH entry is
// passed over. In each folder the name as written first, then any entry equal to it
// ignoring case, with the DOS extension .EXE or .COM optional ("PKUNZIP.Exe" finds an
// executable "pkunzip"); among several such entries the first in sort order. Only runnable
// programs (IsRunnableProgram) count: a candidate that cannot be run is passed over for the
// next one, and its host path is added to PassedOver when given. 0, or 2 when no folder
// holds one. Whether the program found may be started is ProgramRefusal's matter.
int FindProgram(std::string_view program, std::string& hostPath,
                std::vector<std::string>* passedOver = nullptr);

// Why the program at HostPath is not to be started, as "HOSTPATH is writable by its group"
// or "HOSTPATH belongs to USER": a program that another user could change (its group or
// others may write it, or it belongs to someone other than root and the running user) is
// never run, for it would run with this user's rights. Empty when it may be started.
std::string ProgramRefusal(const std::string& hostPath);

// How a child program ended.
struct ChildStatus {
    int exitCode = 0;        // its exit code; 128 + the signal number when a signal ended it
    bool signalled = false;  // a signal ended it, or it was ended for its time (timedOut)
    bool timedOut = false;   // it ran past its time limit and was ended
    std::string refused;     // why it was not started (ProgramRefusal); the result is then 5
};

// Runs the program at HostPath with Arguments and waits for it to end. The file is opened
// once, looked at (ProgramRefusal) and started by that descriptor, so the program checked is
// the program that runs, whatever is put at its name meanwhile. Its output goes where the
// caller's does, as it writes it; its standard input is /dev/null, so that an unattended run
// cannot wait on it. SIGPIPE stays ignored for it when the caller ignores it, so a reader of
// the output that goes away does not end it. While it runs it is the child that
// StopRunningChild ends (a signal that ends the caller ends the child too). The terminal is
// left in the mode it has (the caller must not hold it in raw mode). Returns 0 when the
// program ran (Status says how it ended), or the DOS error number when it could not be
// started: 5 with Status.refused saying why when it was refused. With a TimeLimit (seconds; 0
// for none) a program still running when it is up is ended as StopRunningChild ends it, and
// Status says timedOut (and signalled, whatever its exit code then), so that a program that
// hangs cannot hold the caller for ever.
//
// Output says where its standard output goes: where the caller's goes (Shared), to /dev/null
// with its standard error (Discarded), or into an unnamed temporary file whose bytes are put
// in Kept once it has ended (Kept; its standard error goes where the caller's does). Where
// /dev/null or the temporary file cannot be had, its output is shared.
enum class ChildOutput { Shared, Discarded, Kept };
int RunProgramAt(const std::string& hostPath, const std::vector<std::string>& arguments,
                 ChildStatus& status, unsigned timeLimit = 0,
                 ChildOutput output = ChildOutput::Shared, std::string* kept = nullptr);

// FindProgram, then RunProgramAt.
int RunProgram(std::string_view program, const std::vector<std::string>& arguments,
               ChildStatus& status, unsigned timeLimit = 0,
               ChildOutput output = ChildOutput::Shared, std::string* kept = nullptr);

// How long a child that is asked to end (SIGTERM) is given to clean up before SIGKILL.
constexpr unsigned kChildGraceMs = 5000;

// Ends the child that RunProgramAt is waiting for, if any: SIGTERM, then waits up to
// kChildGraceMs for it to clean up and end (SIGKILL after that). Async-signal-safe.
void StopRunningChild();

}  // namespace platform

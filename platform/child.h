// Child programs: a program found the way DOS found programs and run from an argument vector,
// never through a shell, so that no file name can become a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Finds Program and gives its host path. A name with a separator or a drive is a DOS path
// (ResolveDosPath). A plain name is looked for in the current directory, then in the folder
// of the running program (where the project's own programs are installed side by side),
// then in each folder of PATH: in each folder the name as written first, then any entry
// equal to it ignoring case, with the DOS extension .EXE or .COM optional ("PKUNZIP.Exe"
// finds an executable "pkunzip"); among several such entries the first in sort order. Only
// executable regular files count. 0, or 2 when no folder holds it.
int FindProgram(std::string_view program, std::string& hostPath);

// Runs Program with Arguments and waits for it to end. Its output goes where the caller's
// does, as it writes it; its standard input is /dev/null, so that an unattended run cannot
// wait on it; Ctrl-C and Ctrl-\ end the child but not the caller while it runs. The terminal
// is left in the mode it has (the caller must not hold it in raw mode). Returns 0 when the
// program ran, whatever its exit code, or the DOS error number when it could not be started.
int RunProgram(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace platform

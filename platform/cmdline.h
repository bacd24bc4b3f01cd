// The command line as a Linux user expects it of every program: --help and --version
// answered on standard output before anything else happens, and for an argument a program
// does not take, a line saying what is wrong with it and the program's usage.
#pragma once

#include <string>

#include "platform/exit_status.h"

namespace platform {

// The version line of Command, the name the program is installed under, whatever name it
// was started by: "jubilo-swapper (Jubilo) 5.2".
std::string VersionLine(const char* command);

// The name the program is installed under ("jubilo-swapper"), as AnswerHelpAndVersion was
// last given it, which begins the program's messages whatever name it was started by; before
// that, the name it was started by.
const char* CommandName();

// When an argument is "--help" or "--version" (the first of them counts), writes Help or the
// version line of Command on standard output and ends the program with exit code 0 (1 when
// standard output cannot be written). Otherwise returns, Command now the CommandName. Called first
// thing in main, so that answering opens no file, draws nothing on the terminal and takes no lock.
void AnswerHelpAndVersion(int argc, char** argv, const char* command, const std::string& help);

// What is wrong with Argument where nothing of its kind is taken: "unknown option --xyz" for
// an option, "unexpected argument xyz" for anything else ("-" included).
std::string UnknownArgument(const std::string& argument);

// Writes "COMMAND: WHY" and then Usage (whole lines) on standard error and ends the program
// with Status.
[[noreturn]] void RefuseCommandLine(const char* command, const std::string& why,
                                    const std::string& usage, int status = kExitUsage);

// The usage line of a program that takes no arguments: "Usage: COMMAND [--help] [--version]".
std::string PlainUsage(const char* command);

// The command line of a program that takes no arguments: --help writes its usage line and
// then About; --version the version line (both exit 0, as AnswerHelpAndVersion); any other
// argument is refused (RefuseCommandLine) with UsageStatus. Returns when there is no argument.
void TakeNoArguments(int argc, char** argv, const char* command, const char* about,
                     int usageStatus = kExitUsage);

}  // namespace platform

// The command line as a Linux user expects it of every program: --help and --version
// answered on standard output before anything else happens, and a one-line usage for an
// argument a program does not take.
#pragma once

#include <string>

namespace platform {

// The exit code of a command line the program does not take.
inline constexpr int kExitUsage = 2;

// The version line of Program: "swapper (Jubilo) 5.2".
std::string VersionLine(const char* program);

// The name the program was started by (the last component of Argv[0]: "jubilo-swapper"
// through the installed link), or Fallback when it has none.
std::string InvokedName(int argc, char** argv, const char* fallback);

// When an argument is "--help" or "--version" (the first of them counts), writes Help or the
// version line of Program on standard output and ends the program with exit code 0 (1 when
// standard output cannot be written). Otherwise returns. Called first thing in main, so that
// answering opens no file, draws nothing on the terminal and takes no lock.
void AnswerHelpAndVersion(int argc, char** argv, const char* program, const std::string& help);

// The command line of a program that takes no arguments: --help writes the usage line
// "usage: NAME [--help] [--version]" and then About; --version the version line (both exit
// 0, as AnswerHelpAndVersion); any other argument writes the usage line on standard error
// and ends the program with UsageStatus. Returns when there is no argument.
void TakeNoArguments(int argc, char** argv, const char* program, const char* about,
                     int usageStatus = kExitUsage);

}  // namespace platform

// The command line every program answers before it starts.
#include "platform/cmdline.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef JUBILO_VERSION
#error "JUBILO_VERSION (the project version) is set by the build"
#endif

namespace platform {

namespace {

// Writes Text on standard output and ends the program with exit code 0, or 1 when it cannot
// be written (a full disk, a closed standard output).
[[noreturn]] void Answer(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    std::exit(std::fflush(stdout) == 0 && written ? kExitDone : kExitUnwritten);
}

}  // namespace

std::string VersionLine(const char* command) {
    return std::string(command) + " (Jubilo) " JUBILO_VERSION "\n";
}

namespace {

const char* g_command = nullptr;

}  // namespace

const char* CommandName() {
    return g_command != nullptr ? g_command : program_invocation_short_name;
}

void AnswerHelpAndVersion(int argc, char** argv, const char* command, const std::string& help) {
    g_command = command;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) Answer(help);
        if (std::strcmp(argv[i], "--version") == 0) Answer(VersionLine(command));
    }
}

std::string UnknownArgument(const std::string& argument) {
    if (argument.size() > 1 && argument[0] == '-') return "unknown option " + argument;
    return "unexpected argument " + (argument.empty() ? std::string("''") : argument);
}

void RefuseCommandLine(const char* command, const std::string& why, const std::string& usage,
                       int status) {
    std::fprintf(stderr, "%s: %s\n%s", command, why.c_str(), usage.c_str());
    if (!usage.empty() && usage.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(status);
}

std::string PlainUsage(const char* command) {
    return "Usage: " + std::string(command) + " [--help] [--version]\n";
}

void TakeNoArguments(int argc, char** argv, const char* command, const char* about,
                     int usageStatus) {
    const std::string usage = PlainUsage(command);
    AnswerHelpAndVersion(argc, argv, command, usage + "\n" + about);
    if (argc > 1) RefuseCommandLine(command, UnknownArgument(argv[1]), usage, usageStatus);
}

}  // namespace platform

// The command line every program answers before it starts.
#include "platform/cmdline.h"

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
    std::exit(std::fflush(stdout) == 0 && written ? 0 : 1);
}

std::string UsageLine(const std::string& name) {
    return "usage: " + name + " [--help] [--version]\n";
}

}  // namespace

std::string VersionLine(const char* program) {
    return std::string(program) + " (Jubilo) " JUBILO_VERSION "\n";
}

std::string InvokedName(int argc, char** argv, const char* fallback) {
    if (argc < 1 || argv[0] == nullptr) return fallback;
    const char* slash = std::strrchr(argv[0], '/');
    const char* name = slash != nullptr ? slash + 1 : argv[0];
    return *name != '\0' ? name : fallback;
}

void AnswerHelpAndVersion(int argc, char** argv, const char* program, const std::string& help) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) Answer(help);
        if (std::strcmp(argv[i], "--version") == 0) Answer(VersionLine(program));
    }
}

void TakeNoArguments(int argc, char** argv, const char* program, const char* about,
                     int usageStatus) {
    const std::string usage = UsageLine(InvokedName(argc, argv, program));
    AnswerHelpAndVersion(argc, argv, program, usage + about);
    if (argc > 1) {
        std::fputs(usage.c_str(), stderr);
        std::exit(usageStatus);
    }
}

}  // namespace platform

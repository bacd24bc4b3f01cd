// Tests of the temporaries' names and of the signal clean-up that removes them.
#include "platform/cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

TEST(TemporaryNames, CarryTheProcessThatMadeThem) {
    struct Case {
        const char* name;
        const char* prefix;
        pid_t owner;
    };
    const Case cases[] = {
        {".jubilo-123-1.tmp", ".jubilo-", 123},
        {".jubilo-extract-77-aB3xYz", ".jubilo-extract-", 77},
        {".jubilo-extract-77-aB3xYz", ".jubilo-", 0},  // "extract" is no process id
        {".jubilo-123", ".jubilo-", 0},                // nothing after the id
        {".jubilo--1.tmp", ".jubilo-", 0},
        {"jubilo-123-1.tmp", ".jubilo-", 0},
        {".JUBILO-123-1.tmp", ".jubilo-", 0},
        {".pkunzip-4567-Ab12Cd", ".pkunzip-", 4567},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemporaryOwner(c.name, c.prefix), c.owner) << c.name;
    }
    EXPECT_EQ(WorkFolderPrefix("extract"), ".jubilo-extract-");

    const std::string first = NextTemporaryFileName("/some/folder/");
    const std::string second = NextTemporaryFileName("");
    const std::string start = TemporaryNameStart(kTemporaryPrefix);
    EXPECT_EQ(first.rfind("/some/folder/" + start, 0), 0u) << first;
    EXPECT_EQ(second.rfind(start, 0), 0u) << second;
    EXPECT_EQ(TemporaryOwner(second, kTemporaryPrefix), getpid());
    EXPECT_NE(first.substr(first.rfind('/') + 1), second);
}

// A program ended by a signal removes its registered files and then its (empty) registered
// folders, leaves what it forgot, and dies of that signal. A signal that comes while the
// ending signals are held (between making a temporary and registering it) is handled when
// they are let go, with the registry complete.
TEST(SignalCleanup, RemovesWhatIsRegisteredAndEndsByTheSignal) {
    char pattern[] = "/tmp/jubilo-cleanup-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string work = root + "/.jubilo-extract-1-abcdef";
    std::filesystem::create_directory(work);
    for (const std::string& file : {work + "/SCREEN.ANS", root + "/NEW.TMP", root + "/KEPT.TMP"}) {
        std::ofstream(file) << "x";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstallSignalCleanup();
        {
            const EndingSignalsHeld held;
            raise(SIGTERM);
            RegisterTemporaryFolder(work);
            RegisterTemporary(work + "/SCREEN.ANS");
            RegisterTemporary(root + "/NEW.TMP");
            RegisterTemporary(root + "/KEPT.TMP");
            UnregisterTemporary(root + "/KEPT.TMP");
        }
        _exit(1);  // not reached: the signal ends the program
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_FALSE(std::filesystem::exists(root + "/NEW.TMP"));
    EXPECT_TRUE(std::filesystem::exists(root + "/KEPT.TMP"));
    std::filesystem::remove_all(root);
}

// A signal the program was started with ignored (nohup) stays ignored; the others end it
// through the handler.
TEST(SignalCleanup, AnIgnoredSignalStaysIgnored) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        InstallSignalCleanup();
        struct sigaction hup {};
        struct sigaction term {};
        sigaction(SIGHUP, nullptr, &hup);
        sigaction(SIGTERM, nullptr, &term);
        if (hup.sa_handler != SIG_IGN || term.sa_handler == SIG_DFL) _exit(2);
        raise(SIGHUP);
        raise(SIGTERM);
        _exit(1);  // not reached: SIGTERM ends the program
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

}  // namespace
}  // namespace platform

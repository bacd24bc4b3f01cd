// The programs' words for a data folder lock they could not have, each result met for real:
// a folder at JUBILO.LCK, another process holding the lock, a folder where no lock file can
// be made.
#include "data/lock_refusal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/text.h"
#include "platform/dosfile.h"

namespace {

using platform::LockResult;

// Runs each test with a fresh, empty folder as the current one. The lock file is made there under
// a relative name, so a real data folder is not touched and no lock carries over from test to
// test.
class LockRefusalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/jubilo-refusal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    // Lets go of the lock first, then steps out of the folder before deleting it. The next SetUp
    // asks for the current path, which fails when that folder no longer exists.
    void TearDown() override {
        platform::UnlockDataFolder();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Each speaker's line for Result, in the order of LockSpeaker.
    static std::vector<std::string> Lines(LockResult result) {
        std::vector<std::string> lines;
        // Converter comes first and SwapperReader last, so each expected list below has its four
        // texts in this order.
        for (LockSpeaker speaker : {LockSpeaker::Converter, LockSpeaker::BoardTool,
                                    LockSpeaker::SwapperRun, LockSpeaker::SwapperReader}) {
            lines.push_back(LockRefusalText(result, speaker));
        }
        return lines;
    }
    std::filesystem::path old_, dir_;
};

TEST_F(LockRefusalTest, NoLockFileAtTheName) {
    // A folder takes the name, so the lock file cannot be opened there.
    std::filesystem::create_directory("JUBILO.LCK");
    ASSERT_EQ(platform::LockDataFolder(0), LockResult::BadFile);
    const std::string trouble = "JUBILO.LCK is a folder, not a lock file: remove it and run again";
    EXPECT_EQ(Lines(LockResult::BadFile),
              (std::vector<std::string>{trouble + ": nothing was converted.",
                                        trouble + "; nothing written",
                                        trouble + ". This run changes nothing!", trouble + "."}));
}

TEST_F(LockRefusalTest, AnotherHolder) {
    // The first pipe carries the child's lock result to the parent. The second tells the child
    // when it may end.
    int held[2];
    int done[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char result = static_cast<char>(platform::LockDataFolder(0));
        char byte = 0;
        // The blocking read keeps the child alive, and with it the lock, until the parent has made
        // its own attempt. _exit leaves without running the exit handlers copied from the test
        // program by fork.
        if (write(held[1], &result, 1) != 1 || read(done[0], &byte, 1) != 1) _exit(1);
        _exit(0);
    }
    char result = 0;
    // Waits until the child has tried the lock, so the parent's attempt surely comes second.
    ASSERT_EQ(read(held[0], &result, 1), 1);
    ASSERT_EQ(static_cast<LockResult>(result), LockResult::Held);
    EXPECT_EQ(platform::LockDataFolder(0), LockResult::Busy);
    ASSERT_EQ(write(done[1], "x", 1), 1);
    waitpid(child, nullptr, 0);
    const std::string other = "another program is at work in this folder (it holds JUBILO.LCK)";
    EXPECT_EQ(Lines(LockResult::Busy),
              (std::vector<std::string>{
                  other + ": nothing was converted.", other + ": nothing written",
                  "Another swapper run is at work in this folder: this run changes nothing!",
                  "Another swapper run is at work in this folder: try again later."}));
    // A lock that was obtained has nothing to refuse, so its text is empty.
    EXPECT_EQ(LockRefusalText(LockResult::Held, LockSpeaker::SwapperRun), "");
}

TEST_F(LockRefusalTest, NoLockFileCanBeMade) {
    // The process still stands in the removed folder, which is why the attempt ends in error 2,
    // file not found.
    std::filesystem::remove(dir_);  // the current folder is gone: nothing can be made in it
    ASSERT_EQ(platform::LockDataFolder(0), LockResult::Error);
    ASSERT_EQ(platform::LastLockError(), platform::kErrFileNotFound);
    EXPECT_EQ(Lines(LockResult::Error),
              (std::vector<std::string>{
                  "cannot lock this folder (JUBILO.LCK, error 2): nothing was converted.",
                  "cannot lock this folder (JUBILO.LCK): " + IoErrorText(2),
                  "Cannot lock this folder (JUBILO.LCK): this run changes nothing!",
                  "Another swapper run is at work in this folder: try again later."}));
}

}  // namespace

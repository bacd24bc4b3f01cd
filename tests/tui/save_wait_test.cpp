// The wait for the data folder's lock before a save, with another process holding the lock:
// the box while it waits, the lock taken once it is free, Esc back to the edits, the hang-up
// that waits on, the time limit, and the lock files that are no lock files.
#include "tui/save_wait.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "codec/text.h"
#include "platform/clock.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/lock_holder.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

using testlock::LockHolder;

// Longer than any of these tests waits when the code under test is sound.
constexpr uint64_t kLongWaitMs = 20000;

class SaveWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/jubilo-savewait-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        StartLibrary(true);
        SetMessageColours();
        FillRect(1, 1, 80, 25, 0xB0, 0x17);
        SaveScreen(before_);
    }
    void TearDown() override {
        platform::UnlockDataFolder();
        platform::ClearExitActions();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ScreenAsBefore() const {
        ScreenImage now;
        SaveScreen(now);
        return std::memcmp(now.bytes, before_.bytes, sizeof now.bytes) == 0;
    }
    // Row Y holds Text (the box is centred on the screen).
    bool RowHas(int y, const std::string& text) const {
        return backend.Row(y).find(text) != std::string::npos;
    }
    bool BoxShown() const { return RowHas(10, kSaveWaitLine) && RowHas(11, kSaveWaitPrompt); }
    // At each key read: Then runs once the box has been seen at that read.
    void AtTheBox(std::function<void()> then) {
        backend.onKeyRead = [this, then] {
            boxSeen = boxSeen || BoxShown();
            if (BoxShown() && then) then();
        };
    }

    platform::TestBackend backend;
    bool boxSeen = false;
    ScreenImage before_;
    std::filesystem::path old_, dir_;
};

TEST_F(SaveWaitTest, AFreeLockIsTakenAtOnceWithoutABox) {
    backend.PushChar('Z');
    EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Held);
    EXPECT_TRUE(platform::HoldsDataFolderLock());
    EXPECT_TRUE(ScreenAsBefore());
    EXPECT_EQ(ReadKey(), 'Z');  // no key read
    // Held already: held still.
    EXPECT_EQ(WaitForDataFolder(0), SaveWait::Held);
}

// Keys other than Esc are passed over; the lock is taken as soon as the holder lets go, and no
// key is read after that. The box is a message box of the system's own: its frame on rows 9
// to 12 in the message colours.
TEST_F(SaveWaitTest, TheBoxStaysUntilTheHolderLetsGoThenTheLockIsTaken) {
    LockHolder run;
    ASSERT_TRUE(run.Took());
    int reads = 0;
    AtTheBox([&] {
        EXPECT_FALSE(platform::HoldsDataFolderLock());
        const std::string top = backend.RawRow(9);
        const size_t left = top.find('\xC9');
        const size_t right = top.find('\xBB');
        ASSERT_NE(left, std::string::npos);
        ASSERT_NE(right, std::string::npos);
        EXPECT_EQ(backend.RawRow(12)[left], '\xC8');
        EXPECT_EQ(backend.RawRow(12)[right], '\xBC');
        EXPECT_EQ(backend.AttrAt(static_cast<int>(left) + 1, 9),
                  TheScreen().MessageColours.MsgBoxColour);
        EXPECT_EQ(backend.AttrAt(40, 10), TheScreen().MessageColours.MsgTextColour);
        EXPECT_EQ(backend.AttrAt(40, 11), TheScreen().MessageColours.MsgPromptColour);
        if (++reads == 3) run.Release();
    });
    backend.PushText("ab");
    backend.PushKey(kKeyEnter);
    backend.PushChar('Z');
    EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Held);
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(platform::HoldsDataFolderLock());
    EXPECT_TRUE(ScreenAsBefore());
    EXPECT_EQ(ReadKey(), 'Z');
    EXPECT_EQ(backend.endOfInputReads, 0u);
}

TEST_F(SaveWaitTest, EscWhileWaitingGoesBackWithoutTheLock) {
    LockHolder run;
    ASSERT_TRUE(run.Took());
    AtTheBox(nullptr);
    backend.PushChar('a');
    backend.PushKey(0x011B);
    backend.PushChar('Z');
    EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Escaped);
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(platform::HoldsDataFolderLock());
    EXPECT_TRUE(run.Holding());
    EXPECT_TRUE(ScreenAsBefore());
    EXPECT_EQ(ReadKey(), 'Z');
}

// A hang-up while waiting: the Esc the read answers is nobody's, the save the sysop agreed to
// is still made once the run is done, and no key is read after the end of the input.
TEST_F(SaveWaitTest, AfterTheInputEndsTheWaitGoesOnWithoutReadingKeys) {
    LockHolder run;
    ASSERT_TRUE(run.Took());
    // The run ends a while after the input has (several tries of the lock later).
    std::thread end;
    AtTheBox([&] {
        end = std::thread([&] {
            platform::PauseMs(20 * kSaveWaitPollMs);
            run.Release();
        });
    });
    EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Held);
    end.join();
    EXPECT_EQ(backend.endOfInputReads, 1u);
    EXPECT_TRUE(platform::HoldsDataFolderLock());
}

TEST_F(SaveWaitTest, ALockHeldPastTheLimitIsSaidAndNothingIsHeld) {
    LockHolder run;
    ASSERT_TRUE(run.Took());
    std::vector<std::string> messages;
    backend.onKeyRead = [&] { messages.push_back(backend.Row(10)); };
    const uint64_t start = platform::MonotonicMs();
    EXPECT_EQ(WaitForDataFolder(300), SaveWait::Refused);
    EXPECT_GE(platform::MonotonicMs() - start, 300u);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("JUBILO.LCK is still locked after 1 second: nothing was saved"),
              std::string::npos)
        << messages.back();
    EXPECT_FALSE(platform::HoldsDataFolderLock());
    EXPECT_TRUE(ScreenAsBefore());
    EXPECT_EQ(StillLockedText(2660000),
              "JUBILO.LCK is still locked after 45 minutes: nothing was saved");
    EXPECT_EQ(StillLockedText(90000),
              "JUBILO.LCK is still locked after 90 seconds: nothing was saved");
}

// What stands at JUBILO.LCK, or a lock that cannot be made, is said in a message box that fits
// the screen; nothing is held, waited for or changed at the name.
TEST_F(SaveWaitTest, ALockThatCannotBeHadIsSaidInAMessageBox) {
    struct Case {
        const char* label;
        std::function<void()> make;
        const char* line;
    };
    const Case cases[] = {
        {"folder", [] { std::filesystem::create_directory(platform::kLockFileName); },
         "JUBILO.LCK is a folder, not a lock file: remove it and save again"},
        {"link", [] { std::filesystem::create_symlink("elsewhere", platform::kLockFileName); },
         "JUBILO.LCK is a symbolic link, not a lock file: remove it and save again"},
        {"fifo", [] { mkfifo(platform::kLockFileName, 0644); },
         "JUBILO.LCK is a FIFO, socket or device: remove it and save again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        std::string shown;
        backend.onKeyRead = [&] { shown = backend.Row(10); };
        backend.PushChar('x');
        EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Refused);
        EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
        EXPECT_EQ(LockRefusalText(), c.line);
        EXPECT_LE(std::strlen(c.line), 74u);
        EXPECT_FALSE(platform::HoldsDataFolderLock());
        EXPECT_TRUE(ScreenAsBefore());
        std::error_code ec;
        EXPECT_EQ(std::filesystem::symlink_status(platform::kLockFileName).type(),
                  c.label == std::string("folder") ? std::filesystem::file_type::directory
                  : c.label == std::string("link") ? std::filesystem::file_type::symlink
                                                   : std::filesystem::file_type::fifo);
        std::filesystem::remove(platform::kLockFileName, ec);
    }
    // A folder where the lock file cannot be made (here: one removed under the program).
    const std::filesystem::path gone = dir_ / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    std::string shown;
    backend.onKeyRead = [&] { shown = backend.Row(10); };
    backend.PushChar('x');
    EXPECT_EQ(WaitForDataFolder(kLongWaitMs), SaveWait::Refused);
    EXPECT_EQ(LockRefusalText(),
              "Cannot lock JUBILO.LCK: " + IoErrorText(platform::LastLockError()));
    EXPECT_NE(platform::LastLockError(), 0);
    EXPECT_NE(shown.find("Cannot lock JUBILO.LCK: "), std::string::npos) << shown;
    EXPECT_FALSE(platform::HoldsDataFolderLock());
    std::filesystem::current_path(dir_);
}

}  // namespace

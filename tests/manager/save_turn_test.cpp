// The manager's turns at the data folder's lock: how long a save waits for a run, a turn
// inside a turn, and the turn taken now or never.
#include "manager/save_turn.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/lock_holder.h"
#include "tui/messages.h"

namespace {

class SaveTurnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/jubilo-saveturn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        const char* kept = getenv("JUBILO_EXTRACT_SECONDS");
        if (kept != nullptr) kept_ = kept;
        hadSetting_ = kept != nullptr;
    }
    void TearDown() override {
        if (hadSetting_) {
            setenv("JUBILO_EXTRACT_SECONDS", kept_.c_str(), 1);
        } else {
            unsetenv("JUBILO_EXTRACT_SECONDS");
        }
        platform::UnlockDataFolder();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    platform::TestBackend backend;
    std::filesystem::path old_, dir_;
    std::string kept_;
    bool hadSetting_ = false;
};

// Forty screens (a main and a graphic flavour for each of twenty targets), each at the
// extractor's limit and its 5 s of grace, and a minute for the rest.
TEST_F(SaveTurnTest, ASaveWaitsAsLongAsARunMayTake) {
    struct Case {
        const char* setting;  // nullptr: unset
        uint64_t ms;
    };
    const Case cases[] = {
        {nullptr, 40 * 65000 + 60000},
        {"10", 40 * 15000 + 60000},
        {"86400", uint64_t{40} * 86405000 + 60000},
        {"ten", 40 * 65000 + 60000},  // a bad setting: the run's default
    };
    for (const Case& c : cases) {
        if (c.setting == nullptr) {
            unsetenv("JUBILO_EXTRACT_SECONDS");
        } else {
            setenv("JUBILO_EXTRACT_SECONDS", c.setting, 1);
        }
        EXPECT_EQ(LongestRunMs(), c.ms) << (c.setting ? c.setting : "unset");
    }
}

TEST_F(SaveTurnTest, ATurnInsideATurnLeavesTheLockToTheOuterOne) {
    {
        SaveTurn outer;
        ASSERT_TRUE(outer.Held());
        {
            SaveTurn inner;
            EXPECT_TRUE(inner.Held());
        }
        EXPECT_TRUE(platform::HoldsDataFolderLock());
    }
    EXPECT_FALSE(platform::HoldsDataFolderLock());
}

TEST_F(SaveTurnTest, NowOrNeverTakesAFreeLockAndPassesABusyOneWithoutAWord) {
    {
        SaveTurn now(SaveTurn::Wait::NotAtAll);
        EXPECT_TRUE(now.Held());
    }
    EXPECT_FALSE(platform::HoldsDataFolderLock());
    testlock::LockHolder run;
    ASSERT_TRUE(run.Took());
    backend.PushChar('Z');
    {
        SaveTurn never(SaveTurn::Wait::NotAtAll);
        EXPECT_FALSE(never.Held());
    }
    EXPECT_TRUE(run.Holding());
    EXPECT_EQ(ReadKey(), 'Z');  // no box, no message
}

}  // namespace

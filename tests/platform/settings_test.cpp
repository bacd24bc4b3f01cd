// The bounding settings: one rule for every one of them, and the line that names a bad value.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace platform {
namespace {

// Checks how two limits are read from environment variables. Each test sets or unsets a variable,
// calls its reader with a zeroed result and an empty error string, then compares what comes back.
// An unset or empty variable succeeds with the default, while a malformed or out-of-range one
// returns false, still fills in the default and names the value in the error.
class SettingsTest : public ::testing::Test {
  protected:
    // The environment belongs to the whole process, so a value left set would reach later tests.
    void TearDown() override {
        unsetenv(kScreenBytesSetting);
        unsetenv(kExtractSecondsSetting);
    }
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            // The final 1 overwrites; without it every later row of a table would still see the
            // first value set.
            setenv(name, value, 1);
        }
    }
};

TEST_F(SettingsTest, TheScreenSizeLimitIsAWholeNumberOfBytesUpTo4GiBLess1) {
    struct Case {
        const char* setting;  // nullptr: unset
        bool good;
        uint64_t limit;
    };
    // The default 64u << 20 is 67108864. Leading zeros stay decimal, not octal. 5368709120 cut to
    // 32 bits would pass as 1073741824, and 18446744073709551616 is one more than uint64_t holds.
    const Case cases[] = {
        {nullptr, true, 64u << 20},
        {"", true, 64u << 20},
        {"1", true, 1},
        {"65536", true, 65536},
        {"0004096", true, 4096},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 64u << 20},  // a limit past what a DOS file can hold
        {"5368709120", false, 64u << 20},
        {"18446744073709551616", false, 64u << 20},
        {"0", false, 64u << 20},
        {"-1", false, 64u << 20},
        {"+5", false, 64u << 20},
        {"12k", false, 64u << 20},
        {" 12", false, 64u << 20},
        {"12 ", false, 64u << 20},
        {"1e6", false, 64u << 20},
        {"0x100", false, 64u << 20},
    };
    for (const Case& c : cases) {
        Set(kScreenBytesSetting, c.setting);
        // No row expects 0, so a reader that leaves the result unwritten fails.
        uint64_t limit = 0;
        std::string error;
        const std::string shown = c.setting != nullptr ? c.setting : "(unset)";
        EXPECT_EQ(ScreenSizeLimit(limit, error), c.good) << shown;
        EXPECT_EQ(limit, c.limit) << shown;
        if (c.good) {
            EXPECT_EQ(error, "") << shown;
        } else {
            // Appending a null pointer is undefined, so a nullptr row must be a good one.
            EXPECT_EQ(error, std::string("JUBILO_MAX_SCREEN_BYTES=") + c.setting +
                                 " is not a whole number of bytes from 1 to 4294967295");
        }
    }
}

TEST_F(SettingsTest, TheExtractTimeIsAWholeNumberOfSecondsUpToADay) {
    struct Case {
        const char* setting;
        bool good;
        unsigned seconds;
    };
    const Case cases[] = {
        {nullptr, true, 60},       {"", true, 60},   {"1", true, 1},     {"86400", true, 86400},
        {"86401", false, 60},      {"0", false, 60}, {"1.5", false, 60}, {"-3", false, 60},
        {"4294967297", false, 60},  // would wrap to 1 in 32 bits
    };
    for (const Case& c : cases) {
        Set(kExtractSecondsSetting, c.setting);
        unsigned seconds = 0;
        std::string error;
        const std::string shown = c.setting != nullptr ? c.setting : "(unset)";
        EXPECT_EQ(ExtractTimeLimit(seconds, error), c.good) << shown;
        EXPECT_EQ(seconds, c.seconds) << shown;
        if (!c.good) {
            EXPECT_EQ(error, std::string("JUBILO_EXTRACT_SECONDS=") + c.setting +
                                 " is not a whole number of seconds from 1 to 86400");
        }
    }
}

TEST_F(SettingsTest, ABadValueIsShownWithoutItsControlCharacters) {
    // The escape byte becomes a single '?', and the printable "[2J" after it stays.
    Set(kScreenBytesSetting, "12\x1b[2J");
    uint64_t limit = 0;
    std::string error;
    EXPECT_FALSE(ScreenSizeLimit(limit, error));
    EXPECT_EQ(error,
              "JUBILO_MAX_SCREEN_BYTES=12?[2J is not a whole number of bytes from 1 to "
              "4294967295");
}

}  // namespace
}  // namespace platform

// Unit tests of what the converters share: their exit statuses stand apart from the DOS error
// numbers a runtime error exits with, and a backup is made once and kept.
#include "convert/converter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cmdline.h"
#include "platform/dosfile.h"

namespace {

using platform::kExitLocked;
constexpr int kExitUsage = platform::kExitConverterUsage;

// Every errno the file services can meet maps to a DOS error number that a script cannot take
// for the lock or the usage status, whatever the direction of the operation.
TEST(ConverterStatus, NoDosErrorNumberIsALockOrUsageStatus) {
    for (int err = 0; err < 512; ++err) {
        for (auto direction : {platform::IoDirection::Other, platform::IoDirection::Read,
                               platform::IoDirection::Write}) {
            const int code = platform::DosErrorFromErrno(err, direction);
            EXPECT_NE(code, kExitLocked) << "errno " << err;
            EXPECT_NE(code, kExitUsage) << "errno " << err;
        }
    }
    EXPECT_NE(kExitUsage, platform::kErrFileNotFound);
    EXPECT_NE(kExitLocked, kExitUsage);
    EXPECT_LT(kExitUsage, 126);  // below the statuses a shell gives itself
}

class BackUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-converter-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(getcwd(cwd_, sizeof cwd_), cwd_);
        ASSERT_EQ(chdir(root_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(cwd_), 0);
        std::filesystem::remove_all(root_);
    }
    static void Write(const char* name, const std::string& contents) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << contents;
    }
    static std::string Contents(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static ino_t Inode(const char* name) {
        struct stat st {};
        return stat(name, &st) == 0 ? st.st_ino : 0;
    }
    std::string root_;
    char cwd_[4096] = {};
};

TEST_F(BackUpTest, SameContentsComparesEveryByte) {
    const std::string big(100000, 'x');
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {big, big, true},
        {big, big.substr(0, 99999), false},
        {big, big.substr(0, 99999) + "y", false},  // the last byte, beyond the first block
        {"", "", true},
    };
    for (const Case& c : cases) {
        Write("A", c.a);
        Write("B", c.b);
        EXPECT_EQ(converter::SameContents("A", "B"), c.same) << c.a.size() << " " << c.b.size();
    }
    EXPECT_FALSE(converter::SameContents("A", "MISSING"));
}

// A backup that holds the file is kept (it is the one an ended run made); any other is
// replaced by the file, as a second name of it.
TEST_F(BackUpTest, ABackupIsMadeOnceAndReplacesAnyOther) {
    Write("JUBILO.SWP", "the old list");
    Write("JubilOld.Swp", "the old list");
    const ino_t kept = Inode("JubilOld.Swp");
    converter::BackUp("JUBILO.SWP", "JubilOld.Swp");
    EXPECT_EQ(Inode("JubilOld.Swp"), kept);
    Write("JubilOld.Swp", "an earlier backup");
    converter::BackUp("JUBILO.SWP", "JubilOld.Swp");
    EXPECT_EQ(Contents("JubilOld.Swp"), "the old list");
    EXPECT_EQ(Inode("JubilOld.Swp"), Inode("JUBILO.SWP"));
}

}  // namespace

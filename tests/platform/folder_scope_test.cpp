// The name look-up of a run's folders: as written, in capitals, from the listing, a name not
// there, names that appear during the run, and a folder renamed while the run works in it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfile.h"
#include "platform/safefile.h"

namespace platform {
namespace {

class FolderScopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-scope-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("JUBILO_DRIVE_C", root_.c_str(), 1);
        ASSERT_EQ(mkdir((root_ + "/DISPLAY").c_str(), 0777), 0);
    }
    void TearDown() override {
        unsetenv("JUBILO_DRIVE_C");
        std::filesystem::remove_all(root_);
    }
    // A file made by another program.
    void Make(const std::string& rel) { std::ofstream(root_ + "/" + rel) << "x"; }
    // The name on disk that DOS name Name in the display folder resolves to.
    std::string Found(const std::string& name) {
        std::string host;
        EXPECT_EQ(ResolveDosPath("C:\\DISPLAY\\" + name, host), kErrNone) << name;
        return host.substr(host.rfind('/') + 1);
    }
    bool There(const std::string& name) {
        std::string host;
        return DosLookUp("C:\\DISPLAY\\" + name, host) == kErrNone;
    }

    std::string root_;
};

TEST_F(FolderScopeTest, ANameIsFoundAsWrittenInCapitalsOrFromTheListing) {
    Make("DISPLAY/Welcome.Bbs");
    Make("DISPLAY/LOGOFF.BBS");
    Make("DISPLAY/mEnU.bbs");
    const FolderScope run;
    struct Case {
        const char* asked;
        const char* onDisk;
        bool there;
    };
    const Case cases[] = {
        {"Welcome.Bbs", "Welcome.Bbs", true},  // as written
        {"logoff.bbs", "LOGOFF.BBS", true},    // in capitals
        {"Menu.BBS", "mEnU.bbs", true},        // from the listing
        {"none.bbs", "none.bbs", false},       // not there: kept as spelled
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Found(c.asked), c.onDisk) << c.asked;
        EXPECT_EQ(There(c.asked), c.there) << c.asked;
        // Asked again, the same answer.
        EXPECT_EQ(Found(c.asked), c.onDisk) << c.asked;
    }
}

TEST_F(FolderScopeTest, ANameThatAppearsDuringTheRun) {
    Make("DISPLAY/OTHER.BBS");
    const FolderScope run;
    for (const char* name : {"new.bbs", "new2.bbs", "new3.bbs", "own.bbs"}) {
        EXPECT_FALSE(There(name)) << name;
    }
    EXPECT_EQ(Found("other.bbs"), "OTHER.BBS");
    // Another program's new files: as asked and in capitals seen at once; in a third spelling,
    // after the listing was read, only by the next run.
    Make("DISPLAY/new.bbs");
    Make("DISPLAY/NEW2.BBS");
    Make("DISPLAY/New3.bbs");
    EXPECT_EQ(Found("new.bbs"), "new.bbs");
    EXPECT_EQ(Found("new2.bbs"), "NEW2.BBS");
    EXPECT_FALSE(There("new3.bbs"));
    // The run's own files are noted in the listing: found in any spelling, and gone once the
    // run removes them.
    ASSERT_EQ(ReplaceFile("C:\\DISPLAY\\own.bbs", "mine"), kErrNone);
    EXPECT_EQ(Found("OWN.BBS"), "own.bbs");
    EXPECT_EQ(Found("Own.Bbs"), "own.bbs");
    ASSERT_EQ(DosErase("C:\\DISPLAY\\OWN.BBS"), kErrNone);
    EXPECT_FALSE(There("Own.Bbs"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/DISPLAY/own.bbs"));
}

TEST_F(FolderScopeTest, TheNextRunStartsFromTheFoldersAsTheyAre) {
    Make("DISPLAY/OTHER.BBS");
    {
        const FolderScope run;
        EXPECT_FALSE(There("none.bbs"));  // the listing is read
        Make("DISPLAY/New3.bbs");
        EXPECT_FALSE(There("new3.bbs"));
    }
    const FolderScope next;
    EXPECT_EQ(Found("new3.bbs"), "New3.bbs");
}

TEST_F(FolderScopeTest, AFolderRenamedDuringTheRunSendsNoFileElsewhere) {
    Make("DISPLAY/WELCOME.BBS");
    ASSERT_EQ(mkdir((root_ + "/ELSEWHERE").c_str(), 0777), 0);
    const FolderScope run;
    EXPECT_TRUE(There("welcome.bbs"));
    // The folder is moved away and a link to another folder put in its place: the run goes on
    // in the folder it opened.
    ASSERT_EQ(std::rename((root_ + "/DISPLAY").c_str(), (root_ + "/MOVED").c_str()), 0);
    ASSERT_EQ(symlink((root_ + "/ELSEWHERE").c_str(), (root_ + "/DISPLAY").c_str()), 0);
    ASSERT_EQ(ReplaceFile("C:\\DISPLAY\\WELCOME.BBS", "new"), kErrNone);
    std::ifstream moved(root_ + "/MOVED/WELCOME.BBS");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "new");
    EXPECT_TRUE(std::filesystem::is_empty(root_ + "/ELSEWHERE"));
}

}  // namespace
}  // namespace platform

// Tests of the DOS file services on real temporary folders.
#include "platform/dosfile.h"
#include "platform/folders.h"
#include "platform/safefile.h"
#include "tests/support/unprivileged.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

class DosFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-dosfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("JUBILO_DRIVE_C", root_.c_str(), 1);
        unsetenv("JUBILO_DRIVE_Q");
    }
    void TearDown() override {
        unsetenv("JUBILO_DRIVE_C");
        std::filesystem::remove_all(root_);
    }
    void MakeFolder(const std::string& rel) { ASSERT_EQ(mkdir(Host(rel).c_str(), 0777), 0); }
    void MakeFile(const std::string& rel, const std::string& contents = "") {
        std::ofstream(Host(rel), std::ios::binary) << contents;
    }
    std::string Host(const std::string& rel) const {
        return rel.empty() ? root_ : root_ + "/" + rel;
    }
    std::string Contents(const std::string& rel) const {
        std::ifstream in(Host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};

TEST_F(DosFileTest, ResolvesThroughTheDriveTable) {
    MakeFolder("Docs");
    MakeFile("Docs/ReadMe.TXT");
    MakeFile("file.dat");
    MakeFolder("Var");
    MakeFile("Var/aBc");
    MakeFile("Var/Abc");
    MakeFile("Var/abC");

    struct Case {
        const char* dos;
        int error;
        const char* host;  // relative to the drive root
    };
    const std::vector<Case> cases = {
        {"C:\\DOCS\\README.TXT", kErrNone, "Docs/ReadMe.TXT"},
        {"c:/docs/readme.txt", kErrNone, "Docs/ReadMe.TXT"},
        {"C:DOCS\\README.TXT", kErrNone, "Docs/ReadMe.TXT"},
        {"C:\\\\Docs//.\\ReadMe.TXT", kErrNone, "Docs/ReadMe.TXT"},
        {"C:", kErrNone, ""},
        {"C:\\", kErrNone, ""},
        {"C:\\..\\..\\DOCS", kErrNone, "Docs"},
        {"C:..\\FILE.DAT", kErrNone, "file.dat"},
        {"C:\\DOCS\\..\\..\\..\\FILE.DAT", kErrNone, "file.dat"},
        {"C:\\DOCS\\", kErrNone, "Docs"},
        // Several case variants: the exact spelling wins, otherwise the first in byte order.
        {"C:\\VAR\\aBc", kErrNone, "Var/aBc"},
        {"C:\\VAR\\abC", kErrNone, "Var/abC"},
        {"C:\\VAR\\ABC", kErrNone, "Var/Abc"},
        {"C:\\VAR\\abc", kErrNone, "Var/Abc"},
        // A missing last component is kept as spelled; anything missing before it is 3.
        {"C:\\DOCS\\New.Txt", kErrNone, "Docs/New.Txt"},
        {"C:\\NOWHERE\\NEW.TXT", kErrPathNotFound, nullptr},
        {"C:\\NOWHERE\\..\\FILE.DAT", kErrNone, "file.dat"},
        {"C:\\FILE.DAT\\X", kErrPathNotFound, nullptr},
        {"C:\\FILE.DAT\\", kErrPathNotFound, nullptr},
        {"Q:\\X", kErrInvalidDrive, nullptr},
        {"q:", kErrInvalidDrive, nullptr},
    };
    for (const Case& c : cases) {
        std::string host = "untouched";
        EXPECT_EQ(ResolveDosPath(c.dos, host), c.error) << c.dos;
        if (c.host != nullptr) {
            EXPECT_EQ(host, Host(c.host)) << c.dos;
        }
    }
}

TEST_F(DosFileTest, DriveTableIsReadAtEachCall) {
    MakeFolder("One");
    MakeFolder("Two");
    std::string host;
    setenv("JUBILO_DRIVE_C", Host("One").c_str(), 1);
    ASSERT_EQ(ResolveDosPath("C:\\..\\X", host), kErrNone);
    EXPECT_EQ(host, Host("One/X"));
    setenv("JUBILO_DRIVE_C", (Host("Two") + "/").c_str(), 1);
    ASSERT_EQ(ResolveDosPath("C:X", host), kErrNone);
    EXPECT_EQ(host, Host("Two/X"));
    setenv("JUBILO_DRIVE_C", "", 1);
    EXPECT_EQ(ResolveDosPath("C:X", host), kErrInvalidDrive);
}

TEST_F(DosFileTest, ResolvesAbsoluteAndRelativePaths) {
    MakeFolder("Docs");
    MakeFile("Docs/ReadMe.TXT");
    std::string dosRoot = root_;
    for (char& c : dosRoot) {
        if (c == '/') c = '\\';
    }
    std::string host;
    ASSERT_EQ(ResolveDosPath(dosRoot + "\\DOCS\\README.TXT", host), kErrNone);
    EXPECT_EQ(host, Host("Docs/ReadMe.TXT"));
    ASSERT_EQ(ResolveDosPath("\\..\\..\\TMP\\..", host), kErrNone);
    EXPECT_EQ(host, "/");

    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(Host("Docs").c_str()), 0);
    struct Case {
        const char* dos;
        const char* host;
    };
    const std::vector<Case> cases = {
        {"readme.txt", "ReadMe.TXT"},
        {".\\readme.txt", "ReadMe.TXT"},
        {"..\\DOCS\\readme.txt", "../Docs/ReadMe.TXT"},
        {"X\\..\\..\\Y", "../Y"},
        {".", "."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDosPath(c.dos, host), kErrNone) << c.dos;
        EXPECT_EQ(host, c.host) << c.dos;
    }
    ASSERT_EQ(chdir(saved), 0);
}

TEST_F(DosFileTest, OpenReportsWhatIsMissing) {
    MakeFolder("Docs");
    DosFile file;
    EXPECT_EQ(DosOpen(file, "C:\\DOCS\\MISSING.TXT", OpenMode::Read), kErrFileNotFound);
    EXPECT_EQ(DosOpen(file, "C:\\NOWHERE\\MISSING.TXT", OpenMode::Read), kErrPathNotFound);
    EXPECT_EQ(DosOpen(file, "C:\\DOCS", OpenMode::Read), kErrAccessDenied);
    EXPECT_EQ(file.fd, -1);
    // A new file (made beside the old one) is refused the same way.
    FileReplacement made;
    EXPECT_EQ(BeginReplacement(made, "C:\\DOCS"), kErrAccessDenied);
    EXPECT_EQ(BeginReplacement(made, "C:\\NOWHERE\\NEW.TXT"), kErrPathNotFound);
    EXPECT_TRUE(made.tempHost.empty());
}

// Nothing but a regular file is opened, and a FIFO (with nobody at its other end) is refused at
// once rather than waited on.
TEST_F(DosFileTest, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(mkfifo(Host("PIPE").c_str(), 0666), 0);
    std::filesystem::create_symlink("/dev/null", Host("NULL"));
    std::filesystem::create_symlink(Host("PIPE"), Host("TOPIPE"));
    alarm(20);  // a blocking open ends the test binary instead of hanging it
    for (const char* name : {"C:\\PIPE", "C:\\NULL", "C:\\TOPIPE", "\\dev\\null"}) {
        for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::ReadWrite}) {
            DosFile file;
            EXPECT_EQ(DosOpen(file, name, mode), kErrAccessDenied) << name;
            EXPECT_EQ(file.fd, -1) << name;
        }
    }
    // A new file is never made where a FIFO or a device stands (a link there is replaced).
    for (const char* name : {"C:\\PIPE", "\\dev\\null"}) {
        FileReplacement made;
        EXPECT_EQ(BeginReplacement(made, name), kErrAccessDenied) << name;
        EXPECT_TRUE(made.tempHost.empty()) << name;
    }
    alarm(0);
    struct stat st {};
    ASSERT_EQ(stat(Host("PIPE").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A regular file is opened and read as usual, through a link too.
    MakeFile("Plain.Txt", "plain");
    std::filesystem::create_symlink(Host("Plain.Txt"), Host("TOPLAIN"));
    for (const char* name : {"C:\\PLAIN.TXT", "C:\\TOPLAIN"}) {
        DosFile file;
        ASSERT_EQ(DosOpen(file, name, OpenMode::Read), kErrNone) << name;
        char bytes[8] = {};
        uint32_t got = 0;
        EXPECT_EQ(DosRead(file, bytes, sizeof bytes, got), kErrNone) << name;
        EXPECT_EQ(std::string(bytes, got), "plain") << name;
    }
}

TEST_F(DosFileTest, CreateWriteAndReadBack) {
    MakeFile("Data.Bin", "old contents that are longer");
    FileReplacement made;  // the new file, beside the old one until it is put in place
    ASSERT_EQ(BeginReplacement(made, "C:\\DATA.BIN"), kErrNone);
    EXPECT_EQ(made.finalHost, Host("Data.Bin"));
    DosFile& file = made.file;
    ASSERT_EQ(DosWrite(file, "0123456789", 10), kErrNone);
    uint32_t size = 0;
    ASSERT_EQ(DosFileSize(file, size), kErrNone);
    EXPECT_EQ(size, 10u);

    char buffer[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(DosSeek(file, 4), kErrNone);
    ASSERT_EQ(DosRead(file, buffer, 4, got), kErrNone);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buffer, got), "4567");
    // Past the end a read delivers what is left, without an error.
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, got), kErrNone);
    EXPECT_EQ(std::string(buffer, got), "89");
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, got), kErrNone);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(CommitReplacement(made), kErrNone);
    EXPECT_EQ(Contents("Data.Bin"), "0123456789");

    // Opened for reading only: the bytes are there, writing is refused.
    DosFile read;
    ASSERT_EQ(DosOpen(read, "c:data.bin", OpenMode::Read), kErrNone);
    ASSERT_EQ(DosRead(read, buffer, 3, got), kErrNone);
    EXPECT_EQ(std::string(buffer, got), "012");
    EXPECT_NE(DosWrite(read, "x", 1), kErrNone);
}

// A file of 4 GiB or more: the DOS size stops at 4 GiB - 1, the true size is whole. The file
// is sparse, so the test takes no disk; a filesystem without sparse files skips it.
TEST_F(DosFileTest, TheTrueSizeOfAFileOver4GiB) {
    const uint64_t big = (uint64_t{5} << 30) + 7;
    MakeFile("BIG.BIN", "");
    std::error_code error;
    std::filesystem::resize_file(Host("BIG.BIN"), big, error);
    struct stat st {};
    if (error || stat(Host("BIG.BIN").c_str(), &st) != 0 || st.st_blocks > 2048) {
        GTEST_SKIP() << "no sparse files here";
    }
    DosFile file;
    ASSERT_EQ(DosOpen(file, "C:\\BIG.BIN", OpenMode::Read), kErrNone);
    uint32_t dosSize = 0;
    ASSERT_EQ(DosFileSize(file, dosSize), kErrNone);
    EXPECT_EQ(dosSize, 0xFFFFFFFFu);
    uint64_t size = 0;
    ASSERT_EQ(DosFileSize(file, size), kErrNone);
    EXPECT_EQ(size, big);
    DosClose(file);
    uint64_t closedSize = 1;
    EXPECT_EQ(DosFileSize(file, closedSize), 103);
}

TEST_F(DosFileTest, ClosedFileIsNotOpen) {
    MakeFile("A.TXT", "a");
    DosFile file;
    ASSERT_EQ(DosOpen(file, "C:\\A.TXT", OpenMode::ReadWrite), kErrNone);
    ASSERT_EQ(DosClose(file), kErrNone);
    EXPECT_EQ(file.fd, -1);

    constexpr int kFileNotOpen = 103;
    char byte = 0;
    uint32_t got = 0;
    uint32_t value = 0;
    EXPECT_EQ(DosClose(file), kFileNotOpen);
    EXPECT_EQ(DosRead(file, &byte, 1, got), kFileNotOpen);
    EXPECT_EQ(DosWrite(file, &byte, 1), kFileNotOpen);
    EXPECT_EQ(DosSeek(file, 0), kFileNotOpen);
    EXPECT_EQ(DosFileSize(file, value), kFileNotOpen);
    EXPECT_EQ(DosGetFileTime(file, value), kFileNotOpen);
    EXPECT_EQ(DosSetFileTime(file, value), kFileNotOpen);
}

TEST_F(DosFileTest, Erase) {
    MakeFile("Gone.Txt", "x");
    MakeFolder("Docs");
    ASSERT_EQ(DosErase("C:\\GONE.TXT"), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(Host("Gone.Txt")));
    EXPECT_EQ(DosErase("C:\\GONE.TXT"), kErrFileNotFound);
    EXPECT_EQ(DosErase("C:\\DOCS"), kErrAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(Host("Docs")));
}

TEST_F(DosFileTest, FileTimeIsPackedLocalTime) {
    MakeFile("T.TXT", "t");
    DosFile file;
    ASSERT_EQ(DosOpen(file, "C:\\T.TXT", OpenMode::ReadWrite), kErrNone);

    // 2021-03-04 05:06:09 local time: the odd second is lost to the two-second grain.
    std::tm tm{};
    tm.tm_year = 2021 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 4;
    tm.tm_hour = 5;
    tm.tm_min = 6;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    timespec times[2] = {{0, UTIME_OMIT}, {mktime(&tm), 0}};
    ASSERT_EQ(futimens(file.fd, times), 0);
    const uint32_t expected = ((41u << 9 | 3u << 5 | 4u) << 16) | (5u << 11 | 6u << 5 | 4u);
    uint32_t packed = 0;
    ASSERT_EQ(DosGetFileTime(file, packed), kErrNone);
    EXPECT_EQ(packed, expected);

    // 2019-12-31 23:58:58 set and read back.
    const uint32_t stamp = ((39u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 58u << 5 | 29u);
    ASSERT_EQ(DosSetFileTime(file, stamp), kErrNone);
    ASSERT_EQ(DosGetFileTime(file, packed), kErrNone);
    EXPECT_EQ(packed, stamp);
}

TEST(DosErrorFromErrno, MapsToDosNumbers) {
    struct Case {
        int err;
        IoDirection direction;
        int dos;
    };
    const std::vector<Case> cases = {
        {0, IoDirection::Other, kErrNone},
        {ENOENT, IoDirection::Other, kErrFileNotFound},
        {ENOTDIR, IoDirection::Other, kErrPathNotFound},
        {ENAMETOOLONG, IoDirection::Other, kErrPathNotFound},
        {ELOOP, IoDirection::Other, kErrPathNotFound},
        {EMFILE, IoDirection::Other, kErrTooManyFiles},
        {ENFILE, IoDirection::Other, kErrTooManyFiles},
        {EACCES, IoDirection::Other, kErrAccessDenied},
        {EPERM, IoDirection::Other, kErrAccessDenied},
        {EISDIR, IoDirection::Other, kErrAccessDenied},
        {EEXIST, IoDirection::Other, kErrAccessDenied},
        {EBADF, IoDirection::Read, kErrInvalidHandle},
        {EXDEV, IoDirection::Other, kErrNotSameDevice},
        {EROFS, IoDirection::Write, kErrWriteProtected},
        {ENOSPC, IoDirection::Write, kErrDiskWrite},
        {EIO, IoDirection::Read, kErrDiskRead},
        {EIO, IoDirection::Write, kErrDiskWrite},
        {EPROTO, IoDirection::Read, kErrDiskRead},
        {EPROTO, IoDirection::Write, kErrDiskWrite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosErrorFromErrno(c.err, c.direction), c.dos) << "errno " << c.err;
    }
}

TEST(IsPlainName, RefusesAnythingThatCouldLeaveTheFolder) {
    struct Case {
        std::string name;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"READ.ME", true}, {"holiday", true},
        {"...", true},     {"a b", true},
        {"", false},       {".", false},
        {"..", false},     {"a\\b", false},
        {"a/b", false},    {"C:X", false},
        {"\x01", false},   {"A\x1F", false},
        {"A\x7F", false},  {std::string("A\0B", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
}

// What the file-exists test is built on: only 2 and 3 mean "not there".
TEST_F(DosFileTest, AttributesAnswerTheExistenceQuestion) {
    MakeFolder("Docs");
    MakeFile("Docs/File.Txt");
    uint16_t attributes = 0xFFFF;
    EXPECT_EQ(DosGetAttributes("C:\\DOCS\\MISSING.TXT", attributes), kErrFileNotFound);
    EXPECT_EQ(DosGetAttributes("C:\\NOWHERE\\FILE.TXT", attributes), kErrPathNotFound);
    ASSERT_EQ(DosGetAttributes("C:\\DOCS", attributes), kErrNone);
    EXPECT_EQ(attributes, 0x10);
    ASSERT_EQ(DosGetAttributes("C:\\DOCS\\FILE.TXT", attributes), kErrNone);
    EXPECT_EQ(attributes, 0x20);
}

// Root may write any file, so the read-only bit is asked as a user without privileges.
TEST_F(DosFileTest, FileTheUserCannotWriteIsReadOnly) {
    MakeFile("File.Txt");
    MakeFile("Open.Txt");
    ASSERT_EQ(chmod(Host("File.Txt").c_str(), 0444), 0);
    testuser::RunUnprivileged({root_}, [&] {
        uint16_t attributes = 0;
        ASSERT_EQ(DosGetAttributes("C:\\FILE.TXT", attributes), kErrNone);
        EXPECT_EQ(attributes, 0x01);
        ASSERT_EQ(DosGetAttributes("C:\\OPEN.TXT", attributes), kErrNone);
        EXPECT_EQ(attributes, 0x20);
    });
}

// Reading a screen reads the display file itself only where replacing that file would change
// the screen: the same name in the same folder, once the screen's own link is followed.
TEST_F(DosFileTest, ReadsEntryFollowsOnlyWhatReplacingWouldChange) {
    MakeFolder("DISP");
    MakeFolder("SCR");
    MakeFile("DISP/W.BBS", "display");
    MakeFile("SCR/W.BBS", "screen");
    ASSERT_EQ(symlink("../DISP/W.BBS", Host("SCR/LINK.BBS").c_str()), 0);
    ASSERT_EQ(symlink("DISP", Host("VIA").c_str()), 0);
    ASSERT_EQ(link(Host("DISP/W.BBS").c_str(), Host("SCR/HARD.BBS").c_str()), 0);
    ASSERT_EQ(symlink("NOWHERE", Host("SCR/GONE.BBS").c_str()), 0);
    const std::string display = Host("DISP/W.BBS");
    const std::pair<const char*, bool> cases[] = {
        {"DISP/W.BBS", true},     // the display file itself
        {"SCR/LINK.BBS", true},   // a link to it
        {"VIA/W.BBS", true},      // through a link to its folder
        {"SCR/W.BBS", false},     // the same name elsewhere
        {"SCR/HARD.BBS", false},  // another name of the same file: replacing leaves it
        {"SCR/GONE.BBS", false},  // a link to nothing
        {"SCR/NONE.BBS", false},
    };
    for (const auto& [screen, same] : cases) {
        EXPECT_EQ(ReadsEntry(Host(screen), display), same) << screen;
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The folder listings of the case-insensitive look-up: a name is tried as written and in
// capitals before any listing, a folder is read at most once per run, and what this program
// creates, renames and removes is seen at once, however fast it follows.
class FolderListingTest : public DosFileTest {
  protected:
    void SetUp() override {
        DosFileTest::SetUp();
        ForgetFolderListings();  // a new run
    }
    void TearDown() override {
        ForgetFolderListings();
        DosFileTest::TearDown();
    }
    std::string Resolve(const std::string& dos) {
        std::string host;
        EXPECT_EQ(ResolveDosPath(dos, host), kErrNone) << dos;
        return host.substr(host.rfind('/') + 1);
    }
    // A new file at the DOS path Dos, made beside and put in place as the programs make one.
    void Make(const std::string& dos) {
        FileReplacement made;
        ASSERT_EQ(BeginReplacement(made, dos), kErrNone) << dos;
        ASSERT_EQ(CommitReplacement(made), kErrNone) << dos;
    }
};

TEST_F(FolderListingTest, OwnChangesAreSeenAtOnce) {
    MakeFolder("DISP");
    MakeFile("DISP/WELCOME.BBS");
    for (int n = 0; n < 300; ++n) MakeFile("DISP/other" + std::to_string(n));
    EXPECT_EQ(Resolve("C:\\DISP\\welcome.bbs"), "WELCOME.BBS");
    EXPECT_EQ(DosErase("C:\\DISP\\welcome.bbs"), kErrNone);
    EXPECT_EQ(Resolve("C:\\DISP\\welcome.bbs"), "welcome.bbs") << "gone: kept as spelled";
    Make("C:\\DISP\\Welcome.Bbs");
    EXPECT_EQ(Resolve("C:\\DISP\\WELCOME.bbs"), "Welcome.Bbs");
    Make("C:\\DISP\\Menu.Bbs");
    ASSERT_EQ(DosErase("C:\\DISP\\welcome.BBS"), kErrNone);
    EXPECT_EQ(Resolve("C:\\DISP\\WELCOME.BBS"), "WELCOME.BBS") << "gone again";
    EXPECT_EQ(Resolve("C:\\DISP\\MENU.BBS"), "Menu.Bbs");
    // Two spellings: the first in byte order, and the other once it is gone.
    MakeFile("DISP/menu.bbs");
    NoteFolderEntry(Host("DISP/menu.bbs"));
    EXPECT_EQ(Resolve("C:\\DISP\\MENU.bbs"), "Menu.Bbs");
    ASSERT_EQ(DosErase("C:\\DISP\\Menu.Bbs"), kErrNone);
    EXPECT_EQ(Resolve("C:\\DISP\\MENU.bbs"), "menu.bbs");
}

TEST_F(FolderListingTest, AnotherProgramsChangeShowsAtOnceOrInTheNextRun) {
    MakeFolder("SCR");
    MakeFile("SCR/A.SCR");
    EXPECT_EQ(Resolve("C:\\SCR\\x.scr"), "x.scr");  // not there: the folder is read
    // In capitals it is found at once, without the listing...
    MakeFile("SCR/X.SCR");
    EXPECT_EQ(Resolve("C:\\SCR\\x.scr"), "X.SCR");
    // ...in a third spelling by the next run: this one has read the folder.
    MakeFile("SCR/News.Scr");
    EXPECT_EQ(Resolve("C:\\SCR\\NEWS.SCR"), "NEWS.SCR");
    ForgetFolderListings();
    EXPECT_EQ(Resolve("C:\\SCR\\NEWS.SCR"), "News.Scr");
    // A name gone since the folder was read is not taken from the listing.
    ASSERT_EQ(unlink(Host("SCR/X.SCR").c_str()), 0);
    EXPECT_EQ(Resolve("C:\\SCR\\x.scr"), "x.scr");
    // Among several spellings the first in byte order, as a fresh read would give.
    MakeFile("SCR/news.scr");
    MakeFile("SCR/NEWS.SCR");
    ForgetFolderListings();
    EXPECT_EQ(Resolve("C:\\SCR\\news.SCR"), "NEWS.SCR");
    ASSERT_EQ(unlink(Host("SCR/NEWS.SCR").c_str()), 0);
    ForgetFolderListings();
    EXPECT_EQ(Resolve("C:\\SCR\\news.SCR"), "News.Scr");
}

// The listing's index grows with the names the run adds after the folder was read, and a name
// gone is not found again by any spelling.
TEST_F(FolderListingTest, NamesAddedAndGoneAfterTheReadAreFoundByAnySpelling) {
    MakeFolder("BIG");
    for (int n = 0; n < 40; ++n) MakeFile("BIG/Old" + std::to_string(n) + ".Scr");
    EXPECT_EQ(Resolve("C:\\BIG\\old7.scr"), "Old7.Scr");  // the folder is read
    for (int n = 0; n < 100; ++n) Make("C:\\BIG\\New" + std::to_string(n) + ".Bbs");
    for (int n = 0; n < 100; n += 3) {
        ASSERT_EQ(DosErase("C:\\BIG\\NEW" + std::to_string(n) + ".BBS"), kErrNone) << n;
    }
    for (int n = 0; n < 100; ++n) {
        const std::string asked = "new" + std::to_string(n) + ".bbs";
        EXPECT_EQ(Resolve("C:\\BIG\\" + asked),
                  n % 3 == 0 ? asked : "New" + std::to_string(n) + ".Bbs");
    }
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Resolve("C:\\BIG\\OLD" + std::to_string(n) + ".scr"), "Old" + std::to_string(n) + ".Scr");
    }
    std::vector<std::string> names;
    ASSERT_TRUE(FolderNamesStartingWith(Host("BIG"), "New9", names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"New91.Bbs", "New92.Bbs", "New94.Bbs",
                                               "New95.Bbs", "New97.Bbs", "New98.Bbs"}));
}

TEST_F(FolderListingTest, TheProgramsOwnWorkNamesAreListed) {
    MakeFolder("D");
    MakeFile("D/.jubilo-1-1.tmp");
    MakeFile("D/.jubilo-extract-1-abc");
    MakeFile("D/keep");
    std::vector<std::string> names;
    ASSERT_TRUE(FolderNamesStartingWith(Host("D"), ".jubilo-", names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".jubilo-1-1.tmp", ".jubilo-extract-1-abc"}));
    EXPECT_FALSE(FolderNamesStartingWith(Host("NONE"), ".", names));
}

}  // namespace
}  // namespace platform

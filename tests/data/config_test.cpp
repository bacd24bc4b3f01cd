// Tests of the configuration file: layout, defaults, load and save.
#include "data/config.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data_fixture.h"
#include "tests/support/files.h"

using namespace datatest;

namespace {

using testfiles::FileSizeLimit;
using testfiles::FolderNames;

// Checks the 300-byte configuration record both in memory and on disk. The plain tests move
// records to bytes and back, or inspect default texts, the title line and the clear-screen table.
// The ConfigFileTest cases run LoadConfig and SaveConfig in a fresh temporary folder and compare
// the resulting file with expected bytes. There a fatal error arrives as an exception that
// FatalCode turns into an exit code, while a reported one lands in g_fileErrors, so a test can
// tell which path was taken.
ConfigRecord Decoded(const Bytes& b) {
    return DecodeConfigRecord(b.data());
}

// The encoder receives only a raw pointer, so the buffer must already have the size of a whole
// record.
Bytes Encoded(const ConfigRecord& r) {
    Bytes b(kConfigRecordSize, 0);
    EncodeConfigRecord(r, b.data());
    return b;
}

}  // namespace

TEST(ConfigRecordLayout, FieldsSitAtTheirOffsets) {
    Bytes b(kConfigRecordSize, 0);
    // A text field takes one length byte plus its capacity: 30 characters fill offsets 0 to 30, so
    // the next field starts at 31.
    PutShortString(&b[0], 30, "Sysop");
    PutShortString(&b[31], 30, "Board");
    // Reserved areas are probed at their edges: 62 is the first byte of ReservedA, 200 and 299 are
    // the first and last of ReservedB.
    b[62] = 0xA1;
    PutShortString(&b[70], 50, "D:\\SRC\\");
    PutShortString(&b[121], 50, "D:\\DISP\\");
    PutShortString(&b[172], 12, "HOLISCRN.ZIP");
    PutShortString(&b[185], 3, "ANS");
    PutShortString(&b[189], 3, "TXT");
    PutShortString(&b[193], 3, "GRF");
    PutU16(&b[197], 0x0101);
    b[199] = 5;
    b[200] = 0xB2;
    b[299] = 0xC3;
    ConfigRecord r = Decoded(b);
    EXPECT_EQ(r.SysopName.Text(), "Sysop");
    EXPECT_EQ(r.BBSName.Text(), "Board");
    EXPECT_EQ(r.ReservedA[0], 0xA1);
    EXPECT_EQ(r.SourcePath.Text(), "D:\\SRC\\");
    EXPECT_EQ(r.TargetPath.Text(), "D:\\DISP\\");
    EXPECT_EQ(r.ArchiveFile.Text(), "HOLISCRN.ZIP");
    EXPECT_EQ(r.AnsiFileType.Text(), "ANS");
    EXPECT_EQ(r.AsciiFileType.Text(), "TXT");
    EXPECT_EQ(r.GraphicFileType.Text(), "GRF");
    EXPECT_EQ(r.GraphicSupport, 0x0101);
    EXPECT_EQ(r.ClearScreenType, 5);
    EXPECT_EQ(r.ReservedB[0], 0xB2);
    EXPECT_EQ(r.ReservedB[99], 0xC3);
}

TEST(ConfigRecordLayout, EncodeGivesBackEveryByteDecoded) {
    Bytes b = Pattern(kConfigRecordSize);
    // The capacity here is 3. The stored 9 must come back as 9, so decoding may not clamp the
    // length byte it keeps.
    b[185] = 9;  // a file type whose length byte is above its capacity
    EXPECT_EQ(Encoded(Decoded(b)), b);
}

// Text that is already set, numbers and reserved bytes must survive the defaults. ArchiveFile is
// the exception among the empty texts: it has no default and stays empty.
TEST(ConfigDefaults, FillOnlyTheEmptyTextFields) {
    ConfigRecord r;
    r.BBSName.Assign("My Board");
    r.AsciiFileType.Assign("TXT");
    r.GraphicSupport = 1;
    r.ClearScreenType = 4;
    r.ReservedA[3] = 7;
    r.ReservedB[50] = 8;
    ApplyConfigDefaults(r);
    EXPECT_EQ(r.SysopName.Text(), DefaultSysopName());
    EXPECT_EQ(r.BBSName.Text(), "My Board");
    EXPECT_EQ(r.SourcePath.Text(), "C:\\WC30\\EVENT1\\SCREENS\\");
    EXPECT_EQ(r.TargetPath.Text(), "C:\\WC30\\DISP\\");
    EXPECT_EQ(r.ArchiveFile.Text(), "");
    EXPECT_EQ(r.AnsiFileType.Text(), "SCR");
    EXPECT_EQ(r.AsciiFileType.Text(), "TXT");
    EXPECT_EQ(r.GraphicFileType.Text(), "RIP");
    EXPECT_EQ(r.GraphicSupport, 1);
    EXPECT_EQ(r.ClearScreenType, 4);
    EXPECT_EQ(r.ReservedA[3], 7);
    EXPECT_EQ(r.ReservedB[50], 8);
}

TEST(ConfigDefaults, ScrambledTextsHaveTheirStoredLengths) {
    EXPECT_EQ(DefaultSysopName().size(), 12u);
    EXPECT_EQ(DefaultBBSName().size(), 18u);
    EXPECT_EQ(TitlePiece(5), DefaultSysopName());
    std::string title = TitleText(32);
    // The argument is the width of the blank run that starts at column 12. With 32 blanks the
    // title has 75 characters; with 2 it has 30 fewer, hence 45.
    EXPECT_EQ(title.size(), 75u);
    EXPECT_EQ(title.substr(0, 9), TitlePiece(1) + " v");
    EXPECT_EQ(title.substr(12, 32), std::string(32, ' '));
    EXPECT_EQ(TitleText(2).size(), 45u);
}

// The name is trimmed, then cut or padded to 12 characters, and a blank name falls back to the
// default. It fills columns 63 to 74 of the title, so the total stays 75 and the first 63 columns
// don't depend on it.
TEST(ConfigDefaults, TheTitleNamesTheConfiguredSysopInTwelveColumns) {
    const struct {
        const char* name;
        std::string shown;
    } cases[] = {
        {"", DefaultSysopName()},
        {"    ", DefaultSysopName()},
        {"Jane Doe", "Jane Doe    "},
        {"  Al  ", "Al          "},
        {"Jonathan Livingston", "Jonathan Liv"},
        {"Twelve Chars", "Twelve Chars"},
    };
    for (const auto& c : cases) {
        ConfigRecord r;
        r.SysopName.Assign(c.name);
        EXPECT_EQ(TitleSysop(r), c.shown) << c.name;
        const std::string title = TitleText(32, TitleSysop(r));
        EXPECT_EQ(title.size(), 75u) << c.name;
        EXPECT_EQ(title.substr(63), c.shown) << c.name;
        EXPECT_EQ(title.substr(0, 63), TitleText(32).substr(0, 63)) << c.name;
    }
}

TEST(ConfigPackages, NamePaddedTo15ThenTheClearScreenCode) {
    EXPECT_EQ(BBSPackageTable[0], "Disabled");
    EXPECT_EQ(BBSPackageTable[1], "Disabled");
    const std::string& ansi = BBSPackageTable[4];
    // 15 columns of name plus the four characters ESC [ 2 J make 19.
    EXPECT_EQ(ansi.size(), 19u);
    EXPECT_EQ(ansi.substr(0, 15), "ANSI Normal    ");
    EXPECT_EQ(ansi[15], '\x1b');
    EXPECT_EQ(ansi.substr(16), "[2J");
    // Starts at 2 because "Disabled" has only 8 characters and no column 14. A blank in column 14
    // keeps the name apart from the code that begins at 15.
    for (uint8_t t = 2; t <= kMaxClearScreenType; ++t) {
        EXPECT_LE(BBSPackageTable[t].size(), 26u);
        EXPECT_EQ(BBSPackageTable[t][14], ' ') << int(t);
    }
}

class ConfigFileTest : public DataFileTest {};

// Loading has two results when no file exists: the record is reset to the defaults, and the same
// record is written out.
TEST_F(ConfigFileTest, MissingFileIsCreatedWithTheDefaults) {
    ConfigRecord r;
    r.ClearScreenType = 3;  // whatever the caller held is dropped
    LoadConfig(r);
    ConfigRecord expected;
    ApplyConfigDefaults(expected);
    EXPECT_EQ(r, expected);
    Bytes file = ReadFile(kConfigFileName);
    // Must stop the test on failure, since the ranges below are built from iterators into a
    // 300-byte file.
    ASSERT_EQ(file.size(), 300u);
    EXPECT_EQ(file, Encoded(expected));
    EXPECT_EQ(Bytes(file.begin() + 62, file.begin() + 70), Bytes(8, 0));
    // The last 103 bytes are GraphicSupport (2), ClearScreenType (1) and ReservedB (100), which
    // have no default other than zero.
    EXPECT_EQ(Bytes(file.begin() + 197, file.end()), Bytes(103, 0));
}

// Defaults belong to a missing file, not to a short one. Fields behind byte 40, such as SourcePath
// at 70, read as zeros and stay empty.
TEST_F(ConfigFileTest, ShortFileLoadsItsBytesAndGetsNoDefaults) {
    Bytes b(40, 0);
    PutShortString(&b[0], 30, "Short Sysop");
    b[31] = 3;  // BBSName cut by the end of the file: "ABC" would follow at 32..34
    b[32] = 'A';
    WriteFile(kConfigFileName, b);
    ConfigRecord r;
    LoadConfig(r);
    Bytes full = b;
    // Decoding reads a whole record, so the 40 bytes are extended with zeros, which is also what
    // the loader must supply.
    full.resize(kConfigRecordSize, 0);
    EXPECT_EQ(r, Decoded(full));
    EXPECT_EQ(r.SysopName.Text(), "Short Sysop");
    EXPECT_TRUE(r.SourcePath.Empty());
    EXPECT_TRUE(r.AnsiFileType.Empty());
    EXPECT_EQ(ReadFile(kConfigFileName), b);  // loading never writes an existing file
}

TEST_F(ConfigFileTest, SaveKeepsReservedBytesAndTheTailOfALongerFile) {
    Bytes content = Pattern(310);
    WriteFile(kConfigFileName, content);
    ConfigRecord r;
    LoadConfig(r);
    r.SysopName.Assign("New");
    SaveConfig(r);
    Bytes expected = content;
    // Only the length byte and three letters change. The old name was 7 long (the pattern's first
    // byte), and its bytes from offset 4 on must stay, as must the 10 bytes behind the record.
    expected[0] = 3;
    expected[1] = 'N';
    expected[2] = 'e';
    expected[3] = 'w';
    EXPECT_EQ(ReadFile(kConfigFileName), expected);
}

TEST_F(ConfigFileTest, SaveRecreatesADeletedFileWithDefaultsInTheEmptyFields) {
    ConfigRecord r;
    // Loading creates the file and fills the record, so the file has to be removed again to make
    // the save take the path for a missing one.
    LoadConfig(r);
    std::filesystem::remove(kConfigFileName);
    r.SysopName.Assign("Kept");
    r.BBSName.Assign("");
    r.ClearScreenType = 6;
    SaveConfig(r);
    EXPECT_EQ(r.SysopName.Text(), "Kept");
    EXPECT_EQ(r.BBSName.Text(), DefaultBBSName());  // the caller's record receives them too
    EXPECT_EQ(ReadFile(kConfigFileName), Encoded(r));
}

TEST_F(ConfigFileTest, SaveReplacesTheFileKeepingItsModeAndTheTailOfALongerFile) {
    Bytes content = Pattern(350);
    WriteFile(kConfigFileName, content);
    ASSERT_EQ(chmod(kConfigFileName, 0600), 0);
    struct stat before {};
    ASSERT_EQ(stat(kConfigFileName, &before), 0);
    ConfigRecord r;
    r.SysopName.Assign("New");
    SaveConfig(r);
    Bytes expected = Encoded(r);
    expected.insert(expected.end(), content.begin() + kConfigRecordSize, content.end());
    EXPECT_EQ(ReadFile(kConfigFileName), expected);
    struct stat after {};
    ASSERT_EQ(stat(kConfigFileName, &after), 0);
    // The inode numbers can be compared because the old file still exists while its replacement is
    // written, so its number can't be reused.
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed over the old one
    EXPECT_EQ(after.st_mode, S_IFREG | 0600);
    // The lock file remains after a save, but no temporary file may.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{kConfigFileName, "JUBILO.LCK"}));
}

// With an old file to fall back on, a failed save is reported as 101 and returns. A fatal exit
// would throw out of SaveConfig and fail the test.
TEST_F(ConfigFileTest, FailedWriteIntoAnExistingFileIsShownAndPassedOver) {
    Bytes content = Pattern(350);
    WriteFile(kConfigFileName, content);
    ConfigRecord r;
    r.SysopName.Assign("New");
    {
        // 100 bytes is less than the 300-byte record, so the write can't complete. The braces end
        // the limit before the checks.
        FileSizeLimit limit(100);
        SaveConfig(r);  // returns: the manager carries on
    }
    EXPECT_EQ(g_fileErrors, std::vector<int>{101});
    EXPECT_EQ(ReadFile(kConfigFileName), content);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{kConfigFileName, "JUBILO.LCK"}));
}

TEST_F(ConfigFileTest, FailedWriteIntoANewFileIsFatal) {
    ConfigRecord r;
    // Both calls have to create the file here. The failed load must leave nothing behind, or the
    // save after it would find an existing file and only report the error.
    for (bool load : {true, false}) {
        FileSizeLimit limit(100);
        EXPECT_EQ(FatalCode([&] { load ? LoadConfig(r) : SaveConfig(r); }), 101) << load;
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"JUBILO.LCK"});
    EXPECT_TRUE(g_fileErrors.empty());
}

TEST_F(ConfigFileTest, OpenAndCreateFailuresAreFatal) {
    ConfigRecord r;
    // Neither a device nor a FIFO at the name is opened (nor waited on), let alone written.
    MakeDeviceLink(kConfigFileName);
    EXPECT_EQ(FatalCode([&] { LoadConfig(r); }), 5);
    EXPECT_EQ(FatalCode([&] { SaveConfig(r); }), 5);
    // The link still being there shows that the save neither replaced it nor wrote through it.
    EXPECT_EQ(std::filesystem::read_symlink(kConfigFileName), "/dev/full");
    std::filesystem::remove(kConfigFileName);
    ASSERT_EQ(mkfifo(kConfigFileName, 0666), 0);
    alarm(20);  // a blocking open ends the test binary instead of hanging it
    EXPECT_EQ(FatalCode([&] { LoadConfig(r); }), 5);
    EXPECT_EQ(FatalCode([&] { SaveConfig(r); }), 5);
    // Cancels the pending alarm, which would otherwise end the binary during a later test.
    alarm(0);
    std::filesystem::remove(kConfigFileName);

    // Comes last, because after this nothing can be created in the current folder. The code
    // changes from 5, a refused file, to 2, a folder that is gone.
    RemoveCurrentFolder();
    EXPECT_EQ(FatalCode([&] { LoadConfig(r); }), 2);
    EXPECT_EQ(FatalCode([&] { SaveConfig(r); }), 2);
}

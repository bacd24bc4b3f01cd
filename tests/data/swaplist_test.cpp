// Tests of the swap list file: layout, load and save, and the closing of screen list gaps.
#include "data/swaplist.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data_fixture.h"
#include "platform/lock.h"
#include "tests/support/files.h"

using namespace datatest;

namespace {

using testfiles::FileSizeLimit;
using testfiles::FolderNames;

// The buffer is sized for a whole list because EncodeSwapList gets only a bare pointer. Comparing
// these bytes covers the reserved areas and leftover characters too, not just the named fields.
Bytes Encoded(const SwapList& list) {
    Bytes b(kSwapListSize, 0);
    EncodeSwapList(list, b.data());
    return b;
}

// The decoder is given no length, so b must hold at least kSwapListSize bytes.
SwapList Decoded(const Bytes& b) {
    SwapList list;
    DecodeSwapList(b.data(), list);
    return list;
}

// The lock file stays in the folder after a save, so it belongs in the expected listing. The
// comparison is exact, so a leftover temporary file would fail it.
const std::vector<std::string> kSwapFileAlone = {platform::kLockFileName, kSwapFileName};

}  // namespace

TEST(SwapListLayout, FieldsSitAtTheirOffsets) {
    Bytes b(kSwapListSize, 0);
    // Using the second target rather than the first also checks the step from one target to the
    // next.
    uint8_t* t2 = &b[kSwapTargetSize];  // target 2
    PutShortString(t2, 8, "WELCOME");
    t2[9] = 0x11;
    t2[60] = 1;
    t2[61] = 1;
    t2[62] = 1;
    t2[63] = 42;
    PutShortString(t2 + 64, 12, "FIRST.BBS");
    // A screen entry is a length byte and 12 characters, 13 bytes in all. Entry 100 therefore
    // starts at 64 + 99 * 13 = 1351 and ends at 1363, just before Reserved2 at 1364.
    PutShortString(t2 + 64 + 99 * 13, 12, "LAST.BBS");
    t2[1364] = 0x22;
    t2[1543] = 0x33;
    SwapList list = Decoded(b);
    const SwapTarget& t = list[1];
    EXPECT_EQ(t.TargetFileName.Text(), "WELCOME");
    EXPECT_EQ(t.Reserved1[0], 0x11);
    EXPECT_EQ(t.FlaggedForHoliday, 1);
    EXPECT_EQ(t.OnOffSwitch, 1);
    EXPECT_EQ(t.SequenceType, 1);
    EXPECT_EQ(t.LastCopied, 42);
    EXPECT_EQ(t.SwapScreens[0].Text(), "FIRST.BBS");
    EXPECT_EQ(t.SwapScreens[99].Text(), "LAST.BBS");
    EXPECT_EQ(t.Reserved2[0], 0x22);
    EXPECT_EQ(t.Reserved2[179], 0x33);
    EXPECT_TRUE(list[0].TargetFileName.Empty());
}

TEST(SwapListLayout, EncodeGivesBackEveryByteDecoded) {
    Bytes b = Pattern(kSwapListSize);
    // Decoding must carry such a length through unchanged. Clamping it to 8 would lose the byte on
    // the way back.
    b[0] = 77;  // a name length above its capacity of 8
    EXPECT_EQ(Encoded(Decoded(b)), b);
}

TEST(CompactSwapScreens, ClosesGapsKeepingTheOrder) {
    struct Case {
        std::vector<int> filled;  // entry numbers (1-based) holding a name
    };
    const Case cases[] = {
        {{1, 4, 5}}, {{}}, {{1, 2, 3}}, {{100}}, {{2, 50, 99, 100}}, {{1, 100}},
    };
    for (const Case& c : cases) {
        SwapTarget t;
        std::vector<std::string> names;
        // Each name carries its entry number, so a wrong order shows. For {2, 50, 99, 100},
        // entries 1 to 4 must end as S2.BBS, S50.BBS, S99.BBS and S100.BBS, and entries 5 to 100
        // must be empty.
        for (int n : c.filled) {
            std::string name = "S" + std::to_string(n) + ".BBS";
            t.SwapScreens[n - 1].Assign(name);
            names.push_back(name);
        }
        CompactSwapScreens(t);
        for (size_t k = 0; k < kSwapScreenCount; ++k) {
            std::string expected = k < names.size() ? names[k] : "";
            EXPECT_EQ(t.SwapScreens[k].Text(), expected) << "entry " << k + 1;
        }
    }
}

TEST(CompactSwapScreens, ListWithoutGapsIsLeftByteForByte) {
    SwapTarget t;
    for (size_t k = 0; k < kSwapScreenCount; ++k)
        for (uint8_t& byte : t.SwapScreens[k].bytes) byte = static_cast<uint8_t>(k + 1);
    // Entries 1 to 3 named, the rest empty but with leftover characters.
    for (size_t k = 3; k < kSwapScreenCount; ++k) t.SwapScreens[k].bytes[0] = 0;
    SwapTarget before = t;
    CompactSwapScreens(t);
    // The whole target is compared because the text of an entry of length 0 would not show that
    // its leftover characters had changed.
    EXPECT_EQ(t, before);
}

class SwapFileTest : public DataFileTest {};

TEST_F(SwapFileTest, MissingFileIsCreatedAsZeros) {
    SwapList list;
    list[3].OnOffSwitch = 1;  // whatever the caller held is dropped
    LoadSwapList(list);
    EXPECT_EQ(Encoded(list), Bytes(kSwapListSize, 0));
    EXPECT_EQ(ReadFile(kSwapFileName), Bytes(kSwapListSize, 0));
}

TEST_F(SwapFileTest, ShortFileLoadsIntoTheStartAndTheRestIsZero) {
    // A target takes at least 1544 bytes, so 1600 cuts the file inside the second one: a partly
    // present target must load as well.
    Bytes content = Pattern(1600);
    WriteFile(kSwapFileName, content);
    SwapList list;
    LoadSwapList(list);
    Bytes expected = content;
    expected.resize(kSwapListSize, 0);
    EXPECT_EQ(Encoded(list), expected);
    // Loading fills up the list in memory only; the short file is not extended on disk.
    EXPECT_EQ(ReadFile(kSwapFileName), content);
}

TEST_F(SwapFileTest, SaveOverwritesTheFirstBlockAndKeepsTheRest) {
    Bytes content = Pattern(kSwapListSize + 50);
    WriteFile(kSwapFileName, content);
    SwapList list;
    LoadSwapList(list);
    list[19].LastCopied = 200;
    SaveSwapList(list);
    Bytes expected = content;
    // LastCopied is byte 63 of a target, and index 19 is target 20. This byte alone may differ,
    // the 50 bytes past the list included.
    expected[19 * kSwapTargetSize + 63] = 200;
    EXPECT_EQ(ReadFile(kSwapFileName), expected);
}

TEST_F(SwapFileTest, SaveCreatesAMissingFile) {
    SwapList list{};
    list[0].TargetFileName.Assign("MENU");
    SaveSwapList(list);
    EXPECT_EQ(ReadFile(kSwapFileName), Encoded(list));
}

TEST_F(SwapFileTest, SaveReplacesTheFileKeepingItsModeAndTheTailOfALongerFile) {
    Bytes content = Pattern(31000);
    WriteFile(kSwapFileName, content);
    ASSERT_EQ(chmod(kSwapFileName, 0604), 0);
    struct stat before {};
    ASSERT_EQ(stat(kSwapFileName, &before), 0);
    SwapList list{};
    list[0].TargetFileName.Assign("NEW");
    SaveSwapList(list);

    Bytes expected = Encoded(list);
    // The file is longer than the list, so the new file must be given the old one's tail as well
    // as the encoded list.
    expected.insert(expected.end(), content.begin() + kSwapListSize, content.end());
    EXPECT_EQ(ReadFile(kSwapFileName), expected);
    struct stat after {};
    ASSERT_EQ(stat(kSwapFileName, &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed over the old one
    EXPECT_EQ(after.st_mode, S_IFREG | 0604);
    EXPECT_EQ(FolderNames(), kSwapFileAlone);
    EXPECT_FALSE(platform::HoldsDataFolderLock());  // let go after the save
}

TEST_F(SwapFileTest, FailedWritesAreFatalAndLeaveTheOldFile) {
    Bytes content = Pattern(kSwapListSize + 120);
    WriteFile(kSwapFileName, content);
    SwapList list{};
    list[0].TargetFileName.Assign("NEW");
    {
        // One byte less than the list needs, so a save fails even if only its last byte does not
        // fit. The inner block confines the limit to this one call.
        FileSizeLimit limit(kSwapListSize - 1);
        EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 101);
    }
    EXPECT_EQ(ReadFile(kSwapFileName), content);
    EXPECT_EQ(FolderNames(), kSwapFileAlone);

    // With no file present, LoadSwapList has to create one, and the 1000-byte limit makes that
    // fail. The listing below then shows that no partial file is left behind.
    std::filesystem::remove(kSwapFileName);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(FatalCode([&] { LoadSwapList(list); }), 101);
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{platform::kLockFileName});
}

TEST_F(SwapFileTest, OpenAndCreateFailuresAreFatal) {
    SwapList list{};
    // A device at the name is neither opened nor written through.
    MakeDeviceLink(kSwapFileName);
    EXPECT_EQ(FatalCode([&] { LoadSwapList(list); }), 5);
    EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 5);
    // A save that renamed a new file over the name would have replaced the link, so the link must
    // still be there.
    EXPECT_EQ(std::filesystem::read_symlink(kSwapFileName), "/dev/full");
    std::filesystem::remove(kSwapFileName);
    // With the folder itself gone, neither call can create the file, and the code changes from 5
    // to 2.
    RemoveCurrentFolder();
    EXPECT_EQ(FatalCode([&] { LoadSwapList(list); }), 2);
    EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 2);
}

TEST_F(SwapFileTest, AFifoIsRefusedAndNeverWaitedOn) {
    ASSERT_EQ(mkfifo(kSwapFileName, 0666), 0);
    SwapList list{};
    alarm(20);  // a blocking open ends the test binary instead of hanging it
    EXPECT_EQ(FatalCode([&] { LoadSwapList(list); }), 5);
    EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 5);
    // Cancels the pending alarm, which would otherwise end the binary during a later test.
    alarm(0);
    struct stat st {};
    ASSERT_EQ(lstat(kSwapFileName, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A reader never sees half of one list and half of another: another process saves two lists
// in turn while this one loads.
TEST_F(SwapFileTest, AReaderRacingAWriterSeesOneWholeListOrTheOther) {
    SwapList a{};
    SwapList b{};
    // The lists differ in every target, in the name near its start and in Reserved2 at its end, so
    // a mixture of the two equals neither.
    for (size_t n = 0; n < kSwapTargetCount; ++n) {
        a[n].TargetFileName.Assign("A" + std::to_string(n));
        a[n].Reserved2.fill(0xAA);
        b[n].TargetFileName.Assign("B" + std::to_string(n));
        b[n].LastCopied = static_cast<uint8_t>(n + 1);
        b[n].Reserved2.fill(0xBB);
    }
    // Saved before the fork so that the first load already finds a whole list. Otherwise it could
    // create a file of zeros, which would count as mixed.
    SaveSwapList(a);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int code = 0;
        try {
            for (int i = 0; i < 500; ++i) SaveSwapList(i % 2 == 0 ? b : a);
        } catch (const platform::ProgramEnded& ended) {
            code = ended.code;
        }
        // _exit keeps the child from running the parent's exit handlers or flushing its copied
        // output buffers, and it must not return into the test runner.
        _exit(code);
    }
    int loads = 0;
    int mixed = 0;
    int status = 0;
    for (;;) {
        // The writer is polled before the load, so the last pass loads once more after the writer
        // has ended. WNOHANG gives 0 while it still runs.
        const pid_t done = waitpid(writer, &status, WNOHANG);
        SwapList list;
        const int code = FatalCode([&] { LoadSwapList(list); });
        // FatalCode gives -1 when the call ends without a fatal error, so a failed load counts as
        // mixed too.
        if (code != -1 || (list != a && list != b)) ++mixed;
        ++loads;
        if (done == writer) break;
        ASSERT_EQ(done, 0);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(mixed, 0) << "of " << loads << " loads";
    EXPECT_EQ(FolderNames(), kSwapFileAlone);
}

// A save waits while another program (a swapper run) holds the folder's lock, and writes
// nothing before it lets go.
TEST_F(SwapFileTest, SaveWaitsForTheHolderOfTheLock) {
    Bytes content = Pattern(kSwapListSize);
    WriteFile(kSwapFileName, content);
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(held[0]);
        if (platform::LockDataFolder(0) != platform::LockResult::Held) _exit(1);
        // Sent only once the lock is held; the parent waits for this byte, so its save cannot
        // start before the lock is taken.
        if (write(held[1], "h", 1) != 1) _exit(1);
        usleep(300 * 1000);
        // Checked before unlocking, after a pause that gives the parent time to reach its save. A
        // save that ignored the lock would show here as exit code 2.
        const bool untouched = ReadFile(kSwapFileName) == content;
        platform::UnlockDataFolder();
        _exit(untouched ? 0 : 2);
    }
    // With the parent's write end closed, a child that exits early makes the read return 0 instead
    // of blocking forever.
    close(held[1]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    close(held[0]);
    SwapList list{};
    list[4].OnOffSwitch = 1;
    SaveSwapList(list);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "written under the lock";
    EXPECT_EQ(ReadFile(kSwapFileName), Encoded(list));
}

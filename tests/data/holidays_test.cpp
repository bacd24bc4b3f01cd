// Tests of the record field helpers and of the holiday database file.
#include "data/holidays.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "codec/records.h"
#include "data_fixture.h"
#include "tests/support/files.h"

using namespace datatest;

namespace {

using testfiles::FileSizeLimit;
using testfiles::FolderNames;

// Checks the 64-byte holiday record, the codes recognised in its title, and the file that holds a
// row of such records. The file tests load into a HolidayArray, whose bytes, size and count must
// agree, change it through GetHoliday and PutHoliday or CloseHolidayGap, and write it with one of
// three writers. SaveHolidays writes the array over the start of the file, AppendHoliday adds one
// record, and RewriteHolidays replaces the content and drops the last record. Load problems are
// reported and return false, while write problems end the program, which FatalCode observes as an
// exit code.
const std::vector<std::string> kHolidayFileAlone = {kHolidayFileName, "JUBILO.LCK"};

}  // namespace

TEST(HolidayRecordLayout, FieldsSitAtTheirOffsets) {
    Bytes b(kHolidayRecordSize, 0);
    PutShortString(&b[0], 30, "New Year");
    PutShortString(&b[31], 12, "NEWYEAR.BBS");
    b[44] = 1;
    b[45] = 1;
    b[46] = 2;
    PutU16(&b[47], 11);
    PutU16(&b[49], 4);
    PutU16(&b[51], 5);
    // Shift is a signed byte: 0xFE reads back as -2.
    b[53] = 0xFE;
    // The reserved area runs from 54 to 63, so this is its tenth and last byte, which also fixes
    // the record size at 64.
    b[63] = 0x99;
    HolidayRecord r = DecodeHolidayRecord(b.data());
    EXPECT_EQ(r.HolidayName.Text(), "New Year");
    EXPECT_EQ(r.ScreenTitle.Text(), "NEWYEAR.BBS");
    EXPECT_EQ(r.AuthorLock, 1);
    EXPECT_EQ(r.OnOffSwitch, 1);
    EXPECT_EQ(r.HolidayType, kHolidayVariable);
    EXPECT_EQ(r.Month, 11);
    EXPECT_EQ(r.Day, 4);
    EXPECT_EQ(r.Week, 5);
    EXPECT_EQ(r.Shift, -2);
    EXPECT_EQ(r.HolidayReserved[9], 0x99);
}

TEST(HolidayRecordLayout, EncodeGivesBackEveryByteDecoded) {
    // Arbitrary bytes: length bytes above capacity, booleans that are neither 0 nor 1.
    Bytes b = Pattern(kHolidayRecordSize);
    // The pattern gives 7 here, a valid length, so a value above the capacity of 30 is set by
    // hand.
    b[0] = 200;
    Bytes out(kHolidayRecordSize, 0);
    EncodeHolidayRecord(DecodeHolidayRecord(b.data()), out.data());
    EXPECT_EQ(out, b);
}

// A title matches by its first six characters whatever follows, so "JB3074A" counts, but a shorter
// title or one with a leading blank doesn't. An internal record with neither code is table driven.
TEST(HolidayCodes, MatchOnTheFirstSixCharactersInUpperCase) {
    struct Case {
        const char* title;
        bool friday, april;
    };
    const Case cases[] = {
        {"JB3074", true, false},   {"jb3074", true, false},   {"Jb3074.BBS", true, false},
        {"JB3074A", true, false},  {"XJB3074", false, false}, {"JB307", false, false},
        {" JB3074", false, false}, {"JB3225", false, true},   {"jB3225x.ans", false, true},
        {"JB3226", false, false},  {"", false, false},
    };
    for (const Case& c : cases) {
        HolidayRecord r;
        r.HolidayType = kHolidayInternal;
        r.ScreenTitle.Assign(c.title);
        EXPECT_EQ(HasFridayThirteenthCode(r), c.friday) << c.title;
        EXPECT_EQ(HasAprilWednesdayCode(r), c.april) << c.title;
        EXPECT_EQ(IsTableDrivenHoliday(r), !c.friday && !c.april) << c.title;
    }
    // Only internal records take a date from the table.
    HolidayRecord constant;
    // The title carries neither code, so only the type can make the result false.
    constant.HolidayType = kHolidayConstant;
    constant.ScreenTitle.Assign("EASTER");
    EXPECT_FALSE(IsTableDrivenHoliday(constant));
}

TEST(HolidayCodes, ReadTheTitleOnlyUpToItsCapacity) {
    // A length byte above 12 must not let bytes behind the field take part.
    Bytes b(kHolidayRecordSize, 0);
    // The title starts at 31 with its length byte. 250 must read as 12, the capacity, and the six
    // code characters at 32 to 37 must still be recognised.
    b[31] = 250;
    const char* code = "JB3225";
    for (int i = 0; i < 6; ++i) b[32 + i] = static_cast<uint8_t>(code[i]);
    HolidayRecord r = DecodeHolidayRecord(b.data());
    EXPECT_EQ(r.ScreenTitle.Length(), 12);
    EXPECT_TRUE(HasAprilWednesdayCode(r));
}

TEST(HolidayTypes, NamesByStoredValue) {
    EXPECT_EQ(HolidayTypeName(0), "Default");
    EXPECT_EQ(HolidayTypeName(1), "Constant");
    EXPECT_EQ(HolidayTypeName(2), "Variable");
    EXPECT_EQ(HolidayTypeName(3), "Internal");
    EXPECT_EQ(HolidayTypeName(4), "Easter");
    EXPECT_EQ(HolidayTypeName(5), "Orthodox Easter");
    EXPECT_EQ(HolidayTypeName(6), "Weekday after");
    // A stored type can be any byte, so a value past the last name gives an empty text.
    EXPECT_EQ(HolidayTypeName(7), "");
}

class HolidayFileTest : public DataFileTest {};

// The count is the number of whole records, while size also keeps an incomplete tail: 100 bytes
// give count 1 and size 100. Both are 16-bit, so the cut to 700 records (44800 bytes) must come
// before narrowing; 70000 would otherwise wrap to 4464.
TEST_F(HolidayFileTest, LoadBySize) {
    struct Case {
        size_t fileSize;
        bool loaded;
        uint16_t size, count;
        const char* message;
    };
    const Case cases[] = {
        {0, false, 0, 0, "Unable to find any holidays!"},
        {63, false, 0, 0, "Unable to find any holidays!"},
        {64, true, 64, 1, nullptr},
        {100, true, 100, 1, nullptr},
        {700 * 64 + 63, true, 700 * 64 + 63, 700, nullptr},
        // More than the array holds: the first 700 records, nothing behind them.
        {701 * 64 + 10, true, 700 * 64, 700, nullptr},
        {70000, true, 700 * 64, 700, nullptr},
    };
    for (const Case& c : cases) {
        // Messages pile up across cases, so an earlier one would break the comparisons below.
        g_messages.clear();
        Bytes content = Pattern(c.fileSize);
        WriteFile(kHolidayFileName, content);
        HolidayArray a;
        EXPECT_EQ(LoadHolidays(a), c.loaded) << c.fileSize;
        EXPECT_EQ(a.size, c.size) << c.fileSize;
        EXPECT_EQ(a.count, c.count) << c.fileSize;
        // A rejected file has size 0 here, so this also demands that no bytes are left in the
        // array.
        EXPECT_EQ(a.bytes, Bytes(content.begin(), content.begin() + c.size)) << c.fileSize;
        if (c.message) {
            EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(g_messages.empty()) << c.fileSize;
        }
    }
}

// Unlike the configuration, a missing holiday file is not replaced by defaults: the load fails
// with a message and the array stays empty.
TEST_F(HolidayFileTest, MissingFileIsReported) {
    HolidayArray a;
    EXPECT_FALSE(LoadHolidays(a));
    EXPECT_EQ(g_messages, std::vector<std::string>{"Unable to find JUBILO.DAT"});
    EXPECT_TRUE(a.bytes.empty());
}

TEST_F(HolidayFileTest, UnreadableFileGivesTheFileErrorOnlyWhereFileErrorsAreShown) {
    // A folder at the file's name exists but can't be read as a file, which separates this error
    // from the message for a missing one.
    std::filesystem::create_directory(kHolidayFileName);
    HolidayArray a;
    EXPECT_FALSE(LoadHolidays(a));
    EXPECT_EQ(g_fileErrors.size(), 1u);
    EXPECT_TRUE(g_messages.empty());

    // The swapper's sink shows no file errors at all.
    SetDataReports(DataReports{RecordMessage, nullptr});
    EXPECT_FALSE(LoadHolidays(a));
    // Still the one error from the first load: without a file error sink the second adds nothing,
    // and it must not turn into a message either.
    EXPECT_EQ(g_fileErrors.size(), 1u);
    EXPECT_TRUE(g_messages.empty());
}

// Both sinks may be null. The return value is then the only sign of failure, and no tone is played
// in place of the report.
TEST_F(HolidayFileTest, WithoutASinkNothingIsReportedAndTheLoadStillFails) {
    SetDataReports(DataReports{nullptr, nullptr});
    HolidayArray a;
    EXPECT_FALSE(LoadHolidays(a));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(backend_.tones.empty());
}

TEST_F(HolidayFileTest, SaveWritesTheTrailingBytesBackUnchanged) {
    Bytes content = Pattern(100);
    WriteFile(kHolidayFileName, content);
    HolidayArray a;
    ASSERT_TRUE(LoadHolidays(a));
    // Holidays are numbered from 1, so record 1 is the one at offset 0.
    HolidayRecord r = GetHoliday(a, 1);
    r.OnOffSwitch = 1;
    r.HolidayName.Assign("Edited");
    PutHoliday(a, 1, r);
    SaveHolidays(a);

    Bytes expected = content;
    // Only the first 64 bytes differ. The 36 bytes behind the record don't form a whole one, yet
    // they travel through the array and back.
    EncodeHolidayRecord(r, expected.data());
    EXPECT_EQ(ReadFile(kHolidayFileName), expected);
}

TEST_F(HolidayFileTest, SaveOverAGrownFileLeavesTheBytesBeyondTheArray) {
    WriteFile(kHolidayFileName, Pattern(128));
    HolidayArray a;
    ASSERT_TRUE(LoadHolidays(a));
    // The other seed makes the two contents differ, so the result shows where each byte came from:
    // 128 from the array, then 72 from the grown file.
    Bytes grown = Pattern(200, 99);
    WriteFile(kHolidayFileName, grown);
    SaveHolidays(a);
    Bytes expected = Pattern(128);
    expected.insert(expected.end(), grown.begin() + 128, grown.end());
    EXPECT_EQ(ReadFile(kHolidayFileName), expected);
}

TEST_F(HolidayFileTest, SaveCreatesAMissingFile) {
    HolidayArray a;
    // A hand-built array needs all three members set to match: 64 bytes, size 64, one record.
    a.bytes = Pattern(64);
    a.size = 64;
    a.count = 1;
    SaveHolidays(a);
    EXPECT_EQ(ReadFile(kHolidayFileName), Pattern(64));
}

TEST_F(HolidayFileTest, AppendGoesAfterTheLastWholeRecord) {
    HolidayRecord r;
    r.HolidayName.Assign("Appended");
    r.OnOffSwitch = 1;
    Bytes encoded(64, 0);
    EncodeHolidayRecord(r, encoded.data());

    struct Case {
        size_t before;
        size_t at;
    };
    // An incomplete last record is overwritten; a missing file is created.
    for (const Case& c : {Case{0, 0}, Case{64, 64}, Case{100, 64}, Case{127, 64}, Case{128, 128}}) {
        // Removing a file that doesn't exist is no error, which the first round relies on. With 0
        // bytes none is written either, so that append has to create it.
        std::filesystem::remove(kHolidayFileName);
        Bytes expected = Pattern(c.before);
        if (c.before > 0) WriteFile(kHolidayFileName, expected);
        AppendHoliday(r);
        // Makes room for the whole new record: a 100-byte file grows to 128, and its last 36 bytes
        // are overwritten.
        if (expected.size() < c.at + 64) expected.resize(c.at + 64);
        std::copy(encoded.begin(), encoded.end(), expected.begin() + c.at);
        EXPECT_EQ(ReadFile(kHolidayFileName), expected) << c.before;
    }
}

TEST_F(HolidayFileTest, DeleteMovesTheRestDownAndRewriteDropsTheLastRecord) {
    // Three records and a 10-byte tail; record 2 is deleted.
    Bytes content = Pattern(3 * 64 + 10);
    WriteFile(kHolidayFileName, content);
    HolidayArray a;
    ASSERT_TRUE(LoadHolidays(a));
    CloseHolidayGap(a, 2);
    // Closing the gap moves bytes but leaves the size at 202. The array still counts the deleted
    // record until it is rewritten.
    EXPECT_EQ(a.size, 3 * 64 + 10);
    // Writes 64 bytes less than the size, 138 here: record 1, then record 3 and the 10-byte tail.
    // The two calls belong together, since rewriting alone would drop the last record.
    RewriteHolidays(a);

    Bytes expected(content.begin(), content.begin() + 64);
    expected.insert(expected.end(), content.begin() + 128, content.end());
    EXPECT_EQ(ReadFile(kHolidayFileName), expected);
}

// The three writers share one function type so that a single loop can check them; append ignores
// the array. Each must put a new file in place with the old mode and leave only the lock file
// beside it.
TEST_F(HolidayFileTest, EveryWriterReplacesTheFileKeepingItsMode) {
    HolidayArray a;
    a.bytes = Pattern(192, 3);
    a.size = 192;
    a.count = 3;
    struct Case {
        const char* writer;
        void (*write)(const HolidayArray&);
    };
    const Case cases[] = {
        {"save", SaveHolidays},
        {"append", [](const HolidayArray&) { AppendHoliday(HolidayRecord{}); }},
        {"rewrite", RewriteHolidays},
    };
    for (const Case& c : cases) {
        WriteFile(kHolidayFileName, Pattern(200));
        ASSERT_EQ(chmod(kHolidayFileName, 0640), 0);
        struct stat before {};
        ASSERT_EQ(stat(kHolidayFileName, &before), 0);
        c.write(a);
        struct stat after {};
        ASSERT_EQ(stat(kHolidayFileName, &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << c.writer;  // renamed over the old one
        EXPECT_EQ(after.st_mode, S_IFREG | 0640) << c.writer;
        EXPECT_EQ(FolderNames(), kHolidayFileAlone) << c.writer;
    }
}

// A failed write is fatal for each holiday writer even though an old file exists, whereas the
// configuration only reports it. The old content must still be complete afterwards.
TEST_F(HolidayFileTest, WriteFailuresAreFatalAndLeaveTheOldFile) {
    HolidayArray a;
    a.bytes = Pattern(192, 3);
    a.size = 192;
    a.count = 3;
    const Bytes content = Pattern(200);
    struct Case {
        const char* writer;
        void (*write)(const HolidayArray&);
    };
    const Case cases[] = {
        {"save", SaveHolidays},
        {"append", [](const HolidayArray&) { AppendHoliday(HolidayRecord{}); }},
        {"rewrite", RewriteHolidays},
    };
    for (const Case& c : cases) {
        // Stays outside the limited block, because these 200 bytes would exceed the limit
        // themselves.
        WriteFile(kHolidayFileName, content);
        {
            // 100 is below what each writer has to produce: 200 bytes for save, 256 for append and
            // 128 for rewrite.
            FileSizeLimit limit(100);
            EXPECT_EQ(FatalCode([&] { c.write(a); }), 101) << c.writer;
        }
        EXPECT_EQ(ReadFile(kHolidayFileName), content) << c.writer;
        EXPECT_EQ(FolderNames(), kHolidayFileAlone) << c.writer;
    }
}

TEST_F(HolidayFileTest, NoDeviceOrFifoIsOpenedOrWrittenThrough) {
    HolidayArray a;
    a.bytes = Pattern(128);
    a.size = 128;
    a.count = 2;
    MakeDeviceLink(kHolidayFileName);
    HolidayArray loaded;
    EXPECT_FALSE(LoadHolidays(loaded));
    EXPECT_EQ(g_fileErrors, std::vector<int>{5});
    // Save and append need the old content, for the tail or the append position, so they stop at a
    // name that isn't a regular file.
    EXPECT_EQ(FatalCode([&] { SaveHolidays(a); }), 5);
    EXPECT_EQ(FatalCode([&] { AppendHoliday(HolidayRecord{}); }), 5);
    EXPECT_EQ(std::filesystem::read_symlink(kHolidayFileName), "/dev/full");
    // Rewriting reads nothing of the old file: the link itself is replaced.
    RewriteHolidays(a);
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(kHolidayFileName)));
    // Two records went in and one comes out, because rewriting drops the last 64 bytes.
    EXPECT_EQ(ReadFile(kHolidayFileName), Pattern(64));

    std::filesystem::remove(kHolidayFileName);
    ASSERT_EQ(mkfifo(kHolidayFileName, 0666), 0);
    // Discards the 5 recorded for the device, so that the next check sees only the FIFO's error.
    g_fileErrors.clear();
    alarm(20);  // a blocking open ends the test binary instead of hanging it
    EXPECT_FALSE(LoadHolidays(loaded));
    EXPECT_EQ(g_fileErrors, std::vector<int>{5});
    EXPECT_EQ(FatalCode([&] { SaveHolidays(a); }), 5);
    EXPECT_EQ(FatalCode([&] { AppendHoliday(HolidayRecord{}); }), 5);
    alarm(0);
}

// With the folder gone, even rewriting, which gets past a device link, can't create its file and
// ends with code 2.
TEST_F(HolidayFileTest, CreateFailuresAreFatal) {
    HolidayArray a;
    a.bytes = Pattern(128);
    a.size = 128;
    a.count = 2;
    RemoveCurrentFolder();
    EXPECT_EQ(FatalCode([&] { SaveHolidays(a); }), 2);
    EXPECT_EQ(FatalCode([&] { AppendHoliday(HolidayRecord{}); }), 2);
    EXPECT_EQ(FatalCode([&] { RewriteHolidays(a); }), 2);
}

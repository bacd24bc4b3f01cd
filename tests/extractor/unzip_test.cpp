// Tests of the extractor on real archives: made by Info-ZIP zip, written through Python's
// zipfile, and damaged or hostile ones patched by hand.
#include "extractor/unzip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace extractor {
namespace {

using Names = std::set<std::string>;

// Takes the month as 1 to 12 and the full year, while tm counts months from 0 and years from 1900:
// December 2021 goes in as 11 and 121. The result is in the machine's local time zone, which suits
// zip stamps, since those carry no zone.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // date. Leaving the 0 from the initializer would claim standard time and shift summer dates by
    // the daylight saving offset.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// DOS stamps hold even seconds only.
const time_t kStamp = LocalTime(2021, 12, 24, 13, 45, 30);

// One entry for WriteZip. The name goes into the archive byte for byte, so it may hold "..",
// backslashes or control characters. With stored false the data is deflated; a row that gives just
// a name and data is stored.
struct ZipEntry {
    std::string name;
    std::string data;
    bool stored = true;
};

// Declared ahead of its definition because WriteZip, just below, writes the entry data with it.
void WriteBytes(const std::string& path, const std::string& bytes);

// Two lower-case digits per byte, high half first: the byte 0x82 becomes "82". WriteZip passes
// entry names this way so that quotes, control characters and bytes above 0x7F reach the script
// through the shell unchanged.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // Without the cast, a char above 0x7F would be negative where char is signed, and the
        // shift would give a negative index into kDigits.
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// Writes an archive through Python's zipfile, every entry stamped kStamp.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    // The date on the command line repeats the one kStamp is built from. The two must change
    // together, or the tests that compare an extracted file's time with kStamp fail.
    std::string command = "python3 " JUBILO_SOURCE_DIR "/tests/extractor/make_zip.py '" + path +
                          "' 2021 12 24 13 45 30";
    // Entry data travels in side files rather than on the command line, because some tests hold
    // megabytes of it, more than a shell command can carry.
    std::vector<std::string> dataFiles;
    for (const ZipEntry& entry : entries) {
        // The number is the list's size before the push, so the files are named path.data0,
        // path.data1 and so on, in entry order.
        dataFiles.push_back(path + ".data" + std::to_string(dataFiles.size()));
        WriteBytes(dataFiles.back(), entry.data);
        command += std::string(entry.stored ? " stored " : " deflated ") + Hex(entry.name) + " '" +
                   dataFiles.back() + "'";
    }
    // A fatal assertion returns from this helper only; the calling test goes on and then fails on
    // whatever needed the archive. The side files stay behind in that case, until TearDown removes
    // the whole folder.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The side files lie next to the archive, where several tests compare the full listing of the
    // folder, so they must be gone before WriteZip returns.
    for (const std::string& file : dataFiles) std::filesystem::remove(file);
}

// A file that cannot be opened reads as an empty string. RunInChild depends on this when its child
// dies before writing the error text.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary, so the file is flushed and closed by the end
// of the statement, and a command started next sees all the bytes. Binary mode keeps "\r\n" and
// raw archive bytes as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Zip fields are little-endian: the bytes 34 12 read as 0x1234. The shift binds tighter than the
// |, so only the second byte moves up. The unsigned casts keep a byte above 0x7F from spreading
// its sign into the other half. The caller must make sure that at + 1 is inside the string.
uint16_t Get16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t Get32(const std::string& bytes, size_t at) {
    // The upper half is widened to an unsigned 32-bit value before the shift; as a plain int, a
    // half of 0x8000 or more would be shifted into the sign bit.
    return Get16(bytes, at) | static_cast<uint32_t>(Get16(bytes, at + 2)) << 16;
}

// The inverse of Get16, overwriting two bytes in place: 0x1234 is written as 34 12. The string
// keeps its length, so none of the offsets recorded in an archive move when a field is patched.
void Put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The compressed data of the first entry: after the local header (30 bytes, name, extra).
size_t FirstDataOffset(const std::string& bytes) {
    // Offsets 26 and 28 hold the lengths of the name and the extra field. For SCREEN.ANS with no
    // extra field the data starts at 30 + 10 + 0 = 40. This counts on the first local header being
    // at offset 0 of the archive.
    return 30 + Get16(bytes, 26) + Get16(bytes, 28);
}

// Sets the method field of every local header (offset 8) and central header (offset 10).
void PatchMethod(const std::string& path, uint16_t method) {
    std::string bytes = ReadBytes(path);
    // Headers are found by searching for their signature, not by walking the archive, so entry
    // data that held the same four bytes would be patched as well. Stepping on by 4 moves past the
    // match just handled; otherwise the search would find it again forever.
    for (size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; at += 4) {
        Put16(bytes, at + 8, method);
    }
    for (size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
        Put16(bytes, at + 10, method);
    }
    WriteBytes(path, bytes);
}

// Low half first, so the four bytes come out little-endian, as Get32 reads them.
void Put32(std::string& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Sets the uncompressed size of every local header (offset 22) and central header (offset
// 24): an archive that lies about how much its entries hold.
void PatchSizes(const std::string& path, uint32_t size) {
    // The compressed size fields are left alone, so the entry's data can still be located and read
    // in full; only the promise of how much it expands to is false. The signature search carries
    // the same condition on entry data as in PatchMethod.
    std::string bytes = ReadBytes(path);
    for (size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; at += 4) {
        Put32(bytes, at + 22, size);
    }
    for (size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
        Put32(bytes, at + 24, size);
    }
    WriteBytes(path, bytes);
}

// The offset of the first central header.
size_t FirstCentralHeader(const std::string& bytes) {
    const size_t at = bytes.find("PK\x01\x02");
    // EXPECT, not ASSERT, because a fatal assertion can be used only in a function that returns
    // void. The caller still gets npos after a failure.
    EXPECT_NE(at, std::string::npos);
    return at;
}

// Sets the CRC of the first central header (offset 16): the data no longer matches it.
void PatchCentralCrc(const std::string& path) {
    std::string bytes = ReadBytes(path);
    const size_t at = FirstCentralHeader(bytes) + 16;
    // Flipping one bit guarantees a value other than the true CRC, which writing a fixed number
    // would not. The data and the local header stay intact, so the error shows up only if the
    // extractor checks against the central header.
    Put32(bytes, at, Get32(bytes, at) ^ 0x01000000);
    WriteBytes(path, bytes);
}

// Sets the size held in the zip64 extra field of the first central header (its first value:
// the header's own size field says "in the zip64 field"); an id of 0xCAFE instead of the zip64
// one leaves the header without it.
void PatchZip64Size(const std::string& path, uint64_t size, uint16_t id = 0x0001) {
    std::string bytes = ReadBytes(path);
    const size_t header = FirstCentralHeader(bytes);
    // All ones in the 32-bit size field is the zip64 mark for "see the extra field". Without it
    // the patched value would be ignored and the test would prove nothing, so the helper insists
    // on it.
    ASSERT_EQ(Get32(bytes, header + 24), 0xFFFFFFFFu) << "no zip64 size";
    // The fixed part of a central header is 46 bytes, followed by the name (its length at offset
    // 28) and then the extra fields (their total length at offset 30). Each extra field starts
    // with a 2-byte id and a 2-byte data length, so the loop below steps over 4 bytes plus the
    // data to reach the next one, passing any other fields that come first.
    size_t at = header + 46 + Get16(bytes, header + 28);
    const size_t end = at + Get16(bytes, header + 30);
    while (at + 4 <= end && Get16(bytes, at) != 0x0001) at += 4 + Get16(bytes, at + 2);
    // Equivalent to at + 12 <= end: the field needs 4 bytes of id and length plus the 8-byte size.
    // It also fails when the loop ran off the end without finding the id.
    ASSERT_LT(at + 12, end + 1) << "no zip64 extra field";
    // With the default id this rewrites what is already there. With 0xCAFE the field keeps its
    // length and place, so the archive layout is unchanged, but readers skip it as an unknown
    // field.
    Put16(bytes, at, id);
    Put32(bytes, at + 4, static_cast<uint32_t>(size));
    Put32(bytes, at + 8, static_cast<uint32_t>(size >> 32));
    WriteBytes(path, bytes);
}

// Flips one byte in the middle of the first entry's compressed data.
void CorruptFirstEntry(const std::string& path) {
    std::string bytes = ReadBytes(path);
    // The compressed size is read from the local header, at offset 18. If that field holds 0, the
    // flipped byte is simply the first one of the data.
    const size_t at = FirstDataOffset(bytes) + Get32(bytes, 18) / 2;
    // XOR with a value other than zero always changes the byte; overwriting it with a constant
    // could leave it as it was.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    WriteBytes(path, bytes);
}

// Gives each test a temporary folder of its own, removed afterwards. Every path handed to the
// helpers is relative to it. The size limit setting is an environment variable, shared by the
// whole process, so it is cleared both before and after a test: neither the developer's shell nor
// an earlier test can change the limit.
class UnzipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array, and root_ can be
        // set only after the call.
        char pattern[] = "/tmp/jubilo-unzip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        unsetenv(kMaxEntryBytesSetting);
    }
    void TearDown() override {
        unsetenv(kMaxEntryBytesSetting);
        std::filesystem::remove_all(root_);
    }

    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
    void MakeFolder(const std::string& rel) { std::filesystem::create_directories(Path(rel)); }
    // A stamp of 0 means "leave the current time". Otherwise both the access and the modification
    // time are set, after the write, since writing would renew the modification time.
    void MakeFile(const std::string& rel, const std::string& contents, time_t stamp = 0) {
        WriteBytes(Path(rel), contents);
        if (stamp != 0) {
            timespec times[2] = {{stamp, 0}, {stamp, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, Path(rel).c_str(), times, 0), 0);
        }
    }
    std::string Contents(const std::string& rel) const { return ReadBytes(Path(rel)); }
    time_t Stamp(const std::string& rel) const {
        struct stat st {};
        // A file that cannot be looked up gives 0, which differs from kStamp, so a check on its
        // stamp fails rather than crashes.
        return stat(Path(rel).c_str(), &st) == 0 ? st.st_mtime : 0;
    }
    // Names of everything directly in the folder, hidden files and sub-folders included but not
    // what the sub-folders hold. Since hidden files count, a leftover temporary file of the
    // extractor makes a comparison fail.
    Names Listing(const std::string& rel) const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(rel))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Runs Info-ZIP zip in folder Rel.
    void Zip(const std::string& rel, const std::string& args) {
        // The arguments go to the shell unquoted on purpose: one parameter set pipes zip's output
        // into cat. Changing into the folder first makes zip store names relative to it.
        const std::string command = "cd '" + Path(rel) + "' && zip -q " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int Unzip(const std::vector<std::string>& args) {
        // Both streams are emptied first, so after a call out_ and err_ hold the text of that run
        // alone. Checks placed after a loop therefore see only its last run.
        out_.str("");
        err_.str("");
        return RunUnzip(args, out_, err_);
    }

    // The wait status and standard error of RunUnzip run in a child process set up the way
    // the program sets itself up, its files limited to FileLimit bytes (0: no limit); with
    // DeadOutput its standard output and error are a pipe whose reader has gone.
    struct ChildRun {
        int status = 0;
        std::string err;
    };
    ChildRun RunInChild(const std::vector<std::string>& args, rlim_t fileLimit,
                        bool deadOutput = false) {
        const std::string errPath = Path("child.err");
        // Anything still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::cout << std::flush;
        std::cerr << std::flush;
        // The file size limit, the signal settings and the redirected output would otherwise stay
        // in force for the remaining tests; in a child they end with it. The child has its own
        // copy of memory, so its error text has to come back through a file.
        const pid_t pid = fork();
        if (pid == 0) {
            PrepareProcess();
            if (fileLimit != 0) {
                // The limit comes after the process setup and before the run, and covers every
                // file the child writes, the error text below included. That text is far smaller
                // than the limits used.
                const rlimit limit{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::ostringstream out;
            std::ostringstream err;
            int code = 0;
            if (deadOutput) {
                int ends[2];
                if (pipe(ends) != 0) _exit(99);
                // The pipe is created inside the child, so no other process holds its reading end.
                // Closing it here leaves the pipe without a reader, and each write to it fails
                // from the start.
                close(ends[0]);
                dup2(ends[1], STDOUT_FILENO);
                dup2(ends[1], STDERR_FILENO);
                close(ends[1]);
                code = RunUnzip(args, std::cout, std::cerr);
            } else {
                code = RunUnzip(args, out, err);
            }
            // With deadOutput the messages went to the pipe and err was never written to, so the
            // caller gets an empty text and can judge by exit status and files alone.
            WriteBytes(errPath, err.str());
            // _exit rather than return or exit: the child is a copy of the test program, and must
            // not go on running tests or run the cleanup that belongs to the parent.
            _exit(code);
        }
        ChildRun run;
        EXPECT_GT(pid, 0);
        EXPECT_EQ(waitpid(pid, &run.status, 0), pid);
        // If a signal killed the child, the file was never written; the text is then empty and the
        // removal does nothing. The status still tells what happened.
        run.err = ReadBytes(errPath);
        std::filesystem::remove(errPath);
        return run;
    }

    std::string root_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// Patterns are compared with the whole name and without regard to case. A "?" takes exactly one
// character, so "A?B" does not match "AB".
TEST(UnzipPattern, MatchesTheDosWay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The ".*" rows show the DOS treatment of names without a dot: "*.*" matches README and
    // "SCREEN.*" matches SCREEN, but not SCREENS. The "A*B*C" rows need a star that can take more
    // than the shortest run: in AxxBxxBxxC it has to reach past the second B, and in AxxBxxCx the
    // only C is not at the end, so nothing matches.
    const std::vector<Case> cases = {
        {"screen.ans", "SCREEN.ANS", true},
        {"SCREEN.ANS", "Screen.Ans", true},
        {"SCREEN.ANS", "SCREEN.ASC", false},
        {"SCREEN.ANS", "SCREEN.ANSI", false},
        {"*.*", "SCREEN.ANS", true},
        {"*.*", "README", true},
        {"*", "A.B", true},
        {"SCREEN.*", "SCREEN", true},
        {"SCREEN.*", "SCREENS", false},
        {"*.ANS", "xmas.ans", true},
        {"*.ANS", "xmas.asc", false},
        {"S?REEN.*", "SCREEN.RIP", true},
        {"A?B", "AB", false},
        {"?", "", false},
        {"A*B*C", "AxxBxxBxxC", true},
        {"A*B*C", "AxxBxxCx", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

// The first plain argument is the archive. Of the others, one that ends in a separator, or a bare
// drive such as "D:", is the destination, and the rest are names to extract. Options count in
// upper or lower case, before or after the archive.
TEST(UnzipCommandLine, ReadsTheSwappersCommandLine) {
    UnzipOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(
        {"-en", "-o", "C:\\BOARD\\HOLISCRN.ZIP", "XMAS.ANS", "C:\\BOARD\\"}, options, error))
        << error;
    EXPECT_TRUE(options.overwrite);
    EXPECT_EQ(options.order, SortOrder::Name);
    EXPECT_EQ(options.archive, "C:\\BOARD\\HOLISCRN.ZIP");
    EXPECT_EQ(options.names, std::vector<std::string>{"XMAS.ANS"});
    EXPECT_EQ(options.destination, "C:\\BOARD\\");

    // The same options object is parsed into again on purpose: overwrite must drop back to false
    // and the names of the first call must be gone, so a parse starts afresh rather than adding to
    // what was there.
    ASSERT_TRUE(ParseCommandLine({"SCREENS", "-ED", "*.ANS", "D:"}, options, error)) << error;
    EXPECT_FALSE(options.overwrite);
    EXPECT_EQ(options.order, SortOrder::Date);
    EXPECT_EQ(options.destination, "D:");
    EXPECT_EQ(options.names, std::vector<std::string>{"*.ANS"});
}

TEST(UnzipCommandLine, RefusesBadUsage) {
    // In order: no arguments, no archive, an unknown option, an unknown sort letter, a letter too
    // many after a valid one, two destinations, and three names that carry a path, a drive or a
    // control character. The last row is only one name: the dot ends the \x01 escape, as it is not
    // a hex digit.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-o"},
        {"-d", "A.ZIP"},
        {"-ex", "A.ZIP"},
        {"-eno", "A.ZIP"},
        {"A.ZIP", "ONE\\", "TWO/"},
        {"A.ZIP", "..\\..\\X.ANS"},
        {"A.ZIP", "C:X.ANS"},
        {"A.ZIP", std::string("X\x01.ANS")},
    };
    for (const auto& args : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunUnzip(args, out, err), kExitUsage) << ::testing::PrintToString(args);
        EXPECT_NE(err.str().find(kUsage), std::string::npos);
        // The usage text belongs on standard error alone, so standard output stays empty.
        EXPECT_EQ(out.str(), "");
    }
}

// Info-ZIP archives of a folder with a sub-folder, of mixed-case names: stored, deflated, with
// zip64 records and sizes (-fz), with data descriptors (-fd), and written to a pipe (data
// descriptors, and zeros in the local headers: only the central directory has the sizes).
class UnzipInfoZipTest : public UnzipTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnzipInfoZipTest, ExtractsFlatByBaseName) {
    // The long run of stars gives -9 something to compress, so the deflated variants do not fall
    // back to storing this entry.
    const std::string screen = "\x1b[2J Happy holidays!\r\n" + std::string(3000, '*') + "\r\n";
    MakeFolder("src/Sub");
    MakeFile("src/SCREEN.ANS", screen, kStamp);
    MakeFile("src/Sub/Other.Asc", "other screen\r\n");
    MakeFile("src/README", "no extension");
    Zip("src", GetParam());

    struct Case {
        std::vector<std::string> names;
        int exit;
        Names files;
    };
    // Naming no files extracts everything. The last row mixes a pattern that matches with a name
    // that does not: the match is still extracted, and the exit code reports the other.
    const std::vector<Case> cases = {
        {{"screen.ans"}, kExitOk, {"SCREEN.ANS"}},
        {{"OTHER.ASC"}, kExitOk, {"Other.Asc"}},
        {{"S?REEN.*"}, kExitOk, {"SCREEN.ANS"}},
        {{"*.*"}, kExitOk, {"SCREEN.ANS", "Other.Asc", "README"}},
        {{}, kExitOk, {"SCREEN.ANS", "Other.Asc", "README"}},
        {{"*.ASC", "NOTHERE.TXT"}, kExitNotFound, {"Other.Asc"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        // A new folder for each row, so that the listing shows what this run extracted and nothing
        // from the rows before.
        const std::string dest = "out" + std::to_string(++run);
        MakeFolder(dest);
        std::vector<std::string> args = {"-en", "-o", Path("HOLISCRN.ZIP")};
        args.insert(args.end(), c.names.begin(), c.names.end());
        args.push_back(Path(dest) + "\\");
        SCOPED_TRACE(::testing::PrintToString(args));

        EXPECT_EQ(Unzip(args), c.exit) << err_.str();
        EXPECT_EQ(Listing(dest), c.files);
        if (c.files.count("SCREEN.ANS") != 0) {
            EXPECT_EQ(Contents(dest + "/SCREEN.ANS"), screen);
            EXPECT_EQ(Stamp(dest + "/SCREEN.ANS"), kStamp);
            EXPECT_NE(out_.str().find("Extracting: SCREEN.ANS\n"), std::string::npos);
        }
    }
    // Works after the loop because the row with NOTHERE.TXT is the last one. A row added behind it
    // would replace the text in err_.
    EXPECT_NE(err_.str().find("NOTHERE.TXT not found in archive"), std::string::npos);
}

// The commands run inside src, so "../HOLISCRN.ZIP" puts the archive in the test's root folder. In
// the last set the archive name "-" sends it to standard output, where zip cannot seek back to
// fill in sizes.
INSTANTIATE_TEST_SUITE_P(InfoZip, UnzipInfoZipTest,
                         ::testing::Values("-0 -r ../HOLISCRN.ZIP SCREEN.ANS Sub README",
                                           "-9 -r ../HOLISCRN.ZIP SCREEN.ANS Sub README",
                                           "-fz -0 -r ../HOLISCRN.ZIP SCREEN.ANS Sub README",
                                           "-fz -9 -r ../HOLISCRN.ZIP SCREEN.ANS Sub README",
                                           "-fd -9 -r ../HOLISCRN.ZIP SCREEN.ANS Sub README",
                                           "-9 -r - SCREEN.ANS Sub README | cat >../HOLISCRN.ZIP"));

// A name that differs only in case is the same file, as on DOS: it is matched, and an existing
// file is replaced under its own spelling rather than joined by a second one.
TEST_F(UnzipTest, MatchesAndReplacesIgnoringCase) {
    struct Case {
        std::vector<ZipEntry> entries;
        const char* existing;  // a file already in the destination, holding "old"
        bool overwrite;
        int exit;
        const char* file;  // the one file in the destination afterwards
        const char* contents;
    };
    // The two rows with two entries have them collide on one base name. With -o the second entry
    // replaces the contents, but the file keeps the first one's spelling. Without -o the file just
    // extracted counts as existing, so the first stays and the exit code is kExitKept.
    const std::vector<Case> cases = {
        {{{"Dir/Screen.Ans", "new"}}, nullptr, true, kExitOk, "Screen.Ans", "new"},
        {{{"Dir/Screen.Ans", "new", false}}, "screen.ans", true, kExitOk, "screen.ans", "new"},
        {{{"Dir/Screen.Ans", "new"}}, "SCREEN.ANS", false, kExitKept, "SCREEN.ANS", "old"},
        {{{"SCREEN.ANS", "one"}, {"Dir/Screen.Ans", "two"}},
         nullptr,
         true,
         kExitOk,
         "SCREEN.ANS",
         "two"},
        {{{"SCREEN.ANS", "one"}, {"Dir/Screen.Ans", "two"}},
         nullptr,
         false,
         kExitKept,
         "SCREEN.ANS",
         "one"},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string dir = "case" + std::to_string(++run);
        MakeFolder(dir + "/out");
        WriteZip(Path(dir + "/screens.zip"), c.entries);
        if (c.existing != nullptr) MakeFile(dir + "/out/" + c.existing, "old");
        std::vector<std::string> args = {Path(dir + "/screens.zip"), "screen.ans",
                                         Path(dir + "/out/")};
        if (c.overwrite) args.insert(args.begin(), "-o");
        SCOPED_TRACE(dir);

        EXPECT_EQ(Unzip(args), c.exit) << err_.str();
        EXPECT_EQ(Listing(dir + "/out"), Names{c.file});
        EXPECT_EQ(Contents(dir + "/out/" + c.file), c.contents);
        // Only a run that ends in kExitOk promises the archive's stamp: the "old" file made by
        // MakeFile carries the current time.
        if (c.exit == kExitOk) {
            EXPECT_EQ(Stamp(dir + "/out/" + c.file), kStamp);
        } else {
            EXPECT_NE(err_.str().find("exists, kept"), std::string::npos);
        }
    }
}

TEST_F(UnzipTest, StaysInsideTheDestination) {
    MakeFolder("board/out");
    // Just the part after the last separator is used, so "a/../../x" becomes x inside the
    // destination. Entries left with no usable name, "a/.." and the one with a control character,
    // are refused; "dir/" produces no file either.
    WriteZip(Path("board/hostile.zip"), {{"../evil.txt", "1"},
                                         {"/etc/evil", "2"},
                                         {"a/../../x", "3"},
                                         {"C:\\x.txt", "4"},
                                         {"dir/", "5"},
                                         {"a/..", "6"},
                                         {"bad\x01name.txt", "7"},
                                         {"good.txt", "8"}});

    // The refusals decide the exit code, but they do not stop the run: good.txt comes after them
    // and is still extracted.
    EXPECT_EQ(Unzip({"-o", Path("board/hostile.zip"), Path("board/out/")}), kExitFailed);
    EXPECT_EQ(Listing("board/out"), (Names{"evil.txt", "evil", "x", "x.txt", "good.txt"}));
    EXPECT_EQ(Contents("board/out/x"), "3");
    EXPECT_EQ(Contents("board/out/x.txt"), "4");  // a backslash separates, as old archivers wrote
    // Shows that "../evil.txt" did not land one level up; the next check does the same for the
    // level above, where "a/../../x" would point.
    EXPECT_EQ(Listing("board"), (Names{"hostile.zip", "out"}));
    EXPECT_EQ(Listing(""), Names{"board"});
    // Each refused entry is named, made printable.
    for (const char* name : {"a/..", "bad?name.txt"}) {
        EXPECT_NE(err_.str().find(std::string(name) + ": unsafe file name refused"),
                  std::string::npos)
            << name << "\n"
            << err_.str();
    }
    // The raw control byte must not reach the terminal of whoever reads the message.
    EXPECT_EQ(err_.str().find('\x01'), std::string::npos);
}

// A failed extraction leaves the destination as it was: the old file whole, no temporary file.
TEST_F(UnzipTest, DamagedArchivesLeaveNothingBehind) {
    // 2057 bytes in all. The truncated case keeps half of that, 1028 bytes, which is less than the
    // stored data alone, so the central directory at the end of the archive is cut off.
    const std::string text =
        "new screen text, long enough to be worth deflating. " + std::string(2000, 'x') + "end\r\n";
    struct Case {
        const char* label;
        std::function<void(const std::string& dir)> make;  // writes Dir/screens.zip
        int exit;
        const char* message;
    };
    // The stored entry can be caught by its CRC alone, so its message is exact. A changed byte in
    // deflated data may break the decoding itself or only the result, so that row accepts any "not
    // extracted". Damage to one entry gives kExitFailed; a directory that cannot be read gives
    // kExitArchive. The rows that use zip delete their source file, or the final listing of the
    // folder would not match.
    const std::vector<Case> cases = {
        {"crc",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             CorruptFirstEntry(Path(dir + "/screens.zip"));
         },
         kExitFailed, "SCREEN.ANS: CRC error, not extracted"},
        {"deflated data",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text, false}});
             CorruptFirstEntry(Path(dir + "/screens.zip"));
         },
         kExitFailed, "not extracted"},
        {"PKWARE DCL imploded",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             PatchMethod(Path(dir + "/screens.zip"), 10);
         },
         kExitFailed,
         "SCREEN.ANS: compressed with PKWARE DCL implode (method 10), which this extractor does "
         "not read; re-pack the archive with zip -9\n"},
        {"unknown method",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             PatchMethod(Path(dir + "/screens.zip"), 77);
         },
         kExitFailed, "SCREEN.ANS: compressed with method 77, which this extractor does not read"},
        {"encrypted",
         [&](const std::string& dir) {
             MakeFile(dir + "/SCREEN.ANS", text);
             Zip(dir, "-P secret screens.zip SCREEN.ANS");
             std::filesystem::remove(Path(dir + "/SCREEN.ANS"));
         },
         kExitFailed,
         "SCREEN.ANS: encrypted, which this extractor does not read; re-pack the archive with "
         "zip -9 and no password\n"},
        {"crc, data descriptors",
         [&](const std::string& dir) {
             MakeFile(dir + "/SCREEN.ANS", text);
             Zip(dir, "-0 -fd screens.zip SCREEN.ANS");
             std::filesystem::remove(Path(dir + "/SCREEN.ANS"));
             CorruptFirstEntry(Path(dir + "/screens.zip"));
         },
         kExitFailed, "SCREEN.ANS: CRC error, not extracted"},
        {"crc of the central header",
         [&](const std::string& dir) {
             MakeFile(dir + "/SCREEN.ANS", text);
             Zip(dir, "-9 screens.zip SCREEN.ANS");
             std::filesystem::remove(Path(dir + "/SCREEN.ANS"));
             PatchCentralCrc(Path(dir + "/screens.zip"));
         },
         kExitFailed, "SCREEN.ANS: CRC error, not extracted"},
        {"zip64 size missing",
         [&](const std::string& dir) {
             MakeFile(dir + "/SCREEN.ANS", text);
             Zip(dir, "-fz -9 screens.zip SCREEN.ANS");
             std::filesystem::remove(Path(dir + "/SCREEN.ANS"));
             PatchZip64Size(Path(dir + "/screens.zip"), text.size(), 0xCAFE);
         },
         kExitArchive, "cannot read archive"},
        {"truncated",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             std::filesystem::resize_file(Path(dir + "/screens.zip"), text.size() / 2);
         },
         kExitArchive, "cannot read archive"},
    };
    for (const Case& c : cases) {
        const std::string dir = c.label;
        MakeFolder(dir + "/out");
        c.make(dir);
        // The old file is there under the very name to be extracted and -o is given, so replacing
        // it is permitted and only the failure can preserve it.
        MakeFile(dir + "/out/SCREEN.ANS", "old");
        SCOPED_TRACE(c.label);

        EXPECT_EQ(Unzip({"-o", Path(dir + "/screens.zip"), "SCREEN.ANS", Path(dir + "/out/")}),
                  c.exit);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(Listing(dir + "/out"), Names{"SCREEN.ANS"});
        EXPECT_EQ(Contents(dir + "/out/SCREEN.ANS"), "old");
        // Checks the archive's folder too: a temporary file left there would show up.
        EXPECT_EQ(Listing(dir), (Names{"out", "screens.zip"}));
    }
}

TEST_F(UnzipTest, FindsTheArchiveTheDosWay) {
    MakeFolder("Board/Screens");
    WriteZip(Path("Board/holiscrn.zip"), {{"XMAS.ANS", "ho ho"}});
    MakeFile("Board/NOTZIP.TXT", "plain text");
    struct Case {
        std::string archive;
        std::string destination;
        int exit;
        std::string message;  // on standard error
    };
    // On disk the folders and the archive are spelled Board, Screens and holiscrn.zip. The
    // upper-case paths and the absent ".ZIP" make the extractor match each part without regard to
    // case and add the extension itself.
    const std::string board = root_ + "/BOARD/";
    // Messages quote the archive as it was typed. An absent file and an absent folder are told
    // apart, and a folder named as the archive is "access denied".
    const std::vector<Case> cases = {
        {board + "HOLISCRN", board + "SCREENS\\", kExitOk, ""},
        {board + "MISSING", board + "SCREENS\\", kExitArchive,
         "cannot open archive " + board + "MISSING: file not found"},
        {board + "NOWHERE\\HOLISCRN.ZIP", board + "SCREENS\\", kExitArchive, "path not found"},
        {board + "NOTZIP.TXT", board + "SCREENS\\", kExitArchive, "cannot read archive"},
        {board + "HOLISCRN", board + "NOWHERE\\", kExitFailed, "destination folder"},
        {board + "SCREENS", board + "SCREENS\\", kExitArchive, "access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive + " " + c.destination);
        EXPECT_EQ(Unzip({"-o", c.archive, "xmas.ans", c.destination}), c.exit) << err_.str();
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Contents("Board/Screens/XMAS.ANS"), "ho ho");
}

TEST_F(UnzipTest, SortLettersOrderTheFiles) {
    // The three orders differ for these entries. In the archive B.TXT comes first; by name a.txt
    // does, although the byte for 'a' is above the one for 'B', which shows that case is ignored;
    // by size the order is 1, 2 and 3 bytes.
    WriteZip(Path("three.zip"), {{"B.TXT", "bbb"}, {"sub/a.txt", "a"}, {"C.TXT", "cc"}});
    struct Case {
        const char* option;
        const char* lines;
    };
    const std::vector<Case> cases = {
        {"-e", "Extracting: B.TXT\nExtracting: a.txt\nExtracting: C.TXT\n"},
        {"-en", "Extracting: a.txt\nExtracting: B.TXT\nExtracting: C.TXT\n"},
        {"-ES", "Extracting: a.txt\nExtracting: C.TXT\nExtracting: B.TXT\n"},
    };
    for (const Case& c : cases) {
        // From the second run on the files already exist, so without -o they would be kept and the
        // exit code would not be kExitOk.
        EXPECT_EQ(Unzip({c.option, "-o", Path("three.zip"), root_ + "/"}), kExitOk) << err_.str();
        EXPECT_EQ(out_.str(), c.lines) << c.option;
    }
    // Names with code page 437 letters (bytes above 0x7F, which keep their case) sort after
    // every ASCII name, by their bytes.
    MakeFolder("high");
    // Expected order: ALPHA.TXT, zulu.txt, then 0x80 and 0x82. Comparing the bytes as signed
    // characters would put the last two first, as negative values.
    WriteZip(
        Path("high.zip"),
        {{"\x82T\x82.TXT", "e"}, {"zulu.txt", "z"}, {"\x80LPHA.TXT", "c"}, {"ALPHA.TXT", "a"}});
    out_.str("");
    EXPECT_EQ(Unzip({"-en", "-o", Path("high.zip"), Path("high/")}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(),
              "Extracting: ALPHA.TXT\nExtracting: zulu.txt\nExtracting: \x80LPHA.TXT\n"
              "Extracting: \x82T\x82.TXT\n");
    EXPECT_EQ(Contents("high/\x80LPHA.TXT"), "c");
}

// An entry is refused, unwritten, when its declared size is over the limit; the limit is 64 MiB
// unless JUBILO_MAX_SCREEN_BYTES says otherwise. Sizes that lie are corrupt data.
TEST_F(UnzipTest, SizeLimitRefusesLargeEntriesUnwritten) {
    const std::string zeros(1 << 20, '\0');
    struct Case {
        const char* label;
        const char* setting;  // nullptr: unset
        std::string data;
        uint32_t declared;  // patched into the headers; 0: the true size
        int exit;
        std::string message;
    };
    // The limit itself is allowed: 65536 bytes pass a limit of 65536 and fail one of 65535. The
    // declared sizes are checked before any data is read, so (64 << 20) + 1 = 67108865 is refused
    // at the default limit of 67108864. A declared size within the limit gets as far as reading,
    // where the 6 bytes of "screen" turn out too few; that is corrupt data, with a different exit
    // code.
    const std::vector<Case> cases = {
        {"zip bomb", "65536", zeros, 0, kExitTooLarge,
         "SCREEN.ANS: 1048576 bytes, over the limit of 65536 bytes (JUBILO_MAX_SCREEN_BYTES), "
         "not extracted"},
        {"at the limit", "65536", zeros.substr(0, 65536), 0, kExitOk, ""},
        {"a byte over", "65535", zeros.substr(0, 65536), 0, kExitTooLarge,
         "65536 bytes, over the limit of 65535 bytes"},
        {"empty setting", "", "screen", 0, kExitOk, ""},
        {"default limit", nullptr, "screen", (64 << 20) + 1, kExitTooLarge,
         "67108865 bytes, over the limit of 67108864 bytes"},
        {"declared at the default limit", nullptr, "screen", 64 << 20, kExitFailed,
         "corrupt data (shorter than its declared size of 67108864 bytes)"},
        {"raised limit", "100000000", "screen", (64 << 20) + 1, kExitFailed,
         "shorter than its declared size of 67108865 bytes"},
    };
    for (const Case& c : cases) {
        const std::string dir = c.label;
        MakeFolder(dir + "/out");
        WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", c.data, false}});
        if (c.declared != 0) PatchSizes(Path(dir + "/screens.zip"), c.declared);
        MakeFile(dir + "/out/SCREEN.ANS", "old");
        // Each row sets or clears the variable itself, since the value of the row before would
        // otherwise still be in force.
        if (c.setting != nullptr) {
            setenv(kMaxEntryBytesSetting, c.setting, 1);
        } else {
            unsetenv(kMaxEntryBytesSetting);
        }
        SCOPED_TRACE(c.label);

        EXPECT_EQ(Unzip({"-o", Path(dir + "/screens.zip"), Path(dir + "/out/")}), c.exit)
            << err_.str();
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(Listing(dir + "/out"), Names{"SCREEN.ANS"});
        EXPECT_EQ(Contents(dir + "/out/SCREEN.ANS"), c.exit == kExitOk ? c.data : "old");
        if (c.exit == kExitTooLarge) {
            EXPECT_EQ(out_.str(), "");  // refused before extracting
        }
    }
}

// The sizes of a zip64 archive are its zip64 field's: an entry of 4 GiB + 1 bytes is refused
// at its true size, though its header's own size field reads 4 GiB - 1, which the largest
// limit allows.
TEST_F(UnzipTest, Zip64SizesAreTheTrueSizes) {
    // The largest limit the setting accepts, so that the refusal below can come only from a size
    // that does not fit in 32 bits.
    setenv(kMaxEntryBytesSetting, "4294967295", 1);
    MakeFolder("out");
    MakeFile("SCREEN.ANS", "screen");
    Zip("", "-fz -9 screens.zip SCREEN.ANS");
    // First the archive as zip made it: reading the size from the zip64 field must work before the
    // patched value means anything.
    EXPECT_EQ(Unzip({"-o", Path("screens.zip"), Path("out/")}), kExitOk) << err_.str();
    EXPECT_EQ(Contents("out/SCREEN.ANS"), "screen");

    // 4294967297 has 1 in both its halves. An extractor that kept only the low 32 bits would see
    // an entry of 1 byte, well within the limit.
    PatchZip64Size(Path("screens.zip"), (uint64_t{1} << 32) + 1);
    MakeFile("out/SCREEN.ANS", "old");
    EXPECT_EQ(Unzip({"-o", Path("screens.zip"), Path("out/")}), kExitTooLarge);
    EXPECT_NE(err_.str().find("SCREEN.ANS: 4294967297 bytes, over the limit of 4294967295 bytes"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Contents("out/SCREEN.ANS"), "old");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(UnzipTest, RefusesASizeSettingThatIsNoNumberOfBytes) {
    MakeFolder("out");
    WriteZip(Path("screens.zip"), {{"SCREEN.ANS", "screen"}});
    // Signs, a leading space, a suffix, an exponent and a hex prefix are all refused, even where a
    // library number parser would accept them in whole or in part. The large values lie just past
    // the 32-bit limit, at the top of 64 bits, one past it, where arithmetic would wrap to 0, and
    // far beyond.
    for (const char* setting :
         {"0", "000", "-1", "+5", "12k", " 12", "1e6", "0x100", "4294967296",
          "18446744073709551615", "18446744073709551616", "99999999999999999999999"}) {
        setenv(kMaxEntryBytesSetting, setting, 1);
        EXPECT_EQ(Unzip({"-o", Path("screens.zip"), Path("out/")}), kExitUsage) << setting;
        EXPECT_NE(err_.str().find(std::string("pkunzip: JUBILO_MAX_SCREEN_BYTES=") + setting +
                                  " is not a whole number of bytes from 1 to 4294967295\n"),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(Listing("out"), Names{});
    }
    // The upper end of the range itself is valid, and the same archive extracts with it, so the
    // refusals above were due to the setting alone.
    setenv(kMaxEntryBytesSetting, "4294967295", 1);
    EXPECT_EQ(Unzip({"-o", Path("screens.zip"), Path("out/")}), kExitOk) << err_.str();
}

// The data of an entry is never written past its declared size: an entry that declares 100
// bytes and holds 8 MiB is refused after 101 bytes are read, with files limited to 1 MiB so
// that writing it whole would fail another way. A write error (that same file size limit on
// a true entry) fails cleanly too, not by SIGXFSZ. Nothing is left either way.
TEST_F(UnzipTest, StopsAtTheDeclaredSizeAndCleansUpAfterAWriteError) {
    // Numbered lines rather than one repeated byte make data that differs throughout. The loop
    // stops at the first line that reaches 8388608 bytes.
    std::string big;
    for (int line = 0; big.size() < (8u << 20); ++line) {
        big += "screen line " + std::to_string(line) + "\r\n";
    }
    struct Case {
        const char* label;
        bool stored;
        uint32_t declared;  // 0: the true size
        std::string message;
    };
    // The first two rows declare 100 bytes over 8 MiB of data, once for each way of storing it.
    // The third declares the true size, which the default limit of 64 MiB allows, so only the file
    // size limit can stop it.
    const std::vector<Case> cases = {
        {"deflated", false, 100,
         "SCREEN.ANS: corrupt data (longer than its declared size of 100 bytes), not extracted"},
        {"stored", true, 100, "SCREEN.ANS: corrupt data (longer than its declared size of 100"},
        {"write error", false, 0, "SCREEN.ANS: disk write error, not extracted"},
    };
    for (const Case& c : cases) {
        const std::string dir = c.label;
        MakeFolder(dir + "/out");
        WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", big, c.stored}});
        if (c.declared != 0) PatchSizes(Path(dir + "/screens.zip"), c.declared);
        MakeFile(dir + "/out/SCREEN.ANS", "old");
        SCOPED_TRACE(c.label);

        // 1 << 20 is 1048576 bytes. The archive is made beforehand in the parent, where this limit
        // does not apply.
        const ChildRun run =
            RunInChild({"-o", Path(dir + "/screens.zip"), Path(dir + "/out/")}, 1 << 20);
        // Must come before the exit status is read: WEXITSTATUS means something only for a child
        // that exited by itself.
        ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), kExitFailed) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Listing(dir + "/out"), Names{"SCREEN.ANS"});
        EXPECT_EQ(Contents(dir + "/out/SCREEN.ANS"), "old");
    }
}

// Progress lines and messages that cannot be written (their reader went away: SIGPIPE, EPIPE)
// change nothing of what is extracted nor of the exit code.
TEST_F(UnzipTest, OutputNobodyReadsChangesNothing) {
    MakeFolder("out");
    WriteZip(Path("screens.zip"), {{"SCREEN.ANS", "screen"}});
    struct Case {
        const char* name;
        int exit;
    };
    // The first row writes a progress line, the second a "not found" message, so both kinds of
    // output meet the dead pipe. The second run extracts nothing, and the file checked at the end
    // is the one from the first.
    for (const Case& c : {Case{"SCREEN.ANS", kExitOk}, Case{"GONE.ANS", kExitNotFound}}) {
        const ChildRun run = RunInChild({"-o", Path("screens.zip"), c.name, Path("out/")}, 0, true);
        ASSERT_TRUE(WIFEXITED(run.status))
            << c.name << ": killed by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), c.exit) << c.name;
    }
    EXPECT_EQ(Listing("out"), Names{"SCREEN.ANS"});
    EXPECT_EQ(Contents("out/SCREEN.ANS"), "screen");
}

// Anything but a regular file where the archive should be is refused at once: a FIFO is never
// waited on (the alarm ends the test if it is), a device never read.
TEST_F(UnzipTest, RefusesAnArchiveThatIsNotARegularFile) {
    MakeFolder("out");
    ASSERT_EQ(mkfifo(Path("pipe.zip").c_str(), 0600), 0);
    // The link leads to the FIFO and must be judged by what it points to, not accepted for being a
    // link.
    ASSERT_EQ(symlink(Path("pipe.zip").c_str(), Path("link.zip").c_str()), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = Path("sock.zip");
    // A socket address holds its path in a small fixed array; the copy below needs room for the
    // name and its terminating zero. bind then creates the socket file at that path.
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, sockPath.c_str(), sockPath.size() + 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string archive;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Path("pipe.zip"), "a FIFO, not an archive"},
        {Path("PIPE"), "a FIFO, not an archive"},  // found as PIPE.ZIP
        {Path("link.zip"), "a FIFO, not an archive"},
        {Path("sock.zip"), "a socket, not an archive"},
        {"/dev/null", "a character device, not an archive"},
    };
    // Opening a FIFO for reading blocks until a writer appears, and none does here. The alarm's
    // default action ends the whole test program, so a hang becomes a visible failure. It is
    // cancelled after the loop, or it would strike a later test.
    alarm(30);
    for (const Case& c : cases) {
        EXPECT_EQ(Unzip({"-o", c.archive, "SCREEN.ANS", Path("out/")}), kExitArchive) << c.archive;
        EXPECT_NE(err_.str().find("cannot open archive " + c.archive + ": " + c.message),
                  std::string::npos)
            << err_.str();
    }
    alarm(0);
    close(sock);
    EXPECT_EQ(Listing("out"), Names{});
}

// "Not in the archive" (4) is reported only when nothing else went wrong: the swapper removes
// the board's old display file for it, and must not for a screen that was there but could not
// be had.
TEST_F(UnzipTest, NotInTheArchiveOnlyWhenNothingElseWentWrong) {
    setenv(kMaxEntryBytesSetting, "65536", 1);
    // BAD.ANS has to come first, as CorruptFirstEntry damages the first entry. BIG.ANS holds
    // 200000 bytes, over the limit of 65536 set above. X.ANS is sound, and also exists in every
    // destination.
    WriteZip(Path("screens.zip"),
             {{"BAD.ANS", "some screen text to be damaged " + std::string(200, 'x')},
              {"BIG.ANS", std::string(200000, ' '), false},
              {"X.ANS", "new"}});
    CorruptFirstEntry(Path("screens.zip"));
    // An end-of-directory record and nothing else: the 4-byte signature and 18 zero bytes, so its
    // entry counts are 0. It must read as a valid archive that holds nothing, not as a broken one.
    WriteBytes(Path("empty.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    struct Case {
        const char* archive;
        std::vector<std::string> names;
        bool overwrite;
        int exit;
    };
    // When several things go wrong the gravest decides. Kept, too large and failed each outrank
    // not found, and failed outranks too large, as the row with BAD.ANS and BIG.ANS shows. A
    // success beside a refusal, as in the last row, does not hide it.
    const std::vector<Case> cases = {
        {"screens.zip", {"GONE.ANS"}, true, kExitNotFound},
        {"empty.zip", {"X.ANS"}, true, kExitNotFound},
        {"screens.zip", {"X.ANS", "GONE.ANS"}, false, kExitKept},
        {"screens.zip", {"BIG.ANS", "GONE.ANS"}, true, kExitTooLarge},
        {"screens.zip", {"BAD.ANS", "GONE.ANS"}, true, kExitFailed},
        {"screens.zip", {"BAD.ANS", "BIG.ANS"}, true, kExitFailed},
        {"screens.zip", {"X.ANS", "BIG.ANS"}, true, kExitTooLarge},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string dest = "out" + std::to_string(++run);
        MakeFolder(dest);
        MakeFile(dest + "/X.ANS", "old");
        std::vector<std::string> args = {Path(c.archive)};
        if (c.overwrite) args.insert(args.begin(), "-o");
        args.insert(args.end(), c.names.begin(), c.names.end());
        args.push_back(Path(dest) + "/");
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Unzip(args), c.exit) << err_.str();
    }
}

// A process id that belonged to a process that has ended.
pid_t DeadPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    // Until it is waited for, an ended child remains a zombie and its id still counts as in use.
    // After this call no process holds the id, barring later reuse by the system.
    waitpid(pid, &status, 0);
    return pid;
}

// At start the destination folder is cleared of stale temporary files of ours, and of nothing
// else: not of fresh ones, not of a live process's, not of names that merely look alike, not of
// anything but a regular file, not in any other folder.
TEST_F(UnzipTest, RemovesOnlyItsOwnStaleTemporaryFiles) {
    MakeFolder("board/out");
    WriteZip(Path("board/screens.zip"), {{"SCREEN.ANS", "screen"}});
    // A temporary name is ".pkunzip-", a process id, "-" and six letters or digits. The rows vary
    // one part at a time, so each one that is kept shows one condition for removal.
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(getpid());
    const time_t now = time(nullptr);
    enum Kind { File, Folder, Link };
    struct Case {
        std::string name;
        time_t idle;  // seconds since it was last written
        bool removed;
        Kind kind = File;
    };
    // Age and owner work together. A dead owner's file goes after 120 idle seconds but stays at 5.
    // One of process 1, which is always alive, stays at 120 and goes at 7200. Our own id counts as
    // stale at 120, because the current run has only just started. The names that merely look
    // alike are aged 7200 seconds, so only their form, their id or their type can save them.
    const std::vector<Case> cases = {
        {".pkunzip-" + dead + "-a1B2c3", 120, true},
        {".pkunzip-" + self + "-Zz9900", 120, true},  // an earlier process with our pid
        {".pkunzip-1-alive1", 7200, true},            // a live pid, but idle for two hours
        {".pkunzip-" + dead + "-fresh1", 5, false},
        {".pkunzip-1-alive2", 120, false},
        {".pkunzip-ABCDEF", 7200, false},
        {".pkunzip-" + dead + "-short", 7200, false},
        {".pkunzip-" + dead + "-toolong", 7200, false},
        {".pkunzip-" + dead + "-a-b-c-", 7200, false},
        {".pkunzip-0-zero00", 7200, false},
        {".pkunzip-x" + dead + "-abcdef", 7200, false},
        {".pkunzip-" + dead + "-abcdef.ANS", 7200, false},
        {".PKUNZIP-" + dead + "-upper1", 7200, false},
        {"pkunzip-" + dead + "-nodot1", 7200, false},
        {".pkunzip-" + dead + "-dir001", 7200, false, Folder},
        {".pkunzip-" + dead + "-link01", 7200, false, Link},
    };
    // Stale in name and age alike, but beside the archive rather than in the destination, so it
    // has to survive.
    const std::string inArchiveFolder = "board/.pkunzip-" + dead + "-other1";
    MakeFile(inArchiveFolder, "not the destination");
    MakeFile("board/target", "a symbolic link's target");
    // The link's target is aged as well. If the extractor followed the link, it would see an old
    // regular file and remove the link, so the row really tests the type of the link itself.
    for (const std::string& rel : {inArchiveFolder, std::string("board/target")}) {
        const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(rel).c_str(), old, 0), 0);
    }
    Names kept = {"SCREEN.ANS"};
    for (const Case& c : cases) {
        const std::string rel = "board/out/" + c.name;
        if (c.kind == File) MakeFile(rel, "partial");
        if (c.kind == Folder) MakeFolder(rel);
        if (c.kind == Link) {
            ASSERT_EQ(symlink(Path("board/target").c_str(), Path(rel).c_str()), 0);
        }
        const timespec stamp[2] = {{now - c.idle, 0}, {now - c.idle, 0}};
        // Stamped last, since creating or writing the file sets the current time.
        // AT_SYMLINK_NOFOLLOW ages the link itself and leaves its target alone.
        ASSERT_EQ(utimensat(AT_FDCWD, Path(rel).c_str(), stamp, AT_SYMLINK_NOFOLLOW), 0);
        if (!c.removed) kept.insert(c.name);
    }

    // The clearing happens inside an ordinary extraction in this same process, which is why
    // getpid() above is the extractor's own id. SCREEN.ANS is in the expected set because the
    // extraction must succeed too.
    EXPECT_EQ(Unzip({"-o", Path("board/screens.zip"), Path("board/out/")}), kExitOk) << err_.str();
    EXPECT_EQ(Listing("board/out"), kept);
    EXPECT_EQ(Contents(inArchiveFolder), "not the destination");
    EXPECT_EQ(Contents("board/target"), "a symbolic link's target");
}

}  // namespace
}  // namespace extractor

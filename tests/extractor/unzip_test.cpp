// Tests of the extractor on real archives: made by Info-ZIP zip, written through libzip, and
// damaged or hostile ones patched by hand.
#include "extractor/unzip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace extractor {
namespace {

using Names = std::set<std::string>;

time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// DOS stamps hold even seconds only.
const time_t kStamp = LocalTime(2021, 12, 24, 13, 45, 30);

struct ZipEntry {
    std::string name;
    std::string data;
    bool stored = true;
};

// Writes an archive through libzip, every entry stamped kStamp.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "libzip error " << error;
    for (const ZipEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        const auto at = static_cast<zip_uint64_t>(index);
        ASSERT_EQ(
            zip_set_file_compression(archive, at, entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0),
            0);
        ASSERT_EQ(zip_file_set_mtime(archive, at, kStamp, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint16_t Get16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t Get32(const std::string& bytes, size_t at) {
    return Get16(bytes, at) | static_cast<uint32_t>(Get16(bytes, at + 2)) << 16;
}

void Put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The compressed data of the first entry: after the local header (30 bytes, name, extra).
size_t FirstDataOffset(const std::string& bytes) {
    return 30 + Get16(bytes, 26) + Get16(bytes, 28);
}

// Sets the method field of every local header (offset 8) and central header (offset 10).
void PatchMethod(const std::string& path, uint16_t method) {
    std::string bytes = ReadBytes(path);
    for (size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; at += 4) {
        Put16(bytes, at + 8, method);
    }
    for (size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
        Put16(bytes, at + 10, method);
    }
    WriteBytes(path, bytes);
}

// Flips one byte in the middle of the first entry's compressed data.
void CorruptFirstEntry(const std::string& path) {
    std::string bytes = ReadBytes(path);
    const size_t at = FirstDataOffset(bytes) + Get32(bytes, 18) / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    WriteBytes(path, bytes);
}

class UnzipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-unzip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
    void MakeFolder(const std::string& rel) { std::filesystem::create_directories(Path(rel)); }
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
        return stat(Path(rel).c_str(), &st) == 0 ? st.st_mtime : 0;
    }
    Names Listing(const std::string& rel) const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(rel))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Runs Info-ZIP zip in folder Rel.
    void Zip(const std::string& rel, const std::string& args) {
        const std::string command = "cd '" + Path(rel) + "' && zip -q " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int Unzip(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunUnzip(args, out_, err_);
    }

    std::string root_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST(UnzipPattern, MatchesTheDosWay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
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

    ASSERT_TRUE(ParseCommandLine({"SCREENS", "-ED", "*.ANS", "D:"}, options, error)) << error;
    EXPECT_FALSE(options.overwrite);
    EXPECT_EQ(options.order, SortOrder::Date);
    EXPECT_EQ(options.destination, "D:");
    EXPECT_EQ(options.names, std::vector<std::string>{"*.ANS"});
}

TEST(UnzipCommandLine, RefusesBadUsage) {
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
        EXPECT_EQ(out.str(), "");
    }
}

// Info-ZIP archives, stored and deflated, of a folder with a sub-folder.
class UnzipInfoZipTest : public UnzipTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnzipInfoZipTest, ExtractsFlatByBaseName) {
    const std::string screen = "\x1b[2J Happy holidays!\r\n" + std::string(3000, '*') + "\r\n";
    MakeFolder("src/Sub");
    MakeFile("src/SCREEN.ANS", screen, kStamp);
    MakeFile("src/Sub/Other.Asc", "other screen\r\n");
    MakeFile("src/README", "no extension");
    Zip("src", std::string(GetParam()) + " -r ../HOLISCRN.ZIP SCREEN.ANS Sub README");

    struct Case {
        std::vector<std::string> names;
        int exit;
        Names files;
    };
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
    EXPECT_NE(err_.str().find("NOTHERE.TXT not found in archive"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(StoredAndDeflated, UnzipInfoZipTest, ::testing::Values("-0", "-9"));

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
        if (c.exit == kExitOk) {
            EXPECT_EQ(Stamp(dir + "/out/" + c.file), kStamp);
        } else {
            EXPECT_NE(err_.str().find("exists, kept"), std::string::npos);
        }
    }
}

TEST_F(UnzipTest, StaysInsideTheDestination) {
    MakeFolder("board/out");
    WriteZip(Path("board/hostile.zip"), {{"../evil.txt", "1"},
                                         {"/etc/evil", "2"},
                                         {"a/../../x", "3"},
                                         {"C:\\x.txt", "4"},
                                         {"dir/", "5"},
                                         {"a/..", "6"},
                                         {"bad\x01name.txt", "7"},
                                         {"good.txt", "8"}});

    EXPECT_EQ(Unzip({"-o", Path("board/hostile.zip"), Path("board/out/")}), kExitFailed);
    EXPECT_EQ(Listing("board/out"), (Names{"evil.txt", "evil", "x", "x.txt", "good.txt"}));
    EXPECT_EQ(Contents("board/out/x"), "3");
    EXPECT_EQ(Contents("board/out/x.txt"), "4");  // a backslash separates, as old archivers wrote
    EXPECT_EQ(Listing("board"), (Names{"hostile.zip", "out"}));
    EXPECT_EQ(Listing(""), Names{"board"});
    // Each refused entry is named, made printable.
    for (const char* name : {"a/..", "bad?name.txt"}) {
        EXPECT_NE(err_.str().find(std::string(name) + ": unsafe file name refused"),
                  std::string::npos)
            << name << "\n"
            << err_.str();
    }
    EXPECT_EQ(err_.str().find('\x01'), std::string::npos);
}

// A failed extraction leaves the destination as it was: the old file whole, no temporary file.
TEST_F(UnzipTest, DamagedArchivesLeaveNothingBehind) {
    const std::string text =
        "new screen text, long enough to be worth deflating. " + std::string(2000, 'x') + "end\r\n";
    struct Case {
        const char* label;
        std::function<void(const std::string& dir)> make;  // writes Dir/screens.zip
        int exit;
        const char* message;
    };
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
        {"imploded",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             PatchMethod(Path(dir + "/screens.zip"), 6);
         },
         kExitFailed, "SCREEN.ANS: unsupported compression method 6 (imploded)"},
        {"unknown method",
         [&](const std::string& dir) {
             WriteZip(Path(dir + "/screens.zip"), {{"SCREEN.ANS", text}});
             PatchMethod(Path(dir + "/screens.zip"), 77);
         },
         kExitFailed, "unsupported compression method 77,"},
        {"encrypted",
         [&](const std::string& dir) {
             MakeFile(dir + "/SCREEN.ANS", text);
             Zip(dir, "-P secret screens.zip SCREEN.ANS");
             std::filesystem::remove(Path(dir + "/SCREEN.ANS"));
         },
         kExitFailed, "SCREEN.ANS: encrypted, not extracted"},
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
        MakeFile(dir + "/out/SCREEN.ANS", "old");
        SCOPED_TRACE(c.label);

        EXPECT_EQ(Unzip({"-o", Path(dir + "/screens.zip"), "SCREEN.ANS", Path(dir + "/out/")}),
                  c.exit);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(Listing(dir + "/out"), Names{"SCREEN.ANS"});
        EXPECT_EQ(Contents(dir + "/out/SCREEN.ANS"), "old");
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
    const std::string board = root_ + "/BOARD/";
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
        EXPECT_EQ(Unzip({c.option, "-o", Path("three.zip"), root_ + "/"}), kExitOk) << err_.str();
        EXPECT_EQ(out_.str(), c.lines) << c.option;
    }
}

}  // namespace
}  // namespace extractor

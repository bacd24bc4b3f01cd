// Tests of the decoders of shrink, reduce and implode: streams worked out by hand, field by
// field; round trips through the test encoders; the encoders' archives read by Debian's unzip
// and 7-Zip (7zz) and by pkunzip, byte for byte; damaged streams; and the methods pkunzip
// refuses, in archives made by 7-Zip and Info-ZIP zip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/zipdir.h"
#include "extractor/methods.h"
#include "extractor/unzip.h"
#include "tests/support/old_zip.h"

namespace extractor {
namespace {

// Compressed bytes handed out Block bytes at a time, so that a decoder meets the end of a
// block anywhere in a code.
struct BufferSource : ByteSource {
    std::string data;
    size_t block;
    size_t at = 0;
    BufferSource(std::string bytes, size_t blockSize) : data(std::move(bytes)), block(blockSize) {}
    ssize_t Fill(uint8_t* into, size_t size) override {
        const size_t n = std::min({size, block, data.size() - at});
        std::memcpy(into, data.data() + at, n);
        at += n;
        return static_cast<ssize_t>(n);
    }
};

struct BufferSink : ByteSink {
    std::string out;
    bool Put(const uint8_t* data, size_t size) override {
        out.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
};

// Decodes Packed as an entry of Method (with Flags) and declared Size.
DecodeOutcome Decode(uint16_t method, uint16_t flags, const std::string& packed, uint64_t size,
                     std::string& out, size_t block = 4096) {
    BufferSource in(packed, block);
    BufferSink sink;
    DecodeOutcome outcome;
    if (method == kZipShrunk) {
        outcome = Unshrink(in, size, sink);
    } else if (method == kZipImploded) {
        outcome = Explode(in, flags, size, sink);
    } else {
        outcome = Unreduce(in, method - kZipReducedFirst + 1, size, sink);
    }
    out = sink.out;
    return outcome;
}

// A stream spelled field by field: each a value and its number of bits, lowest bit first.
using Fields = std::vector<std::pair<uint32_t, int>>;
std::string Bits(const Fields& fields) {
    std::string bytes;
    uint32_t byte = 0;
    int count = 0;
    for (const auto& [value, bits] : fields) {
        for (int i = 0; i < bits; ++i) {
            byte |= ((value >> i) & 1) << count;
            if (++count == 8) {
                bytes += static_cast<char>(byte);
                byte = 0;
                count = 0;
            }
        }
    }
    if (count > 0) bytes += static_cast<char>(byte);
    return bytes;
}

// Reduce's follower sets, stored from byte 255 down to byte 0: each a 6-bit count and its
// bytes; the bytes not named have an empty set.
Fields Sets(const std::vector<std::pair<uint8_t, std::string>>& sets = {}) {
    Fields fields;
    for (int byte = 255; byte >= 0; --byte) {
        std::string followers;
        for (const auto& [owner, bytes] : sets) {
            if (owner == byte) followers = bytes;
        }
        fields.push_back({static_cast<uint32_t>(followers.size()), 6});
        for (char c : followers) fields.push_back({static_cast<uint8_t>(c), 8});
    }
    return fields;
}

// With every follower set empty, each byte of the first stage is eight bits.
Fields Plain(Fields fields, const std::vector<uint32_t>& bytes) {
    for (uint32_t byte : bytes) fields.push_back({byte, 8});
    return fields;
}

std::vector<uint32_t> BytesOf(const std::string& text) {
    std::vector<uint32_t> bytes;
    for (char c : text) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

constexpr uint32_t kDle = 144;

TEST(Unreduce, ExpandsHandWorkedStreams) {
    // 300 bytes without a DLE, for repeats from far back.
    std::string far;
    for (int i = 0; i < 300; ++i) far += static_cast<char>(i % 140);
    struct Case {
        std::string label;
        int factor;
        Fields fields;
        std::string expected;
    };
    std::vector<Case> cases = {
        // S('a') = {n, b} (two: a place is one bit), S('n') = {a} (one: still one bit).
        {"follower sets", 1,
         [] {
             Fields f = Sets({{'a', "nb"}, {'n', "a"}});
             const Fields data = {
                 {'b', 8}, {'a', 8},          // S(0) and S('b') are empty: eight bits each
                 {0, 1},   {0, 1},            // 'n': a follower (0), S('a')[0]
                 {0, 1},   {0, 1},            // 'a': a follower, S('n')[0]
                 {0, 1},   {0, 1},   {0, 1}, {0, 1},  // 'n' and 'a' again
                 {0, 1},   {1, 1},            // 'b': S('a')[1]
                 {'a', 8}, {1, 1},   {'z', 8}};  // 'z': no follower (1), eight bits
             f.insert(f.end(), data.begin(), data.end());
             return f;
         }(),
         "bananabaz"},
        {"DLE 0 is the byte 144", 2, Plain(Sets(), {'x', kDle, 0, 'y'}), "x\x90y"},
        {"a repeat before the start gives zeros", 4, Plain(Sets(), {'q', kDle, 0xF0, 0xFF}),
         "q" + std::string(3, '\0')},  // distance 15 * 256 + 255 + 1 = 4096, length 3
    };
    for (int factor = 1; factor <= 4; ++factor) {
        const int lengthBits = 8 - factor;
        const uint32_t mask = (1u << lengthBits) - 1;
        const std::string f = " (factor " + std::to_string(factor) + ")";
        // V = 3: length 3 + 3 from C + 1 = 2 back, overlapping what it makes.
        cases.push_back({"a repeat" + f, factor, Plain(Sets(), {'a', 'b', kDle, 3, 1}),
                         "abababab"});
        // V = the length's all ones: a byte more of length (10) follows, then C = 0.
        cases.push_back({"a long repeat" + f, factor, Plain(Sets(), {'z', kDle, mask, 10, 0}),
                         std::string(1 + mask + 10 + 3, 'z')});
        // V's high bits 1: 256 + C + 1 = 289 back, length 0 + 3.
        std::vector<uint32_t> bytes = BytesOf(far);
        for (uint32_t b : {kDle, 1u << lengthBits, 32u}) bytes.push_back(b);
        cases.push_back({"the distance's high bits" + f, factor, Plain(Sets(), bytes),
                         far + far.substr(300 - 289, 3)});
    }
    for (const Case& c : cases) {
        std::string out;
        const DecodeOutcome outcome =
            Decode(static_cast<uint16_t>(1 + c.factor), 0, Bits(c.fields), c.expected.size(), out,
                   1);
        EXPECT_EQ(outcome.result, Decoded::kDone) << c.label << ": " << outcome.why;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

TEST(Unshrink, ExpandsHandWorkedStreams) {
    // 9-bit codes: a, b, 257 (= ab, defined by the step that read b), 259 (the code this step
    // defines: the previous string and its first byte, aba).
    struct Case {
        std::string label;
        Fields fields;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a code defined by its own step", {{'a', 9}, {'b', 9}, {257, 9}, {259, 9}}, "abababa"},
        // After a, b, 257, c the table holds 257 ab, 258 ba, 259 abc. The partial clear frees
        // the strings no other extends (258, 259; 257 stays, 259 extends it); the next step
        // takes 258 (ca), the lowest free. Then the code size goes to 10 bits.
        {"a partial clear and a larger code size",
         {{'a', 9}, {'b', 9}, {257, 9}, {'c', 9}, {256, 9}, {2, 9}, {257, 9}, {256, 9}, {1, 9},
          {258, 10}, {257, 10}},
         "ababcabcaab"},
        // After a, b, 258 (bb, defined by its own step) the clear frees 257 (ab) and 258. Then
        // c defines 257 on the freed 258, which the next step gives another string (258: cc);
        // 257 spells its string through it (ccc), and 259, defined by that step, is ccc too.
        {"a string defined on a code the clear freed",
         {{'a', 9}, {'b', 9}, {258, 9}, {256, 9}, {2, 9}, {'c', 9}, {258, 9}, {257, 9}, {259, 9}},
         "abbbccccccccc"},
    };
    for (const Case& c : cases) {
        std::string out;
        const DecodeOutcome outcome = Decode(kZipShrunk, 0, Bits(c.fields), c.expected.size(), out, 1);
        EXPECT_EQ(outcome.result, Decoded::kDone) << c.label << ": " << outcome.why;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

// Streams that break a method's rules stop with kDamaged and the reason, or with kShort or
// kLong; none makes more than its declared size.
TEST(OldMethods, RefuseBrokenStreams) {
    // An implode tree of 64 lengths in runs of 16 (high four bits 15) of one length.
    auto tree = [](std::vector<int> lengths) {
        Fields f = {{static_cast<uint32_t>(lengths.size() - 1), 8}};
        for (int length : lengths) f.push_back({static_cast<uint32_t>(15 << 4 | (length - 1)), 8});
        return f;
    };
    auto join = [](Fields a, const Fields& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Fields sixBits = tree({6, 6, 6, 6});  // 64 codes of 6 bits: complete
    struct Case {
        std::string label;
        uint16_t method;
        uint16_t flags;
        Fields fields;
        uint64_t size;
        Decoded result;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"first code not a byte", kZipShrunk, 0, {{300, 9}}, 5, Decoded::kDamaged,
         "first code not a byte"},
        {"undefined code", kZipShrunk, 0, {{'a', 9}, {400, 9}}, 5, Decoded::kDamaged,
         "code not yet defined"},
        {"freed code", kZipShrunk, 0,
         {{'a', 9}, {'b', 9}, {257, 9}, {'c', 9}, {256, 9}, {2, 9}, {259, 9}}, 9,
         Decoded::kDamaged, "code not yet defined"},
        {"unknown control code", kZipShrunk, 0, {{'a', 9}, {256, 9}, {3, 9}}, 5,
         Decoded::kDamaged, "unknown control code"},
        {"code size over 13 bits", kZipShrunk, 0,
         {{256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12},
          {256, 13}, {1, 13}},
         5, Decoded::kDamaged, "code size over 13 bits"},
        {"shrunk, cut", kZipShrunk, 0, {{'a', 9}, {'b', 9}}, 3, Decoded::kShort, ""},
        {"shrunk, longer than declared", kZipShrunk, 0, {{'a', 9}, {'b', 9}, {257, 9}}, 3,
         Decoded::kLong, ""},
        {"follower set of 33", 2, 0, {{0, 6}, {33, 6}}, 1, Decoded::kDamaged,
         "follower set of over 32 bytes"},
        // S(0) = {a, b, c}: places are two bits, and place 3 is none of them.
        {"place beyond the set", 2, 0, join(Sets({{0, "abc"}}), {{0, 1}, {3, 2}}), 1,
         Decoded::kDamaged, "place beyond a follower set"},
        {"reduced, cut in the sets", 3, 0, {{0, 6}, {0, 6}}, 1, Decoded::kShort, ""},
        {"reduced, longer than declared", 4, 0, Plain(Sets(), {'a', kDle, 3, 0}), 4,
         Decoded::kLong, ""},
        {"tree of too many lengths", kZipImploded, 0, join(tree({6, 6, 6, 6, 6}), sixBits), 1,
         Decoded::kDamaged, "bad Shannon-Fano tree"},
        {"tree of too few lengths", kZipImploded, 0, join(tree({6, 6, 6}), sixBits), 1,
         Decoded::kDamaged, "bad Shannon-Fano tree"},
        {"tree oversubscribed", kZipImploded, 0, join(tree({5, 6, 6, 6}), sixBits), 1,
         Decoded::kDamaged, "bad Shannon-Fano tree"},
        // Every length 7 bits: only half the 7-bit patterns are codes; the distance code here
        // (seven ones, read after six bits of distance) is none.
        {"bits that are no code", kZipImploded, 0,
         join(join(sixBits, tree({7, 7, 7, 7})), {{0, 1}, {0, 6}, {0x7F, 7}}), 4,
         Decoded::kDamaged, "bits that are no code of the tree"},
        {"imploded, cut", kZipImploded, 0, join(join(sixBits, sixBits), {{1, 1}, {'a', 8}}), 2,
         Decoded::kShort, ""},
        // Distance 0 + 1, length code 0 + 2: three bytes where two are declared.
        {"imploded, longer than declared", kZipImploded, 0,
         join(join(sixBits, sixBits), {{1, 1}, {'a', 8}, {0, 1}, {0, 6}, {63, 6}, {63, 6}}), 2,
         Decoded::kLong, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        const DecodeOutcome outcome = Decode(c.method, c.flags, Bits(c.fields), c.size, out);
        EXPECT_EQ(outcome.result, c.result) << c.label << ": " << outcome.why;
        EXPECT_EQ(outcome.why, c.why) << c.label;
        EXPECT_LE(out.size(), c.size) << c.label;
    }
}

// Screen-like text: words, lines ending in CR LF, now and then an ANSI colour.
std::string Text(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int i = 0; i < 2000; ++i) {
        std::string word;
        for (int n = 3 + static_cast<int>(random() % 8); n > 0; --n) word += "etaoinshrdlucm"[random() % 14];
        words.push_back(word);
    }
    std::string text;
    while (text.size() < size) {
        text += words[random() % words.size()];
        const unsigned what = random() % 20;
        text += what == 0 ? "\r\n" : what == 1 ? "\x1b[1;3" + std::to_string(random() % 8) + "m" : " ";
    }
    text.resize(size);
    return text;
}

std::string Binary(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    return bytes;
}

const char* const kWays[] = {"shrunk",        "shrunk-clear",  "reduced1",      "reduced2",
                             "reduced3",      "reduced4",      "imploded-4k-2", "imploded-4k-3",
                             "imploded-8k-2", "imploded-8k-3"};

// Every way, on inputs of every kind, decoded through sources of odd block sizes.
TEST(OldMethods, RoundTripThroughTheEncoders) {
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"empty", ""},
        {"one byte", "A"},
        {"one DLE", "\x90"},
        {"runs and DLEs", std::string(700, '\x90') + std::string(5000, 'x') + Text(3000, 1)},
        {"text", Text(40000, 2)},
        {"binary", Binary(20000, 3)},
        {"large text", Text(150000, 4)},
    };
    for (const char* way : kWays) {
        for (const auto& [label, data] : inputs) {
            oldzip::Entry entry;
            ASSERT_TRUE(oldzip::MakeEntry(way, "X", data, entry));
            std::string out;
            const size_t block = data.size() < 10000 ? 1 : 1000 + data.size() % 777;
            const DecodeOutcome outcome =
                Decode(entry.method, entry.flags, entry.packed, data.size(), out, block);
            EXPECT_EQ(outcome.result, Decoded::kDone) << way << ", " << label << ": " << outcome.why;
            EXPECT_TRUE(out == data) << way << ", " << label;
        }
    }
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class OldArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/jubilo-methods-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        unsetenv(kMaxEntryBytesSetting);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
    int Run(const std::string& command) const {
        return std::system(("cd '" + root_ + "' && " + command).c_str());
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

// One archive of every way on empty, one-byte, text and binary entries (up to 300 KiB), with
// stored and deflated ones, under mixed-case names: pkunzip extracts every entry byte for byte,
// and Debian's unzip and 7-Zip give the same bytes for every entry they read (all but reduce).
// Partial clears before the table is full (shrunk-clear) are read alike by 7-Zip and pkunzip
// and otherwise by unzip in some streams, so only 7-Zip is asked about them; a clear at a full
// table, the one every shrinking compressor needs, all three read alike.
TEST_F(OldArchiveTest, IndependentDecodersAgree) {
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"Empty.Txt", ""},
        {"One.Ans", "\x1b"},
        {"Welcome.Ans", Text(12000, 5)},
        {"LOGOFF.asc", Text(300000, 6)},
        {"Picture.Bin", Binary(70000, 7)},
    };
    std::vector<oldzip::Entry> entries;
    std::vector<std::string> othersRead;  // the entries 7zz reads
    std::vector<std::string> unzipRead;   // and unzip
    for (const std::string way : {"stored", "deflated"}) {
        entries.emplace_back();
        oldzip::MakeEntry(way, way + "-Mixed.Ans", Text(5000, 8), entries.back());
        othersRead.push_back(entries.back().name);
        unzipRead.push_back(entries.back().name);
    }
    for (const char* way : kWays) {
        for (const auto& [name, data] : inputs) {
            entries.emplace_back();
            ASSERT_TRUE(oldzip::MakeEntry(way, std::string(way) + "-" + name, data, entries.back()));
            if (std::string(way).compare(0, 7, "reduced") != 0) {
                othersRead.push_back(entries.back().name);
            }
            if (std::string(way).compare(0, 7, "reduced") != 0 && way != std::string("shrunk-clear")) {
                unzipRead.push_back(entries.back().name);
            }
        }
    }
    WriteBytes(Path("Mixed.Zip"), oldzip::Archive(entries));
    std::filesystem::create_directories(Path("ours"));
    std::filesystem::create_directories(Path("unzip"));
    std::filesystem::create_directories(Path("7zz"));

    EXPECT_EQ(Unzip({"-o", Path("MIXED.ZIP"), Path("ours/")}), kExitOk) << err_.str();
    // Both refuse reduce, and say so; what they read is compared.
    Run("unzip -qq -o Mixed.Zip -d unzip >unzip.out 2>&1");
    Run("7zz x -y -bso0 -bsp0 -o7zz Mixed.Zip >7zz.out 2>&1");
    for (const oldzip::Entry& entry : entries) {
        EXPECT_TRUE(ReadBytes(Path("ours/" + entry.name)) == entry.data) << entry.name;
    }
    for (const std::string& name : unzipRead) {
        EXPECT_TRUE(ReadBytes(Path("unzip/" + name)) == ReadBytes(Path("ours/" + name)))
            << "unzip: " << name << "\n"
            << ReadBytes(Path("unzip.out"));
    }
    for (const std::string& name : othersRead) {
        EXPECT_TRUE(ReadBytes(Path("7zz/" + name)) == ReadBytes(Path("ours/" + name)))
            << "7zz: " << name << "\n"
            << ReadBytes(Path("7zz.out"));
    }
}

// A damaged entry of each older method is not extracted, and the old file stays whole.
TEST_F(OldArchiveTest, DamagedEntriesLeaveTheOldFile) {
    const std::string text = Text(30000, 9);
    struct Damage {
        const char* label;
        void (*apply)(oldzip::Entry&);
        const char* message;  // one of the lines pkunzip may give (a flipped bit: either)
        const char* other;
    };
    const std::vector<Damage> damages = {
        {"flipped bit", [](oldzip::Entry& e) { e.packed[e.packed.size() / 2] ^= 0x10; },
         "CRC error, not extracted", "corrupt data ("},
        {"cut stream", [](oldzip::Entry& e) { e.packed.resize(e.packed.size() / 2); },
         "corrupt data (shorter than its declared size of 30000 bytes)", nullptr},
        {"size that lies up", [](oldzip::Entry& e) { e.sizeLie = 1000; },
         "corrupt data (shorter than its declared size of 31000 bytes)", nullptr},
        {"size that lies down", [](oldzip::Entry& e) { e.sizeLie = -1000; },
         "CRC error, not extracted", "corrupt data (longer than its declared size of 29000"},
    };
    int run = 0;
    for (const char* way : {"shrunk", "reduced3", "imploded-8k-3", "imploded-4k-2"}) {
        for (const Damage& damage : damages) {
            const std::string dir = "case" + std::to_string(++run);
            std::filesystem::create_directories(Path(dir));
            oldzip::Entry entry;
            oldzip::MakeEntry(way, "SCREEN.ANS", text, entry);
            damage.apply(entry);
            WriteBytes(Path(dir + "/s.zip"), oldzip::Archive({entry}));
            WriteBytes(Path(dir + "/SCREEN.ANS"), "old");
            const std::string label = std::string(way) + ", " + damage.label;

            EXPECT_EQ(Unzip({"-o", Path(dir + "/s.zip"), Path(dir + "/")}), kExitFailed) << label;
            const bool said = err_.str().find(damage.message) != std::string::npos ||
                              (damage.other != nullptr &&
                               err_.str().find(damage.other) != std::string::npos);
            EXPECT_TRUE(said) << label << ": " << err_.str();
            EXPECT_EQ(ReadBytes(Path(dir + "/SCREEN.ANS")), "old") << label;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path(dir)), {}), 2)
                << label;
        }
    }
}

// The methods pkunzip does not read, in archives made by 7-Zip, Info-ZIP zip and by hand, and
// an archive split over disks: each refused with a line that says what and what to do, the old
// file kept.
TEST_F(OldArchiveTest, RefusesWhatItDoesNotReadInWords) {
    WriteBytes(Path("SCREEN.ANS"), Text(100000, 10));
    struct Case {
        std::string command;  // makes s.zip of SCREEN.ANS, in the test's folder
        int exit;
        std::string line;
    };
    const std::string what = ", which this extractor does not read; re-pack the archive with zip -9";
    const std::vector<Case> cases = {
        {"7zz a -tzip -mm=Deflate64 s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with deflate64 (method 9)" + what},
        {"7zz a -tzip -mm=BZip2 s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with bzip2 (method 12)" + what},
        {"7zz a -tzip -mm=LZMA s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with LZMA (method 14)" + what},
        {"7zz a -tzip -mm=PPMd s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with PPMd (method 98)" + what},
        {"7zz a -tzip -mem=AES256 -psecret s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: encrypted" + what + " and no password"},
        {"zip -q -P secret s.zip SCREEN.ANS", kExitFailed,
         "pkunzip: SCREEN.ANS: encrypted" + what + " and no password"},
        {"method-10", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with PKWARE DCL implode (method 10)" + what},
        {"method-19", kExitFailed,
         "pkunzip: SCREEN.ANS: compressed with IBM LZ77 z Architecture (method 19)" + what},
        {"zip -q -0 -s 64k s.zip SCREEN.ANS", kExitArchive,
         "pkunzip: cannot read archive " + Path("s.zip") +
             ": split over several disks, which this extractor does not read; join the parts "
             "into one archive with zip -s 0"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("s.zip"));
        std::filesystem::remove_all(Path("out"));
        std::filesystem::create_directories(Path("out"));
        WriteBytes(Path("out/SCREEN.ANS"), "old");
        if (c.command.compare(0, 7, "method-") == 0) {
            oldzip::Entry entry;
            oldzip::MakeEntry(c.command, "SCREEN.ANS", "data", entry);
            WriteBytes(Path("s.zip"), oldzip::Archive({entry}));
        } else {
            ASSERT_EQ(Run(c.command + " >/dev/null"), 0) << c.command;
        }
        EXPECT_EQ(Unzip({"-o", Path("s.zip"), "screen.ans", Path("out/")}), c.exit) << c.command;
        EXPECT_EQ(err_.str(), c.line + "\n") << c.command;
        EXPECT_EQ(out_.str(), "") << c.command;
        EXPECT_EQ(ReadBytes(Path("out/SCREEN.ANS")), "old") << c.command;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("out")), {}), 1);
    }
}

}  // namespace
}  // namespace extractor

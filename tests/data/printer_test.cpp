// Tests of the printer files: the three layouts, Printer.Dft's load and save, the control
// codes read from Printer.Cde, and the printer tables the product ships.
#include "data/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "data_fixture.h"

using namespace datatest;

namespace {

// Turns a record into its file bytes, so that two records, or a record and a file, can be compared
// byte for byte.
Bytes DefaultsBytes(const PrinterDefaultsRecord& r) {
    Bytes b(kPrinterDefaultsSize, 0);
    EncodePrinterDefaults(r, b.data());
    return b;
}

Bytes CodeRecordBytes(const PrinterCodeRecord& r) {
    Bytes b(kPrinterCodeRecordSize, 0);
    EncodePrinterCodeRecord(r, b.data());
    return b;
}

// A Printer.Cde of the given records.
void WriteCodes(const std::vector<PrinterCodeRecord>& records) {
    // Records lie back to back with no header, so the one numbered n, counted from 0, starts at n
    // times the record size.
    Bytes all;
    for (const PrinterCodeRecord& r : records) {
        const Bytes b = CodeRecordBytes(r);
        all.insert(all.end(), b.begin(), b.end());
    }
    WriteFile(kPrinterCodesFileName, all);
}

// A record whose code K is Bytes, at position First of the code bytes.
PrinterCodeRecord RecordWith(int k, const std::string& bytes, uint8_t first = 1) {
    PrinterCodeRecord r;
    // Codes and byte positions both count from 1, the arrays from 0. Three bytes at position 5
    // give the pair (5, 7) and fill CodeBytes[4] to CodeBytes[6].
    r.CodeRanges[static_cast<size_t>(k - 1)] = {first,
                                                static_cast<uint8_t>(first + bytes.size() - 1)};
    for (size_t i = 0; i < bytes.size(); ++i) {
        r.CodeBytes[first - 1 + i] = static_cast<uint8_t>(bytes[i]);
    }
    return r;
}

// googletest builds a new fixture for each test, so the printer state starts fresh and no codes or
// defaults leak from one test into the next.
class PrinterFileTest : public DataFileTest {
  protected:
    void SetUp() override {
        DataFileTest::SetUp();
    }
    PrinterState printer;
};

}  // namespace

TEST(PrinterLayout, DefaultsFieldsSitAtTheirOffsets) {
    // The name takes bytes 0 to 50, a length byte and 50 characters. The index takes 51 and 52,
    // and seven single bytes follow from 53 to 59. Those seven values all differ, so two swapped
    // fields would show.
    Bytes b(kPrinterDefaultsSize, 0);
    PutShortString(&b[0], 50, "LaserJet");
    // A negative index shows that the two bytes are read as a signed number.
    PutI16(&b[51], -2);
    b[53] = 1;
    b[54] = 66;
    b[55] = 5;
    b[56] = 8;
    b[57] = 3;
    b[58] = 4;
    b[59] = 2;
    const PrinterDefaultsRecord r = DecodePrinterDefaults(b.data());
    EXPECT_EQ(r.PrinterName.Text(), "LaserJet");
    EXPECT_EQ(r.PrinterIndex, -2);
    EXPECT_EQ(r.ExtendedLines, 1);
    EXPECT_EQ(r.PageLength, 66);
    EXPECT_EQ(r.PrinterPort, 5);
    EXPECT_EQ(r.BaudRate, 8);
    EXPECT_EQ(r.Parity, 3);
    EXPECT_EQ(r.DataBits, 4);
    EXPECT_EQ(r.StopBits, 2);
}

TEST(PrinterLayout, EveryRecordEncodesBackTheBytesItWasDecodedFrom) {
    const Bytes d = Pattern(kPrinterDefaultsSize);
    EXPECT_EQ(DefaultsBytes(DecodePrinterDefaults(d.data())), d);
    const Bytes n = Pattern(kPrinterNameEntrySize, 3);
    // The target starts as zeros, so a nonzero byte that decoding or encoding dropped would differ
    // from the pattern. This also covers bytes that no field test looks at.
    Bytes back(kPrinterNameEntrySize, 0);
    EncodePrinterNameEntry(DecodePrinterNameEntry(n.data()), back.data());
    EXPECT_EQ(back, n);
    const Bytes c = Pattern(kPrinterCodeRecordSize, 11);
    EXPECT_EQ(CodeRecordBytes(DecodePrinterCodeRecord(c.data())), c);
}

TEST(PrinterLayout, NameEntryAndCodeRecordFields) {
    Bytes n(kPrinterNameEntrySize, 0);
    PutShortString(&n[0], 50, "Star");
    // 300 does not fit in one byte, so both bytes of the index must be read.
    PutI16(&n[51], 300);
    const PrinterNameEntry e = DecodePrinterNameEntry(n.data());
    EXPECT_EQ(e.EntryName.Text(), "Star");
    EXPECT_EQ(e.EntryIndex, 300);

    Bytes c(kPrinterCodeRecordSize, 0);
    // Pair k has its First at 52 + 2(k - 1) and its Last one byte further on, which puts the Last
    // of pair 18 at 87. Code byte n sits at 87 + n, so byte 180 is at 267.
    c[51] = 1;
    c[52] = 5;      // pair 1 First
    c[53] = 7;      // pair 1 Last
    c[87] = 9;      // pair 18 Last
    c[88] = 0xA1;   // code byte 1
    c[267] = 0xB2;  // code byte 180
    const PrinterCodeRecord r = DecodePrinterCodeRecord(c.data());
    EXPECT_EQ(r.DefaultExtendedLines, 1);
    EXPECT_EQ(r.CodeRanges[0], (CodeRange{5, 7}));
    EXPECT_EQ(r.CodeRanges[17].Last, 9);
    EXPECT_EQ(r.CodeBytes[0], 0xA1);
    EXPECT_EQ(r.CodeBytes[179], 0xB2);
}

TEST(PrinterCodes, RangesGiveTheirBytesAndBadRangesNoCode) {
    PrinterCodeRecord r;
    // Each position holds its own number, so the expected code can be read off the range: 5 to 7
    // gives the bytes 5, 6 and 7.
    for (size_t i = 0; i < kCodeByteCount; ++i) r.CodeBytes[i] = static_cast<uint8_t>(i + 1);
    struct Case {
        CodeRange range;
        bool has;
        std::string code;
    };
    // A range starting at 0, behind its Last or past byte 180 gives no code. One that merely runs
    // too far is shortened: 178 to 200 stops at 180 and gives three bytes, and 1 to 60 stops after
    // 40.
    const Case cases[] = {
        {{5, 7}, true, "\x05\x06\x07"},
        {{1, 1}, true, "\x01"},
        {{0, 7}, false, ""},                    // First 0: no code
        {{9, 8}, false, ""},                    // behind its Last
        {{181, 190}, false, ""},                // beyond the code bytes
        {{178, 200}, true, "\xB2\xB3\xB4"},     // ends at byte 180
        {{1, 60}, true, std::string(40, ' ')},  // the first 40 bytes (filled below)
    };
    for (const Case& c : cases) {
        // Index 1 is the second pair, which is asked for below as code 2.
        r.CodeRanges[1] = c.range;
        std::string code;
        std::string expected = c.code;
        // Swaps the 40 placeholder spaces for the bytes 1 to 40.
        if (c.range.Last == 60) {
            for (int i = 0; i < 40; ++i)
                expected[static_cast<size_t>(i)] = static_cast<char>(i + 1);
        }
        EXPECT_EQ(RecordCode(r, 2, code), c.has) << int(c.range.First) << "-" << int(c.range.Last);
        if (c.has) {
            EXPECT_EQ(code, expected) << int(c.range.First);
        }
    }
}

TEST_F(PrinterFileTest, AMissingDefaultsFileIsCreatedWithTheDefaults) {
    LoadPrinterDefaults(printer.Defaults);
    Bytes expected(kPrinterDefaultsSize, 0);
    // The literal is split because a hex escape takes in every hex digit behind it: joined up, the
    // E of Epson would become part of the length byte.
    const std::string name =
        "\x05"
        "Epson";
    std::copy(name.begin(), name.end(), expected.begin());
    // Printer index 24, low byte first, and a page length of 60. The other bytes after the name
    // stay zero.
    expected[51] = 24;
    expected[54] = 60;
    EXPECT_EQ(ReadFile("Printer.Dft"), expected);
    EXPECT_EQ(DefaultsBytes(printer.Defaults), expected);
    // Nothing else is left in the folder but the lock file.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(file == "Printer.Dft" || file == "JUBILO.LCK") << file;
    }
}

TEST_F(PrinterFileTest, AnExistingFileIsReadAndAShortOneLeavesZerosBehind) {
    Bytes b = Pattern(kPrinterDefaultsSize);
    // A name of four characters. The 46 bytes behind it in the field must still come back
    // unchanged.
    b[0] = 4;
    WriteFile("printer.dft", b);  // found whatever its case
    LoadPrinterDefaults(printer.Defaults);
    EXPECT_EQ(DefaultsBytes(printer.Defaults), b);

    // Cut after the page length at byte 54, so the port and the serial settings are missing. The
    // record still holds their values from the first load, so zeros in their place prove that the
    // load clears them.
    WriteFile("printer.dft", Bytes(b.begin(), b.begin() + 55));
    LoadPrinterDefaults(printer.Defaults);
    Bytes expected = b;
    std::fill(expected.begin() + 55, expected.end(), 0);
    EXPECT_EQ(DefaultsBytes(printer.Defaults), expected);
    EXPECT_EQ(ReadFile("printer.dft").size(), 55u) << "reading never writes";
}

TEST_F(PrinterFileTest, SaveWritesExactlyTheRecordOverALongerFile) {
    // Longer than the record, so any old bytes left at the end would make the comparison below
    // fail.
    WriteFile("Printer.Dft", Pattern(100));
    // A mode that a newly made file would not usually get, so finding it after the save shows it
    // was carried over.
    chmod("Printer.Dft", 0640);
    printer.Defaults = DefaultPrinterDefaults();
    printer.Defaults.PrinterPort = 6;
    printer.Defaults.BaudRate = 8;
    SavePrinterDefaults(printer.Defaults);
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(printer.Defaults));
    struct stat st {};
    ASSERT_EQ(stat("Printer.Dft", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file's permissions are kept";
}

TEST_F(PrinterFileTest, AFolderAtTheNameIsFatalAndLeavesItAlone) {
    std::filesystem::create_directory("Printer.Dft");
    // The folder is not taken for a missing file, which would be created with the defaults.
    // Loading and saving both end the program with code 5.
    EXPECT_EQ(FatalCode([this] { LoadPrinterDefaults(printer.Defaults); }), 5);
    printer.Defaults = DefaultPrinterDefaults();
    EXPECT_EQ(FatalCode([this] { SavePrinterDefaults(printer.Defaults); }), 5);
    EXPECT_TRUE(std::filesystem::is_directory("Printer.Dft"));
}

TEST_F(PrinterFileTest, WithoutTheCodesFileOnlyTheFormFeed) {
    // A leftover code that must vanish: even without the file, the load puts the table back to the
    // basic codes.
    printer.Codes[3] = "old";
    LoadPrinterCodes(printer);
    EXPECT_EQ(g_messages, std::vector<std::string>{"Unable to find Printer.Cde"});
    EXPECT_EQ(printer.Codes, BasicPrinterCodes());
    EXPECT_EQ(PrinterCode(printer.Codes, 1), "\x0C");
}

TEST_F(PrinterFileTest, TheCodesOfTheChosenRecordOverTheFormFeed) {
    // This code 1 belongs to the record that is not chosen, so it must not replace the form feed.
    PrinterCodeRecord other = RecordWith(1, "\x1B\x0C");
    PrinterCodeRecord chosen = RecordWith(2, "\x1B\x45\x01", 5);  // (5, 7): three bytes
    chosen.CodeRanges[15] = {1, 2};                               // code 16
    chosen.CodeBytes[0] = 'x';
    chosen.CodeBytes[1] = 'y';
    // The range is valid and would give one byte, yet no code may come of it, since only the first
    // 16 pairs are codes.
    chosen.CodeRanges[16] = {1, 1};  // pair 17 is never read
    WriteCodes({other, chosen});
    printer.Defaults.PrinterIndex = 1;
    LoadPrinterCodes(printer);
    EXPECT_TRUE(g_messages.empty() && g_fileErrors.empty());
    PrinterCodeTable expected = BasicPrinterCodes();  // code 1 stays the form feed
    expected[1] = "\x1B\x45\x01";
    expected[15] = "xy";
    EXPECT_EQ(printer.Codes, expected);
    EXPECT_EQ(printer.CodeBuffer, chosen);

    // Choosing the other record must drop codes 2 and 16 again, because each load starts from the
    // basic table and not from the codes of the load before. This time code 1 does come from the
    // file.
    printer.Defaults.PrinterIndex = 0;
    LoadPrinterCodes(printer);
    expected = BasicPrinterCodes();
    expected[0] = "\x1B\x0C";
    EXPECT_EQ(printer.Codes, expected) << "the earlier record's codes are all gone";
}

TEST_F(PrinterFileTest, ARecordThatCannotBeReadKeepsTheLastOneRead) {
    const PrinterCodeRecord first = RecordWith(3, "\x1B\x46");
    WriteCodes({first});
    printer.Defaults.PrinterIndex = 0;
    LoadPrinterCodes(printer);
    // With a single record in the file, index 1 lies just behind it and -1 before it. Both report
    // error 100 and leave the buffer and the codes as they were.
    for (int16_t index : {int16_t{1}, int16_t{-1}}) {
        // The list only grows, so errors from the round before must be cleared first.
        g_fileErrors.clear();
        printer.Defaults.PrinterIndex = index;
        LoadPrinterCodes(printer);
        EXPECT_FALSE(g_fileErrors.empty()) << index;
        for (int code : g_fileErrors) EXPECT_EQ(code, 100) << index;
        EXPECT_EQ(printer.CodeBuffer, first) << index;
        EXPECT_EQ(PrinterCode(printer.Codes, 3), "\x1B\x46") << index;
    }
    // A file cut inside the record: the read is not whole.
    Bytes cut = CodeRecordBytes(RecordWith(3, "zz"));
    // The first 200 bytes still hold the pair of code 3 and its two bytes at 88 and 89. Even so,
    // the "zz" must not be taken over, because the record is not whole.
    cut.resize(200);
    WriteFile(kPrinterCodesFileName, cut);
    g_fileErrors.clear();
    printer.Defaults.PrinterIndex = 0;
    LoadPrinterCodes(printer);
    EXPECT_EQ(g_fileErrors, std::vector<int>{100});
    EXPECT_EQ(PrinterCode(printer.Codes, 3), "\x1B\x46");
}

// The shipped tables, as the build puts them into its share folder.
namespace {

Bytes Shipped(const std::string& name) {
    const std::string path = std::string(JUBILO_BINARY_DIR) + "/share/" + name;
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so fit
    // only void functions.
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return ReadFile(path);
}

std::vector<PrinterNameEntry> ShippedNames() {
    const Bytes b = Shipped(kPrinterNamesFileName);
    EXPECT_EQ(b.size() % kPrinterNameEntrySize, 0u);
    std::vector<PrinterNameEntry> entries;
    // Stops before an incomplete entry at the end, which the size check above has already
    // reported, so decoding does not run past the buffer.
    for (size_t at = 0; at + kPrinterNameEntrySize <= b.size(); at += kPrinterNameEntrySize) {
        entries.push_back(DecodePrinterNameEntry(b.data() + at));
    }
    return entries;
}

std::vector<PrinterCodeRecord> ShippedCodes() {
    const Bytes b = Shipped(kPrinterCodesFileName);
    EXPECT_EQ(b.size() % kPrinterCodeRecordSize, 0u);
    std::vector<PrinterCodeRecord> records;
    for (size_t at = 0; at + kPrinterCodeRecordSize <= b.size(); at += kPrinterCodeRecordSize) {
        // The place in this vector is the record number that a name entry's EntryIndex refers to.
        records.push_back(DecodePrinterCodeRecord(b.data() + at));
    }
    return records;
}

PrinterCodeTable CodesOf(const PrinterCodeRecord& r) {
    // Starts from the basic table, so code 1 reads as a form feed even for a record that has no
    // code 1 itself.
    PrinterCodeTable codes = BasicPrinterCodes();
    ApplyPrinterCodes(r, codes);
    return codes;
}

// The record of the first entry whose name begins with Prefix.
const PrinterCodeRecord* Named(const std::vector<PrinterNameEntry>& names,
                               const std::vector<PrinterCodeRecord>& records,
                               const std::string& prefix) {
    for (const PrinterNameEntry& e : names) {
        // rfind from position 0 can match only at the start, so this tests for a prefix. The
        // pointer returned below points into the caller's records and is good only while that
        // vector lives unchanged. An index outside the vector makes at() throw.
        if (e.EntryName.Text().rfind(prefix, 0) == 0) {
            return &records.at(static_cast<size_t>(e.EntryIndex));
        }
    }
    ADD_FAILURE() << "no printer named " << prefix;
    return nullptr;
}

}  // namespace

TEST(ShippedPrinterTables, EveryEntryNamesARecordAndEveryRecordHasAName) {
    const auto names = ShippedNames();
    const auto records = ShippedCodes();
    // The default settings hold printer index 24, so the shipped file needs at least 25 records.
    ASSERT_GT(records.size(), 24u) << "record 24 is the default printer";
    ASSERT_LE(names.size(), 501u);
    std::set<int> named;
    std::set<std::string> texts;
    for (const PrinterNameEntry& e : names) {
        const std::string text = e.EntryName.Text();
        EXPECT_GE(e.EntryIndex, 0) << text;
        EXPECT_LT(static_cast<size_t>(e.EntryIndex), records.size()) << text;
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), 40u) << text << ": wider than the dialog's name field";
        EXPECT_TRUE(texts.insert(text).second) << text << " twice";
        named.insert(e.EntryIndex);
    }
    // The indexes were checked to lie within the records, so an equal count means that each record
    // is named at least once. Several names may share one record.
    EXPECT_EQ(named.size(), records.size()) << "a record no name offers";
}

TEST(ShippedPrinterTables, EveryCodeRangeLiesInsideItsRecord) {
    const auto records = ShippedCodes();
    for (size_t n = 0; n < records.size(); ++n) {
        const PrinterCodeRecord& r = records[n];
        EXPECT_LE(r.DefaultExtendedLines, 1) << n;
        for (size_t k = 0; k < kCodeRangeCount; ++k) {
            const CodeRange& range = r.CodeRanges[k];
            // A First of 0 marks an unused pair, whose Last does not matter.
            if (range.First == 0) continue;
            EXPECT_LT(k, 16u) << "record " << n << " uses pair " << k + 1;
            EXPECT_LE(range.First, range.Last) << "record " << n << " code " << k + 1;
            EXPECT_LE(range.Last, kCodeByteCount) << "record " << n << " code " << k + 1;
            // RecordCode gives at most 40 bytes, so a longer range would lose its end: 1 to 40
            // passes, 1 to 41 does not.
            EXPECT_LE(range.Last - range.First + 1, 40) << "record " << n << " code " << k + 1;
        }
    }
}

TEST(ShippedPrinterTables, TheDefaultIsEpsonEscPAndTheFamiliesHaveTheirCodes) {
    const auto names = ShippedNames();
    const auto records = ShippedCodes();
    // A std::string, so that a zero byte can be added as a char. Written inside a literal, it
    // would end the text there and the code would come out one byte short.
    const std::string esc = "\x1B";
    // Codes 1 to 13: FF BON BOFF CON COFF UON UOFF DWON DWOFF LPI6 LPI8 LQON LQOFF.
    const PrinterCodeTable escp = {"\x0C",           esc + "E",     esc + "F",        "\x0F",
                                   "\x12",           esc + "-\x01", esc + "-" + '\0', esc + "W\x01",
                                   esc + "W" + '\0', esc + "2",     esc + "0",        esc + "x\x01",
                                   esc + "x" + '\0', esc + "@",     esc + "4",        esc + "5"};
    ASSERT_GT(records.size(), 24u);
    EXPECT_EQ(CodesOf(records[24]), escp);
    EXPECT_EQ(records[24].DefaultExtendedLines, 0);
    // The reserved bytes of a shipped record begin with a short string that describes the printer.
    EXPECT_EQ(GetShortString(records[24].Reserved.data(), 50).rfind("Epson ESC/P (", 0), 0u);

    struct Family {
        std::string prefix;
        int k;
        std::string code;
    };
    const Family families[] = {
        {"Epson ESC/P 2", 12, esc + "x\x01"},
        {"IBM Proprinter", 12, esc + "I\x02"},
        {"IBM Proprinter", 2, esc + "E"},
        {"HP LaserJet", 2, esc + "(s3B"},
        {"HP LaserJet", 10, esc + "&l6D"},
        {"HP DeskJet", 12, esc + "(s2Q"},
        {"HP DeskJet", 4, esc + "(s16.67H"},
        {"Okidata Microline", 2, esc + "T"},
        {"Okidata Microline", 4, "\x1D"},
        {"Star", 8, esc + "W\x01"},
        {"Text only", 1, "\x0C"},
    };
    for (const Family& f : families) {
        const PrinterCodeRecord* r = Named(names, records, f.prefix);
        // Named has already reported a missing printer, so the loop goes on to check the other
        // families.
        if (r) {
            EXPECT_EQ(PrinterCode(CodesOf(*r), f.k), f.code) << f.prefix << " code " << f.k;
        }
    }
    // The plain text printer has no code at all.
    const PrinterCodeRecord* text = Named(names, records, "Text only (no");
    ASSERT_NE(text, nullptr);
    // Looks at the ranges themselves, because CodesOf would show the basic form feed as code 1 and
    // hide that the record has none.
    for (const CodeRange& range : text->CodeRanges) EXPECT_EQ(range.First, 0);
    // The laser printers have no double width before PCL 5e and no quality switch.
    const PrinterCodeRecord* laser = Named(names, records, "HP LaserJet II");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(PrinterCode(CodesOf(*laser), 8), "");
    EXPECT_EQ(PrinterCode(CodesOf(*laser), 12), "");
}

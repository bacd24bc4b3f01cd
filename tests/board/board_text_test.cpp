// Tests of the board description: the stored forms the text gives each field, what an import
// keeps of the records it goes into, and descriptions written from records and read back.
#include "board/board_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Tests compare the encoded image rather than single fields, so a change to a byte that the text
// accessors don't show, such as one behind a short string's length, fails as well.
Bytes ConfigBytes(const ConfigRecord& r) {
    Bytes b(kConfigRecordSize, 0);
    EncodeConfigRecord(r, b.data());
    return b;
}

Bytes ListBytes(const SwapList& l) {
    Bytes b(kSwapListSize, 0);
    EncodeSwapList(l, b.data());
    return b;
}

// Parsing alone touches no record. The returned problems are those of the text itself, and out is
// overwritten on each call, so a test may reuse one Description.
std::vector<board::Problem> Read(const std::string& text, board::Description& out) {
    std::vector<board::Problem> problems;
    std::istringstream in(text);
    out = board::ReadDescription(in, 2026, problems);
    return problems;
}

// Text put into Config and List; the problems as "LINE: text".
std::vector<std::string> Import(const std::string& text, ConfigRecord& config, SwapList& list) {
    board::Description d;
    std::vector<board::Problem> problems = Read(text, d);
    // The same problems vector is passed on, because some refusals, like a swap screen named like
    // the archive, can depend on what the records already hold. The helper applies the description
    // even when reading found problems.
    board::ApplyDescription(d, config, list, problems);
    std::vector<std::string> shown;
    for (const auto& p : problems) shown.push_back(std::to_string(p.line) + ": " + p.text);
    return shown;
}

// What one line stores, read from the records it went into.
struct StoredCase {
    std::string line;
    // A plain function pointer lets one table check different fields. Every getter therefore takes
    // both records and leaves the one it doesn't need unnamed.
    std::string (*field)(const ConfigRecord&, const SwapList&);
    std::string stored;
};

std::string Source(const ConfigRecord& c, const SwapList&) {
    return c.SourcePath.Text();
}
std::string Target(const ConfigRecord& c, const SwapList&) {
    return c.TargetPath.Text();
}
std::string Archive(const ConfigRecord& c, const SwapList&) {
    return c.ArchiveFile.Text();
}
// The order here is ANSI, ASCII, graphic, which is also the order of the three plain words of a
// types line: ".sc bbs r/p" gives "SC|BBS|RP". The keyed form may name them in another order, so
// "ascii=asc ansi=ans graphic=rip" must still give "ANS|ASC|RIP".
std::string Types(const ConfigRecord& c, const SwapList&) {
    return c.AnsiFileType.Text() + "|" + c.AsciiFileType.Text() + "|" + c.GraphicFileType.Text();
}
std::string Sysop(const ConfigRecord& c, const SwapList&) {
    return c.SysopName.Text();
}
std::string Bbs(const ConfigRecord& c, const SwapList&) {
    return c.BBSName.Text();
}
std::string Package(const ConfigRecord& c, const SwapList&) {
    return std::to_string(c.ClearScreenType);
}
std::string Graphics(const ConfigRecord& c, const SwapList&) {
    return std::to_string(c.GraphicSupport);
}
// Target 1: name, switches, sequence, LastCopied and the first three screens.
std::string Target1(const ConfigRecord&, const SwapList& l) {
    // The three digits are switch, holiday flag and sequence, where random is 0 and sequential is
    // 1. "slot w\e/l.c on holiday sequential" thus shows as "WELC|111|0|,,", and the two bare
    // commas stand between three empty screens.
    const SwapTarget& t = l[0];
    return t.TargetFileName.Text() + "|" + std::to_string(t.OnOffSwitch) +
           std::to_string(t.FlaggedForHoliday) + std::to_string(t.SequenceType) + "|" +
           std::to_string(t.LastCopied) + "|" + t.SwapScreens[0].Text() + "," +
           t.SwapScreens[1].Text() + "," + t.SwapScreens[2].Text();
}

// 3 + 46 characters make 49, and the closing "\" that the import adds makes 50, the most a path
// may hold. The refusal test adds one "x" to reach 51.
const std::string k49 = "c:\\" + std::string(46, 'd');  // 49 characters, no closing "\"

TEST(BoardText, StoresEachFieldAsTheEditorsDo) {
    // The pairs differ in small ways that matter. A "#" that begins an unquoted word starts a
    // comment, so "The Board #1 in town" keeps only "The Board", while the "#" in "graphic=#" is
    // inside a word and stays. A quote in mid-word, as in a"b, is an ordinary character, and a
    // doubled quote inside a quoted name stands for one. Names arrive as UTF-8 and are stored in
    // code page 437, so é becomes the single byte 0x82.
    const StoredCase cases[] = {
        {"source c:\\wc30\\disp", Source, "C:\\WC30\\DISP\\"},
        {"source \"  c:\\wc30\\disp\\  \"", Source, "C:\\WC30\\DISP\\"},
        {"target screens\\", Target, "SCREENS\\"},
        {"target \"\"", Target, "\\"},
        {"target \"   \"", Target, "\\"},
        {"target " + k49, Target, "C:\\" + std::string(46, 'D') + "\\"},
        {"archive \"holi scrn.zip\"", Archive, "HOLISCRN.ZIP"},
        {"archive -", Archive, ""},
        {"archive a/b\\c.zip", Archive, "ABC.ZIP"},
        {"types .sc bbs r/p", Types, "SC|BBS|RP"},
        {"types - ans \" a \"", Types, "|ANS|A"},
        {"types ascii=asc ansi=ans graphic=rip", Types, "ANS|ASC|RIP"},
        {"types GRAPHIC=r/p Ansi=.sc", Types, "SC||RP"},
        {"types graphic=# ascii=- ansi=a\"b", Types, "A\"B||#"},
        {"sysop   Jane   Doe   # the owner", Sysop, "Jane   Doe"},
        {"sysop \"  Jane \"", Sysop, "  Jane "},
        {"sysop \"\"", Sysop, ""},
        {"sysop \"Jo \"\"Ace\"\" #1\"", Sysop, "Jo \"Ace\" #1"},
        {"board Caf\xc3\xa9 \xe2\x98\xba", Bbs, "Caf\x82 \x01"},
        {"board \"The #1 Board\"", Bbs, "The #1 Board"},
        {"board The Board #1 in town", Bbs, "The Board"},
        {"package renegade", Package, "3"},
        {"package \"Wildcat! 3.x\"", Package, "2"},
        {"package WILDCAT", Package, "2"},
        {"package ansi normal", Package, "4"},
        {"package ansi", Package, "4"},
        {"package Disabled", Package, "1"},
        {"package 06", Package, "6"},
        {"package SYNCHRONET", Package, "7"},
        {"package mystic", Package, "8"},
        {"package wwiv", Package, "9"},
        {"package ENiGMA\xc2\xbd", Package, "10"},
        {"package enigma", Package, "10"},
        {"package Avatar", Package, "11"},
        {"package 11", Package, "11"},
        {"graphics YES", Graphics, "1"},
        {"slot \"welcome.\" on - random", Target1, "WELCOME|100|0|,,"},
        {"slot w\\e/l.c on holiday sequential", Target1, "WELC|111|0|,,"},
        {"slot a off holiday random \" welcome.bbs \" menu1.bbs", Target1,
         "A|010|0|WELCOME.BBS,MENU1.BBS,"},
        {"slot - off - sequential last=3 x.scr - y.scr", Target1, "|001|3|X.SCR,,Y.SCR"},
        {"slot A ON - Random LAST=0 x.scr", Target1, "A|100|0|X.SCR,,"},
    };
    for (const StoredCase& c : cases) {
        // Fresh records for each case keep a value stored by an earlier line from making a later
        // one pass.
        ConfigRecord config;
        SwapList list{};
        // An accepted line must give no problem at all; a right stored value beside a complaint
        // still fails.
        EXPECT_TRUE(Import(c.line, config, list).empty()) << c.line;
        EXPECT_EQ(c.field(config, list), c.stored) << c.line;
    }
}

TEST(BoardText, RefusesWhatTheFieldsOrTheSwapperDoNotTake) {
    // The second member is only a part of the expected message, so the wording around it can
    // change without breaking the table. The cases sit close to the accepted ones: 50 stored path
    // characters pass and 51 don't, and a bare "-" empties the archive while "-x.zip" is refused.
    const std::pair<std::string, const char*> cases[] = {
        {"package wildcat2", "\"wildcat2\" is not a board package"},
        {"package 2x", "\"2x\" is not a board package"},
        {"package 0", "\"0\" is not a board package"},
        {"package 12", "\"12\" is not a board package (1 to 11, or one of Disabled, "},
        {"package", "package needs a board package"},
        {"sysop", "sysop needs a name"},
        {"board", "board needs a name"},
        {"sysop \"a\" b", "a quoted name must be the whole name"},
        {"sysop 1234567890123456789012345678901", "longer than the 30 characters"},
        {"source " + k49 + "x", "longer than the 50 characters"},
        {"source", "source takes one value"},
        {"source a b", "source takes one value"},
        {"archive holiscrn.zips", "longer than the 12 characters"},
        {"archive -x.zip", "begins with \"-\""},
        {"archive *.zip", "holds a wildcard"},
        {"archive c:x.zip", "is not a plain file name"},
        {"archive ..", "is not a plain file name"},
        {"types scr bbs", "types takes ascii=TYPE ansi=TYPE graphic=TYPE, or the three"},
        {"types", "types takes ascii=TYPE"},
        {"types scrx bbs rip", "longer than the 3 characters"},
        {"types ansi=scrx", "ANSI file type \"SCRX\" is longer than the 3 characters"},
        {"types ascii=asc bbs rip", "not both"},
        {"types scr ascii=bbs rip", "not both"},
        {"types ansi=a ansi=b", "ansi= is given twice"},
        {"types ansi=-x", "begins with \"-\""},
        {"graphics maybe", "graphics is yes or no, not \"maybe\""},
        {"slot a on -", "slot needs a name"},
        {"slot welcome.bbs on - random", "(it is stored without its dots"},
        {"slot \"-\" on - random", "target name \"-\" begins with \"-\""},
        {"slot a? on - random", "holds a wildcard"},
        {"slot a maybe - random", "the switch is on or off"},
        {"slot a on yes random", "the holiday flag is holiday or -"},
        {"slot a on - often", "the sequence is random or sequential"},
        {"slot a on - random verylongname.scr", "longer than the 12 characters"},
        {"slot a on - random -e.scr", "begins with \"-\""},
        {"slot a on - random last=101", "last= takes an entry number 0 to 100"},
        {"slot a on - random last=x", "last= takes an entry number 0 to 100"},
        {"slot a on - random last=1 last=2", "last= is given twice"},
        {"colour blue", "unknown key \"colour\""},
        {"sysop \"Jane", "a quote is not closed"},
        {"sysop \"Jane\"Doe", "a closing quote must end its word"},
        {"sysop Jane\x01", "control character"},
        {"sysop Jane \xff", "not UTF-8"},
        {"sysop \xe2\x82\xac", "has no code page 437 form"},  // the euro sign
    };
    for (const auto& [line, why] : cases) {
        board::Description d;
        const std::vector<board::Problem> problems = Read("\n" + line + "\n", d);
        // One mistake must give one report, not a chain of them. It has to be an ASSERT, because
        // the next lines index problems[0].
        ASSERT_EQ(problems.size(), 1u) << line;
        EXPECT_EQ(problems[0].line, 2) << line;
        EXPECT_NE(problems[0].text.find(why), std::string::npos)
            << line << ": " << problems[0].text;
    }
}

TEST(BoardText, EveryBadLineIsReportedAndTheGoodOnesRead) {
    board::Description d;
    const auto problems = Read("source a\nsource b\npackage x\nsysop Jo\n", d);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[0].text, "source is given twice (first on line 1)");
    EXPECT_EQ(problems[1].line, 3);
    // The first source stays in force; the refused second one doesn't replace it. The description
    // already holds the stored form, in upper case and with its closing "\".
    EXPECT_EQ(d.source, "A\\");
    EXPECT_EQ(d.sysop, "Jo");
}

TEST(BoardText, TakesAtMostTwentySlotsAndAHundredScreens) {
    std::string slots;
    // Each slot gets its own name, T1 to T21, because two targets of the same name are a problem
    // of their own and would hide the one about the count.
    for (int n = 1; n <= 21; ++n) slots += "slot T" + std::to_string(n) + " on - random\n";
    board::Description d;
    auto problems = Read(slots, d);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 21);
    EXPECT_EQ(problems[0].text, "more than 20 slots");

    std::string screens = "slot A on - random";
    // All 101 screens stand on one slot line, since the limit is per target. Passing it is
    // reported once.
    for (int k = 1; k <= 101; ++k) screens += " S" + std::to_string(k);
    problems = Read(screens + "\n", d);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "more than 100 swap screens");
}

TEST(BoardText, RefusesASwapScreenNamedLikeTheArchive) {
    ConfigRecord config;
    SwapList list{};
    EXPECT_EQ(Import("slot A on - random X.SCR holiscrn.zip\narchive HOLISCRN.ZIP\n", config, list),
              std::vector<std::string>{"1: swap screen \"HOLISCRN.ZIP\" of target #1 is named "
                                       "like the archive: the swapper refuses it"});

    // The archive of the text against the swap list the file keeps, and the file's archive
    // against the slots of the text.
    SwapList kept{};
    kept[2].SwapScreens[4].Assign("SCREENS.ZIP");
    EXPECT_EQ(Import("sysop Jo\narchive screens.zip\n", config, kept),
              std::vector<std::string>{"2: swap screen \"SCREENS.ZIP\" of target #3 is named "
                                       "like the archive: the swapper refuses it"});
    ConfigRecord withArchive;
    withArchive.ArchiveFile.Assign("HOLISCRN.ZIP");
    EXPECT_EQ(
        Import("slot A on - random\nslot B on - random a.scr HOLISCRN.ZIP\n", withArchive, list)
            .size(),
        1u);
    // The same archive passes when no screen bears its name. The slot lines set the whole list, so
    // the second target of the import above has no say here.
    EXPECT_TRUE(Import("slot A on - random\n", withArchive, list).empty());
}

// A record with every reserved byte and every byte behind a text's length set.
ConfigRecord BusyConfig() {
    ConfigRecord c;
    Bytes bytes(kConfigRecordSize);
    // The bytes run through "A" to "Z" over and over, so none is zero and neighbours differ. A
    // byte that is cleared or moved by one place therefore shows in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x41 + i % 26);
    c = DecodeConfigRecord(bytes.data());
    // Assign sets the length and the characters of the new text but leaves the bytes behind it, so
    // the letters of the fill remain there for the tests to watch.
    c.SysopName.Assign("Jo");
    c.BBSName.Assign("Board");
    c.SourcePath.Assign("S\\");
    c.TargetPath.Assign("T\\");
    c.ArchiveFile.Assign("");
    c.AnsiFileType.Assign("SCR");
    c.AsciiFileType.Assign("BBS");
    c.GraphicFileType.Assign("RIP");
    c.GraphicSupport = 2;
    c.ClearScreenType = 12;  // no package: the text has no word for it
    return c;
}

TEST(BoardText, KeepsWhatTheTextDoesNotSet) {
    ConfigRecord config = BusyConfig();
    SwapList list{};
    list[0].TargetFileName.Assign("WELCOME");
    list[0].Reserved1.fill(0x11);
    list[0].Reserved2.fill(0x22);
    list[0].OnOffSwitch = 1;
    list[0].LastCopied = 7;
    list[5].TargetFileName.Assign("MENU");
    const Bytes listBefore = ListBytes(list);
    ConfigRecord expected = config;
    // The expected record is made by the same Assign, which leaves the old fill behind the nine
    // characters of "New Board". The import has to leave it there as well, or the byte comparison
    // fails.
    expected.BBSName.Assign("New Board");

    ASSERT_TRUE(Import("board New Board\n", config, list).empty());
    EXPECT_EQ(ConfigBytes(config), ConfigBytes(expected));
    // A text without a slot line must not touch the swap list, neither its named targets nor its
    // reserved bytes.
    EXPECT_EQ(ListBytes(list), listBefore);

    // The slot lines set the whole list: target 1 keeps its LastCopied and reserved bytes,
    // target 6 becomes free.
    ASSERT_TRUE(Import("slot GOODBYE on - random A.SCR\n", config, list).empty());
    EXPECT_EQ(list[0].TargetFileName.Text(), "GOODBYE");
    // The slot line has no last=, so the old value stays. Writing last=0 is the way to reset it,
    // as the table of stored forms shows.
    EXPECT_EQ(list[0].LastCopied, 7);
    EXPECT_EQ(list[0].Reserved1[50], 0x11);
    EXPECT_EQ(list[0].Reserved2[179], 0x22);
    EXPECT_TRUE(list[5].TargetFileName.Empty());
    // The name's old characters stay behind its length, as the editors leave them.
    EXPECT_EQ(list[5].TargetFileName.bytes[1], 'M');
}

TEST(BoardText, KeepsASwitchByteThatMeansWhatTheTextSays) {
    ConfigRecord config = BusyConfig();  // GraphicSupport 2: no graphic screens
    SwapList list{};
    list[0].TargetFileName.Assign("A");
    list[0].OnOffSwitch = 2;  // off to every reader
    // 7 counts as not flagged, so the "-" in the text agrees with it and the byte stays. The
    // sequence byte reads the other way: 5 counts as sequential, although 1 is what the import
    // would write.
    list[0].FlaggedForHoliday = 7;
    list[0].SequenceType = 5;  // sequential
    const Bytes configBefore = ConfigBytes(config);
    const Bytes listBefore = ListBytes(list);
    ASSERT_TRUE(Import("graphics no\nslot A off - sequential\n", config, list).empty());
    EXPECT_EQ(ConfigBytes(config), configBefore);
    EXPECT_EQ(ListBytes(list), listBefore);

    // Now each word contradicts its byte, so the plain values are written: 1 for yes, on and
    // holiday, 0 for random.
    ASSERT_TRUE(Import("graphics yes\nslot A on holiday random\n", config, list).empty());
    EXPECT_EQ(config.GraphicSupport, 1);
    EXPECT_EQ(list[0].OnOffSwitch, 1);
    EXPECT_EQ(list[0].FlaggedForHoliday, 1);
    EXPECT_EQ(list[0].SequenceType, 0);
    // Going back doesn't bring back the odd bytes 2, 7 and 5. The records now hold plain values
    // that disagree with the text, so plain ones replace them.
    ASSERT_TRUE(Import("graphics no\nslot A off - sequential\n", config, list).empty());
    EXPECT_EQ(config.GraphicSupport, 0);
    EXPECT_EQ(list[0].OnOffSwitch, 0);
    EXPECT_EQ(list[0].FlaggedForHoliday, 0);
    EXPECT_EQ(list[0].SequenceType, 1);
}

TEST(BoardText, WritesEveryFieldSoThatItReadsBack) {
    ConfigRecord config;
    // The leading blank and the quotes force the quoted form, in which each inner quote is
    // doubled. The board name below needs quotes because its "#" would otherwise begin a comment.
    config.SysopName.Assign(" Jo \"Ace\"");
    config.BBSName.Assign("#1 Board");
    // The blank calls for quotes, and the "\" before the closing quote is written as it is,
    // because a backslash escapes nothing in this text.
    config.SourcePath.Assign("C:\\MY SCREENS\\");
    config.TargetPath.Assign("D:\\");
    config.AnsiFileType.Assign("SCR");
    config.AsciiFileType.Assign("");
    config.GraphicFileType.Assign("#");
    config.GraphicSupport = 1;
    config.ClearScreenType = 2;
    SwapList list{};
    list[0].TargetFileName.Assign("WELCOME");
    list[0].OnOffSwitch = 1;
    list[0].LastCopied = 2;
    list[0].SwapScreens[0].Assign("W1.SCR");
    // Screen 2 is left empty on purpose: it must be written as "-", or this name would move up one
    // place on reading back. The byte 0x82 comes out as the UTF-8 é.
    list[0].SwapScreens[2].Assign("W\x82.SCR");
    // Target 2 stays all zero, yet it needs its line "slot - off - random" so that this one
    // remains the third. The zero targets after the last used one get no line.
    list[2].FlaggedForHoliday = 1;
    list[2].SequenceType = 1;
    // Unquoted, this screen name would be read as the last= setting of the slot, so the writer has
    // to quote it.
    list[2].SwapScreens[0].Assign("LAST=1");
    EXPECT_EQ(board::WriteDescription(config, list),
              "# A Jubilo board: JUBILO.INI, JUBILO.SWP and JUBILO.DAT as text (board --export).\n"
              "# \"board FILE\" in the board's folder puts it back; \"board --help\" tells "
              "every line.\n"
              "sysop \" Jo \"\"Ace\"\"\"\n"
              "board \"#1 Board\"\n"
              "source \"C:\\MY SCREENS\\\"\n"
              "target D:\\\n"
              "archive -\n"
              "types ascii=- ansi=SCR graphic=#\n"
              "graphics yes\n"
              "package \"Wildcat! 3.x\"\n"
              "slot WELCOME on - random last=2 W1.SCR - W\xc3\xa9.SCR\n"
              "slot - off - random\n"
              "slot - off holiday sequential \"LAST=1\"\n");

    ConfigRecord other;
    other.ClearScreenType = 0;
    // A number without a package name goes out as a comment line. The text then still imports, and
    // the package byte of the record it goes into is left alone.
    EXPECT_NE(board::WriteDescription(other, SwapList{}).find("# package: 0 is none"),
              std::string::npos);
    other.ClearScreenType = 10;  // its name in the text's UTF-8
    EXPECT_NE(board::WriteDescription(other, SwapList{}).find("\npackage ENiGMA\xc2\xbd\n"),
              std::string::npos);
}

// A random board in stored form: names and paths as the editors leave them, with any bytes in
// the fields the text keeps (reserved bytes, the bytes behind each length, odd switch bytes).
class RandomBoard {
  public:
    // A seed gives the same board on each run, so the seed in a failure message is enough to
    // repeat it with the same build. Another standard library may draw other numbers from it, as
    // the distributions aren't fixed by the standard.
    explicit RandomBoard(unsigned seed) : random_(seed) {}

    // Random bytes go in first and the texts are assigned over them, so junk remains in the
    // reserved bytes and behind each length. The archive must be set before the targets, whose
    // screens are checked against it.
    void Fill(ConfigRecord& c, SwapList& l) {
        Bytes bytes(kConfigRecordSize);
        for (auto& b : bytes) b = Byte();
        c = DecodeConfigRecord(bytes.data());
        c.SysopName.Assign(Text(30, 1, 255));
        c.BBSName.Assign(Text(30, 1, 255));
        c.SourcePath.Assign(Path());
        c.TargetPath.Assign(Path());
        c.ArchiveFile.Assign(Pick(2) ? Name(12, false) : "");
        c.AnsiFileType.Assign(Name(3, true));
        c.AsciiFileType.Assign(Pick(4) ? Name(3, true) : "");
        c.GraphicFileType.Assign(Name(3, true));
        // One board in four keeps its random byte here, which may be no package at all. The
        // read-back test skips its second half for those.
        if (Pick(4)) c.ClearScreenType = static_cast<uint8_t>(1 + Below(kMaxClearScreenType));
        Bytes list(kSwapListSize);
        for (auto& b : list) b = Byte();
        DecodeSwapList(list.data(), l);
        std::set<std::string> taken;  // two targets of one display file are refused
        for (SwapTarget& t : l) {
            std::string target = Pick(3) ? Name(8, true) : "";
            // insert reports false for a name already used, and the target then goes without one.
            // Several targets may have no name.
            if (!taken.insert(target).second) target.clear();
            t.TargetFileName.Assign(target);
            t.LastCopied = static_cast<uint8_t>(Below(101));
            // Half of the boards' targets draw 0 to 100 screens and half 0 to 3, so both long and
            // nearly empty lines occur. Pick(5) below then leaves about one place in five empty,
            // which makes gaps inside the list.
            const size_t screens = Below(2) ? Below(101) : Below(4);
            for (size_t k = 0; k < kSwapScreenCount; ++k) {
                std::string name = k < screens && Pick(5) ? Name(12, false) : "";
                // A screen named like the archive is refused on import, so a chance match is
                // emptied.
                if (!c.ArchiveFile.Empty() && name == c.ArchiveFile.Text()) name = "";
                t.SwapScreens[k].Assign(name);
            }
        }
        if (Pick(2)) {  // a list whose last targets are all zero
            // n starts at 0 to kSwapTargetCount - 1, so at least the last target is cleared and at
            // times the whole list.
            for (size_t n = Below(kSwapTargetCount); n < kSwapTargetCount; ++n) {
                // The text can't carry the reserved bytes, so they are put back as junk. A target
                // that gets no line must still keep them through the import.
                const auto r1 = l[n].Reserved1;
                const auto r2 = l[n].Reserved2;
                l[n] = SwapTarget{};
                l[n].Reserved1 = r1;
                l[n].Reserved2 = r2;
            }
        }
    }

  private:
    // Gives 0 to n - 1. n must be at least 1, because 0 - 1 wraps round to the largest size_t.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // The argument is the chance of false, not of true: Pick(4) holds three times in four, and
    // Pick(1) would never hold.
    bool Pick(size_t oneIn) { return Below(oneIn) != 0; }
    uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }
    std::string Text(size_t most, int low, int high) {
        std::string s(Below(most + 1), ' ');
        for (char& ch : s) ch = static_cast<char>(low + static_cast<int>(Below(high - low + 1)));
        return s;
    }
    // Characters a stored name may hold: no lower case, blank, "\", "/", ":", "*", "?", no
    // control character, and "." only where the name keeps dots; not beginning with "-".
    std::string Name(size_t most, bool withoutDots) {
        std::string s;
        const size_t length = 1 + Below(most);
        // Refused characters are drawn again, so the loop runs on the accepted length and not on
        // the number of draws.
        while (s.size() < length) {
            // Below(0xDE) gives at most 0xDD, so the characters run from 0x21 to 0xFE. The blank
            // 0x20 and the byte 0xFF stay out.
            const char ch = static_cast<char>(0x21 + Below(0xFF - 0x21));
            if ((ch >= 'a' && ch <= 'z') || std::strchr("\\/:*?", ch) != nullptr) continue;
            if (ch == 0x7F || (ch == '.' && withoutDots) || (ch == '-' && s.empty())) continue;
            s += ch;
        }
        // Names that keep dots could come out as "." or "..", which the import refuses as no plain
        // file name.
        return s == "." || s == ".." ? "X" : s;
    }
    std::string Path() {
        // At most 49 characters, which leaves room for the closing "\" within the 50 of a path.
        std::string s = Text(49, 0x20, 0xFF);
        for (char& ch : s)
            if ((ch >= 'a' && ch <= 'z') || ch == 0x7F) ch = 'P';
        // The import drops blanks in front of a path, so a stored path that began with one
        // wouldn't read back the same. A path of blanks alone becomes "\".
        const size_t first = s.find_first_not_of(' ');
        return (first == std::string::npos ? "" : s.substr(first)) + "\\";
    }
    std::mt19937 random_;
};

// The first line where two descriptions differ, for a short failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ga = static_cast<bool>(std::getline(ia, la));
        const bool gb = static_cast<bool>(std::getline(ib, lb));
        // Both texts ended together without a difference. As getline drops the line end, two texts
        // that differ only in a final newline count as equal.
        if (!ga && !gb) return "";
        // The lines alone aren't enough: an extra blank line in one text looks like the emptied
        // string of the other, and only ga != gb tells them apart.
        if (la != lb || ga != gb)
            return "line " + std::to_string(n) + ": [" + la + "] vs [" + lb + "]";
    }
}

// The first offset where two byte runs differ.
size_t FirstOffset(const Bytes& a, const Bytes& b) {
    // If one run is the beginning of the other, the result is the length of the shorter one.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

TEST(BoardText, AWrittenBoardReadsBackToTheSameBytes) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        ConfigRecord config;
        SwapList list{};
        RandomBoard(seed).Fill(config, list);
        const std::string text = board::WriteDescription(config, list);

        // Over the same board: not a byte changes.
        ConfigRecord same = config;
        SwapList sameList = list;
        // Comparing with an empty list, rather than asking empty(), makes a failure print the
        // problems themselves.
        ASSERT_EQ(Import(text, same, sameList), std::vector<std::string>{}) << "seed " << seed;
        // Comparing inside ASSERT_TRUE keeps a failure from dumping both records; the first
        // differing offset is shown instead.
        ASSERT_TRUE(ConfigBytes(same) == ConfigBytes(config))
            << "seed " << seed << ": JUBILO.INI differs at offset "
            << FirstOffset(ConfigBytes(same), ConfigBytes(config));
        ASSERT_TRUE(ListBytes(sameList) == ListBytes(list))
            << "seed " << seed << ": JUBILO.SWP differs at offset "
            << FirstOffset(ListBytes(sameList), ListBytes(list));

        // Into a new board: the same description again (but for a package number the text has
        // no word for, which stays out of it).
        if (config.ClearScreenType == 0 || config.ClearScreenType > kMaxClearScreenType) continue;
        ConfigRecord fresh;
        SwapList freshList{};
        ASSERT_TRUE(Import(text, fresh, freshList).empty());
        // Bytes can't be compared here, since the new board lacks the old junk and gets plain
        // switch values. Writing it out again must still give the same text.
        ASSERT_EQ(FirstDifference(board::WriteDescription(fresh, freshList), text), "")
            << "seed " << seed;
    }
}

}  // namespace

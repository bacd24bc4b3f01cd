// Tests of the swap list file: layout, load and save, and the closing of screen list gaps.
#include "data/swaplist.h"

#include <gtest/gtest.h>

#include "data_fixture.h"

using namespace datatest;

namespace {

Bytes Encoded(const SwapList& list) {
    Bytes b(kSwapListSize, 0);
    EncodeSwapList(list, b.data());
    return b;
}

SwapList Decoded(const Bytes& b) {
    SwapList list;
    DecodeSwapList(b.data(), list);
    return list;
}

}  // namespace

TEST(SwapListLayout, FieldsSitAtTheirOffsets) {
    Bytes b(kSwapListSize, 0);
    uint8_t* t2 = &b[kSwapTargetSize];  // target 2
    PutShortString(t2, 8, "WELCOME");
    t2[9] = 0x11;
    t2[60] = 1;
    t2[61] = 1;
    t2[62] = 1;
    t2[63] = 42;
    PutShortString(t2 + 64, 12, "FIRST.BBS");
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
    Bytes content = Pattern(1600);
    WriteFile(kSwapFileName, content);
    SwapList list;
    LoadSwapList(list);
    Bytes expected = content;
    expected.resize(kSwapListSize, 0);
    EXPECT_EQ(Encoded(list), expected);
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
    expected[19 * kSwapTargetSize + 63] = 200;
    EXPECT_EQ(ReadFile(kSwapFileName), expected);
}

TEST_F(SwapFileTest, SaveCreatesAMissingFile) {
    SwapList list{};
    list[0].TargetFileName.Assign("MENU");
    SaveSwapList(list);
    EXPECT_EQ(ReadFile(kSwapFileName), Encoded(list));
}

TEST_F(SwapFileTest, FailuresAreFatal) {
    SwapList list{};
    MakeFullDisk(kSwapFileName);
    EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 101);
    std::filesystem::remove(kSwapFileName);
    RemoveCurrentFolder();
    EXPECT_EQ(FatalCode([&] { LoadSwapList(list); }), 2);
    EXPECT_EQ(FatalCode([&] { SaveSwapList(list); }), 2);
}

// The swap database editor driven through the test backend: the three menus' items, the names
// and numbers a target takes, the closing of gaps in its swap screens, the change flag and the
// ways out.
#include "manager/swap_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "manager/edit_session.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/manager/editor_fixture.h"
#include "tests/support/lock_holder.h"
#include "tui/pickmenu.h"
#include "tui/save_wait.h"
#include "tui/screen.h"

namespace {

using editortest::In;

std::vector<uint8_t> Encoded(const SwapList& list) {
    std::vector<uint8_t> bytes(kSwapListSize);
    EncodeSwapList(list, bytes.data());
    return bytes;
}

std::vector<uint8_t> FileBytes() {
    return editortest::FileBytes(kSwapFileName);
}

ino_t Inode() {
    struct stat st {};
    return stat(kSwapFileName, &st) == 0 ? st.st_ino : 0;
}

void WriteFile(const SwapList& list) {
    const std::vector<uint8_t> bytes = Encoded(list);
    std::ofstream(kSwapFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A list as another program left it: target 3 named, with a switch byte of 2, a LastCopied
// above 20, swap screens and reserved bytes that are not zero.
SwapList BaseList() {
    SwapList list{};
    SwapTarget& t = list[2];
    t.TargetFileName.Assign("WELCOME");
    t.OnOffSwitch = 1;
    t.FlaggedForHoliday = 2;
    t.SequenceType = 1;
    t.LastCopied = 200;
    t.SwapScreens[0].Assign("ONE.BBS");
    t.SwapScreens[1].Assign("TWO.BBS");
    for (size_t i = 0; i < t.Reserved1.size(); ++i) t.Reserved1[i] = static_cast<uint8_t>(i + 1);
    for (size_t i = 0; i < t.Reserved2.size(); ++i) t.Reserved2[i] = static_cast<uint8_t>(i + 7);
    return list;
}

class SwapEditorTest : public editortest::EditorTest {
  protected:
    void SetUp() override { StartBoard(13); }
    // Records each question on the screen when a key is read, once for each time it shows.
    void WatchQuestions() {
        backend->onKeyRead = [this] {
            std::string seen;
            for (const char* q : {kCancelQuestion, kSaveQuestion, kEscapeQuestion}) {
                if (backend->Text().find(q) != std::string::npos) seen = q;
            }
            if (seen != last_ && !seen.empty()) questions.push_back(seen);
            last_ = seen;
        };
    }

    std::vector<std::string> questions;
    std::string last_;
};

TEST_F(SwapEditorTest, OpeningWithoutTheFileCreatesItAndListsTwentyTargets) {
    state.MenuMaxRows = 10;  // the editor sets its own
    std::vector<std::vector<std::string>> shown;
    backend->onKeyRead = [&] {
        if (shown.size() < 2) shown.push_back(Panel(27, 5, 51, 21));
    };
    Push({kKeyEnd, kKeyEsc});
    ReadsAllInput([this] { EditSwapDatabase(state); });
    EXPECT_EQ(FileBytes(), std::vector<uint8_t>(kSwapListSize, 0));
    EXPECT_EQ(state.MenuMaxRows, 13);
    ASSERT_EQ(shown.size(), 2u);
    // clang-format off
    EXPECT_EQ(shown[0], (std::vector<std::string>{
        "╔[■]════════════════════╗",
        "║ Edit Target File Data ║",
        "╠═══════════════════════╣",
        "║    Target File #1     ║",
        "║    Target File #2     ║",
        "║    Target File #3     ║",
        "║    Target File #4     ║",
        "║    Target File #5     ║",
        "║    Target File #6     ║",
        "║    Target File #7     ║",
        "║    Target File #8     ║",
        "║    Target File #9     ║",
        "║    Target File #10    ║",
        "║    Target File #11    ║",
        "║    Target File #12    ║",
        "▼    Target File #13    ▼",
        "╚═══════════════════════╝",
    }));
    // CANCEL centred in 15 characters, then with the rest in the item width of 21.
    EXPECT_EQ(std::vector<std::string>(shown[1].begin() + 3, shown[1].end() - 1),
              (std::vector<std::string>{
        "▲    Target File #11    ▲",
        "║    Target File #12    ║",
        "║    Target File #13    ║",
        "║    Target File #14    ║",
        "║    Target File #15    ║",
        "║    Target File #16    ║",
        "║    Target File #17    ║",
        "║    Target File #18    ║",
        "║    Target File #19    ║",
        "║    Target File #20    ║",
        "║ ───────────────────── ║",
        "║        CANCEL         ║",
        "║          OK           ║",
    }));
    // clang-format on
}

TEST_F(SwapEditorTest, TheTargetMenuShowsItsValuesAndAnUnknownSwitchAsItsNumber) {
    SwapList list = BaseList();
    list[2].LastCopied = 0;  // shown as nothing
    EditSession<SwapList> session(list);
    std::vector<std::string> shown;
    backend->onKeyRead = [&] {
        if (shown.empty()) shown = Panel(22, 5, 56, 16);
    };
    backend->PushKey(kKeyEsc);
    ReadsAllInput([&] { EditTarget(state, list, 3, session); });
    // clang-format off
    EXPECT_EQ(shown, (std::vector<std::string>{
        "╔[■]══════════════════════════════╗",
        "║         Target File #3          ║",
        "╠═════════════════════════════════╣",
        "║ Target File Name:    WELCOME    ║",
        "║ On/Off Switch:       On         ║",
        "║ Flagged for Holiday: 2          ║",
        "║ Sequence Type:       Sequential ║",
        "║ Last Copied:                    ║",
        "║ Swap Screens:        (more)     ║",
        "║ ─────────────────────────────── ║",
        "║              DONE               ║",
        "╚═════════════════════════════════╝",
    }));
    // clang-format on
    EXPECT_FALSE(session.Changed()) << "only looking is no change";
}

TEST_F(SwapEditorTest, NamesAreStoredWithoutTheCharactersTheyMayNotHold) {
    struct Case {
        bool screen;  // a swap screen name (entry 1), else the target's name
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {false, "welcome.", "WELCOME"},         {false, "a b\\c/d.e", "ABCDE"},
        {false, " logoff ", "LOGOFF"},          {true, "scr1.bbs", "SCR1.BBS"},
        {true, "a b\\c/d.x", "ABCD.X"},         {true, ".hidden", ".HIDDEN"},
        {true, "holiday1.ans", "HOLIDAY1.ANS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SwapList list{};
        EditSession<SwapList> session(list);
        if (c.screen) {
            Push({kKeyEnter, c.typed, kKeyEnter, kKeyEsc});
            ReadsAllInput([&] { EditSwapScreens(state, list, 1); });
            EXPECT_EQ(list[0].SwapScreens[0].Text(), c.stored);
        } else {
            Push({kKeyEnter, c.typed, kKeyEnter, kKeyEsc});
            ReadsAllInput([&] { EditTarget(state, list, 1, session); });
            EXPECT_EQ(list[0].TargetFileName.Text(), c.stored);
            EXPECT_TRUE(session.Changed());
        }
    }
}

TEST_F(SwapEditorTest, LastCopiedAsksAgainUntilOneToTwentyOrEsc) {
    struct Case {
        std::vector<In> keys;  // in the prompt
        uint8_t stored;
    };
    const Case cases[] = {
        {{"7", kKeyEnter}, 7},
        {{"1", kKeyEnter}, 1},
        {{"20", kKeyEnter}, 20},
        {{"0", kKeyEnter, "25", kKeyEnter, "12", kKeyEnter}, 12},
        {{"21", kKeyEnter, "5", kKeyEnter}, 5},
        {{kKeyEsc}, 200},  // above 20 from the file, kept
        {{"0", kKeyEnter, kKeyEsc}, 200},
        {{"25", kKeyEnter, kKeyEsc}, 200},
        {{"9", kKeyEsc}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SwapList list = BaseList();
        EditSession<SwapList> session(list);
        int prompts = 0;  // key reads with the prompt up
        backend->onKeyRead = [&] {
            if (backend->Text().find("Enter Last File Copied") != std::string::npos) ++prompts;
        };
        Downs(4);
        backend->PushKey(kKeyEnter);
        for (const In& in : c.keys) Push({in});
        backend->PushKey(kKeyEsc);  // the target menu
        ReadsAllInput([&] { EditTarget(state, list, 3, session); });
        EXPECT_EQ(list[2].LastCopied, c.stored);
        int typed = 0;
        for (const In& in : c.keys) typed += in.text.empty() ? 1 : static_cast<int>(in.text.size());
        EXPECT_EQ(prompts, typed) << "every key of the list went to the prompt";
        EXPECT_TRUE(session.Changed());
    }
}

TEST_F(SwapEditorTest, TheSwitchesToggleAndAnyOtherValueBecomesOff) {
    SwapList list = BaseList();
    EditSession<SwapList> session(list);
    // On/Off 1 -> 0, Flagged 2 -> 0 -> 1, Sequence 1 -> 0.
    Push({kKeyDown, kKeyEnter, kKeyDown, kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter, kKeyEsc});
    ReadsAllInput([&] { EditTarget(state, list, 3, session); });
    EXPECT_EQ(list[2].OnOffSwitch, 0);
    EXPECT_EQ(list[2].FlaggedForHoliday, 1);
    EXPECT_EQ(list[2].SequenceType, 0);
    SwapList expected = BaseList();
    expected[2].OnOffSwitch = 0;
    expected[2].FlaggedForHoliday = 1;
    expected[2].SequenceType = 0;
    EXPECT_EQ(list, expected) << "nothing else changed";
}

TEST_F(SwapEditorTest, LeavingTheScreenListClosesItsGaps) {
    SwapList list{};
    // Names 1, 4 and 5; then the list is left with OK and opened again.
    Push({kKeyEnter, "a.bbs", kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, "b.bbs",
          kKeyEnter, kKeyDown, kKeyEnter, "c.bbs", kKeyEnter, kKeyEnd, kKeyEnter});
    ReadsAllInput([&] { EditSwapScreens(state, list, 1); });
    EXPECT_EQ(list[0].SwapScreens[0].Text(), "A.BBS");
    EXPECT_EQ(list[0].SwapScreens[1].Text(), "B.BBS");
    EXPECT_EQ(list[0].SwapScreens[2].Text(), "C.BBS");
    for (int k = 4; k <= 100; ++k) ASSERT_TRUE(list[0].SwapScreens[k - 1].Empty()) << k;

    std::vector<std::string> shown;
    backend->onKeyRead = [&] {
        if (shown.empty()) shown = Panel(25, 6, 54, 24);
    };
    backend->PushKey(kKeyEsc);
    ReadsAllInput([&] { EditSwapScreens(state, list, 1); });
    // clang-format off
    const std::vector<std::string> items = {
        "║ 1. A.BBS                   ║",
        "║ 2. B.BBS                   ║",
        "║ 3. C.BBS                   ║",
        "║ 4.                         ║",
        "║ 5.                         ║",
        "║ 6.                         ║",
        "║ 7.                         ║",
        "║ 8.                         ║",
        "║ 9.                         ║",
        "║ 10.                        ║",
        "║ 11.                        ║",
        "║ 12.                        ║",
        "▼ 13.                        ▼",
    };
    // clang-format on
    ASSERT_EQ(shown.size(), 19u);
    EXPECT_EQ(shown[0], "╔[■]═════════════════════════╗");
    EXPECT_EQ(shown[1], "║       Target File #1       ║");
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 3, shown.begin() + 16), items);
    EXPECT_EQ(shown[17], "║ <ESC> to Exit or select OK ║");
}

TEST_F(SwapEditorTest, TheLinesAndOkOfTheScreenList) {
    SwapList list{};
    std::vector<std::string> atEnd;
    backend->onKeyRead = [&] {
        if (atEnd.empty() && backend->RawRow(21).find("OK") != std::string::npos) {
            atEnd = Panel(25, 9, 54, 21);
        }
    };
    // Enter on the line does nothing; OK leaves.
    Push({kKeyEnd, kKeyUp, kKeyEnter, kKeyDown, kKeyEnter});
    ReadsAllInput([&] { EditSwapScreens(state, list, 1); });
    ASSERT_EQ(atEnd.size(), 13u);
    EXPECT_EQ(atEnd[11], "║ ────────────────────────── ║");
    EXPECT_EQ(atEnd[12], "║             OK             ║");
    EXPECT_EQ(list, SwapList{});
}

TEST_F(SwapEditorTest, OnlyOkAndYesWritesAndOnlyAfterAChange) {
    const std::string cancel = kCancelQuestion, save = kSaveQuestion, escape = kEscapeQuestion;
    struct Case {
        const char* name;
        std::vector<In> inputs;  // in the target list
        std::vector<std::string> questions;
        bool saved;
    };
    // Target 3's menu, its On/Off switch toggled, back to the list.
    const std::vector<In> toggle = {kKeyDown,  kKeyDown, kKeyEnter, kKeyDown,
                                    kKeyEnter, kKeyEnd,  kKeyEnter};
    // Target 3's menu, its name's prompt left with Esc, back to the list.
    const std::vector<In> escaped = {kKeyDown, kKeyDown, kKeyEnter, kKeyEnter,
                                     "X",      kKeyEsc,  kKeyEsc};
    // Target 3's menu only looked at.
    const std::vector<In> looked = {kKeyDown, kKeyDown, kKeyEnter, kKeyEsc};
    auto with = [](std::vector<In> first, std::initializer_list<In> then) {
        first.insert(first.end(), then);
        return first;
    };
    const std::vector<Case> cases = {
        {"toggle, OK, Yes", with(toggle, {kKeyEnd, kKeyEnter, kKeyEnter}), {save}, true},
        {"toggle, OK, No", with(toggle, {kKeyEnd, kKeyEnter, kKeyEnd, kKeyEnter}), {save}, false},
        {"toggle, Esc, Yes", with(toggle, {kKeyEsc, kKeyHome, kKeyEnter}), {escape}, false},
        {"toggle, Esc, No, OK, Yes",
         with(toggle, {kKeyEsc, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter}),
         {escape, save},
         true},
        {"toggle, CANCEL, Yes",
         with(toggle, {kKeyEnd, kKeyUp, kKeyEnter, kKeyHome, kKeyEnter}),
         {cancel},
         false},
        {"toggle, CANCEL, No, OK, Yes",
         with(toggle, {kKeyEnd, kKeyUp, kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter, kKeyEnter}),
         {cancel, save},
         true},
        {"Esc in a prompt, OK, Yes", with(escaped, {kKeyEnd, kKeyEnter, kKeyEnter}), {save}, true},
        {"only looking, OK", with(looked, {kKeyEnd, kKeyEnter}), {}, false},
        {"only looking, CANCEL", with(looked, {kKeyEnd, kKeyUp, kKeyEnter}), {}, false},
        {"only looking, Esc", with(looked, {kKeyEsc}), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(BaseList());
        const ino_t before = Inode();
        questions.clear();
        last_.clear();
        WatchQuestions();
        for (const In& in : c.inputs) Push({in});
        ReadsAllInput([this] { EditSwapDatabase(state); });
        EXPECT_EQ(questions, c.questions);
        SwapList expected = BaseList();
        if (c.saved && std::string(c.name).starts_with("toggle")) expected[2].OnOffSwitch = 0;
        EXPECT_EQ(FileBytes(), c.saved ? Encoded(expected) : Encoded(BaseList()));
        // A save puts a new file in place, even one holding the same bytes.
        EXPECT_EQ(Inode() != before, c.saved);
    }
}

// The daily runs' rotation survives a save: each target whose LastCopied the sysop left as it
// was at opening takes the file's number of now; a LastCopied the sysop changed wins, and so
// does every other field of the working copy.
TEST(KeepDailyRuns, UntouchedLastCopiedTakesTheFilesChangedOnesWin) {
    SwapList opened{};
    for (uint8_t n = 0; n < kSwapTargetCount; ++n) opened[n].LastCopied = n;
    SwapList working = opened;
    working[1].LastCopied = 9;   // the sysop's number
    working[2].OnOffSwitch = 1;  // another field changed, LastCopied not
    working[3].LastCopied = 17;  // the sysop's number, the same as the run's
    SwapList now = opened;
    now[0].LastCopied = 5;  // runs moved targets 1 to 4
    now[1].LastCopied = 6;
    now[2].LastCopied = 7;
    now[3].LastCopied = 17;
    now[4].TargetFileName.Assign("OTHER");  // only LastCopied is taken from the file

    KeepDailyRuns(working, opened, now);

    SwapList expected = opened;
    expected[0].LastCopied = 5;
    expected[1].LastCopied = 9;
    expected[2].LastCopied = 7;
    expected[2].OnOffSwitch = 1;
    expected[3].LastCopied = 17;
    EXPECT_EQ(working, expected);
}

// A daily run while the editor is open (it rewrites JUBILO.SWP at the first key read, as the
// swapper does under its lock), then OK and Yes: the run's numbers stay for the targets whose
// Last Copied the sysop did not change; target 3's new number and target 1's switch are saved.
TEST_F(SwapEditorTest, SavingKeepsTheRotationOfARunMadeWhileTheEditorWasOpen) {
    SwapList opened{};
    for (uint8_t t : {1, 3, 5}) {
        opened[t - 1].TargetFileName.Assign("T" + std::to_string(t));
        opened[t - 1].OnOffSwitch = 1;
        opened[t - 1].SequenceType = 1;
        opened[t - 1].LastCopied = 1;
    }
    WriteFile(opened);
    SwapList afterRun = opened;
    for (uint8_t t : {1, 3, 5}) afterRun[t - 1].LastCopied = 2;
    bool ran = false;
    backend->onKeyRead = [&] {
        if (ran) return;
        ran = true;
        WriteFile(afterRun);
    };
    // Target 1: the switch toggled. Target 3: Last Copied 7. Then OK and Yes.
    Push({kKeyEnter, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter});
    Push({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, "7",
          kKeyEnter, kKeyEnd, kKeyEnter});
    Push({kKeyEnd, kKeyEnter, kKeyEnter});
    ReadsAllInput([this] { EditSwapDatabase(state); });

    SwapList expected = afterRun;
    expected[0].OnOffSwitch = 0;
    expected[2].LastCopied = 7;
    EXPECT_EQ(FileBytes(), Encoded(expected));
}

// The input ends (a hang-up) with "Saving New Data. Are you sure?" open: its default Yes is
// not taken, and JUBILO.SWP is not written.
TEST_F(SwapEditorTest, TheEndOfInputAtTheSaveQuestionWritesNothing) {
    WriteFile(BaseList());
    const ino_t before = Inode();
    WatchQuestions();
    // Target 3's switch toggled, DONE, OK.
    Push({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnd,
          kKeyEnter});
    EditSwapDatabase(state);
    EXPECT_EQ(questions, std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(FileBytes(), Encoded(BaseList()));
    EXPECT_EQ(Inode(), before);
}

// OK and Yes while a daily run holds the data folder: the save waits in its box; Esc goes back
// to the target list with the edit kept and nothing written; OK and Yes again wait until the
// run lets go, then the edit is saved with the run's rotation kept.
TEST_F(SwapEditorTest, OkWhileARunHoldsTheFolderWaitsAndEscKeepsTheEdits) {
    WriteFile(BaseList());
    const ino_t before = Inode();
    testlock::LockHolder run;
    ASSERT_TRUE(run.Took());
    SwapList afterRun = BaseList();
    afterRun[2].LastCopied = 3;
    int boxes = 0;
    bool inBox = false;
    std::vector<std::string> afterBox;  // the first screen read after each box
    backend->onKeyRead = [&] {
        const std::string text = backend->Text();
        const bool box = text.find(kSaveWaitLine) != std::string::npos;
        if (inBox && !box) afterBox.push_back(text);
        if (box && !inBox) {
            ++boxes;
            EXPECT_EQ(FileBytes(), Encoded(BaseList()));
            EXPECT_EQ(Inode(), before);
            if (boxes == 2) {
                WriteFile(afterRun);  // the run's rotation, as the run stores it
                run.Release();
            }
        }
        inBox = box;
    };
    // Target 3's switch toggled, OK, Yes; Esc in the box; target 3's menu looked at; OK, Yes.
    Push({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnd,
          kKeyEnter, kKeyEnter, kKeyEsc});
    Push({kKeyHome, kKeyDown, kKeyDown, kKeyEnter, kKeyEsc, kKeyEnd, kKeyEnter, kKeyEnter, 'x'});
    ReadsAllInput([this] { EditSwapDatabase(state); });
    EXPECT_EQ(boxes, 2);
    ASSERT_GE(afterBox.size(), 1u);
    EXPECT_NE(afterBox[0].find("Edit Target File Data"), std::string::npos) << afterBox[0];
    SwapList expected = afterRun;
    expected[2].OnOffSwitch = 0;
    EXPECT_EQ(FileBytes(), Encoded(expected));
    EXPECT_FALSE(platform::HoldsDataFolderLock());
}

// The editor opened without JUBILO.SWP while a run holds the folder (the run makes the file
// itself): it opens at once on an empty list, makes nothing and shows no box.
TEST_F(SwapEditorTest, OpeningWithoutTheFileWhileARunHoldsTheFolderMakesNothing) {
    testlock::LockHolder run;
    ASSERT_TRUE(run.Took());
    std::string first;
    backend->onKeyRead = [&] {
        if (first.empty()) first = backend->Text();
    };
    Push({kKeyEsc});
    ReadsAllInput([this] { EditSwapDatabase(state); });
    EXPECT_NE(first.find("Edit Target File Data"), std::string::npos) << first;
    EXPECT_EQ(first.find(kSaveWaitLine), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kSwapFileName));
}

}  // namespace

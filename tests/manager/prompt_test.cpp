// The editors' prompt box and their shared edit pattern, through the test backend.
#include "manager/prompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "manager/edit_session.h"
#include "platform/test_backend.h"
#include "tui/screen.h"

namespace {

TEST(PromptBox, LeftColumnRoundsHalvesAwayFromZero) {
    // The box is w + 6 wide: 28 columns from 26 for the swap editor's width 22; an odd width
    // (w = 31: 37 columns, 40 - 18.5) rounds up to 22.
    const std::pair<uint8_t, uint8_t> cases[] = {{22, 26}, {31, 22}, {51, 12}, {23, 26},
                                                 {21, 27}, {74, 0},  {13, 31}};
    for (const auto& [w, left] : cases) EXPECT_EQ(PromptBoxLeft(w), left) << int(w);
}

class PromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_unique<platform::TestBackend>(8);
        TheScreen().Colours = ColourScheme{};
        FillRect(1, 1, 80, 25, 0xB0, 0x07);
    }
    std::unique_ptr<platform::TestBackend> backend;
};

TEST_F(PromptTest, TheFieldIsEditedInTheBoxAndTheScreenComesBack) {
    ScreenImage before;
    SaveScreen(before);
    ShortString<8> name;
    name.Assign("OLD");
    backend->PushKey(kKeyEnd);
    backend->PushKey(kKeyBackspace);
    backend->PushKey(kKeyBackspace);
    backend->PushKey(kKeyBackspace);
    backend->PushText("welcome");
    backend->PushKey(kKeyEnter);
    KeyCode key = 0;
    PromptBox(22, "Enter Target File Name", name, 8, true, key);
    EXPECT_EQ(key, kKeyEnter);
    EXPECT_EQ(name.Text(), "WELCOME");
    ScreenImage after;
    SaveScreen(after);
    EXPECT_EQ(std::memcmp(before.bytes, after.bytes, sizeof before.bytes), 0) << "screen restored";
}

TEST_F(PromptTest, EscKeepsTheValue) {
    std::string text = "KEEP";
    backend->PushText("XY");
    backend->PushKey(kKeyEsc);
    KeyCode key = 0;
    PromptBox(31, "Enter Sysop Name", text, 30, false, key);
    EXPECT_EQ(key, kKeyEsc);
    EXPECT_EQ(text, "KEEP");
}

TEST_F(PromptTest, TheEditPatternAsksOnlyAfterAChangeAndRestoresOnEveryWayOutButOk) {
    struct Case {
        const char* way;
        bool changed;
        bool answer;   // to the question, when one is asked
        bool leaves;   // the editor leaves
        bool saved;    // OK called the save
        int expected;  // the data afterwards
    };
    // "unsaved": OK whose save could not be made (the data folder locked).
    const Case cases[] = {
        {"cancel", false, false, true, false, 2}, {"cancel", true, true, true, false, 1},
        {"cancel", true, false, false, false, 2}, {"ok", false, true, true, false, 2},
        {"ok", true, true, true, true, 2},        {"ok", true, false, true, false, 1},
        {"unsaved", true, true, false, true, 2},  {"unsaved", true, false, true, false, 1},
        {"escape", false, false, true, false, 2}, {"escape", true, true, true, false, 1},
        {"escape", true, false, false, false, 2},
    };
    for (const Case& c : cases) {
        int data = 1;
        EditSession<int> session(data);
        data = 2;
        if (c.changed) session.NoteChange();
        if (c.changed) {
            // The Yes/No menu: Up/Down move between Yes and No; Home is Yes, End is No.
            backend->PushKey(c.answer ? kKeyHome : kKeyEnd);
            backend->PushKey(kKeyEnter);
        }
        bool saved = false;
        bool leaves = true;
        const std::string way = c.way;
        if (way == "cancel") leaves = session.Cancel();
        if (way == "ok" || way == "unsaved") {
            leaves = session.Ok([&] {
                saved = true;
                return way == "ok";
            });
        }
        if (way == "escape") leaves = session.Escape();
        EXPECT_EQ(leaves, c.leaves) << c.way << c.changed << c.answer;
        EXPECT_EQ(saved, c.saved) << c.way << c.changed << c.answer;
        EXPECT_EQ(data, c.expected) << c.way << c.changed << c.answer;
    }
}

}  // namespace

// The configuration editor driven through the test backend: the form's items, what a typed
// value becomes when it is stored, the package menu, the change flag and the ways out.
#include "manager/config_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/config.h"
#include "manager/edit_session.h"
#include "manager/frame.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/manager/editor_fixture.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"

namespace {

using editortest::In;

// The configuration the tests start from: a file written by another program, with a lower
// case target path lacking its backslash, no source path, a graphic switch of 2, a package
// never chosen and non-zero reserved bytes.
ConfigRecord BaseConfig() {
    ConfigRecord c;
    c.SysopName.Assign("Test Sysop");
    c.BBSName.Assign("Test Board");
    c.TargetPath.Assign("c:\\disp");
    c.ArchiveFile.Assign("HOLISCRN.ZIP");
    c.AsciiFileType.Assign("BBS");
    c.AnsiFileType.Assign("SCR");
    c.GraphicFileType.Assign("RIP");
    c.GraphicSupport = 2;
    c.ClearScreenType = 0;
    for (size_t i = 0; i < c.ReservedA.size(); ++i) c.ReservedA[i] = static_cast<uint8_t>(i + 1);
    for (size_t i = 0; i < c.ReservedB.size(); ++i) c.ReservedB[i] = static_cast<uint8_t>(200 + i);
    return c;
}

std::vector<uint8_t> Encoded(const ConfigRecord& c) {
    std::vector<uint8_t> bytes(kConfigRecordSize);
    EncodeConfigRecord(c, bytes.data());
    return bytes;
}

std::vector<uint8_t> FileBytes() {
    return editortest::FileBytes(kConfigFileName);
}

class ConfigEditorTest : public editortest::EditorTest {
  protected:
    void SetUp() override {
        StartBoard(10);
        ResetBoard();
    }
    // The base configuration in memory and in JUBILO.INI.
    void ResetBoard() {
        state.Config = BaseConfig();
        const std::vector<uint8_t> bytes = Encoded(state.Config);
        std::ofstream(kConfigFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Records each question on the screen when a key is read, once for each time it shows.
    void WatchQuestions() {
        backend->onKeyRead = [this] {
            std::string seen;
            for (const char* q : {kCancelQuestion, kSaveQuestion, kEscapeQuestion}) {
                if (backend->Text().find(q) != std::string::npos) seen = q;
            }
            if (seen != last_) questions.push_back(seen);
            last_ = seen;
        };
    }
    // Runs the editor over the queued input and checks that it read all of it and no more:
    // the character queued last is still there when it returns.
    void RunEditor() {
        ReadsAllInput([this] { EditConfiguration(state); });
    }

    std::vector<std::string> questions;  // "" while none shows
    std::string last_;
};

TEST_F(ConfigEditorTest, TheFormShowsEveryValueWithItsLabelAndCentresCancelAndOk) {
    // A package never chosen shows as "Disabled", a graphic switch that is neither 0 nor 1 as
    // its number. The longest item (31 characters) sets the line and the centring; with the
    // title that makes a panel 35 wide centred on column 40 (columns 22 to 56), top on row 5.
    // clang-format off
    const std::vector<std::string> golden = {
        "╔[■]══════════════════════════════╗",
        "║      Configure JUBILO.INI       ║",
        "╠═════════════════════════════════╣",
        "║ Sysop Name:        Test Sysop   ║",
        "║ BBS Name:          Test Board   ║",
        "║ Source Path:                    ║",
        "║ Target Path:       c:\\disp      ║",
        "║ Archive File:      HOLISCRN.ZIP ║",
        "║ ASCII Screen:      BBS          ║",
        "║ ANSI Screen:       SCR          ║",
        "║ Graphic Screen:    RIP          ║",
        "║ Graphic Support:   2            ║",
        "║ Clear Screen Type: Disabled     ║",
        "║ ─────────────────────────────── ║",
        "║             CANCEL              ║",
        "║               OK                ║",
        "╚═════════════════════════════════╝",
    };
    // clang-format on
    std::vector<std::string> shown;
    int barRow = 0;
    backend->onKeyRead = [&] {
        if (!shown.empty()) return;
        for (int y = 5; y <= 21; ++y) shown.push_back(Span(y, 22, 56));
        for (int y = 8; y <= 20; ++y) {
            if (backend->AttrAt(24, y) == TheScreen().MenuColours.MenuBarColour &&
                backend->AttrAt(54, y) == TheScreen().MenuColours.MenuBarColour) {
                barRow = y;
            }
        }
    };
    backend->PushKey(kKeyEsc);
    RunEditor();
    EXPECT_EQ(shown, golden);
    EXPECT_EQ(barRow, 8) << "the form starts on its first item";
    EXPECT_EQ(Span(5, 21, 57), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░") << "the form is gone";
    EXPECT_EQ(state.MenuMaxRows, 14);
    EXPECT_EQ(state.Config.ClearScreenType, 1) << "the package is corrected in memory";
    EXPECT_EQ(FileBytes(), Encoded(BaseConfig())) << "leaving without a change writes nothing";
}

// A prompt opened over the form: the form closes as every menu does (nothing of it stays on
// the screen), the box is drawn over what the form covered, and the form comes back with the
// new value when the prompt closes. Between two waits for a key only what differs is there to
// send: the background the form covered and the box, then the form again.
TEST_F(ConfigEditorTest, APromptOverTheFormTakesTheFormsPlace) {
    std::vector<ScreenImage> frames;
    backend->onKeyRead = [&] {
        frames.emplace_back();
        SaveScreen(frames.back());
    };
    Push({kKeyEnter});  // Sysop Name
    backend->PushText("X");
    Push({kKeyEnter, kKeyEnd, kKeyUp, kKeyEnter, kKeyHome, kKeyEnter});  // CANCEL, Yes
    RunEditor();
    ASSERT_GE(frames.size(), 4u);
    const auto row = [](const ScreenImage& image, int y) {
        std::string text;
        for (int x = 0; x < 80; ++x) text += static_cast<char>(image.bytes[((y - 1) * 80 + x) * 2]);
        return text;
    };
    EXPECT_NE(row(frames[0], 8).find("Sysop Name:"), std::string::npos) << row(frames[0], 8);
    EXPECT_EQ(row(frames[1], 8).find("Sysop Name:"), std::string::npos) << "the form is gone";
    EXPECT_EQ(row(frames[1], 15).find(':'), std::string::npos) << row(frames[1], 15);
    EXPECT_NE(row(frames[3], 8).find("Sysop Name:        X   "), std::string::npos)
        << row(frames[3], 8);
}

// What a value typed into an item's prompt becomes in the record.
std::string Value(const ConfigRecord& c, int item) {
    switch (item) {
        case 1:
            return c.SysopName.Text();
        case 2:
            return c.BBSName.Text();
        case 3:
            return c.SourcePath.Text();
        case 4:
            return c.TargetPath.Text();
        case 5:
            return c.ArchiveFile.Text();
        case 6:
            return c.AsciiFileType.Text();
        case 7:
            return c.AnsiFileType.Text();
        default:
            return c.GraphicFileType.Text();
    }
}

TEST_F(ConfigEditorTest, TypedValuesAreStoredByTheirItemsRules) {
    const std::string path49 = "c:\\" + std::string(46, 'a');
    struct Case {
        int item;
        const char* typed;  // nullptr: the prompt is left with Esc
        std::string stored;
    };
    const Case cases[] = {
        {1, "test sysop", "test sysop"},  // names keep their case
        {2, "  My Board  ", "My Board"},
        {3, "c:\\bbs\\screens", "C:\\BBS\\SCREENS\\"},
        {3, "c:\\bbs\\", "C:\\BBS\\"},      // no second backslash
        {4, "  d:\\disp  ", "D:\\DISP\\"},  // blanks go before the test
        {4, path49.c_str(), "C:\\" + std::string(46, 'A') + "\\"},
        {4, "   ", "\\"},            // blanks only: the root
        {3, "", "\\"},               // Enter on the empty source path
        {4, nullptr, "c:\\disp\\"},  // Esc keeps the value, the backslash comes all the same
        {5, "holi scr.zip", "HOLISCR.ZIP"},
        {5, "holiscrn.zip", "HOLISCRN.ZIP"},
        {5, "a\\b/c d.zip", "ABCD.ZIP"},
        {6, ".bs", "BS"},
        {7, "a/\\", "A"},
        {8, "r p", "RP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + (c.typed ? c.typed : "Esc"));
        ResetBoard();
        Downs(c.item - 1);
        backend->PushKey(kKeyEnter);
        if (c.typed == nullptr) {
            backend->PushKey(kKeyEsc);
        } else {
            backend->PushText(c.typed);
            backend->PushKey(kKeyEnter);
        }
        Push({kKeyEnd, kKeyEnter, kKeyEnter});  // OK, and Yes to saving
        RunEditor();
        EXPECT_EQ(Value(state.Config, c.item), c.stored);
        if (c.item == 4 && c.typed == path49.c_str()) {
            EXPECT_EQ(state.Config.TargetPath.Length(), 50);
        }
        EXPECT_EQ(FileBytes(), Encoded(state.Config)) << "the stored values are saved";
    }
}

TEST_F(ConfigEditorTest, EveryWayOutButOkAndYesPutsTheRecordBackAndWritesNothing) {
    const std::string cancel = kCancelQuestion, save = kSaveQuestion, escape = kEscapeQuestion;
    struct Case {
        const char* name;
        std::vector<In> inputs;  // after the sysop's name was typed, unless noted
        bool change;             // the name is typed first
        std::vector<std::string> questions;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"CANCEL, Yes", {kKeyEnd, kKeyUp, kKeyEnter, kKeyHome, kKeyEnter}, true, {cancel}, false},
        {"CANCEL, No, then Esc, Yes",
         {kKeyEnd, kKeyUp, kKeyEnter, kKeyEnter, kKeyEsc, kKeyHome, kKeyEnter},
         true,
         {cancel, "", escape},
         false},
        {"OK, No", {kKeyEnd, kKeyEnter, kKeyEnd, kKeyEnter}, true, {save}, false},
        {"OK, Yes", {kKeyEnd, kKeyEnter, kKeyEnter}, true, {save}, true},
        {"OK, Esc takes Yes", {kKeyEnd, kKeyEnter, kKeyEsc}, true, {save}, true},
        {"Esc, Yes", {kKeyEsc, kKeyHome, kKeyEnter}, true, {escape}, false},
        {"Esc, No, then OK, Yes",
         {kKeyEsc, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter},
         true,
         {escape, "", save},
         true},
        {"Esc, Esc takes No, then CANCEL, Yes",
         {kKeyEsc, kKeyEsc, kKeyEnd, kKeyUp, kKeyEnter, kKeyHome, kKeyEnter},
         true,
         {escape, "", cancel},
         false},
        {"OK without a change", {kKeyEnd, kKeyEnter}, false, {}, false},
        {"CANCEL without a change", {kKeyEnd, kKeyUp, kKeyEnter}, false, {}, false},
        {"Esc without a change", {kKeyEsc}, false, {}, false},
        {"the separator does nothing",
         {kKeyEnd, kKeyUp, kKeyUp, kKeyEnter, kKeyEsc},
         false,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBoard();
        questions.clear();
        last_.clear();
        WatchQuestions();
        if (c.change) Push({kKeyEnter, "New Name", kKeyEnter});
        for (const In& in : c.inputs) Push({in});
        RunEditor();
        while (!questions.empty() && questions.back().empty()) questions.pop_back();
        if (!questions.empty() && questions.front().empty()) questions.erase(questions.begin());
        EXPECT_EQ(questions, c.questions);
        ConfigRecord expected = BaseConfig();
        expected.ClearScreenType = 1;  // corrected when the form opened; stays in memory
        if (c.saved) expected.SysopName.Assign("New Name");
        EXPECT_EQ(state.Config, expected);
        EXPECT_EQ(FileBytes(), c.saved ? Encoded(expected) : Encoded(BaseConfig()));
    }
}

TEST_F(ConfigEditorTest, EscInAPromptStillCountsAsAChange) {
    // Nothing but the package correction differs, and OK still asks and writes.
    WatchQuestions();
    Push({kKeyEnter, "typed", kKeyEsc, kKeyEnd, kKeyEnter, kKeyEnter});
    RunEditor();
    EXPECT_EQ(questions, (std::vector<std::string>{kSaveQuestion, ""}));
    ConfigRecord expected = BaseConfig();
    expected.ClearScreenType = 1;
    EXPECT_EQ(state.Config, expected);
    EXPECT_EQ(FileBytes(), Encoded(expected)) << "written, with the reserved bytes kept";
}

TEST_F(ConfigEditorTest, ThePackageMenuStartsOnTheCurrentPackageAndOnlyEnterChanges) {
    struct Case {
        std::vector<In> keys;  // in the package menu
        uint8_t stored;
    };
    const Case cases[] = {
        {{kKeyDown, kKeyEnter}, 4}, {{kKeyEnter}, 3},           {{kKeyEsc}, 3},
        {{kKeyDown, kKeyEsc}, 3},   {{kKeyHome, kKeyEnter}, 1}, {{kKeyEnd, kKeyEnter}, 11},
        {{"pc", kKeyEnter}, 5},  // the hot-key search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ResetBoard();
        state.Config.ClearScreenType = 3;
        Downs(9);
        backend->PushKey(kKeyEnter);
        for (const In& in : c.keys) Push({in});
        // The form again: Clear Screen Type shows the package; OK and Yes.
        Push({kKeyEnd, kKeyEnter, kKeyEnter});
        std::vector<std::string> menu;
        int barRow = 0;
        std::string formRow;
        int reads = 0;
        backend->onKeyRead = [&] {
            ++reads;
            if (reads == 11) {  // the package menu's first read
                for (int y = 5; y <= 19; ++y) menu.push_back(Span(y, 25, 54));
                for (int y = 8; y <= 18; ++y) {
                    if (backend->AttrAt(30, y) == TheScreen().MenuColours.MenuBarColour) barRow = y;
                }
            }
            if (reads == 11 + static_cast<int>(c.keys.size()) + 1 && formRow.empty()) {
                for (int y = 8; y <= 20; ++y) {
                    const std::string row = backend->RawRow(y);
                    if (row.find("Clear Screen Type: ") != std::string::npos) formRow = row;
                }
            }
        };
        RunEditor();
        EXPECT_EQ(state.Config.ClearScreenType, c.stored);
        EXPECT_EQ(barRow, 10) << "the menu starts on package 3";
        // clang-format off
        EXPECT_EQ(menu, (std::vector<std::string>{
            "╔[■]═════════════════════════╗",
            "║     Choose BBS Package     ║",
            "╠════════════════════════════╣",
            "║ Disabled                   ║",
            "║ Wildcat! 3.x   @CLS@       ║",
            "║ Renegade       %CL         ║",
            "║ ANSI Normal    ←[2J        ║",
            "║ PCBoard        @cls@       ║",
            "║ RBBS           {CS         ║",
            "║ Synchronet     ☺L          ║",
            "║ Mystic         |CL         ║",
            "║ WWIV           ♀           ║",
            "║ ENiGMA½        (own clear) ║",
            "║ Avatar         ♀           ║",
            "╚════════════════════════════╝",
        }));
        // clang-format on
        EXPECT_NE(formRow.find("Clear Screen Type: " + BBSPackageTable[c.stored]),
                  std::string::npos)
            << formRow;
    }
}

TEST_F(ConfigEditorTest, GraphicSupportTogglesAndAnyOtherValueBecomesNo) {
    std::vector<std::string> shown;
    backend->onKeyRead = [&] {
        for (int y = 8; y <= 20; ++y) {
            const std::string row = backend->RawRow(y);
            const size_t at = row.find("Graphic Support:   ");
            if (at != std::string::npos) shown.push_back(row.substr(at + 19, 3));
        }
    };
    Downs(8);
    Push({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnd, kKeyEnter, kKeyEnter});
    RunEditor();
    EXPECT_EQ(state.Config.GraphicSupport, 0);
    // The shows at each read: before the toggles, after each one, then while moving to OK.
    const std::vector<std::string> expected = {"2  ", "2  ", "2  ", "2  ", "2  ", "2  ", "2  ",
                                               "2  ", "2  ", "No ", "Yes", "No ", "No "};
    EXPECT_EQ(shown, expected);
}

}  // namespace

// Key reading, the mouse queue, tones and the message boxes through the test backend.
#include "tui/messages.h"

#include <gtest/gtest.h>

#include "codec/text.h"
#include "tui/screen.h"
#include "tui/startup.h"

#include <cstring>
#include "platform/runtime.h"
#include "platform/test_backend.h"

namespace {

// Brings the library to the same state before each test. The backend is a member, so it exists
// before SetUp starts the library and outlives TearDown, which drops the exit actions so that none
// carries over to the next test.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearExitActions();
        TheScreen().MessageColours = MessageColourSet{0x70, 0x0F, 0x78};
        StartLibrary(true);
    }
    void TearDown() override { platform::ClearExitActions(); }
    platform::TestBackend backend;
};

struct KeyCase {
    uint16_t bios;
    KeyCode key;
    bool extended;
};

// A printable character loses its scan code, so 0x1E61 becomes 0x0061, while control characters
// such as Esc keep the whole word. A low byte of 0x00 or 0xE0 marks an extended key. Keypad Enter
// is the one word rewritten to another key's.
TEST_F(MessagesTest, ReadKeyNormalisesTheKeystrokeWord) {
    const KeyCase cases[] = {
        {0x1E61, 0x0061, false},  // a
        {0x3920, 0x0020, false},  // blank
        {0x48E0, 0x48E0, true},   // grey Up
        {0x4800, 0x4800, true},   // keypad Up
        {0x011B, 0x011B, false},  // Esc
        {0x1C0D, 0x1C0D, false},  // Enter
        {0xE00D, 0x1C0D, false},  // keypad Enter
        {0x1C0A, 0x1C0A, false},  // Ctrl-Enter
        {0x0E08, 0x0E08, false},  // Backspace
        {0x3B00, 0x3B00, true},   // F1
        {0x2E03, 0x2E03, false},  // Ctrl-C
        {0x1E00, 0x1E00, true},   // Alt-A
    };
    for (const auto& c : cases) backend.PushKey(c.bios);
    for (const auto& c : cases) {
        EXPECT_EQ(ReadKey(), c.key) << std::hex << c.bios;
        EXPECT_EQ(TheInput().ExtendedKey, c.extended) << std::hex << c.bios;
    }
}

TEST_F(MessagesTest, TheMouseReadersKeyReadSkipsTheEnterRule) {
    backend.PushKey(0xE00D);
    EXPECT_EQ(WaitForInput(), 0xE00D);
    EXPECT_FALSE(TheInput().MouseEventReady);
}

TEST_F(MessagesTest, ReadKeyAnswersEscOnceInputHasEnded) {
    // Nothing is queued, yet KeyPressed says yes: a loop that polls it before reading gets on to
    // the Esc instead of polling for good.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), kKeyEsc);
    EXPECT_EQ(backend.endOfInputReads, 1u);
}

TEST_F(MessagesTest, EnhancedKeyboardIsDetected) { EXPECT_TRUE(TheInput().EnhancedKeyboard); }

TEST_F(MessagesTest, AClickIsReportedOnTheReleaseEvent) {
    ASSERT_TRUE(TheInput().MousePresent);
    // This queues a press and a release, and each ends one wait with 0. The flag tells such a 0
    // from a key.
    backend.PushLeftClick(12, 7);
    EXPECT_EQ(WaitForInput(), 0);
    EXPECT_TRUE(TheInput().MouseEventReady);
    EXPECT_TRUE(TheInput().CurrentMouseEvent.leftDown);
    EXPECT_FALSE(TheInput().CurrentMouseEvent.leftClick);
    EXPECT_EQ(TheInput().CurrentMouseEvent.column, 12);
    EXPECT_EQ(TheInput().CurrentMouseEvent.row, 7);
    EXPECT_EQ(WaitForInput(), 0);
    EXPECT_TRUE(TheInput().CurrentMouseEvent.leftClick);
    EXPECT_FALSE(TheInput().CurrentMouseEvent.leftDown);
    // With the queue empty the call fails and also clears the current event, so column 12 does not
    // linger.
    EXPECT_FALSE(TakeMouseEvent());
    EXPECT_EQ(TheInput().CurrentMouseEvent.column, 0);
}

TEST_F(MessagesTest, BothButtonsMakeTheirOwnClick) {
    // Button mask 3 is both buttons. The release has mask 0 and names no button, so the kind of
    // click must follow from the press before it.
    MouseEventHandler(3, 0, 0);
    MouseEventHandler(0, 0, 0);
    ASSERT_TRUE(TakeMouseEvent());
    EXPECT_TRUE(TheInput().CurrentMouseEvent.bothDown);
    EXPECT_FALSE(TheInput().CurrentMouseEvent.leftDown);
    ASSERT_TRUE(TakeMouseEvent());
    EXPECT_TRUE(TheInput().CurrentMouseEvent.bothClick);
    EXPECT_FALSE(TheInput().CurrentMouseEvent.leftClick);
}

TEST_F(MessagesTest, AFullQueueKeepsTheOldest99) {
    // The handler gets pixels, 8 to a column, so step i lands in column i + 1. Of columns 1 to 101
    // the last two, 100 and 101, find the queue full and are dropped.
    for (int i = 0; i < 101; ++i) MouseEventHandler(0, static_cast<uint16_t>(i * 8), 0);
    for (int i = 0; i < 99; ++i) {
        ASSERT_TRUE(TakeMouseEvent()) << i;
        EXPECT_EQ(TheInput().CurrentMouseEvent.column, i + 1);
    }
    EXPECT_FALSE(TakeMouseEvent());
    // After the queue drained, events are stored again.
    MouseEventHandler(0, 8 * 5, 0);
    ASSERT_TRUE(TakeMouseEvent());
    EXPECT_EQ(TheInput().CurrentMouseEvent.column, 6);
}

TEST_F(MessagesTest, TheQueueWrapsAround) {
    // Three rounds pass 180 events through a queue that holds 99, so its places must be used
    // again. Draining after each 60 keeps it from filling up.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 60; ++i) MouseEventHandler(0, static_cast<uint16_t>(i * 8), 0);
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(TakeMouseEvent());
            EXPECT_EQ(TheInput().CurrentMouseEvent.column, i + 1);
        }
        EXPECT_FALSE(TakeMouseEvent());
    }
}

TEST_F(MessagesTest, TonesOfBeepAndClick) {
    Beep();
    Click();
    ASSERT_EQ(backend.tones.size(), 2u);
    EXPECT_EQ(backend.tones[0].hz, 133u);
    EXPECT_EQ(backend.tones[0].ms, 100u);
    // The menu tests count clicks by this pitch and length, so a change here must be made there
    // too.
    EXPECT_EQ(backend.tones[1].hz, 355u);
    EXPECT_EQ(backend.tones[1].ms, 25u);
}

struct BoxCase {
    size_t length;
    int left, right;
};

TEST_F(MessagesTest, ShowMessageGeometryAndRestore) {
    SetMessageColours();
    // The box is 6 columns wider than the longer of the text and the 25-character prompt: 10
    // letters give 31 columns (25 to 55), 27 give 33 (24 to 56), and 74 take up all 80.
    for (const BoxCase c : {BoxCase{10, 25, 55}, {26, 25, 56}, {27, 24, 56}, {74, 1, 80}}) {
        FillRect(1, 1, 80, 25, 0xB1, 0x13);
        ScreenImage before;
        SaveScreen(before);
        const std::string text(c.length, 'M');
        // The box is gone when ShowMessage returns, so it has to be looked at from inside its key
        // read.
        backend.onKeyRead = [&] {
            EXPECT_EQ(backend.CharAt(c.left, 9), 0xC9) << c.length;
            EXPECT_EQ(backend.CharAt(c.right, 12), 0xBC) << c.length;
            EXPECT_EQ(backend.AttrAt(c.left, 9), 0x4F);
            EXPECT_NE(backend.Row(10).find(text), std::string::npos);
            EXPECT_NE(backend.Row(11).find("press any key to continue"), std::string::npos);
            EXPECT_EQ(backend.AttrAt(40, 11), 0x47);
        };
        backend.PushKey('x');
        backend.tones.clear();
        ShowMessage(text);
        ASSERT_EQ(backend.tones.size(), 1u);
        EXPECT_EQ(backend.tones[0].hz, 133u);
        ScreenImage after;
        SaveScreen(after);
        EXPECT_EQ(0, std::memcmp(before.bytes, after.bytes, sizeof before.bytes)) << c.length;
    }
}

// F1 in a menu or a field: the keys the screen set, in a message box that any key closes and
// that leaves the screen as it was; the read then goes on. Without keys set F1 is a key.
TEST_F(MessagesTest, F1ShowsTheScreensKeysWhereItSetThem) {
    SetMessageColours();
    FillRect(1, 1, 80, 25, 0xB1, 0x13);
    ScreenImage before;
    SaveScreen(before);
    backend.PushKey(0x3B00);
    EXPECT_EQ(ReadInputKey(false), kKeyF1);

    const KeyHelp help{"Main menu", {"Enter opens the item", "", "Esc leaves"}};
    for (const bool mouse : {false, true}) {
        ScreenKeys shown(help);
        int reads = 0;
        backend.onKeyRead = [&] {
            if (++reads != 2) return;  // the read of the box
            const std::string screen = backend.Text();
            // The message box's geometry, a row more for each line: (25, 8) to (55, 14).
            EXPECT_EQ(backend.RawRow(8).substr(0, 25), std::string(24, '\xB1') + "\xC9") << screen;
            EXPECT_NE(backend.Row(9).find("Main menu"), std::string::npos) << screen;
            EXPECT_NE(backend.Row(10).find("Enter opens the item"), std::string::npos) << screen;
            EXPECT_NE(backend.Row(12).find("Esc leaves"), std::string::npos) << screen;
            EXPECT_NE(backend.Row(13).find("press any key to continue"), std::string::npos);
            EXPECT_EQ(backend.AttrAt(40, 13), 0x47);
            EXPECT_EQ(backend.CharAt(55, 14), 0xBC) << screen;
        };
        // Three reads follow: this F1 opens the box, the next closes it without reaching the
        // caller, and Enter is what ReadInputKey returns.
        backend.PushKey(0x3B00);
        backend.PushKey(0x3B00);  // closes the box, as any key does
        backend.PushKey(0x1C0D);
        EXPECT_EQ(ReadInputKey(mouse), kKeyEnter) << mouse;
        EXPECT_EQ(reads, 3) << mouse;
        // The hook refers to reads, which ends with this round, and the F1 read after the loop
        // would still call it.
        backend.onKeyRead = nullptr;
        ScreenImage after;
        SaveScreen(after);
        EXPECT_EQ(0, std::memcmp(before.bytes, after.bytes, sizeof before.bytes)) << mouse;
    }
    // Its keys go with the screen.
    backend.PushKey(0x3B00);
    EXPECT_EQ(ReadInputKey(false), kKeyF1);
}

TEST_F(MessagesTest, ShowIoErrorTextsAndTheAbortKey) {
    backend.onKeyRead = [&] {
        EXPECT_EQ(backend.CharAt(18, 10), 0xC9);
        EXPECT_EQ(backend.CharAt(63, 13), 0xBC);
        // RawRow counts from 0, so this is columns 20 to 61: the 46-column box less its frame and
        // one blank on either side.
        EXPECT_EQ(backend.RawRow(11).substr(19, 42), Center("Disk is write-protected!", 42));
        EXPECT_EQ(backend.RawRow(12).substr(19, 42),
                  Center("press any key to continue - esc to abort", 42));
        EXPECT_EQ(backend.AttrAt(18, 14), 0x07);  // under the shadow's start: untouched
        EXPECT_EQ(backend.AttrAt(64, 14), 0x08);
    };
    backend.PushKey(0x011B);
    KeyCode key = 0;
    ShowIoError(150, key);
    EXPECT_EQ(key, kKeyEsc);
    EXPECT_EQ(backend.Text(), "");
}

TEST(IoErrorTexts, KnownAndUnknownNumbers) {
    EXPECT_EQ(IoErrorText(2), "File Not Found!");
    EXPECT_EQ(IoErrorText(160), "Printer not responding. Please check!");
    EXPECT_EQ(IoErrorText(200), "#200 Error Occured!");
    EXPECT_EQ(IoErrorText(0), "# Error Occured!");
    // The number is shown as an unsigned 16-bit value, so -1 reads 65535, while 0 leaves only the
    // sign.
    EXPECT_EQ(IoErrorText(-1), "#65535 Error Occured!");
}

}  // namespace

// The key reader, the mouse reader and its event queue, tones, and the message boxes.
#include "tui/messages.h"

#include <cmath>

#include "codec/text.h"
#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/runtime.h"
#include "tui/screen.h"

namespace {

InputState g_input;

uint16_t NormaliseKey(uint16_t word, bool enterRule) {
    const uint8_t ch = word & 0xFF;
    if (ch >= 0x20 && ch <= 0x7E) word = ch;
    g_input.ExtendedKey = (word >> 8) != 0;
    if (ch >= 0x01 && ch <= 0x1F) g_input.ExtendedKey = false;
    if (enterRule && ch == 0x0D) word = static_cast<uint16_t>(0x1C00 | ch);
    return word;
}

// The mouse reader's own key read: pointer shown, no Enter rule.
KeyCode MouseReaderKey() {
    MouseShow();
    const KeyCode key = NormaliseKey(platform::BiosReadKeystroke(), false);
    MouseHide();
    return key;
}

uint16_t NextIndex(uint16_t i) { return i == kMouseQueueSize ? 1 : static_cast<uint16_t>(i + 1); }

void ResetMouseAtExit() {
    uint8_t buttons = 0;
    platform::MouseReset(buttons);
}

// Button rule: down while the state is exactly Mask; the click comes on the first event after.
void TrackButton(uint16_t state, uint16_t mask, bool& down, bool& click) {
    if (state == mask) {
        down = true;
        click = false;
    } else {
        click = down;
        down = false;
    }
}

}  // namespace

InputState& TheInput() { return g_input; }

KeyCode ReadKey() { return NormaliseKey(platform::BiosReadKeystroke(), true); }

bool KeyPressed() { return platform::BiosKeystrokeWaiting(); }

bool InputEnded() { return platform::InputHasEnded(); }

void StartKeyboard() {
    platform::BiosDataArea& bios = platform::BiosData();
    g_input.EnhancedKeyboard = false;
    if ((platform::BiosExtendedShiftState() & 0xFF) == bios.shiftFlags) {
        bios.shiftFlags ^= 0x20;
        g_input.EnhancedKeyboard = (platform::BiosExtendedShiftState() & 0xFF) == bios.shiftFlags;
        bios.shiftFlags ^= 0x20;
    }
}

void StartMouse() {
    InputState& input = g_input;
    input.TheMouseQueue = MouseQueue{};
    input.CurrentMouseEvent = MouseEvent{};
    input.LastStoredEvent = MouseEvent{};
    input.MouseEventReady = false;
    input.MousePointerVisible = false;
    input.MousePresent = false;
    input.MousePresent = platform::MouseReset(input.MouseButtons);
    if (!input.MousePresent) return;
    platform::InstallExitAction(ResetMouseAtExit);
    platform::MouseSetHandler(input.MouseButtons == 3 ? 0x7F : 0x1F, MouseEventHandler);
}

void MouseEventHandler(uint16_t buttons, uint16_t x, uint16_t y) {
    MouseEvent& e = g_input.LastStoredEvent;
    if (TheScreen().Display.GraphicsMode) {
        e.column = x;
        e.row = y;
    } else {
        e.column = static_cast<uint16_t>(x / 8 + 1);
        e.row = static_cast<uint16_t>(y / 8 + 1);
    }
    TrackButton(buttons, 1, e.leftDown, e.leftClick);
    TrackButton(buttons, 2, e.rightDown, e.rightClick);
    TrackButton(buttons, 3, e.bothDown, e.bothClick);
    MouseQueue& q = g_input.TheMouseQueue;
    q.entries[q.writeIndex - 1] = e;
    q.writeIndex = NextIndex(q.writeIndex);
    if (q.writeIndex == q.readIndex) {
        // Full: the entry just stored stays unreadable and the next event overwrites it.
        q.writeIndex = q.writeIndex == 1 ? kMouseQueueSize : static_cast<uint16_t>(q.writeIndex - 1);
    }
}

bool TakeMouseEvent() {
    MouseQueue& q = g_input.TheMouseQueue;
    if (q.readIndex == q.writeIndex) {
        g_input.CurrentMouseEvent = MouseEvent{};
        return false;
    }
    g_input.CurrentMouseEvent = q.entries[q.readIndex - 1];
    q.readIndex = NextIndex(q.readIndex);
    return true;
}

void MouseShow() {
    if (!g_input.MousePresent || g_input.MousePointerVisible) return;
    platform::MouseShowPointer();
    g_input.MousePointerVisible = true;
}

void MouseHide() {
    if (!g_input.MousePresent || !g_input.MousePointerVisible) return;
    platform::MouseHidePointer();
    g_input.MousePointerVisible = false;
}

void SetMouseTextPointer() {
    if (g_input.MousePresent && !TheScreen().Display.GraphicsMode) {
        platform::MouseSetTextPointer(0xFF00, 0x0004);
    }
}

KeyCode WaitForInput() {
    MouseShow();
    g_input.MouseEventReady = false;
    KeyCode key = 0;
    for (;;) {
        if (KeyPressed()) {
            key = MouseReaderKey();
            break;
        }
        if (TakeMouseEvent()) {
            g_input.MouseEventReady = true;
            break;
        }
        platform::WaitForActivity();
    }
    MouseHide();
    return key;
}

void Beep() { platform::SpeakerTone(133, 100); }

void Click() { platform::SpeakerTone(355, 25); }

void SetMessageColours() {
    TextScreenState& screen = TheScreen();
    if (!screen.Display.ColourDisplay) return;
    screen.MessageColours = MessageColourSet{0x4F, 0x0F, 0x47};
}

namespace {

// A two-line message box centred on the text: the text, then the prompt below it.
void DrawMessageBox(uint8_t top, uint8_t minWidth, const std::string& fullText,
                    const std::string& prompt) {
    const std::string text = fullText.substr(0, 74);  // the widest box that fits the screen
    const int w = text.size() > minWidth ? static_cast<int>(text.size()) : minWidth;
    const int half = static_cast<int>(std::lround(w / 2.0));
    const int left = 38 - half;
    const int right = left + w + 5;
    const MessageColourSet& c = TheScreen().MessageColours;
    DrawBox(static_cast<uint8_t>(left), top, static_cast<uint8_t>(right),
            static_cast<uint8_t>(top + 3), c.MsgBoxColour, 0, true);
    const uint8_t width = static_cast<uint8_t>(right - left - 3);
    WriteAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(top + 1), width,
            Center(text, width), c.MsgTextColour);
    WriteAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(top + 2), width,
            Center(prompt, width), c.MsgPromptColour);
}

}  // namespace

void ShowMessage(const std::string& text) {
    ScreenImage saved;
    SaveScreen(saved);
    Beep();
    DrawMessageBox(9, 25, text, "press any key to continue");
    ReadKey();
    RestoreScreen(saved);
}

void DrawNotice(const std::string& text, const std::string& prompt) {
    DrawMessageBox(9, 25, text, prompt);
}

void ShowIoError(int16_t code, KeyCode& key) {
    const std::string text = IoErrorText(code);
    ScreenImage saved;
    SaveScreen(saved);
    Beep();
    DrawMessageBox(10, 40, text, "press any key to continue - esc to abort");
    key = ReadKey();
    RestoreScreen(saved);
}

void ShowFileError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

ScreenKeys::ScreenKeys(const KeyHelp& help) : previous_(g_input.ShownKeys) {
    g_input.ShownKeys = &help;
}

ScreenKeys::~ScreenKeys() {
    g_input.ShownKeys = previous_;
}

KeyCode ReadInputKey(bool withMouse) {
    for (;;) {
        const KeyCode key = withMouse ? WaitForInput() : ReadKey();
        if (key != kKeyF1 || g_input.ShownKeys == nullptr) return key;
        ShowKeyHelp(*g_input.ShownKeys);
    }
}

void ShowKeyHelp(const KeyHelp& help) {
    constexpr size_t kMostLines = 20;
    constexpr size_t kWidest = 64;
    const size_t count = help.lines.size() < kMostLines ? help.lines.size() : kMostLines;
    size_t w = 25;
    if (help.title.size() > w) w = help.title.size();
    for (size_t i = 0; i < count; ++i)
        if (help.lines[i].size() > w) w = help.lines[i].size();
    if (w > kWidest) w = kWidest;
    // The geometry of the message box, grown by a row for each line.
    const int half = static_cast<int>(std::lround(static_cast<double>(w) / 2.0));
    const int left = 38 - half;
    const int right = left + static_cast<int>(w) + 5;
    const int top = 9 - static_cast<int>(count) / 2 < 1 ? 1 : 9 - static_cast<int>(count) / 2;
    const int bottom = top + static_cast<int>(count) + 3;
    ScreenImage saved;
    SaveScreen(saved);
    const MessageColourSet& c = TheScreen().MessageColours;
    DrawBox(static_cast<uint8_t>(left), static_cast<uint8_t>(top), static_cast<uint8_t>(right),
            static_cast<uint8_t>(bottom), c.MsgBoxColour, 0, true);
    const uint8_t width = static_cast<uint8_t>(right - left - 3);
    const auto x = static_cast<uint8_t>(left + 2);
    WriteAt(x, static_cast<uint8_t>(top + 1), width, Center(help.title.substr(0, width), width),
            c.MsgTextColour);
    for (size_t i = 0; i < count; ++i) {
        WriteAt(x, static_cast<uint8_t>(top + 2 + i), width,
                PadRight(help.lines[i].substr(0, width), width), c.MsgTextColour);
    }
    WriteAt(x, static_cast<uint8_t>(bottom - 1), width, Center("press any key to continue", width),
            c.MsgPromptColour);
    ReadKey();
    RestoreScreen(saved);
}


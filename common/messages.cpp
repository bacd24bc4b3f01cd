// The key reader, the mouse reader and its event queue, tones, and the message boxes.
#include "common/messages.h"

#include <cmath>

#include "common/screen.h"
#include "common/text.h"
#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/runtime.h"

// Set anew by each key read, so it describes the last key only; test it before reading another.
bool ExtendedKey = false;
bool EnhancedKeyboard = false;

bool MousePresent = false;
uint8_t MouseButtons = 0;
bool MousePointerVisible = false;
// A ring whose indexes run from 1 to kMouseQueueSize. Equal indexes mean empty, so one entry stays
// out of use and at most kMouseQueueSize - 1 events wait.
MouseQueue TheMouseQueue;
MouseEvent CurrentMouseEvent;
bool MouseEventReady = false;

// These defaults hold until SetMessageColours finds a colour display.
uint8_t MsgBoxColour = 0x70;
uint8_t MsgTextColour = 0x0F;
uint8_t MsgPromptColour = 0x78;

namespace {

// The last event the handler stored: the button history that turns a release into a click.
MouseEvent g_lastEvent;

// The word carries the scan code in its high byte and the character in its low byte. A printable
// character loses its scan code, so 0x1E61 becomes 0x61, while a key without a character, such as
// 0x3B00, keeps its word and sets ExtendedKey.
uint16_t NormaliseKey(uint16_t word, bool enterRule) {
    const uint8_t ch = word & 0xFF;
    if (ch >= 0x20 && ch <= 0x7E) word = ch;
    ExtendedKey = (word >> 8) != 0;
    // Control characters keep their scan code in the word, which the line above would take for an
    // extended key.
    if (ch >= 0x01 && ch <= 0x1F) ExtendedKey = false;
    // Each key that gives character 0x0D comes out as 0x1C0D, whatever scan code it had, so
    // callers compare with one Enter.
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

// Indexes count from 1, so the step behind the last entry is 1, and array accesses subtract 1.
uint16_t NextIndex(uint16_t i) { return i == kMouseQueueSize ? 1 : static_cast<uint16_t>(i + 1); }

void ResetMouseAtExit() {
    uint8_t buttons = 0;
    platform::MouseReset(buttons);
}

// Button rule: down while the state is exactly Mask; the click comes on the first event after.
void TrackButton(uint16_t state, uint16_t mask, bool& down, bool& click) {
    // For mask 1 the states 1, 0, 0 give down, then click, then neither. A change from 1 to 3 also
    // ends the left button's down state and gives its click, because the state must equal Mask
    // exactly.
    if (state == mask) {
        down = true;
        click = false;
    } else {
        // The click must be taken from the down flag before that flag is cleared.
        click = down;
        down = false;
    }
}

}  // namespace

KeyCode ReadKey() { return NormaliseKey(platform::BiosReadKeystroke(), true); }

bool KeyPressed() { return platform::BiosKeystrokeWaiting(); }

bool InputEnded() { return platform::InputHasEnded(); }

// Tells whether the extended shift service works by changing a bit in the BIOS flags and asking
// again. If the answer follows the change, the service reads those flags; a mere chance match on
// the first call would not follow.
void StartKeyboard() {
    platform::BiosDataArea& bios = platform::BiosData();
    EnhancedKeyboard = false;
    if ((platform::BiosExtendedShiftState() & 0xFF) == bios.shiftFlags) {
        bios.shiftFlags ^= 0x20;
        EnhancedKeyboard = (platform::BiosExtendedShiftState() & 0xFF) == bios.shiftFlags;
        // The second flip puts the bit back, so the keyboard state is left as it was found.
        bios.shiftFlags ^= 0x20;
    }
}

void StartMouse() {
    // The queue and the button history are cleared before the handler is installed, because the
    // handler writes to both as soon as events arrive.
    TheMouseQueue = MouseQueue{};
    CurrentMouseEvent = MouseEvent{};
    g_lastEvent = MouseEvent{};
    MouseEventReady = false;
    MousePointerVisible = false;
    MousePresent = false;
    MousePresent = platform::MouseReset(MouseButtons);
    // Without a mouse no handler or exit action is installed, and MousePresent stays false, which
    // turns MouseShow, MouseHide and SetMouseTextPointer into calls that do nothing.
    if (!MousePresent) return;
    platform::InstallExitAction(ResetMouseAtExit);
    platform::MouseSetHandler(MouseButtons == 3 ? 0x7F : 0x1F, MouseEventHandler);
}

void MouseEventHandler(uint16_t buttons, uint16_t x, uint16_t y) {
    // The event is built in g_lastEvent itself, so the down flags of the event before are still
    // there for TrackButton; the queue gets a copy.
    MouseEvent& e = g_lastEvent;
    if (TheDisplay.GraphicsMode) {
        e.column = x;
        e.row = y;
    } else {
        // In text mode the position becomes a character cell counted from 1: x 0 to 7 is column 1,
        // and x 632 is column 80.
        e.column = static_cast<uint16_t>(x / 8 + 1);
        e.row = static_cast<uint16_t>(y / 8 + 1);
    }
    // All three trackers see each event. State 3 matches only the last one, so with both buttons
    // held neither the left nor the right one counts as down.
    TrackButton(buttons, 1, e.leftDown, e.leftClick);
    TrackButton(buttons, 2, e.rightDown, e.rightClick);
    TrackButton(buttons, 3, e.bothDown, e.bothClick);
    MouseQueue& q = TheMouseQueue;
    q.entries[q.writeIndex - 1] = e;
    q.writeIndex = NextIndex(q.writeIndex);
    // With the read index at 5 and the write index at 4, the entry goes into 4 and the write index
    // reaches 5, which would read as empty and lose the whole queue. Stepping back to 4 gives up
    // just the newest event; its button state stays in g_lastEvent.
    if (q.writeIndex == q.readIndex) {
        // Full: the entry just stored stays unreadable and the next event overwrites it.
        q.writeIndex = q.writeIndex == 1 ? kMouseQueueSize : static_cast<uint16_t>(q.writeIndex - 1);
    }
}

bool TakeMouseEvent() {
    MouseQueue& q = TheMouseQueue;
    if (q.readIndex == q.writeIndex) {
        // The current event is cleared so that a click taken earlier is not seen a second time.
        CurrentMouseEvent = MouseEvent{};
        return false;
    }
    CurrentMouseEvent = q.entries[q.readIndex - 1];
    q.readIndex = NextIndex(q.readIndex);
    return true;
}

void MouseShow() {
    // The flag makes repeated calls harmless: the platform gets one show for each hide, however
    // the callers nest them.
    if (!MousePresent || MousePointerVisible) return;
    platform::MouseShowPointer();
    MousePointerVisible = true;
}

void MouseHide() {
    if (!MousePresent || !MousePointerVisible) return;
    platform::MouseHidePointer();
    MousePointerVisible = false;
}

void SetMouseTextPointer() {
    if (MousePresent && !TheDisplay.GraphicsMode) platform::MouseSetTextPointer(0xFF00, 0x0004);
}

// Waits for a key or a mouse event. A mouse event returns 0 with MouseEventReady set and the event
// in CurrentMouseEvent; a key leaves MouseEventReady false.
KeyCode WaitForInput() {
    MouseShow();
    MouseEventReady = false;
    KeyCode key = 0;
    for (;;) {
        // Keys are looked at first, so a waiting key wins and the queued mouse events stay for
        // later calls.
        if (KeyPressed()) {
            key = MouseReaderKey();
            break;
        }
        if (TakeMouseEvent()) {
            MouseEventReady = true;
            break;
        }
        platform::WaitForActivity();
    }
    // The pointer is hidden again on both ways out, so callers can draw without it on the screen.
    MouseHide();
    return key;
}

void Beep() { platform::SpeakerTone(133, 100); }

void Click() { platform::SpeakerTone(355, 25); }

void SetMessageColours() {
    // TheDisplay must be filled in before this call; on a display without colour the defaults
    // stay.
    if (!TheDisplay.ColourDisplay) return;
    MsgBoxColour = 0x4F;
    MsgTextColour = 0x0F;
    MsgPromptColour = 0x47;
}

std::string IoErrorText(int code) {
    switch (code) {
        case 1: return "Invalid Function Number!";
        case 2: return "File Not Found!";
        case 3: return "Path Not Found!";
        case 4: return "Too Many Open Files!";
        case 5: return "File Access Denied!";
        case 6: return "Invalid File Handle!";
        case 12: return "Invalid File Access Code!";
        case 15: return "Invalid Drive Number!";
        case 16: return "Can Not Remove Current Directory!";
        case 17: return "Can Not Rename Across Drives!";
        case 100: return "Disk Read Error!";
        case 101: return "Disk Write Error!";
        case 102: return "File Not Assigned!";
        case 103: return "File Not Open!";
        case 104: return "File Not Open For Input!";
        case 105: return "File Not Open For Output!";
        case 106: return "Invalid Numeric Format!";
        case 150: return "Disk is write-protected!";
        case 151: return "Bad Drive Request Struct Length!";
        case 152: return "Drive Not Ready!";
        case 154: return "CRC Error In Data!";
        case 156: return "Disk Seek Error!";
        case 157: return "Unknown Media Type!";
        case 158: return "Sector Not Found!";
        case 159: return "Printer out of paper!";
        case 160: return "Printer not responding. Please check!";
        case 161: return "Device Read Fault!";
        case 162: return "Hardware Failure!";
        default: break;
    }
    const uint16_t word = static_cast<uint16_t>(code);
    // Num2Str takes its word from memory, low byte first. A negative code counts as its 16-bit
    // pattern, so -1 gives "#65535 Error Occured!".
    const uint8_t bytes[2] = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    std::string text = "#" + Num2Str(bytes, kWord) + " Error Occured!";
    return text.substr(0, 40);
}

namespace {

// A two-line message box centred on the text: the text, then the prompt below it.
void DrawMessageBox(uint8_t top, uint8_t minWidth, const std::string& fullText,
                    const std::string& prompt) {
    const std::string text = fullText.substr(0, 74);  // the widest box that fits the screen
    // The inner width is w + 2. A text of up to 25 characters with minimum 25 gives half 13, left
    // 25, right 55 and width 27; the longest text, 74, gives left 1 and right 80, the full screen
    // width.
    const int w = text.size() > minWidth ? static_cast<int>(text.size()) : minWidth;
    const int half = static_cast<int>(std::lround(w / 2.0));
    const int left = 38 - half;
    const int right = left + w + 5;
    DrawBox(static_cast<uint8_t>(left), top, static_cast<uint8_t>(right),
            static_cast<uint8_t>(top + 3), MsgBoxColour, 0, true);
    const uint8_t width = static_cast<uint8_t>(right - left - 3);
    WriteAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(top + 1), width,
            Center(text, width), MsgTextColour);
    // Center cuts a prompt that is wider than the box. The minimum widths 25 and 40 that
    // ShowMessage and ShowIoError pass are the lengths of their own prompts, which therefore fit.
    WriteAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(top + 2), width,
            Center(prompt, width), MsgPromptColour);
}

}  // namespace

void ShowMessage(const std::string& text) {
    ScreenImage saved;
    // The screen is saved before the box is drawn and put back after the key, which is dropped.
    SaveScreen(saved);
    Beep();
    DrawMessageBox(9, 25, text, "press any key to continue");
    ReadKey();
    RestoreScreen(saved);
}

void DrawNotice(const std::string& text, const std::string& prompt) {
    // Unlike ShowMessage this neither saves the screen nor waits, so the notice stays until the
    // caller draws over it or restores the screen.
    DrawMessageBox(9, 25, text, prompt);
}

void ShowIoError(int16_t code, KeyCode& key) {
    const std::string text = IoErrorText(code);
    ScreenImage saved;
    SaveScreen(saved);
    Beep();
    DrawMessageBox(10, 40, text, "press any key to continue - esc to abort");
    // The key goes back to the caller, who decides whether it was Esc and what to abort.
    key = ReadKey();
    RestoreScreen(saved);
}

namespace {

// The help of the innermost living ScreenKeys, or null when there is none. It is only pointed to,
// not owned.
const KeyHelp* g_screenKeys = nullptr;

}  // namespace

// The old pointer is kept before it is replaced, so screens can nest. Help is held by address and
// must outlive this object.
ScreenKeys::ScreenKeys(const KeyHelp& help) : previous_(g_screenKeys) {
    g_screenKeys = &help;
}

ScreenKeys::~ScreenKeys() {
    // Puts back the outer screen's help, which is right only when the objects end in the reverse
    // order of their making, as local variables do.
    g_screenKeys = previous_;
}

KeyCode ReadInputKey(bool withMouse) {
    for (;;) {
        const KeyCode key = withMouse ? WaitForInput() : ReadKey();
        // F1 goes to the caller only when no help is set; otherwise it shows the help and the wait
        // starts again. A mouse event comes back as 0, as from WaitForInput.
        if (key != kKeyF1 || g_screenKeys == nullptr) return key;
        ShowKeyHelp(*g_screenKeys);
    }
}

// Lines beyond the twentieth are not shown. Four lines with a longest of 30 give left 23, right
// 58, top 7 and bottom 14: the title in row 8, the lines in rows 9 to 12 and the prompt in row 13.
void ShowKeyHelp(const KeyHelp& help) {
    constexpr size_t kMostLines = 20;
    constexpr size_t kWidest = 64;
    const size_t count = help.lines.size() < kMostLines ? help.lines.size() : kMostLines;
    // The least width is the length of the prompt, so it fits even under short lines.
    size_t w = 25;
    if (help.title.size() > w) w = help.title.size();
    for (size_t i = 0; i < count; ++i)
        if (help.lines[i].size() > w) w = help.lines[i].size();
    if (w > kWidest) w = kWidest;
    // The geometry of the message box, grown by a row for each line.
    const int half = static_cast<int>(std::lround(static_cast<double>(w) / 2.0));
    const int left = 38 - half;
    const int right = left + static_cast<int>(w) + 5;
    // The box grows upwards by half its lines but stops at row 1: 20 lines would give -1, so top
    // is 1 and bottom 24.
    const int top = 9 - static_cast<int>(count) / 2 < 1 ? 1 : 9 - static_cast<int>(count) / 2;
    const int bottom = top + static_cast<int>(count) + 3;
    ScreenImage saved;
    SaveScreen(saved);
    DrawBox(static_cast<uint8_t>(left), static_cast<uint8_t>(top), static_cast<uint8_t>(right),
            static_cast<uint8_t>(bottom), MsgBoxColour, 0, true);
    const uint8_t width = static_cast<uint8_t>(right - left - 3);
    const auto x = static_cast<uint8_t>(left + 2);
    WriteAt(x, static_cast<uint8_t>(top + 1), width, Center(help.title.substr(0, width), width),
            MsgTextColour);
    for (size_t i = 0; i < count; ++i) {
        WriteAt(x, static_cast<uint8_t>(top + 2 + i), width,
                PadRight(help.lines[i].substr(0, width), width), MsgTextColour);
    }
    WriteAt(x, static_cast<uint8_t>(bottom - 1), width, Center("press any key to continue", width),
            MsgPromptColour);
    // This is the plain key read, not ReadInputKey, so F1 closes the help like any other key and
    // does not open it again on top of itself.
    ReadKey();
    RestoreScreen(saved);
}


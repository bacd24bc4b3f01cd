// Talking to the user outside menus and editors: the key reader, the mouse reader and its
// event queue, the two tones, the boxed message and the boxed file-error message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using KeyCode = uint16_t;

constexpr KeyCode kKeyEsc = 0x011B;
constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyCtrlEnter = 0x1C0A;
constexpr KeyCode kKeyBackspace = 0x0E08;
constexpr KeyCode kKeyUp = 0x48E0;
constexpr KeyCode kKeyDown = 0x50E0;
constexpr KeyCode kKeyLeft = 0x4BE0;
constexpr KeyCode kKeyRight = 0x4DE0;
constexpr KeyCode kKeyHome = 0x47E0;
constexpr KeyCode kKeyEnd = 0x4FE0;
constexpr KeyCode kKeyPageUp = 0x49E0;
constexpr KeyCode kKeyPageDown = 0x51E0;
constexpr KeyCode kKeyInsert = 0x52E0;
constexpr KeyCode kKeyDelete = 0x53E0;
constexpr KeyCode kKeyF1 = 0x3B00;

KeyCode ReadKey();
bool KeyPressed();
// True once the input has ended (a hang-up, or standard input at its end): every key read
// answers Esc from then on, typed by nobody, so nothing may be taken as confirmed.
bool InputEnded();

struct MouseEvent {
    uint16_t column = 0;
    uint16_t row = 0;
    bool leftClick = false;
    bool rightClick = false;
    bool bothClick = false;
    bool leftDown = false;
    bool rightDown = false;
    bool bothDown = false;
};

constexpr int kMouseQueueSize = 100;
struct MouseQueue {
    MouseEvent entries[kMouseQueueSize];
    uint16_t readIndex = 1;   // 1..100
    uint16_t writeIndex = 1;  // 1..100
};

struct KeyHelp;

// The keyboard and the mouse as the library holds them: a program has one terminal, so one
// state serves every screen of it. The key and mouse readers below keep it; menus and fields
// read what the last read left there.
struct InputState {
    // Set by every key read: true for function, cursor and Alt keys.
    bool ExtendedKey = false;
    // The keyboard start-up found the enhanced keyboard services.
    bool EnhancedKeyboard = false;
    bool MousePresent = false;
    uint8_t MouseButtons = 0;
    bool MousePointerVisible = false;
    MouseQueue TheMouseQueue;
    // The event taken last from the queue (all zero when it was empty), and whether
    // WaitForInput ended on it.
    MouseEvent CurrentMouseEvent;
    bool MouseEventReady = false;
    // The last event the handler stored: the button history that turns a release into a
    // click.
    MouseEvent LastStoredEvent;
    // The keys F1 shows (ScreenKeys); null where the screen has set none.
    const KeyHelp* ShownKeys = nullptr;
};
InputState& TheInput();

// Start-up of the mouse reader (manager and swapper).
void StartMouse();
// Start-up of the keyboard reader: detects the enhanced keyboard services.
void StartKeyboard();
// The mouse driver's event handler (called with the button state and the pixel position).
void MouseEventHandler(uint16_t buttons, uint16_t x, uint16_t y);
// Takes the oldest queued event into CurrentMouseEvent; false (and a zero event) when empty.
bool TakeMouseEvent();
void MouseShow();
void MouseHide();
// The manager's software text pointer (the diamond in the cell's own colours).
void SetMouseTextPointer();
// Waits for a key (its KeyCode) or a mouse event (0, with MouseEventReady and CurrentMouseEvent).
KeyCode WaitForInput();

void Beep();
void Click();

// The message colours of TheScreen take their colour values on a colour display.
void SetMessageColours();

// The file-error text of an error number (at most 40 characters).
std::string IoErrorText(int code);
// A boxed message with "press any key to continue"; waits for a key; restores the screen.
void ShowMessage(const std::string& text);
// A boxed file-error message; Key receives the key pressed (Esc asks to abort).
void ShowIoError(int16_t code, KeyCode& key);
// ShowIoError for a caller that does not ask for the key.
void ShowFileError(int code);
// A boxed message that waits for nothing: ShowMessage's box without its tone, with Prompt in
// place of "press any key to continue". The caller saves the screen first and puts it back.
void DrawNotice(const std::string& text, const std::string& prompt);

// The keys of the screen the user is on, which F1 shows in a box wherever a menu or a field
// reads a key (ReadInputKey): a title and lines of at most 64 characters (at most 20 lines).
struct KeyHelp {
    std::string title;
    std::vector<std::string> lines;
};
// Makes Help the keys F1 shows for as long as it lives; the keys shown before come back after.
class ScreenKeys {
  public:
    explicit ScreenKeys(const KeyHelp& help);
    ~ScreenKeys();
    ScreenKeys(const ScreenKeys&) = delete;
    ScreenKeys& operator=(const ScreenKeys&) = delete;

  private:
    const KeyHelp* previous_;
};
// A key for a menu or a field: read with WaitForInput (WithMouse) or ReadKey. F1, where a
// screen has set its keys, shows them (ShowKeyHelp) and the read goes on; without keys set F1
// is returned as any key.
KeyCode ReadInputKey(bool withMouse);
// The box of Help, as the message box: the title, the lines and "press any key to continue";
// waits for a key; restores the screen.
void ShowKeyHelp(const KeyHelp& help);

// A test-only program that draws with the screen primitives and the message boxes, so the
// end-to-end tests can check a real terminal cell by cell. Not shipped.
//
// It draws boxes of every style with shadows, panels of every style, a toggled frame, a
// scrolled block and text at exact cells, then shows a message and a file-error message.
// It ends with exit code 3 when the file-error message was answered with Esc, 0 otherwise.
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/startup.h"

int main() {
    platform::UsePlainOutputWhenSmall();  // as the converters do
    StartLibrary(true);
    ApplyColourScheme(true);
    FillRect(1, 1, 80, 25, 0xB0, 0x17);
    WriteAt(1, 1, 80, "Jubilo screen demo", TheScreen().Colours.ColourRole3);
    for (uint8_t style = 0; style < 5; ++style) {
        const uint8_t x = static_cast<uint8_t>(2 + style * 15);
        DrawBox(x, 3, static_cast<uint8_t>(x + 11), 6, 0x1F, style, true);
        WriteAt(static_cast<uint8_t>(x + 2), 4, 8, "box " + std::to_string(style), 0x1F);
    }
    for (uint8_t style = 0; style < 4; ++style) {
        const uint8_t x = static_cast<uint8_t>(2 + style * 19);
        DrawPanel(x, 9, static_cast<uint8_t>(x + 15), 15, 0x1E, style, true);
        WriteAt(static_cast<uint8_t>(x + 2), 10, 12, "panel " + std::to_string(style), 0x1E);
    }
    DrawBox(2, 18, 20, 21, 0x2F, 0, false);
    ToggleFrame(2, 18, 20, 21);
    for (uint8_t row = 18; row <= 21; ++row) {
        WriteAt(30, row, 10, "line " + std::to_string(row), 0x3F);
    }
    ScrollRect(30, 18, 39, 21, 0x4E, -1);
    WriteAt(60, 20, 5, "cell!", 0x70);
    PlaceCursor(1, 23);
    ShowMessage("Hello from the screen demo");
    KeyCode key = 0;
    ShowIoError(150, key);
    WriteAt(1, 24, 80, key == kKeyEsc ? "aborted" : "continued", 0x07);
    PlaceCursor(1, 25);
    platform::ProgramExit(key == kKeyEsc ? 3 : 0);
}

// The PC services the text-mode library talks to: video memory, the BIOS data area,
// the video, keyboard and equipment services, and the speaker. Each call forwards to the
// active backend (terminal or test); nothing here knows about Linux terminals.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kVideoBytes = kScreenColumns * kScreenRows * 2;

// Text-mode video memory: 2000 cells, each the character byte then the attribute byte.
uint8_t* VideoMemory();

// The BIOS data area bytes the programs read (fixed: 80 x 25 text mode 3, page 0).
struct BiosDataArea {
    uint8_t videoMode = 3;      // 0040:0049
    uint16_t columns = 80;      // 0040:004A
    uint8_t activePage = 0;     // 0040:0062
    uint8_t lastRow = 24;       // 0040:0084
    uint8_t shiftFlags = 0;     // 0040:0017
};
BiosDataArea& BiosData();

// Cursor of the active page as the video services keep it (0-based row and column).
struct CursorState {
    uint8_t row = 0;
    uint8_t column = 0;
    uint8_t startLine = 6;   // bit 5 set: cursor off
    uint8_t endLine = 7;
};
const CursorState& Cursor();

// Video service 02h: set the cursor position of a page.
void BiosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column);
// Video service 03h: read the cursor shape.
void BiosGetCursorShape(uint8_t& startLine, uint8_t& endLine);
// Video service 01h: set the cursor shape.
void BiosSetCursorShape(uint8_t startLine, uint8_t endLine);
// Video services 06h and 07h: scroll a window (0-based, inclusive) up or down by Lines,
// blanking the new lines in Attr; Lines 0 blanks the whole window, as on the PC.
void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right);
void BiosScrollDown(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right);

// Video service 1Ah function 00h: true when supported; ActiveCode receives the
// display combination code of the active display (8 colour VGA, 7 monochrome VGA).
bool BiosDisplayCombination(uint8_t& activeCode);
// Video service 12h sub-function 10h: false when no EGA answers; otherwise MonoMonitor
// tells whether a monochrome monitor is attached.
bool BiosEgaInformation(bool& monoMonitor);
// Interrupt 11h: the equipment list word.
uint16_t BiosEquipmentList();

// Keyboard service 12h: the extended shift state (low byte mirrors 0040:0017).
uint16_t BiosExtendedShiftState();
// Keyboard services 00h/10h: wait for and take one keystroke word.
uint16_t BiosReadKeystroke();
// Keyboard services 01h/11h: true when a keystroke is waiting (it stays waiting).
bool BiosKeystrokeWaiting();
// True once a key read has been answered Esc because the input ended (a hang-up, or
// standard input at its end; every read answers Esc from then on): nobody typed that Esc, and
// nobody is there to answer what comes after it. A question then takes the answer that
// changes nothing, never its default.
bool InputHasEnded();
// Blocks until a keystroke is waiting or the mouse handler has been called since the
// last wait; the idle point of every input loop. Shows the screen first.
void WaitForActivity();

// Speaker: a tone of Hz for Ms milliseconds, then silence.
void SpeakerTone(unsigned hz, unsigned ms);

}  // namespace platform

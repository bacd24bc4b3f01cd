// The PC services over the active backend: video memory and the BIOS data area live here,
// the cursor and scrolling are done on them directly, and input and tones go to the backend.
#include "platform/bios.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/dosfile.h"

namespace platform {
namespace {

uint8_t g_video[kVideoBytes];
BiosDataArea g_bios;
CursorState g_cursor;

// One window row's cells [left, right] of video row Row.
uint8_t* CellPtr(int row, int column) { return g_video + (row * kScreenColumns + column) * 2; }

void BlankRow(int row, uint8_t left, uint8_t right, uint8_t attr) {
    for (int c = left; c <= right; ++c) {
        uint8_t* cell = CellPtr(row, c);
        cell[0] = ' ';
        cell[1] = attr;
    }
}

// Clamps a window to the screen; false when it is empty.
bool ClampWindow(uint8_t& top, uint8_t& left, uint8_t& bottom, uint8_t& right) {
    if (bottom >= kScreenRows) bottom = kScreenRows - 1;
    if (right >= kScreenColumns) right = kScreenColumns - 1;
    return top <= bottom && left <= right;
}

}  // namespace

uint8_t* VideoMemory() { return g_video; }
BiosDataArea& BiosData() { return g_bios; }
const CursorState& Cursor() { return g_cursor; }

void BiosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    if (page != g_bios.activePage) return;
    g_cursor.row = row;
    g_cursor.column = column;
}

void BiosGetCursorShape(uint8_t& startLine, uint8_t& endLine) {
    startLine = g_cursor.startLine;
    endLine = g_cursor.endLine;
}

void BiosSetCursorShape(uint8_t startLine, uint8_t endLine) {
    g_cursor.startLine = startLine;
    g_cursor.endLine = endLine;
}

void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right) {
    if (!ClampWindow(top, left, bottom, right)) return;
    const int height = bottom - top + 1;
    const int n = (lines == 0 || lines >= height) ? height : lines;
    const size_t bytes = static_cast<size_t>(right - left + 1) * 2;
    for (int r = top; r + n <= bottom; ++r) std::memmove(CellPtr(r, left), CellPtr(r + n, left), bytes);
    for (int r = bottom - n + 1; r <= bottom; ++r) BlankRow(r, left, right, attr);
}

void BiosScrollDown(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
    if (!ClampWindow(top, left, bottom, right)) return;
    const int height = bottom - top + 1;
    const int n = (lines == 0 || lines >= height) ? height : lines;
    const size_t bytes = static_cast<size_t>(right - left + 1) * 2;
    for (int r = bottom; r - n >= top; --r) std::memmove(CellPtr(r, left), CellPtr(r - n, left), bytes);
    for (int r = top; r < top + n; ++r) BlankRow(r, left, right, attr);
}

bool BiosDisplayCombination(uint8_t& activeCode) {
    activeCode = ActiveBackend().DisplayCode();
    return true;
}

bool BiosEgaInformation(bool& monoMonitor) {
    monoMonitor = ActiveBackend().DisplayCode() == 7;
    return true;
}

uint16_t BiosEquipmentList() {
    // Initial video mode bits 4-5: 2 (80 x 25 colour) or 3 (80 x 25 monochrome).
    return ActiveBackend().DisplayCode() == 7 ? 0x0030 : 0x0020;
}

uint16_t BiosExtendedShiftState() { return g_bios.shiftFlags; }

// Whatever the folder listings held may be old once a person has answered.
uint16_t BiosReadKeystroke() {
    const uint16_t key = ActiveBackend().ReadKeystroke();
    ForgetFolderListings();
    return key;
}

bool BiosKeystrokeWaiting() { return ActiveBackend().KeystrokeWaiting(); }

void WaitForActivity() { ActiveBackend().WaitForActivity(); }

void SpeakerTone(unsigned hz, unsigned ms) { ActiveBackend().Tone(hz, ms); }

}  // namespace platform

// Window files: ready-made screen rectangles (frames, labels, fixed texts) put on the screen
// in one step, with what was under them kept so that it can be put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tui/screen.h"

// One window of a window file. In the file: X1, Y1, X2, Y2 and ColourCoded at offsets 0..4,
// then the 4000-byte image of a whole screen at offset 5; only the image's cells inside the
// rectangle are used. When ColourCoded is not 0, the attribute bytes inside the rectangle
// are colour-role numbers 1..11 (any other number stands for 0x07).
struct WindowRecord {
    uint8_t X1 = 0;
    uint8_t Y1 = 0;
    uint8_t X2 = 0;
    uint8_t Y2 = 0;
    uint8_t ColourCoded = 0;
    ScreenImage Image{};
};

constexpr size_t kWindowImageOffset = 5;
constexpr size_t kWindowRecordSize = kWindowImageOffset + sizeof(ScreenImage);
static_assert(kWindowRecordSize == 4005);

void DecodeWindowRecord(const uint8_t* bytes, WindowRecord& record);
void EncodeWindowRecord(const WindowRecord& record, uint8_t* bytes);

// Reads window Number (0-based) of the window file Name + ".WIN". With Show it puts the
// window on the screen and Buffer receives the screen under it (the rectangle and the whole
// screen; Buffer's ColourCoded is left as it was); otherwise Buffer receives the record, its
// colour roles already turned into attributes. A missing file or an unreadable record is
// reported on standard output and ends the program with exit code 0; a failed open, seek or
// close ends it with the fatal I/O error.
void LoadWindow(uint8_t number, const std::string& name, WindowRecord& buffer, bool show);

// Copies the cells of Buffer's rectangle from its image onto the screen; nothing else changes.
void RestoreWindow(const WindowRecord& buffer);

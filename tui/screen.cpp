// Screen primitives over text-mode video memory.
#include "tui/screen.h"

#include <cstring>

#include "codec/text.h"
#include "platform/runtime.h"

// Draws text, frames and colours straight into text-mode video memory, where a cell is two bytes,
// the character and then its attribute, and columns and rows count from 1. Frames, fills,
// recolouring and shadows find their bytes through Cell, which drops cells off the screen, while
// the cursor and ScrollRect go through BIOS calls. The state behind TheScreen is shared by the
// whole program. StartScreen has to run before ApplyColourScheme, because the colours change only
// once a colour display has been detected.
const uint8_t PanelFrames[4][8] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5},
};

// Top and bottom edges have entries of their own, 4 and 6, because the last style draws them with
// different characters, 0xDF and 0xDC.
const uint8_t BoxFrames[5][7] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCD},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC4},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC4},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xCD},
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDB, 0xDC},
};

// Replacements of the box-drawing characters 0xB3..0xDA, in that order.
const uint8_t FrameToggleTable[0xDA - 0xB3 + 1] = {
    0xBA, 0xB6, 0xB9, 0xB4, 0xB8, 0xB7, 0xB5, 0xB3, 0xBF, 0xD9,  // B3..BC
    0xBE, 0xBD, 0xBB, 0xC8, 0xCF, 0xD1, 0xC7, 0xCD, 0xC5, 0xCC,  // BD..C6
    0xC3, 0xC0, 0xDA, 0xD0, 0xD2, 0xC6, 0xC4, 0xCE, 0xC1, 0xCA,  // C7..D0
    0xC2, 0xCB, 0xD4, 0xD3, 0xD6, 0xD5, 0xD7, 0xD8, 0xBC, 0xC9,  // D1..DA
};

namespace {

// Until DetectDisplay has run this holds the header's defaults, with ColourDisplay false.
TextScreenState g_screen;

// The cell (X, Y) in video memory; nullptr outside the screen, so that a rectangle or shadow
// reaching past an edge is cut off there instead of writing past video memory.
uint8_t* Cell(int x, int y, int columns) {
    // With 80 columns, cell (80, 25) gives 24 * 80 + 79 = 1999, the last of the 2000 cells. X is
    // tested against the row width because column 81 of row 1 would otherwise land on column 1 of
    // row 2.
    const int cell = (y - 1) * columns + (x - 1);
    if (x < 1 || y < 1 || x > columns || cell >= platform::kVideoBytes / 2) return nullptr;
    return platform::VideoMemory() + cell * 2;
}

uint16_t Columns() { return platform::BiosData().columns; }

void PutCell(int x, int y, uint8_t ch, uint8_t attr) {
    uint8_t* cell = Cell(x, y, Columns());
    if (!cell) return;
    cell[0] = ch;
    cell[1] = attr;
}

// Brings back at exit the cursor that StartScreen hides; it takes no arguments so that it can
// serve as an exit action.
void RestoreCursorAtExit() { ShowCursor(false); }

}  // namespace

TextScreenState& TheScreen() { return g_screen; }

uint8_t ColourScheme::Role(int n) const {
    // Roles count from 1 and the array from 0, so role 10 is read from slot 9. The order here must
    // stay that of the role numbers, since window files store those numbers.
    const uint8_t roles[11] = {ColourRole1, ColourRole2, ColourRole3, ColourRole4,
                               ColourRole5, ColourRole6, ColourRole7, ColourRole8,
                               ColourRole9, ColourRole10, ColourRole11};
    return (n >= 1 && n <= 11) ? roles[n - 1] : 0;
}

void PlaceCursor(uint8_t x, uint8_t y) {
    // The BIOS counts rows and columns from 0, so (1, 1) is sent as row 0, column 0.
    platform::BiosSetCursorPosition(platform::BiosData().activePage, static_cast<uint8_t>(y - 1),
                                    static_cast<uint8_t>(x - 1));
}

void HideCursor() {
    uint8_t start = 0, end = 0;
    platform::BiosGetCursorShape(start, end);
    // Bit 5 of the start line switches the cursor off; the rest of the shape is kept. ShowCursor
    // sets a shape without that bit, which makes it visible again.
    platform::BiosSetCursorShape(start | 0x20, end);
}

void ShowCursor(bool big) {
    // The shape is a pair of scan lines that depends on the display's character height, so
    // DetectDisplay must have run. Big only starts the cursor one line higher.
    if (g_screen.Display.ColourDisplay) {
        platform::BiosSetCursorShape(big ? 5 : 6, 7);
    } else {
        platform::BiosSetCursorShape(big ? 10 : 11, 12);
    }
}

void WriteAt(uint8_t x, uint8_t y, uint8_t width, const std::string& text, uint8_t attr) {
    std::string shown = PadRight(text.substr(0, 80), width);
    // At most 80 cells are written, even for a larger width.
    if (shown.size() > 80) shown.resize(80);
    const uint16_t columns = Columns();
    for (size_t i = 0; i < shown.size(); ++i) {
        // The position runs on through memory: four characters from column 79 of an 80-column row
        // 1 fill cells 78 to 81, the last two at the start of row 2.
        const size_t cell = static_cast<size_t>((y - 1) * columns + (x - 1)) + i;
        if (cell >= platform::kVideoBytes / 2) break;  // never past video memory
        uint8_t* p = platform::VideoMemory() + cell * 2;
        p[0] = static_cast<uint8_t>(shown[i]);
        p[1] = attr;
    }
}

void FillRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t ch, uint8_t attr) {
    // The int counters matter: a uint8_t counter could never pass a limit of 255 and the loop
    // would not end.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) PutCell(x, y, ch, attr);
    }
}

void PaintAttr(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Only the attribute byte changes, so the characters stay readable in their new
            // colour.
            if (uint8_t* cell = Cell(x, y, 80)) cell[1] = attr;
        }
    }
}

void ScrollRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, int8_t lines) {
    // The sign picks the direction, negative for up. Zero makes no call, because a BIOS scroll by
    // 0 lines blanks the whole rectangle.
    if (lines < 0) {
        platform::BiosScrollUp(static_cast<uint8_t>(-lines), attr, static_cast<uint8_t>(y1 - 1),
                               static_cast<uint8_t>(x1 - 1), static_cast<uint8_t>(y2 - 1),
                               static_cast<uint8_t>(x2 - 1));
    } else if (lines > 0) {
        platform::BiosScrollDown(static_cast<uint8_t>(lines), attr, static_cast<uint8_t>(y1 - 1),
                                 static_cast<uint8_t>(x1 - 1), static_cast<uint8_t>(y2 - 1),
                                 static_cast<uint8_t>(x2 - 1));
    }
}

void DrawShadow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    // The shadow lies one row below and two columns to the right. For a box from (10, 5) to (20,
    // 8) this strip is row 9, columns 12 to 22, and the next one columns 21 to 22, rows 6 to 9.
    PaintAttr(static_cast<uint8_t>(x1 + 2), static_cast<uint8_t>(y2 + 1),
              static_cast<uint8_t>(x2 + 2), static_cast<uint8_t>(y2 + 1), 0x08);
    PaintAttr(static_cast<uint8_t>(x2 + 1), static_cast<uint8_t>(y1 + 1),
              static_cast<uint8_t>(x2 + 2), static_cast<uint8_t>(y2 + 1), 0x08);
}

void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, uint8_t style,
             bool shadow) {
    // A reversed rectangle would draw no cells in the loops, but its shadow would still be painted
    // without this return.
    if (x2 < x1 || y2 < y1) return;
    const uint8_t* f = BoxFrames[style < 5 ? style : 0];
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            uint8_t ch = ' ';
            if (y == y1) {
                ch = x == x1 ? f[0] : x == x2 ? f[1] : f[4];
            } else if (y == y2) {
                ch = x == x1 ? f[2] : x == x2 ? f[3] : f[6];
            } else if (x == x1 || x == x2) {
                ch = f[5];
            }
            PutCell(x, y, ch, attr);
        }
    }
    if (shadow) DrawShadow(x1, y1, x2, y2);
}

void DrawPanel(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, uint8_t style,
               bool lowerBar) {
    if (x2 < x1 || y2 < y1) return;
    // Entries 0 to 3 are the corners (top left, top right, bottom left, bottom right), 4 the
    // horizontal line, 5 the sides, 6 and 7 the left and right ends of a bar. An unknown style
    // falls back to 0.
    const uint8_t* f = PanelFrames[style < 4 ? style : 0];
    for (int y = y1; y <= y2; ++y) {
        // The bars leave one line for a title and one for help: a panel on rows 6 to 20 has them
        // on rows 8 and 18.
        const bool bar = y > y1 && y < y2 && (y == y1 + 2 || (lowerBar && y == y2 - 2));
        for (int x = x1; x <= x2; ++x) {
            uint8_t ch = ' ';
            if (y == y1) {
                ch = x == x1 ? f[0] : x == x2 ? f[1] : f[4];
            } else if (y == y2) {
                ch = x == x1 ? f[2] : x == x2 ? f[3] : f[4];
            } else if (bar) {
                ch = x == x1 ? f[6] : x == x2 ? f[7] : f[4];
            } else if (x == x1 || x == x2) {
                ch = f[5];
            }
            PutCell(x, y, ch, attr);
        }
    }
    DrawShadow(x1, y1, x2, y2);
}

void ToggleFrame(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    auto toggle = [](int x, int y) {
        uint8_t* cell = Cell(x, y, Columns());
        // The table is its own inverse (0xC4 becomes 0xCD and 0xCD becomes 0xC4), so a second call
        // on the same frame puts it back. Characters outside its range stay as they are, which
        // also keeps the index valid.
        if (cell && cell[0] >= 0xB3 && cell[0] <= 0xDA) cell[0] = FrameToggleTable[cell[0] - 0xB3];
    };
    for (int x = x1; x <= x2; ++x) {
        toggle(x, y1);
        toggle(x, y2);
    }
    // The corners were done with the top and bottom rows; toggling them again here would turn them
    // back.
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        toggle(x1, y);
        toggle(x2, y);
    }
}

void SaveScreen(ScreenImage& image) {
    std::memcpy(image.bytes, platform::VideoMemory(), sizeof image.bytes);
}

void RestoreScreen(const ScreenImage& image) {
    std::memcpy(platform::VideoMemory(), image.bytes, sizeof image.bytes);
}

uint8_t ScreenRows() { return static_cast<uint8_t>(platform::BiosData().lastRow + 1); }

void DetectDisplay() {
    DisplayInfo& display = g_screen.Display;
    display.ColourDisplay = false;
    uint8_t code = 0;
    // The newest BIOS query comes first, and each older one is asked only when the one before it
    // gives no answer.
    if (platform::BiosDisplayCombination(code)) {
        switch (code) {
            case 0: case 1: case 5: case 7: case 11: display.ColourDisplay = false; break;
            default: display.ColourDisplay = true; break;  // 2, 4, 8, 10, 12 and unknown codes
        }
        return;
    }
    bool mono = false;
    if (!platform::BiosEgaInformation(mono)) {
        // Bits 4 and 5 of the equipment word hold the initial video mode; 1 and 2 are the colour
        // modes. A word of 0x21 gives 2, so colour.
        const unsigned mode = (platform::BiosEquipmentList() >> 4) & 3;
        display.ColourDisplay = mode == 1 || mode == 2;
        return;
    }
    display.ColourDisplay = !mono;
}

void StartScreen() {
    // Installed before the cursor is hidden, so that an exit from then on brings it back. The
    // display is detected next because the cursor's shape depends on it.
    platform::InstallExitAction(RestoreCursorAtExit);
    DetectDisplay();
    DisplayInfo& display = g_screen.Display;
    const uint8_t mode = platform::BiosData().videoMode;
    display.GraphicsMode = mode == 4 || mode == 5 || mode == 6 || (mode >= 8 && mode <= 19);
    if (!display.ColourDisplay) {
        display.VideoSegment = 0xB000;
    } else {
        display.VideoSegment = (mode >= 13 && mode <= 19) ? 0xA000 : 0xB800;
    }
    HideCursor();
}

void ApplyColourScheme(bool menus) {
    // A monochrome display keeps the defaults from the header.
    if (!g_screen.Display.ColourDisplay) return;
    ColourScheme& colours = g_screen.Colours;
    colours.ColourRole1 = 0x39;
    colours.ColourRole2 = 0x39;
    colours.ColourRole3 = 0x3F;
    colours.ColourRole4 = 0x30;
    colours.ColourRole6 = 0x39;
    colours.ColourRole7 = 0x1F;
    colours.ColourRole8 = 0x30;
    colours.ColourRole9 = 0x30;
    colours.ColourRole10 = 0xCE;
    colours.ColourRole11 = 0x3C;
    if (menus) {
        g_screen.MenuColours = MenuColourSet{0x1E, 0x1E, 0x1A, 0x1E, 0x10, 0x5E};
    }
}

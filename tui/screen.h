// Screen primitives: text at a position, rectangles filled, recoloured and scrolled, framed
// boxes and panels with shadows, the cursor, whole-screen copies, the display detection and
// the screen state the library holds for the program's one terminal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bios.h"

// A copy of the 80 x 25 text screen in screen-memory order.
struct ScreenImage {
    uint8_t bytes[platform::kVideoBytes];
};
static_assert(sizeof(ScreenImage) == 4000);

struct DisplayInfo {
    bool ColourDisplay = false;
    bool GraphicsMode = false;
    uint16_t VideoSegment = 0xB000;
};

// The eleven colour roles; their numbers 1..11 are also the codes window files store.
struct ColourScheme {
    uint8_t ColourRole1 = 0x07;
    uint8_t ColourRole2 = 0x0F;
    uint8_t ColourRole3 = 0x70;
    uint8_t ColourRole4 = 0x09;
    uint8_t ColourRole5 = 0x0F;
    uint8_t ColourRole6 = 0x07;
    uint8_t ColourRole7 = 0x0F;
    uint8_t ColourRole8 = 0x07;
    uint8_t ColourRole9 = 0x07;
    uint8_t ColourRole10 = 0x0F;
    uint8_t ColourRole11 = 0x07;
    // Role N (1..11); 0 for any other number.
    uint8_t Role(int n) const;
};

// The menu colours set by the manager's colour step (used by the pick-list menus).
struct MenuColourSet {
    uint8_t MenuFrameColour = 0x0F;
    uint8_t MenuTitleColour = 0x70;
    uint8_t MenuItemColour = 0x07;
    uint8_t MenuHelpColour = 0x07;
    uint8_t MenuMarkColour = 0x07;
    uint8_t MenuBarColour = 0x70;
};

// The colours of the message boxes (ShowMessage, ShowIoError, the key help), set by
// SetMessageColours.
struct MessageColourSet {
    uint8_t MsgBoxColour = 0x70;
    uint8_t MsgTextColour = 0x0F;
    uint8_t MsgPromptColour = 0x78;
};

// The screen as the library holds it: a program has one terminal, so one state serves every
// screen of it. The start-up fills Display (DetectDisplay, StartScreen) and switches the
// colours to their colour values on a colour display (ApplyColourScheme, SetMessageColours);
// from then on the screens only read it.
struct TextScreenState {
    DisplayInfo Display;
    ColourScheme Colours;
    MenuColourSet MenuColours;
    MessageColourSet MessageColours;
};
TextScreenState& TheScreen();

extern const uint8_t PanelFrames[4][8];
extern const uint8_t BoxFrames[5][7];
extern const uint8_t FrameToggleTable[0xDA - 0xB3 + 1];

void PlaceCursor(uint8_t x, uint8_t y);
void HideCursor();
void ShowCursor(bool big);
void WriteAt(uint8_t x, uint8_t y, uint8_t width, const std::string& text, uint8_t attr);
void FillRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t ch, uint8_t attr);
void PaintAttr(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr);
void ScrollRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, int8_t lines);
void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, uint8_t style,
             bool shadow);
void DrawPanel(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t attr, uint8_t style,
               bool lowerBar);
void DrawShadow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void ToggleFrame(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void SaveScreen(ScreenImage& image);
void RestoreScreen(const ScreenImage& image);
// The number of screen rows (one more than the BIOS's last-row byte).
uint8_t ScreenRows();

// Fills the Display of TheScreen with what the adapter reports.
void DetectDisplay();
// Start-up of the screen primitives: the cursor exit action, the display, the cursor hidden.
void StartScreen();
// The colour values of the roles (and, with Menus, of the menu colours) when ColourDisplay.
void ApplyColourScheme(bool menus = false);

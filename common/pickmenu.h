// The pick-list menus: a framed, scrolling list with a highlight bar, hot-key search, check
// marks and a drop-down start (PickMenu, with the mouse; KeyPickMenu, keys only), and the
// Yes/No questions built on them.
#pragma once

#include <cstdint>
#include <string>

#include "common/messages.h"
#include "common/screen.h"

// One menu item as the caller's array holds it, 86 bytes:
//   offset 0  ItemText     short string of capacity 80 (length byte, then 80 characters)
//   offset 81 ItemChecked  1-byte boolean, set by the menu on the item chosen with Enter
//   offset 82 spare        4 bytes the menu never touches (callers keep a number there)
// The caller allocates Count items filled with zero bytes and frees them afterwards.
struct PickItem {
    uint8_t bytes[86];
};
static_assert(sizeof(PickItem) == 86);

constexpr uint16_t kPickItemTextCapacity = 80;
constexpr uint16_t kMaxPickItems = 700;

// The item's text (a length byte above 80 reads as 80 characters).
std::string ItemText(const PickItem& item);
// Stores the first 80 characters of Text; the unused text bytes become zero.
void SetItemText(PickItem& item, const std::string& text);
bool ItemChecked(const PickItem& item);
void SetItemChecked(PickItem& item, bool checked);
// The four spare bytes as a little-endian 32-bit signed number.
int32_t ItemSpare(const PickItem& item);
void SetItemSpare(PickItem& item, int32_t value);

// The most item lines PickMenu shows at once; callers set it, the menu only reads it.
extern uint16_t MenuMaxRows;

// KeyPickMenu's own colours, the same on colour and monochrome displays, and its row limit.
extern const MenuColourSet KeyMenuColours;
constexpr uint16_t kKeyMenuMaxRows = 10;

// The list menu with keys and mouse. Key receives Enter (0x1C0D) or Esc (0x011B); with a
// drop-down start (DropDown and Selected not 0) whatever input came first when it was not
// Enter, with nothing drawn. Selected: in, the item highlighted first (out of range: item 1);
// out, the highlighted item (in CheckMode, after Enter with a checked item, left unchanged).
// CentreX 0 means column 40, TopY 0 row 6.
void PickMenu(const std::string& title, const std::string& help, PickItem*& items, uint16_t count,
              bool centreItems, int16_t& selected, KeyCode& key, bool checkMode, uint8_t centreX,
              uint8_t topY, bool dropDown);

// The keyboard-only twin: the same arguments and results, input through ReadKey, no close
// mark, KeyMenuColours, at most 10 rows, and the width taken from the untrimmed item texts.
void KeyPickMenu(const std::string& title, const std::string& help, PickItem*& items,
                 uint16_t count, bool centreItems, int16_t& selected, KeyCode& key, bool checkMode,
                 uint8_t centreX, uint8_t topY, bool dropDown);

// "Yes"/"No" under Question; Esc (or no memory for the two items) gives the default.
bool AskYesNo(const std::string& question, bool defaultAnswer);
bool KeyAskYesNo(const std::string& question, bool defaultAnswer);

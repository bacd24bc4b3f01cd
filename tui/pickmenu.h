// The pick-list menus: a framed, scrolling list with a highlight bar, hot-key search, check
// marks and a drop-down start (PickMenu, with the mouse; KeyPickMenu, keys only), and the
// Yes/No questions built on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/records.h"
#include "tui/messages.h"
#include "tui/screen.h"

constexpr uint8_t kPickItemTextCapacity = 80;
constexpr uint16_t kMaxPickItems = 700;

// One menu item as the caller's array holds it, 86 bytes:
//   offset 0  ItemText     short string of capacity 80 (length byte, then 80 characters)
//   offset 81 ItemChecked  1-byte boolean, set by the menu on the item chosen with Enter
//   offset 82 spare        4 bytes the menu never touches (callers keep a number there)
// The caller allocates Count items filled with zero bytes and frees them afterwards.
struct PickItem {
    ShortString<kPickItemTextCapacity> Text;
    uint8_t Checked = 0;
    std::array<uint8_t, 4> Spare{};
};
static_assert(sizeof(PickItem) == 86);
static_assert(offsetof(PickItem, Checked) == 81 && offsetof(PickItem, Spare) == 82);

// The item's text (a length byte above 80 reads as 80 characters).
std::string ItemText(const PickItem& item);
// Stores the first 80 characters of Text; the unused text bytes become zero.
void SetItemText(PickItem& item, const std::string& text);
bool ItemChecked(const PickItem& item);
void SetItemChecked(PickItem& item, bool checked);
// The four spare bytes as a little-endian 32-bit signed number.
int32_t ItemSpare(const PickItem& item);
void SetItemSpare(PickItem& item, int32_t value);

// The most item lines PickMenu shows at once unless its caller says otherwise.
constexpr uint16_t kDefaultMenuMaxRows = 10;

// KeyPickMenu's own colours, the same on colour and monochrome displays, and its row limit.
extern const MenuColourSet KeyMenuColours;
constexpr uint16_t kKeyMenuMaxRows = 10;

// How a list menu looks and starts; the callers name what they change:
//   PickMenu({.Title = "Select Holiday", .CentreItems = true, .TopY = 5}, items, n, sel, key);
struct PickMenuSettings {
    std::string Title{};       // centred on the title line (its first 80 characters)
    std::string Help{};        // centred on the help line (its first 80); empty: no help line
    bool CentreItems = false;  // every ItemText centred in the item width first (kept so)
    bool CheckMode = false;    // check marks on several items (+, - and the right button)
    uint8_t CentreX = 0;       // column of the panel's centre; 0 means 40
    uint8_t TopY = 0;          // row of the panel's top edge; 0 means 6
    bool DropDown = false;     // with Selected not 0, the list opens only on Enter
    uint16_t MenuMaxRows = kDefaultMenuMaxRows;  // PickMenu: the most item lines shown at once
};

// The list menu with keys and mouse over Count items. Key receives Enter (0x1C0D) or Esc
// (0x011B); with a drop-down start (DropDown and Selected not 0) whatever input came first
// when it was not Enter, with nothing drawn. Selected: in, the item highlighted first (out of
// range: item 1); out, the highlighted item (in CheckMode, after Enter with a checked item,
// left unchanged).
void PickMenu(const PickMenuSettings& settings, PickItem*& items, uint16_t count, int16_t& selected,
              KeyCode& key);

// The keyboard-only twin: the same settings and results, input through ReadKey, no close
// mark, KeyMenuColours, at most 10 rows (whatever MenuMaxRows says), and the width taken from
// the untrimmed item texts.
void KeyPickMenu(const PickMenuSettings& settings, PickItem*& items, uint16_t count,
                 int16_t& selected, KeyCode& key);

// "Yes"/"No" under Question; Esc (or no memory for the two items) gives the default. After
// the input has ended (InputEnded) the answer is always No.
bool AskYesNo(const std::string& question, bool defaultAnswer);
bool KeyAskYesNo(const std::string& question, bool defaultAnswer);

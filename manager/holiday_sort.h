// The display order of the holiday menu: file order, by name or by date. Sorting moves the
// lines only; the file and the records keep their order.
#pragma once

#include <cstdint>
#include <vector>

#include "tui/pickmenu.h"

struct ManagerState;

// The orders the sysop can choose (ManagerState's SortMode).
enum HolidaySortMode : uint8_t {
    kNoSort = 0,      // by LineRecord: file order
    kSortByName = 1,  // by the line text from its 7th character: the padded name, then the switch
    kSortByDate = 2,  // by the whole line text: the date text first
};

// True when the key of line A is strictly less than that of line B under Mode: texts compare
// as short strings (character codes from the first character, a text that is the beginning of
// a longer one first), LineRecord values as signed numbers. A mode other than 1 and 2 sorts
// by LineRecord.
bool HolidayLineLess(const PickItem& a, const PickItem& b, uint8_t mode);

// The stable insertion sort of Lines under Mode, in place: each line goes in front of the
// first earlier line whose key is greater than its own, so lines of equal keys keep their
// order.
void SortHolidayLines(PickItem* lines, uint16_t count, uint8_t mode);
inline void SortHolidayLines(std::vector<PickItem>& lines, uint8_t mode) {
    SortHolidayLines(lines.data(), static_cast<uint16_t>(lines.size()), mode);
}

// The notice shown while the lines are sorted: a box at (27, 6)-(52, 8) with "Sorting Please
// Wait!" (modes 1 and 2) or "Unsorting Please Wait!", blinking. The caller restores the screen.
void DrawSortNotice(uint8_t mode);

// Orders the lines of a HolidayMenu under Mode with its notice on the screen, then restores
// the screen.
void SortHolidayMenu(std::vector<PickItem>& menu, uint8_t mode);

// The "Select Method To Sort" menu; Enter sets the SortMode of State and sorts its
// HolidayMenu by it.
void ChooseSortMethod(ManagerState& state);

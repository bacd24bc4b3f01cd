// The holiday menu's sort: the keys, the stable insertion sort, its notice and the menu that
// chooses the order.
#include "manager/holiday_sort.h"

#include <algorithm>
#include <cstring>

#include "manager/holiday_blocks.h"
#include "manager/holiday_lines.h"
#include "manager/holiday_menu.h"
#include "manager/manager_state.h"
#include "tui/screen.h"

namespace {

constexpr uint8_t kBlink = 0x80;

// The key text of a line: its characters from column From (1-based) to the end of the text,
// as bytes.
struct KeyText {
    const uint8_t* chars;
    size_t length;
};

KeyText TextFrom(const PickItem& line, uint8_t from) {
    const size_t length = line.Text.Length();
    const size_t skip = from - 1u;
    if (length <= skip) return {line.Text.bytes.data() + 1, 0};
    return {line.Text.bytes.data() + 1 + skip, length - skip};
}

// Short-string order: byte by byte as unsigned codes, then the shorter first.
bool TextLess(const KeyText& a, const KeyText& b) {
    const size_t n = std::min(a.length, b.length);
    const int c = n == 0 ? 0 : std::memcmp(a.chars, b.chars, n);
    if (c != 0) return c < 0;
    return a.length < b.length;
}

}  // namespace

bool HolidayLineLess(const PickItem& a, const PickItem& b, uint8_t mode) {
    switch (mode) {
        case kSortByName:
            return TextLess(TextFrom(a, kLineNameColumn), TextFrom(b, kLineNameColumn));
        case kSortByDate:
            return TextLess(TextFrom(a, 1), TextFrom(b, 1));
        default:
            return LineRecord(a) < LineRecord(b);
    }
}

void SortHolidayLines(PickItem* lines, uint16_t count, uint8_t mode) {
    // Lines 1 to i - 1 are in order, so the first of them whose key is greater than line i's
    // is their upper bound for it; line i is taken out, the lines from there on move up one
    // place, and it goes into the gap.
    for (uint16_t i = 1; i < count; ++i) {
        PickItem* at = std::upper_bound(
            lines, lines + i, lines[i],
            [mode](const PickItem& a, const PickItem& b) { return HolidayLineLess(a, b, mode); });
        if (at == lines + i) continue;
        const PickItem taken = lines[i];
        std::copy_backward(at, lines + i, lines + i + 1);
        *at = taken;
    }
}

void DrawSortNotice(uint8_t mode) {
    const ColourScheme& colours = TheScreen().Colours;
    DrawBox(27, 6, 52, 8, colours.ColourRole1, 0, true);
    const uint8_t attr = static_cast<uint8_t>(colours.ColourRole3 + kBlink);
    if (mode == kSortByName || mode == kSortByDate) {
        WriteAt(30, 7, 20, "Sorting Please Wait!", attr);
    } else {
        WriteAt(29, 7, 22, "Unsorting Please Wait!", attr);
    }
}

void SortHolidayMenu(std::vector<PickItem>& menu, uint8_t mode) {
    ScreenImage saved;
    SaveScreen(saved);
    DrawSortNotice(mode);
    SortHolidayLines(menu, mode);
    RestoreScreen(saved);
}

void ChooseSortMethod(ManagerState& state) {
    std::unique_ptr<PickItem[]> block = AllocateHolidayItems(3, HolidayBlock::SortMenu);
    if (!block) {
        ShowMessage("Unable to get enough memory for sort menu!");
        return;
    }
    SetItemText(block[0], "No Sort");
    SetItemText(block[1], "Sort By Name");
    SetItemText(block[2], "Sort By Date");
    PickItem* items = block.get();
    int16_t selected = 1;
    KeyCode key = 0;
    PickMenu(
        {.Title = "Select Method To Sort", .CentreItems = true, .MenuMaxRows = state.MenuMaxRows},
        items, 3, selected, key);
    block.reset();
    if (key != kKeyEnter) return;
    state.SortMode = static_cast<uint8_t>(selected - 1);
    SortHolidayMenu(state.HolidayMenu, state.SortMode);
}

// The pick-list menus: one engine serves PickMenu (keys and mouse) and KeyPickMenu (keys only).
#include "tui/pickmenu.h"

#include <memory>
#include <new>

#include "codec/text.h"
#include "platform/bios.h"

const MenuColourSet KeyMenuColours{0x0F, 0x70, 0x07, 0x07, 0x07, 0x70};

namespace {

constexpr uint8_t kCheckMark = 0xFB;
constexpr uint8_t kCloseMark = 0xFE;
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr uint8_t kFrameVertical = 0xBA;

// What tells the two menus apart; everything else is shared.
struct MenuFlavour {
    bool mouse;         // input through WaitForInput with the mouse rules, else ReadKey (both
                        // through ReadInputKey, where F1 shows the screen's keys)
    bool trimmedWidth;  // the width comes from the trimmed item texts
    bool closeMark;     // the [■] on the top edge
    MenuColourSet colours;
    uint16_t maxRows;
};

// A running menu: its items, its geometry (fixed when it opens) and where the bar is.
struct Menu {
    MenuColourSet c;
    PickItem* items;
    int count;
    bool checkMode;
    int width;  // W: the panel's width; the item text is W - 4 wide
    int left, top, right, bottom;
    int textX, textEnd, firstRow, lastRow, visible;
    int current;  // the highlighted item
    int topItem;  // the item shown on firstRow
    std::string SearchText;
};

PickItem& Item(const Menu& m, int i) {
    return m.items[i - 1];
}

int RowOf(const Menu& m, int i) {
    return m.firstRow + i - m.topItem;
}

uint8_t B(int v) {
    return static_cast<uint8_t>(v);
}

void PutChar(int x, int y, uint8_t ch, uint8_t attr) {
    WriteAt(B(x), B(y), 1, std::string(1, static_cast<char>(ch)), attr);
}

// Item I's text and check column on its row of the window.
void DrawItemRow(const Menu& m, int i) {
    const int row = RowOf(m, i);
    WriteAt(B(m.textX), B(row), B(m.width - 4), ItemText(Item(m, i)), m.c.MenuItemColour);
    if (m.checkMode && ItemChecked(Item(m, i))) {
        PutChar(m.textX - 1, row, kCheckMark, m.c.MenuMarkColour);
    } else {
        PutChar(m.textX - 1, row, ' ', m.c.MenuItemColour);
    }
}

// The arrows in both frame columns on the first and last rows, or the frame where nothing
// lies beyond the window.
void DrawArrows(const Menu& m) {
    for (int x : {m.left, m.right}) {
        if (m.topItem > 1) {
            PutChar(x, m.firstRow, kUpArrow, m.c.MenuMarkColour);
        } else {
            PutChar(x, m.firstRow, kFrameVertical, m.c.MenuFrameColour);
        }
        if (m.topItem + m.visible - 1 < m.count) {
            PutChar(x, m.lastRow, kDownArrow, m.c.MenuMarkColour);
        } else {
            PutChar(x, m.lastRow, kFrameVertical, m.c.MenuFrameColour);
        }
    }
}

void PaintBar(const Menu& m, uint8_t attr) {
    const int row = RowOf(m, m.current);
    PaintAttr(B(m.textX), B(row), B(m.textEnd), B(row), attr);
}

void BarOff(const Menu& m) {
    PaintBar(m, m.c.MenuItemColour);
}
void BarOn(const Menu& m) {
    PaintBar(m, m.c.MenuBarColour);
}

// Redraws the whole window; an item brought into view lands mid-window, clamped at the end.
void DrawList(Menu& m) {
    const int v = m.visible;
    if (m.current < 1 || m.current > m.count) {
        m.current = 1;
        m.topItem = 1;
    } else if (m.current < m.topItem || m.current > m.topItem + v - 1) {
        if (v / 2 < m.current && v < m.count) {
            m.topItem =
                (m.current + v / 2 - 1 >= m.count) ? m.count - v + 1 : m.current - v / 2 + 1;
            // With an odd window the middle rule can reach one line past the end.
            if (m.topItem > m.count - v + 1) m.topItem = m.count - v + 1;
        } else {
            m.topItem = 1;
        }
    }
    for (int i = m.topItem; i <= m.topItem + v - 1; ++i) DrawItemRow(m, i);
    DrawArrows(m);
    BarOn(m);
}

void MoveDown(Menu& m) {
    if (m.current < m.topItem + m.visible - 1) {
        BarOff(m);
        ++m.current;
        BarOn(m);
    } else if (m.current < m.count) {
        BarOff(m);
        ScrollRect(B(m.textX - 1), B(m.firstRow), B(m.textEnd), B(m.lastRow), m.c.MenuItemColour,
                   -1);
        ++m.current;
        ++m.topItem;
        DrawItemRow(m, m.current);
        DrawArrows(m);
        BarOn(m);
    } else {
        Click();
    }
}

void MoveUp(Menu& m) {
    if (m.current > m.topItem) {
        BarOff(m);
        --m.current;
        BarOn(m);
    } else if (m.current > 1) {
        BarOff(m);
        ScrollRect(B(m.textX - 1), B(m.firstRow), B(m.textEnd), B(m.lastRow), m.c.MenuItemColour,
                   1);
        --m.current;
        --m.topItem;
        DrawItemRow(m, m.current);
        DrawArrows(m);
        BarOn(m);
    } else {
        Click();
    }
}

// Moves to Target and redraws the list, or clicks when the bar is already there.
void JumpTo(Menu& m, int target) {
    if (target == m.current) {
        Click();
        return;
    }
    m.current = target;
    DrawList(m);
}

void PageUp(Menu& m) {
    JumpTo(m, m.current - m.visible >= 1 ? m.current - m.visible : 1);
}

void PageDown(Menu& m) {
    JumpTo(m, m.current + m.visible <= m.count ? m.current + m.visible : m.count);
}

// Types one more character of the hot-key search: the first item at or after the current one
// (wrapping to item 1) whose trimmed, upper-cased text begins with SearchText gets the bar.
void HotKeySearch(Menu& m, char ch) {
    m.SearchText = (m.SearchText + UpperCase(std::string(1, ch))).substr(0, 80);
    int i = m.current;
    do {
        if (UpperCase(Trim(ItemText(Item(m, i)))).starts_with(m.SearchText)) {
            m.current = i;
            DrawList(m);
            return;
        }
        i = i < m.count ? i + 1 : 1;
    } while (i != m.current);
}

bool AnyChecked(const Menu& m) {
    for (int i = 1; i <= m.count; ++i) {
        if (ItemChecked(Item(m, i))) return true;
    }
    return false;
}

uint8_t ScreenAttrAt(int x, int y) {
    if (x < 1 || x > platform::kScreenColumns || y < 1 || y > platform::kScreenRows) return 0;
    return platform::VideoMemory()[((y - 1) * platform::kScreenColumns + (x - 1)) * 2 + 1];
}

// A click on the window: turns it into the key it stands for, or moves the bar itself.
void HandleMouse(Menu& m, const MouseEvent& e, KeyCode& key) {
    if (!e.leftClick && !e.rightClick) return;
    const int x = e.column, y = e.row;
    const bool frameColumn = x == m.left || x == m.right;
    const bool inItems = x >= m.textX && x <= m.textEnd && y >= m.firstRow && y <= m.lastRow;
    if (e.leftClick && frameColumn && y == m.lastRow) {
        key = kKeyDown;
    } else if (e.leftClick && frameColumn && y == m.firstRow) {
        key = kKeyUp;
    } else if (e.rightClick && frameColumn && y == m.lastRow) {
        key = kKeyPageDown;
    } else if (e.rightClick && frameColumn && y == m.firstRow) {
        key = kKeyPageUp;
    } else if (e.leftClick && inItems) {
        const int item = y - m.firstRow + m.topItem;
        if (item == m.current) {
            key = kKeyEnter;
        } else {
            m.current = item;
            DrawList(m);
        }
    } else if (e.rightClick && m.checkMode && inItems) {
        const int item = y - m.firstRow + m.topItem;
        if (item != m.current) {
            m.current = item;
            DrawList(m);
        }
        PickItem& it = Item(m, m.current);
        SetItemChecked(it, !ItemChecked(it));
        if (ItemChecked(it)) {
            PutChar(m.textX - 1, RowOf(m, m.current), kCheckMark, m.c.MenuMarkColour);
        } else {
            PutChar(m.textX - 1, RowOf(m, m.current), ' ', m.c.MenuItemColour);
        }
    } else if (x == m.left + 2 && y == m.top) {
        key = kKeyEsc;  // the close mark
    }
}

// The geometry of a menu for these texts, kept on the screen with its shadow.
void Layout(Menu& m, const MenuFlavour& f, const std::string& title, const std::string& help,
            uint8_t centreX, uint8_t topY) {
    int w = 0;
    for (int i = 1; i <= m.count; ++i) {
        const std::string text = ItemText(Item(m, i));
        const int len = static_cast<int>(f.trimmedWidth ? Trim(text).size() : text.size());
        if (len > w) w = len;
    }
    if (static_cast<int>(title.size()) > w) w = static_cast<int>(title.size());
    if (static_cast<int>(help.size()) > w) w = static_cast<int>(help.size());
    w += 4;
    if (w > 75) w = 75;
    m.width = w;

    m.visible = m.count < f.maxRows ? m.count : f.maxRows;
    if (m.visible < 1) m.visible = 1;

    const int x = centreX ? centreX : 40;
    m.left = x - (w + 1) / 2;
    m.top = topY ? topY : 6;
    const int extra = help.empty() ? 3 : 5;
    // Outside what the callers pass: a panel that would run off the screen (or its shadow
    // past the last row or column) is pulled back onto it, shortening the window if need be.
    if (m.left < 1) m.left = 1;
    if (m.left + w - 1 > platform::kScreenColumns - 2)
        m.left = platform::kScreenColumns - 2 - w + 1;
    const int lastPanelRow = platform::kScreenRows - 1;
    if (m.top + m.visible + extra > lastPanelRow) {
        m.visible = lastPanelRow - m.top - extra;
        if (m.visible < 1) m.visible = 1;
        if (m.top + m.visible + extra > lastPanelRow) m.top = lastPanelRow - m.visible - extra;
    }
    m.right = m.left + w - 1;
    m.bottom = m.top + m.visible + extra;
    m.textX = m.left + 2;
    m.textEnd = m.left + w - 3;
    m.firstRow = m.top + 3;
    m.lastRow = m.firstRow + m.visible - 1;
}

void RunMenu(const MenuFlavour& f, const PickMenuSettings& settings, PickItem*& items,
             uint16_t count, int16_t& selected, KeyCode& key) {
    if (items == nullptr || count == 0) {  // nothing to choose from: as a cancel
        key = kKeyEsc;
        return;
    }
    ScreenImage saved;
    SaveScreen(saved);

    if (settings.DropDown && selected != 0) {
        key = ReadInputKey(f.mouse);
        const InputState& input = TheInput();
        const MouseEvent& e = input.CurrentMouseEvent;
        if (f.mouse && input.MouseEventReady && (e.leftClick || e.rightClick) &&
            (ScreenAttrAt(e.column, e.row) & 0x80)) {
            key = kKeyEnter;  // a click on the (blinking) field opens its list
        }
        if (key != kKeyEnter) {
            RestoreScreen(saved);
            return;
        }
    }

    const std::string title = settings.Title.substr(0, 80);
    const std::string help = settings.Help.substr(0, 80);
    Menu m{};
    m.c = f.colours;
    m.items = items;
    m.count = count;
    m.checkMode = settings.CheckMode;
    Layout(m, f, title, help, settings.CentreX, settings.TopY);

    DrawPanel(B(m.left), B(m.top), B(m.right), B(m.bottom), m.c.MenuFrameColour, 0, !help.empty());
    WriteAt(B(m.left + 1), B(m.top + 1), B(m.width - 2), Center(title, B(m.width - 2)),
            m.c.MenuTitleColour);
    if (!help.empty()) {
        WriteAt(B(m.left + 1), B(m.bottom - 1), B(m.width - 2), Center(help, B(m.width - 2)),
                m.c.MenuHelpColour);
    }
    if (f.closeMark) {
        PutChar(m.left + 1, m.top, '[', m.c.MenuFrameColour);
        PutChar(m.left + 2, m.top, kCloseMark, m.c.MenuMarkColour);
        PutChar(m.left + 3, m.top, ']', m.c.MenuFrameColour);
    }
    if (settings.CentreItems) {
        for (int i = 1; i <= m.count; ++i) {
            PickItem& it = Item(m, i);
            SetItemText(it, Center(ItemText(it), B(m.width - 4)));
        }
    }

    m.current = selected;
    m.topItem = 1;
    DrawList(m);
    m.SearchText.clear();

    do {
        key = ReadInputKey(f.mouse);
        const InputState& input = TheInput();
        if (f.mouse && input.MouseEventReady) HandleMouse(m, input.CurrentMouseEvent, key);

        if (key >= 0x20 && key <= 0x7E && !input.ExtendedKey) {
            if (!m.SearchText.empty() || key != ' ') HotKeySearch(m, static_cast<char>(key));
        } else {
            m.SearchText.clear();
        }

        switch (key) {
            case kKeyDown:
                MoveDown(m);
                break;
            case kKeyUp:
                MoveUp(m);
                break;
            case kKeyPageUp:
                PageUp(m);
                break;
            case kKeyPageDown:
                PageDown(m);
                break;
            case kKeyHome:
                JumpTo(m, 1);
                break;
            case kKeyEnd:
                JumpTo(m, m.count);
                break;
            case kKeyEnter:
                if (!m.checkMode || !AnyChecked(m)) {
                    SetItemChecked(Item(m, m.current), true);
                    selected = static_cast<int16_t>(m.current);
                }
                break;
            case kKeyEsc:
                selected = static_cast<int16_t>(m.current);
                break;
            case '+':
                if (m.checkMode && !ItemChecked(Item(m, m.current))) {
                    SetItemChecked(Item(m, m.current), true);
                    PutChar(m.textX - 1, RowOf(m, m.current), kCheckMark, m.c.MenuItemColour);
                }
                break;
            case '-':
                if (m.checkMode && ItemChecked(Item(m, m.current))) {
                    SetItemChecked(Item(m, m.current), false);
                    PutChar(m.textX - 1, RowOf(m, m.current), ' ', m.c.MenuItemColour);
                }
                break;
            default:
                break;
        }
    } while (key != kKeyEnter && key != kKeyEsc);

    RestoreScreen(saved);
}

// PickMenu reads the program-wide menu colours each time it opens; its row limit is the
// caller's.
MenuFlavour PickFlavour(uint16_t maxRows) {
    return MenuFlavour{true, true, true, TheScreen().MenuColours, maxRows};
}

MenuFlavour KeyFlavour() {
    return MenuFlavour{false, false, false, KeyMenuColours, kKeyMenuMaxRows};
}

// The Yes/No question on the menu of Flavour: Esc or no memory gives the default. Once the
// input has ended (a hang-up, or standard input at its end) the answer is No: the Esc that
// ended the menu was typed by nobody, and a default Yes would save or add what nobody
// confirmed.
bool AskWith(const MenuFlavour& flavour, const std::string& question, bool defaultAnswer) {
    std::unique_ptr<PickItem[]> block(new (std::nothrow) PickItem[2]());
    if (!block) {
        ShowMessage("Not enough memory for Check Menu!");
        return defaultAnswer && !InputEnded();
    }
    SetItemText(block[0], "Yes");
    SetItemText(block[1], "No");
    int16_t selected = defaultAnswer ? 1 : 2;
    KeyCode key = 0;
    PickItem* items = block.get();
    RunMenu(flavour, {.Title = question, .CentreItems = true, .CentreX = 40, .TopY = 6}, items, 2,
            selected, key);
    if (InputEnded()) return false;
    return key == kKeyEnter ? selected == 1 : defaultAnswer;
}

}  // namespace

std::string ItemText(const PickItem& item) {
    return item.Text.Text();
}

void SetItemText(PickItem& item, const std::string& text) {
    item.Text = {};
    item.Text.Assign(text);
}

bool ItemChecked(const PickItem& item) {
    return item.Checked != 0;
}

void SetItemChecked(PickItem& item, bool checked) {
    item.Checked = checked ? 1 : 0;
}

int32_t ItemSpare(const PickItem& item) {
    return GetI32(item.Spare.data());
}

void SetItemSpare(PickItem& item, int32_t value) {
    PutI32(item.Spare.data(), value);
}

void PickMenu(const PickMenuSettings& settings, PickItem*& items, uint16_t count, int16_t& selected,
              KeyCode& key) {
    RunMenu(PickFlavour(settings.MenuMaxRows), settings, items, count, selected, key);
}

void KeyPickMenu(const PickMenuSettings& settings, PickItem*& items, uint16_t count,
                 int16_t& selected, KeyCode& key) {
    RunMenu(KeyFlavour(), settings, items, count, selected, key);
}

bool AskYesNo(const std::string& question, bool defaultAnswer) {
    return AskWith(PickFlavour(kDefaultMenuMaxRows), question, defaultAnswer);
}

bool KeyAskYesNo(const std::string& question, bool defaultAnswer) {
    return AskWith(KeyFlavour(), question, defaultAnswer);
}

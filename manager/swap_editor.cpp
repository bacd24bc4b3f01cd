// The swap database editor: "Edit Target File Data", the target menus and their swap screen
// lists, over a working copy of JUBILO.SWP and the copy that "CANCEL" puts back.
#include "manager/swap_editor.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "codec/text.h"
#include "manager/keys.h"
#include "manager/prompt.h"
#include "manager/save_turn.h"
#include "tui/pickmenu.h"

namespace {

constexpr char kHorizontalLine = '\xC4';
constexpr uint8_t kMenuTop = 5;
constexpr uint16_t kListMaxRows = 13;
constexpr uint8_t kPromptWidth = 22;

// The target list: the twenty targets, a line, CANCEL and OK.
constexpr uint16_t kListItems = 23;
// Item numbers count from 1, as PickMenu reports them in selected, while the arrays count from 0:
// CANCEL, item 22, is items[21].
constexpr int16_t kListCancel = 22;
constexpr int16_t kListOk = 23;

// A target's menu: five values, the swap screens, a line and DONE.
constexpr uint16_t kTargetItems = 8;
constexpr int16_t kLastEditItem = 6;
constexpr int16_t kTargetDone = 8;

// A target's swap screen list: the hundred entries, a line and OK.
constexpr uint16_t kScreenItems = kSwapScreenCount + 2;
constexpr int16_t kScreensOk = kScreenItems;
constexpr uint8_t kScreenListWidth = 26;

std::string Number(uint8_t n) {
    return Num2Str(&n, kByte);
}

std::string TargetTitle(uint8_t t) {
    return "Target File #" + Number(t);
}

// A switch byte as its words for 0 and 1; any other value (only another program writes one)
// is shown as its number.
std::string SwitchText(uint8_t value, const char* off, const char* on) {
    if (value == 0) return off;
    if (value == 1) return on;
    return std::to_string(value);
}

// Any value but 0 turns to 0, so a switch shown as a number, such as 7, becomes "Off" or "Random"
// at the first Enter and goes between 0 and 1 from then on.
uint8_t Toggled(uint8_t value) {
    return value == 0 ? 1 : 0;
}

void FillTargetList(PickItem* items) {
    for (uint8_t t = 1; t <= kSwapTargetCount; ++t) SetItemText(items[t - 1], TargetTitle(t));
    SetItemText(items[20], std::string(21, kHorizontalLine));
    SetItemText(items[21], Center("CANCEL", 15));
    SetItemText(items[22], Center("OK", 21));
}

// The longest of the six texts sets the width of the line and of DONE. The labels are padded to 21
// characters, so a name of 8 gives 29 and "Sequential" gives 31, and the line is then drawn 31
// wide.
void BuildTargetMenu(const SwapTarget& target, PickItem* items) {
    const std::string texts[kLastEditItem] = {
        "Target File Name:    " + target.TargetFileName.Text(),
        "On/Off Switch:       " + SwitchText(target.OnOffSwitch, "Off", "On"),
        "Flagged for Holiday: " + SwitchText(target.FlaggedForHoliday, "Off", "On"),
        "Sequence Type:       " + SwitchText(target.SequenceType, "Random", "Sequential"),
        "Last Copied:         " + Number(target.LastCopied),
        "Swap Screens:        (more)",
    };
    size_t longest = 0;
    for (int i = 0; i < kLastEditItem; ++i) {
        // The same array serves every pass of the menu loop, so an item is reset before its new
        // text goes in and nothing of the earlier pass stays behind.
        items[i] = PickItem{};
        SetItemText(items[i], texts[i]);
        if (texts[i].size() > longest) longest = texts[i].size();
    }
    const auto width = static_cast<uint8_t>(longest);
    items[6] = PickItem{};
    SetItemText(items[6], std::string(width, kHorizontalLine));
    items[7] = PickItem{};
    SetItemText(items[7], Center("DONE", width));
}

void BuildScreenList(const SwapTarget& target, PickItem* items) {
    for (uint8_t k = 1; k <= kSwapScreenCount; ++k) {
        items[k - 1] = PickItem{};
        SetItemText(items[k - 1], Number(k) + ". " + target.SwapScreens[k - 1].Text());
    }
    items[kSwapScreenCount] = PickItem{};
    SetItemText(items[kSwapScreenCount], std::string(kScreenListWidth, kHorizontalLine));
    items[kSwapScreenCount + 1] = PickItem{};
    SetItemText(items[kSwapScreenCount + 1], Center("OK", kScreenListWidth));
}

// A name typed into a prompt, stored without the characters it may not hold.
template <uint8_t N>
void AskName(const char* prompt, ShortString<N>& field, uint8_t width, const char* strip) {
    // The prompt edits a copy as plain text. The key that ended it is not looked at: what
    // PromptBox leaves in the text is stored after Esc as after Enter.
    std::string text = field.Text();
    KeyCode key = 0;
    PromptBox(kPromptWidth, prompt, text, width, true, key);
    // Stripping comes before Assign, so that characters about to be dropped take up none of the
    // field's capacity. With " \\/." as the strip set, "MY.FILE" is stored as "MYFILE".
    field.Assign(StripChars(text, strip));
}

// The number of the swap screen copied last: the field comes back until it holds 1 to 20;
// Esc leaves the value as it was before the prompt (even one above 20 from the file).
void AskLastCopied(SwapTarget& target) {
    // This copy lives outside the loop: the target changes only with an accepted value, and a
    // refused one, such as 0, is shown again in the next prompt.
    uint8_t value = target.LastCopied;
    for (;;) {
        KeyCode key = 0;
        PromptBox(kPromptWidth, "Enter Last File Copied", value, 2, true, key);
        // Esc alone gives up the prompt; a field ended by a click outside it is checked like one
        // ended by Enter.
        if (key == kKeyEsc) return;
        if (value >= 1 && value <= kSwapTargetCount) {
            target.LastCopied = value;
            return;
        }
    }
}

}  // namespace

void KeepDailyRuns(SwapList& working, const SwapList& opened, const SwapList& now) {
    for (size_t n = 0; n < kSwapTargetCount; ++n) {
        // Opened at 5 and still 5 here, a target takes the file's 7; changed to 9 by hand, it
        // keeps 9. A value changed and then set back to 5 counts as untouched.
        if (working[n].LastCopied == opened[n].LastCopied) {
            working[n].LastCopied = now[n].LastCopied;
        }
    }
}

bool SaveEditedSwapList(SwapList& working, const SwapList& opened) {
    // Reading the file, merging and writing all happen in one turn. With the lock let go in
    // between, a daily run could store a new rotation that the save would then overwrite.
    return SaveInTurn([&] {
        // A file removed since the editor opened holds no rotation to keep.
        if (FileExists(kSwapFileName)) {
            SwapList now{};
            LoadSwapList(now);
            KeepDailyRuns(working, opened, now);
        }
        SaveSwapList(working);
    });
}

void EditSwapScreens(const ManagerState& state, SwapList& list, uint8_t t) {
    // The nothrow form gives a null pointer when memory is short, which is answered with a message
    // instead of an exception.
    std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kScreenItems]());
    if (!table) {
        ShowMessage("Unable to get enough memory for swap screen name menu!");
        return;
    }
    SwapTarget& target = list[t - 1];
    const std::string title = TargetTitle(t);
    int16_t selected = 0;
    for (;;) {
        // Built again on each pass, so that a name just typed shows in the list.
        BuildScreenList(target, table.get());
        PickItem* items = table.get();
        KeyCode key = 0;
        PickMenu({.Title = title,
                  .Help = "<ESC> to Exit or select OK",
                  .MenuMaxRows = state.MenuMaxRows},
                 items, kScreenItems, selected, key);
        // The range maps item 1 to 100 onto index 0 to 99 and keeps the line (101) and OK (102)
        // from being used as an entry.
        if (key == kKeyEnter && selected >= 1 && selected <= kSwapScreenCount) {
            AskName("Enter Swap Screen Name", target.SwapScreens[selected - 1], 12, " \\/");
        }
        if (key == kKeyEsc || selected == kScreensOk) break;
    }
    // Reached by Esc and by OK alike. It waits until the loop is over because closing gaps earlier
    // would move names to other numbers while the list is still being edited.
    CompactSwapScreens(target);
}

void EditTarget(const ManagerState& state, SwapList& list, uint8_t t,
                EditSession<SwapList>& session) {
    std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kTargetItems]());
    if (!table) {
        ShowMessage("Unable to get enough memory for target file menu options!");
        return;
    }
    // A reference into the working copy, so each edit counts at once. Esc and DONE both leave with
    // the edits kept; taking them back is the business of the target list's session.
    SwapTarget& target = list[t - 1];
    const std::string title = TargetTitle(t);
    int16_t selected = 0;
    for (;;) {
        BuildTargetMenu(target, table.get());
        PickItem* items = table.get();
        KeyCode key = 0;
        PickMenu({.Title = title, .TopY = kMenuTop, .MenuMaxRows = state.MenuMaxRows}, items,
                 kTargetItems, selected, key);
        if (key == kKeyEnter && selected >= 1 && selected <= kLastEditItem) {
            session.NoteChange();  // even when a prompt is then left with Esc
            switch (selected) {
                case 1:
                    AskName("Enter Target File Name", target.TargetFileName, 8, " \\/.");
                    break;
                case 2:
                    target.OnOffSwitch = Toggled(target.OnOffSwitch);
                    break;
                case 3:
                    target.FlaggedForHoliday = Toggled(target.FlaggedForHoliday);
                    break;
                case 4:
                    target.SequenceType = Toggled(target.SequenceType);
                    break;
                case 5:
                    AskLastCopied(target);
                    break;
                // Only item 6 gets here, since the test above lets in 1 to 6.
                default:
                    EditSwapScreens(state, list, t);
                    break;
            }
        }
        if (key == kKeyEsc || selected == kTargetDone) break;
    }
}

// Memory for the working copy and its backup is had before the file is loaded, and the menu's
// before the first choice, so a shortage ends the editor before there are edits to lose.
void EditSwapDatabase(ManagerState& state) {
    const KeyHelp keys = KeysOf(ManagerScreen::SwapDatabase);
    ScreenKeys shown(keys);
    std::unique_ptr<SwapList> working(new (std::nothrow) SwapList{});
    if (!working) {
        ShowMessage("Unable to get enough memory for swap data!");
        return;
    }
    // Room for the copy "CANCEL" puts back; it is taken once the file is loaded.
    std::unique_ptr<std::optional<EditSession<SwapList>>> kept(
        new (std::nothrow) std::optional<EditSession<SwapList>>());
    if (!kept) {
        ShowMessage("Unable to get enough memory for old swap data!");
        return;
    }
    LoadOrDefaults(
        !FileExists(kSwapFileName), [&] { LoadSwapList(*working); },
        [&] { *working = SwapList{}; });
    // Taken after loading, since this copy has two uses: "CANCEL" puts it back, and KeepDailyRuns
    // compares against it. Taken earlier it would be blank, and LastCopied values from the file
    // would pass for edits by hand.
    EditSession<SwapList>& session = kept->emplace(*working);

    std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kListItems]());
    if (!table) {
        ShowMessage("Unable to get enough memory for swap file menu options!");
        return;
    }
    // Kept in the state because EditTarget and EditSwapScreens take their row limit from there:
    // the 102 items of a screen list are held to the same 13 rows.
    state.MenuMaxRows = kListMaxRows;
    // Filled once, outside the loop: the titles hold only the target's number, which no edit
    // changes.
    FillTargetList(table.get());
    int16_t selected = 0;
    for (;;) {
        PickItem* items = table.get();
        KeyCode key = 0;
        PickMenu({.Title = "Edit Target File Data",
                  .CentreItems = true,
                  .TopY = kMenuTop,
                  .MenuMaxRows = state.MenuMaxRows},
                 items, kListItems, selected, key);
        // Escape, Cancel and Ok each return true when the editor is to close; on false the list is
        // shown again. Enter on the line, item 21, matches no branch and does the same.
        if (key == kKeyEsc) {
            if (session.Escape()) break;
        } else if (key == kKeyEnter && selected >= 1 && selected <= kSwapTargetCount) {
            EditTarget(state, *working, static_cast<uint8_t>(selected), session);
        } else if (key == kKeyEnter && selected == kListCancel) {
            if (session.Cancel()) break;
        } else if (key == kKeyEnter && selected == kListOk) {
            // Kept() is the list as it was opened, which the merge needs beside the working copy.
            // A save that was not made returns false, and the editor stays open.
            if (session.Ok([&] { return SaveEditedSwapList(*working, session.Kept()); })) break;
        }
    }
}

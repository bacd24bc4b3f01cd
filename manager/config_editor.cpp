// The configuration editor: the form "Configure JUBILO.INI" over the manager's ConfigRecord.
#include "manager/config_editor.h"

#include <array>
#include <memory>
#include <new>
#include <string>

#include "codec/text.h"
#include "data/config.h"
#include "manager/edit_session.h"
#include "manager/keys.h"
#include "manager/prompt.h"
#include "manager/save_turn.h"
#include "tui/pickmenu.h"

namespace {

constexpr uint16_t kFormItems = 13;
constexpr int16_t kLastValueItem = 10;
constexpr int16_t kGraphicSupportItem = 9;
constexpr int16_t kClearScreenItem = 10;
constexpr int16_t kCancelItem = 12;
constexpr int16_t kOkItem = 13;
constexpr uint16_t kFormMaxRows = 14;
constexpr uint8_t kFormTop = 5;
constexpr char kHorizontalLine = '\xC4';

// The labels of items 1 to 10, 19 characters each, followed by the value.
constexpr std::array<const char*, kLastValueItem> kLabels = {
    "Sysop Name:        ", "BBS Name:          ", "Source Path:       ", "Target Path:       ",
    "Archive File:      ", "ASCII Screen:      ", "ANSI Screen:       ", "Graphic Screen:    ",
    "Graphic Support:   ", "Clear Screen Type: ",
};

// What is done to a typed value before it is stored.
enum class AfterField { kNone, kPath, kFileName, kFileType };

// The prompt of items 1 to 8: its text, the box width (the prompt's length, but at least 31
// for the names, 51 for the paths and 13 for the archive name), the field and its after-step.
struct ValuePrompt {
    const char* text;
    uint8_t boxWidth;
    uint8_t fieldWidth;
    bool upperOnly;
    AfterField after;
};
constexpr std::array<ValuePrompt, 8> kPrompts = {{
    {"Enter Sysop Name", 31, 30, false, AfterField::kNone},
    {"Enter BBS Name", 31, 30, false, AfterField::kNone},
    {"Enter Source Path", 51, 49, true, AfterField::kPath},
    {"Enter Target Path", 51, 49, true, AfterField::kPath},
    {"Enter Archive File Name", 23, 12, true, AfterField::kFileName},
    {"Enter ASCII File Type (ex. BBS)", 31, 3, true, AfterField::kFileType},
    {"Enter ANSI File Type (ex. SCR)", 30, 3, true, AfterField::kFileType},
    {"Enter Graphic File Type (ex. RIP)", 33, 3, true, AfterField::kFileType},
}};

// The toggle's box, shown while GraphicSupport changes.
constexpr const char* kGraphicSupportPrompt = "Allow Graphic Support";
constexpr uint8_t kGraphicSupportWidth = 21;

// A path ends in "\": blanks trimmed, then the backslash added unless it is there (an empty
// path becomes the root "\").
std::string CleanPath(const std::string& typed) {
    std::string path = Trim(typed);
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string AfterStep(AfterField after, const std::string& typed) {
    switch (after) {
        case AfterField::kPath:
            return CleanPath(typed);
        case AfterField::kFileName:
            return StripChars(typed, " \\/");
        case AfterField::kFileType:
            return StripChars(typed, " \\/.");
        case AfterField::kNone:
            break;
    }
    return typed;
}

// The graphic support switch as the form shows it; a value that is neither 0 nor 1 (only
// another program writes one) is shown as its number.
std::string GraphicSupportText(uint16_t value) {
    if (value == 0) return "No";
    if (value == 1) return "Yes";
    return std::to_string(value);
}

std::string ValueText(const ConfigRecord& c, int16_t item) {
    switch (item) {
        case 1:
            return c.SysopName.Text();
        case 2:
            return c.BBSName.Text();
        case 3:
            return c.SourcePath.Text();
        case 4:
            return c.TargetPath.Text();
        case 5:
            return c.ArchiveFile.Text();
        case 6:
            return c.AsciiFileType.Text();
        case 7:
            return c.AnsiFileType.Text();
        case 8:
            return c.GraphicFileType.Text();
        case 9:
            return GraphicSupportText(c.GraphicSupport);
        default:
            return BBSPackageTable[c.ClearScreenType];
    }
}

// The form's 13 items from the record: the ten labelled values, a line as long as the
// longest of them, and CANCEL and OK centred in that length.
void BuildForm(const ConfigRecord& c, PickItem* items) {
    size_t longest = 0;
    for (int16_t i = 1; i <= kLastValueItem; ++i) {
        const std::string text = kLabels[i - 1] + ValueText(c, i);
        items[i - 1] = PickItem{};
        SetItemText(items[i - 1], text);
        if (text.size() > longest) longest = text.size();
    }
    if (longest > kPickItemTextCapacity) longest = kPickItemTextCapacity;
    const auto width = static_cast<uint8_t>(longest);
    const std::string rest[] = {std::string(width, kHorizontalLine), Center("CANCEL", width),
                                Center("OK", width)};
    for (int16_t i = kLastValueItem + 1; i <= kFormItems; ++i) {
        items[i - 1] = PickItem{};
        SetItemText(items[i - 1], rest[i - kLastValueItem - 1]);
    }
}

// A ClearScreenType that no editor has written (0) or out of range is taken as 1.
void CorrectClearScreenType(ConfigRecord& c) {
    if (c.ClearScreenType == 0 || c.ClearScreenType > kMaxClearScreenType) c.ClearScreenType = 1;
}

template <uint8_t N>
void AskValue(const ValuePrompt& prompt, ShortString<N>& field) {
    std::string text = field.Text();
    KeyCode key = 0;
    PromptBox(prompt.boxWidth, prompt.text, text, prompt.fieldWidth, prompt.upperOnly, key);
    // Esc kept the old value; the after-step runs all the same.
    field.Assign(AfterStep(prompt.after, text));
}

void ToggleGraphicSupport(void* context) {
    ConfigRecord& config = *static_cast<ConfigRecord*>(context);
    config.GraphicSupport = config.GraphicSupport == 0 ? 1 : 0;
}

// Enter on a value item (1 to 10).
void EditValue(ManagerState& state, int16_t item) {
    ConfigRecord& config = state.Config;
    if (item == kGraphicSupportItem) {
        PromptBoxWhile(kGraphicSupportWidth, kGraphicSupportPrompt, ToggleGraphicSupport, &config);
        return;
    }
    if (item == kClearScreenItem) {
        ChoosePackage(state);
        return;
    }
    const ValuePrompt& prompt = kPrompts[item - 1];
    switch (item) {
        case 1:
            AskValue(prompt, config.SysopName);
            break;
        case 2:
            AskValue(prompt, config.BBSName);
            break;
        case 3:
            AskValue(prompt, config.SourcePath);
            break;
        case 4:
            AskValue(prompt, config.TargetPath);
            break;
        case 5:
            AskValue(prompt, config.ArchiveFile);
            break;
        case 6:
            AskValue(prompt, config.AsciiFileType);
            break;
        case 7:
            AskValue(prompt, config.AnsiFileType);
            break;
        default:
            AskValue(prompt, config.GraphicFileType);
            break;
    }
}

}  // namespace

void ChoosePackage(ManagerState& state) {
    constexpr uint16_t kPackages = kMaxClearScreenType;
    std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kPackages]());
    if (!table) {
        ShowMessage("Not enough memory for BBS Type menu!");
        return;
    }
    for (uint16_t i = 1; i <= kPackages; ++i) SetItemText(table[i - 1], BBSPackageTable[i]);
    PickItem* items = table.get();
    int16_t selected = state.Config.ClearScreenType;
    KeyCode key = 0;
    PickMenu({.Title = "Choose BBS Package", .TopY = kFormTop, .MenuMaxRows = state.MenuMaxRows},
             items, kPackages, selected, key);
    table.reset();
    if (key == kKeyEnter && selected >= 1 && selected <= kPackages) {
        state.Config.ClearScreenType = static_cast<uint8_t>(selected);
    }
}

void EditConfiguration(ManagerState& state) {
    const KeyHelp keys = KeysOf(ManagerScreen::Configuration);
    ScreenKeys shown(keys);
    ConfigRecord& config = state.Config;
    EditSession<ConfigRecord> session(config);
    state.MenuMaxRows = kFormMaxRows;
    std::unique_ptr<PickItem[]> form(new (std::nothrow) PickItem[kFormItems]());
    if (!form) {
        ShowMessage("Unable to get enough memory for configuration menu!");
        return;
    }
    int16_t selected = 0;
    for (;;) {
        CorrectClearScreenType(config);  // not a change of its own
        BuildForm(config, form.get());
        PickItem* items = form.get();
        KeyCode key = 0;
        PickMenu(
            {.Title = "Configure JUBILO.INI", .TopY = kFormTop, .MenuMaxRows = state.MenuMaxRows},
            items, kFormItems, selected, key);
        if (key == kKeyEsc) {
            if (session.Escape()) break;
        } else if (key == kKeyEnter && selected >= 1 && selected <= kLastValueItem) {
            session.NoteChange();  // even when the prompt is then left with Esc
            EditValue(state, selected);
        } else if (key == kKeyEnter && selected == kCancelItem) {
            if (session.Cancel()) break;
        } else if (key == kKeyEnter && selected == kOkItem) {
            if (session.Ok([&] { return SaveInTurn([&] { SaveConfig(config); }); })) break;
        }
    }
    // A record put back as it was still keeps the corrected package.
    CorrectClearScreenType(config);
}

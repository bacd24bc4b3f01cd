// The holiday database editor: its option menu, the holiday menu and its pick lists, and the
// add, edit and delete steps. Every change goes to JUBILO.DAT at once (appended, saved or
// rewritten), and the records and lines are then built again from the file in the order the
// sysop chose.
#include "manager/holiday_editor.h"

#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/holiday_edits.h"
#include "manager/edit_session.h"
#include "manager/editors.h"
#include "manager/holiday_lines.h"
#include "manager/holiday_menu.h"
#include "manager/holiday_sort.h"
#include "manager/keys.h"
#include "manager/prompt.h"
#include "manager/save_turn.h"
#include "platform/dosfile.h"
#include "tui/messages.h"
#include "tui/pickmenu.h"

namespace {

constexpr char kLine = '\xC4';  // the box-drawing horizontal line

constexpr uint16_t kOptionItems = 8;
constexpr int16_t kOptionExit = 8;

void ShowFileError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

// Room for Count lines in Menu.
bool ReserveHolidayMenu(std::vector<PickItem>& menu, size_t count) {
    if (HolidayAllocationRefused(HolidayBlock::HolidayMenu)) return false;
    try {
        menu.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The lines of JUBILO.DAT's records, read one after another and dated in Pass, into Menu.
// False after the file error or the message that refuses the file.
bool ReadHolidayLines(std::vector<PickItem>& menu, HolidayPass& pass) {
    platform::DosFile file;
    int rc = platform::DosOpen(file, kHolidayFileName, platform::OpenMode::Read);
    uint32_t size = 0;
    if (rc == 0) rc = platform::DosFileSize(file, size);
    if (rc != 0) {
        ShowFileError(rc);
        return false;
    }
    // The array holds 700 records; a longer file (written by another program) would come back
    // cut off from any change saved here, so it is not opened.
    const uint32_t records = size / kHolidayRecordSize;
    if (records > kMaxHolidays) {
        ShowMessage("Unable to edit JUBILO.DAT: it holds more than 700 holidays!");
        return false;
    }
    // The records one after another, from one read of the whole file.
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(records * kHolidayRecordSize, 0);
    } catch (const std::bad_alloc&) {
        ShowMessage("Unable to get enough memory for holiday menu!");
        return false;
    }
    uint32_t got = 0;
    rc = platform::DosRead(file, bytes.data(), static_cast<uint32_t>(bytes.size()), got);
    if (rc != 0) {
        ShowFileError(rc);
        return false;
    }
    for (uint32_t n = 1; n <= got / kHolidayRecordSize; ++n) {  // fewer if cut meanwhile
        const uint8_t* record = bytes.data() + (n - 1) * kHolidayRecordSize;
        AddHolidayLines(menu, DecodeHolidayRecord(record), static_cast<int32_t>(n), pass);
        if (menu.size() > kMaxHolidayLines) {
            ShowMessage("Unable to edit JUBILO.DAT: it needs more than 762 holiday lines!");
            return false;
        }
    }
    platform::DosClose(file);
    return true;
}

// Frees both holiday blocks, builds them again and puts the lines back in the chosen order.
bool RebuildHolidayMenu(ManagerState& state) {
    FreeHolidayMenu(state);
    if (!BuildHolidayMenu(state)) return false;
    SortHolidayMenu(state.HolidayMenu, state.SortMode);
    return true;
}

// One of the holiday pick lists on the HolidayMenu. True when a line was chosen with Enter
// (HolidayListSelection then names it).
bool PickHolidayLine(ManagerState& state, const char* title) {
    std::vector<PickItem>& menu = state.HolidayMenu;
    int16_t& selection = state.HolidayListSelection;
    PickItem* items = menu.data();
    KeyCode key = 0;
    PickMenu({.Title = title, .Help = "ESCape Cancels!", .MenuMaxRows = state.MenuMaxRows}, items,
             static_cast<uint16_t>(menu.size()), selection, key);
    return key == kKeyEnter && selection >= 1 && static_cast<size_t>(selection) <= menu.size();
}

int32_t ChosenRecord(const ManagerState& state) {
    return LineRecord(state.HolidayMenu[static_cast<size_t>(state.HolidayListSelection - 1)]);
}

// A list of fixed choices: the chosen position (1-based) after Enter, 0 after Esc or when its
// items cannot be had (Message shown).
template <size_t N>
int16_t ChooseFrom(const ManagerState& state, const char* title, const std::string_view (&names)[N],
                   bool centred, int16_t start, HolidayBlock block, const char* message) {
    std::unique_ptr<PickItem[]> items = AllocateHolidayItems(N, block);
    if (!items) {
        ShowMessage(message);
        return 0;
    }
    for (size_t i = 0; i < N; ++i) SetItemText(items[i], std::string(names[i]));
    PickItem* list = items.get();
    int16_t selected = start;
    KeyCode key = 0;
    PickMenu({.Title = title, .CentreItems = centred, .MenuMaxRows = state.MenuMaxRows}, list, N,
             selected, key);
    return key == kKeyEnter ? selected : 0;
}

// The names of kChosenHolidayTypes, in its order.
constexpr std::string_view kTypeChoices[] = {"Constant", "Variable", "Easter", "Orthodox Easter",
                                             "Weekday after"};
static_assert(std::size(kTypeChoices) == std::size(kChosenHolidayTypes));
constexpr std::string_view kMonthChoices[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
constexpr std::string_view kDayChoices[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
constexpr std::string_view kWeekChoices[] = {"1st", "2nd", "3rd", "4th", "Last"};

// A menu starts on the item numbered by a field; a value past the items starts on the first.
int16_t StartOn(uint32_t value) {
    return value <= 0x7FFF ? static_cast<int16_t>(value) : 0;
}

void ChooseMonth(const ManagerState& state, HolidayRecord& record) {
    const int16_t month =
        ChooseFrom(state, "Select Month", kMonthChoices, false, StartOn(record.Month),
                   HolidayBlock::MonthMenu, "Unable to get enough memory for month menu!");
    if (month != 0) record.Month = static_cast<uint16_t>(month);
}

void ChooseWeekday(const ManagerState& state, HolidayRecord& record) {
    const int16_t day = ChooseFrom(state, "Select Day Of Week", kDayChoices, false,
                                   StartOn(record.Day + 1u), HolidayBlock::DayOfWeekMenu,
                                   "Unable to get enough memory for day of week menu!");
    if (day != 0) record.Day = static_cast<uint16_t>(day - 1);
}

void ChooseWeek(const ManagerState& state, HolidayRecord& record) {
    const int16_t week =
        ChooseFrom(state, "Select Week Number", kWeekChoices, false, StartOn(record.Week),
                   HolidayBlock::WeekMenu, "Unable to get enough memory for week number menu!");
    if (week != 0) record.Week = static_cast<uint16_t>(week);
}

// The type list: the type chosen with Enter, or 0 after Esc (or when its items cannot be had).
uint8_t ChooseType(const ManagerState& state, const HolidayRecord& record) {
    const int16_t chosen = ChooseFrom(state, "Select Holiday Type", kTypeChoices, true,
                                      HolidayTypeChoice(record.HolidayType), HolidayBlock::TypeMenu,
                                      "Unable to get enough memory for holiday type menu!");
    return chosen == 0 ? 0 : kChosenHolidayTypes[chosen - 1];
}

// The day a Weekday-after holiday falls on or after, asked as the day of a Constant holiday
// is asked, against the month's length in a common year; stored whole in Week.
void AskStartDay(HolidayRecord& record) {
    const uint8_t last = LastStartDay(record.Month);
    auto day = static_cast<int8_t>(record.Week <= 31 ? record.Week : 0);
    for (;;) {
        KeyCode key = 0;
        PromptBox(22, "Enter Day On or After", day, 2, false, key);
        if (key == kKeyEsc) return;
        if (day >= 1 && day <= last) {
            record.Week = static_cast<uint16_t>(day);
            return;
        }
        ShowMessage(StartDaysMessage(record.Month));
    }
}

// The day of the month, asked until it is one the month has or the prompt is left with Esc
// (which keeps the day the record had). The field edits the low byte of Day.
void AskDayOfMonth(const ManagerState& state, HolidayRecord& record) {
    const uint8_t last = LastValidDay(record.Month, state.Today.Year);
    auto day = static_cast<int8_t>(record.Day & 0xFF);
    for (;;) {
        KeyCode key = 0;
        PromptBox(22, "Enter Day in the Month", day, 2, false, key);
        if (key == kKeyEsc) return;
        if (day >= 1 && day <= last) {
            SetDayOfMonth(record, static_cast<uint8_t>(day));
            return;
        }
        ShowMessage(ValidDaysMessage(record.Month, state.Today.Year));
    }
}

}  // namespace

void FreeHolidayMenu(ManagerState& state) {
    std::vector<PickItem>().swap(state.HolidayMenu);
    FreeHolidays(state.Holidays);
}

bool BuildHolidayMenu(ManagerState& state) {
    FreeHolidayMenu(state);
    if (!LoadHolidays(state.Holidays)) return false;
    HolidayPass pass = StartHolidayPass(state.Holidays, state.Today.Year);
    const size_t extra = pass.FridayList.Count > 0 ? pass.FridayList.Count - 1u : 0;
    if (!ReserveHolidayMenu(state.HolidayMenu, state.Holidays.count + extra)) {
        ShowMessage("Unable to get enough memory for holiday menu!");
        FreeHolidayMenu(state);
        return false;
    }
    if (!ReadHolidayLines(state.HolidayMenu, pass) || state.HolidayMenu.empty()) {
        FreeHolidayMenu(state);
        return false;
    }
    return true;
}

void EditHolidayItem(const ManagerState& state, HolidayRecord& record, uint8_t item) {
    if (const char* refusal = HolidayEditRefusal(record, item)) {
        ShowMessage(refusal);
        return;
    }
    const uint8_t type = record.HolidayType;
    // An Easter holiday has no month, day or week of its own.
    if (IsEasterType(type) && (item == 6 || item == 7 || item == 8)) return;
    if (item == 7 && (type == kHolidayVariable || type == kHolidayWeekdayAfter)) {
        ChooseWeekday(state, record);
        return;
    }
    KeyCode key = 0;
    switch (item) {
        case 1:
            PromptBox(30, "Enter Holiday Name", record.HolidayName, 30, false, key);
            break;
        case 2:
            PromptBox(18, "Enter Screen Title", record.ScreenTitle, 12, true, key);
            record.ScreenTitle.Assign(StripChars(record.ScreenTitle.Text(), kTitleStrippedChars));
            break;
        case 3:
            record.AuthorLock = ToggledFlag(record.AuthorLock);
            break;
        case 4:
            record.OnOffSwitch = ToggledFlag(record.OnOffSwitch);
            break;
        case 5:
            if (const uint8_t chosen = ChooseType(state, record); chosen != 0)
                SetHolidayType(record, chosen);
            break;
        case 6:
            ChooseMonth(state, record);
            break;
        case 7:
            AskDayOfMonth(state, record);
            break;
        case 8:
            if (type == kHolidayVariable) ChooseWeek(state, record);
            if (type == kHolidayWeekdayAfter) AskStartDay(record);
            break;
        case 9:
            PromptBox(19, "Enter Days to Shift", record.Shift, 3, false, key);
            break;
        default:
            break;
    }
}

bool AddHoliday(ManagerState& state) {
    if (state.Holidays.count >= kMaxHolidays) {
        ShowMessage(kFullDatabaseRefusal);
        return false;
    }
    HolidayRecord record;  // 64 zero bytes
    EditHolidayItem(state, record, 1);
    EditHolidayItem(state, record, 2);
    // A holiday with neither a name nor a screen title is nothing to add: backing out of the
    // first two prompts with Esc (or a hang-up, which answers Esc) must not append a blank
    // record through the questions' defaults.
    if (record.HolidayName.Empty() && record.ScreenTitle.Empty()) return false;
    record.AuthorLock = 0;
    record.OnOffSwitch = 1;
    if (const uint8_t type = ChooseType(state, record); type != 0) record.HolidayType = type;
    // Month, day, week and shift; those the type does not use ask nothing.
    constexpr uint8_t kDateItems[] = {6, 7, 8, 9};
    for (uint8_t item : kDateItems) EditHolidayItem(state, record, item);
    // A save that cannot be made now asks again: the new holiday is dropped only by No.
    for (;;) {
        if (!AskYesNo("OK to add new holiday to database?", true)) return false;
        if (SaveInTurn([&] { AppendHoliday(record); })) return true;
    }
}

void EditHoliday(ManagerState& state, int32_t recordNumber, uint16_t lineNumber) {
    state.MenuMaxRows = 12;
    HolidayArray& holidays = state.Holidays;
    if (recordNumber < 1 || recordNumber > holidays.count) return;
    const auto r = static_cast<uint16_t>(recordNumber);
    HolidayRecord record = GetHoliday(holidays, r);
    EditSession<HolidayRecord> session(record);
    std::unique_ptr<PickItem[]> form = AllocateHolidayItems(kFormItems, HolidayBlock::EditForm);
    if (!form) {
        ShowMessage("Unable to get enough memory for edit holiday menu!");
        return;
    }
    std::string lineDate(kNoDateText);
    if (lineNumber >= 1 && lineNumber <= state.HolidayMenu.size()) {
        lineDate = ItemText(state.HolidayMenu[lineNumber - 1u]).substr(0, 5);
    }
    int16_t selected = 0;
    for (;;) {
        const auto texts = HolidayFormTexts(record, lineDate);
        for (uint16_t i = 0; i < kFormItems; ++i) SetItemText(form[i], texts[i]);
        PickItem* items = form.get();
        KeyCode key = 0;
        PickMenu({.Title = "Select Item To Edit", .MenuMaxRows = state.MenuMaxRows}, items,
                 kFormItems, selected, key);
        if (key == kKeyEsc) {
            if (session.Escape()) return;
            continue;
        }
        if (key != kKeyEnter) continue;
        if (selected >= 1 && selected <= 9) {
            session.NoteChange();
            EditHolidayItem(state, record, static_cast<uint8_t>(selected));
        } else if (selected == 11) {
            if (session.Cancel()) return;
        } else if (selected == 12) {
            const bool leave = session.Ok(
                [&] {
                    return SaveInTurn([&] {
                        PutHoliday(holidays, r, record);
                        SaveHolidays(holidays);
                    });
                },
                kSaveHolidayQuestion);
            if (leave) return;
        }
    }
}

bool DeleteHoliday(ManagerState& state, int32_t recordNumber) {
    HolidayArray& holidays = state.Holidays;
    if (recordNumber < 1 || recordNumber > holidays.count) return false;
    const auto r = static_cast<uint16_t>(recordNumber);
    const HolidayRecord record = GetHoliday(holidays, r);
    if (record.HolidayType == kHolidayInternal) {
        ShowMessage("Unable to delete an internal holiday!");
        return false;
    }
    if (record.AuthorLock == 1) {
        ShowMessage("Unable to delete selected holiday. Locked by Author!");
        return false;
    }
    if (!AskYesNo("OK to delete " + record.HolidayName.Text() + "?", false)) return false;
    return SaveInTurn([&] {
        CloseHolidayGap(holidays, r);
        RewriteHolidays(holidays);
    });
}

void EditHolidayDatabase(ManagerState& state) {
    const KeyHelp keys = KeysOf(ManagerScreen::HolidayDatabase);
    ScreenKeys shown(keys);
    state.SortMode = kNoSort;
    if (!BuildHolidayMenu(state)) return;
    state.MenuMaxRows = 10;
    std::unique_ptr<PickItem[]> options =
        AllocateHolidayItems(kOptionItems, HolidayBlock::OptionMenu);
    if (!options) {
        FreeHolidayMenu(state);
        ShowMessage("Not enough memory for holiday option menu!");
        return;
    }
    const std::string texts[kOptionItems] = {
        "Add New Holiday", "Edit Holiday   ", "Delete Holiday ",      "Sort Holidays ",
        "List Holidays  ", "Print Holidays ", std::string(15, kLine), "      EXIT     ",
    };
    for (uint16_t i = 0; i < kOptionItems; ++i) SetItemText(options[i], texts[i]);
    int16_t selected = 0;
    for (;;) {
        PickItem* items = options.get();
        KeyCode key = 0;
        PickMenu({.Title = "Holiday Database", .MenuMaxRows = state.MenuMaxRows}, items,
                 kOptionItems, selected, key);
        if (key == kKeyEnter) {
            bool rebuild = false;
            switch (selected) {
                case 1:
                    rebuild = AddHoliday(state);
                    break;
                case 2:
                    if (PickHolidayLine(state, "Select Holiday To Edit")) {
                        EditHoliday(state, ChosenRecord(state),
                                    static_cast<uint16_t>(state.HolidayListSelection));
                        rebuild = true;
                    }
                    break;
                case 3:
                    rebuild = PickHolidayLine(state, "Select Holiday To Delete") &&
                              DeleteHoliday(state, ChosenRecord(state));
                    break;
                case 4:
                    ChooseSortMethod(state);
                    break;
                case 5:
                    PickHolidayLine(state, "Holiday List");
                    break;
                case 6:
                    PrintHolidayList(state);
                    break;
                default:
                    break;
            }
            if (rebuild && !RebuildHolidayMenu(state)) return;
        }
        if (key == kKeyEsc || selected == kOptionExit) break;
    }
    FreeHolidayMenu(state);
}

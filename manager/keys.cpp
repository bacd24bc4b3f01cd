// The keys of the manager's screens, for F1 and for --help.
#include "manager/keys.h"

#include "codec/text.h"

namespace {

// Keeps the key descriptions of the manager's screens as tables of tag, title and lines, and
// serves them in two shapes. KeysOf picks the tables that belong to one screen and joins them for
// the F1 box; KeysHelpText walks all the tables for the command-line help. A change of wording
// therefore shows in both places, and a line has to fit beside the tag column as well as in the
// box.
constexpr uint8_t kTagWidth = 13;

// KeysOf puts these lines under those of every screen but Field, so the wording must hold for all
// of them. The title is only a fallback: the other screens show the title of their own table.
const ScreenKeyText kListKeys{
    "Lists",
    "Lists and menus",
    {
        "Up and Down move the bar, PgUp and PgDn by a window, Home and",
        "End to the first and last item; letters typed jump to the",
        "item that begins with them; Enter chooses, Esc leaves. With",
        "the mouse a click moves the bar, a click on the bar chooses,",
        "the mark at the top left closes.",
    },
};

const ScreenKeyText kFieldKeys{
    "Fields",
    "The field of a prompt box",
    {
        "A character typed first replaces the value, any other first",
        "key edits it; Left, Right, Home and End move; Ins switches",
        "between insert and overwrite; Del and Backspace delete.",
        "Enter (or a click outside the field) keeps what is typed, Esc",
        "the old value.",
    },
};

const ScreenKeyText kMainMenuKeys{
    "Main menu",
    "Jubilo! Database Management",
    {
        "Enter opens the item: the configuration, the swap database,",
        "the holiday database or the printer set-up; Esc or EXIT",
        "leaves the manager.",
    },
};

const ScreenKeyText kConfigKeys{
    "Configure",
    "Configure Jubilo!",
    {
        "Enter on an item asks for its value (Graphic Support",
        "switches, Clear Screen Type opens the packages). OK saves",
        "after \"Are you sure?\", CANCEL drops the changes; Esc leaves,",
        "and asks first when something was changed.",
    },
};

const ScreenKeyText kSwapKeys{
    "Swap list",
    "Edit Swap Database",
    {
        "Enter on a target opens its menu, where Enter asks for a",
        "value or switches it, and Swap Screens opens the list of its",
        "screens: Enter names an entry, Esc or OK goes back (the empty",
        "entries close up). DONE or Esc goes back to the targets. OK",
        "saves after \"Are you sure?\", CANCEL drops the changes; Esc",
        "leaves, and asks first when something was changed.",
    },
};

const ScreenKeyText kHolidayKeys{
    "Holidays",
    "Edit Holiday Database",
    {
        "Enter chooses an option: add, edit or delete a holiday (its",
        "list: Enter picks one, Esc goes back), sort, list or print",
        "them; EXIT or Esc goes back to the main menu. In a holiday's",
        "form Enter on an item asks for its value or switches it; OK",
        "saves after \"Are you sure?\", CANCEL drops the changes; Esc",
        "leaves, and asks first when something was changed.",
    },
};

const ScreenKeyText kPrinterKeys{
    "Printer",
    "Set Default Printer",
    {
        "Up and Down move between the values; Enter opens the list of",
        "a value (then a serial port's settings) or asks about the",
        "extended lines; type the page length. Ctrl-Enter keeps the",
        "changes (from the main menu in Printer.Dft, from a print",
        "job for that job only), Esc drops them.",
    },
};

// Must agree with PrintOptions, which handles F1, Enter and Esc itself, and with AbortPrompt,
// which asks after a key is pressed between lines.
const ScreenKeyText kPrintJobKeys{
    "Print job",
    "Print options",
    {
        "F1 opens the printer set-up for this job, Enter begins",
        "printing, Esc cancels; while it prints, any key asks whether",
        "to abort.",
    },
};

// Each pointer becomes a std::string of its own, so the help built here does not point into the
// tables.
void Append(std::vector<std::string>& lines, const ScreenKeyText& text) {
    for (const char* line : text.lines) lines.push_back(line);
}

}  // namespace

// Two pointers carry the choice: own stays null for Field, and component is the list table unless
// Field replaces it. HolidayDatabase gives its 6 lines, a blank one and the 5 of the lists, 12 in
// all; Field gives its 5 alone.
KeyHelp KeysOf(ManagerScreen screen) {
    KeyHelp help;
    const ScreenKeyText* own = nullptr;
    const ScreenKeyText* component = &kListKeys;
    switch (screen) {
        case ManagerScreen::MainMenu:
            own = &kMainMenuKeys;
            break;
        case ManagerScreen::Configuration:
            own = &kConfigKeys;
            break;
        case ManagerScreen::SwapDatabase:
            own = &kSwapKeys;
            break;
        case ManagerScreen::HolidayDatabase:
            own = &kHolidayKeys;
            break;
        case ManagerScreen::Printer:
            own = &kPrinterKeys;
            break;
        case ManagerScreen::PrintJob:
            own = &kPrintJobKeys;
            break;
        case ManagerScreen::Field:
            component = &kFieldKeys;
            break;
    }
    help.title = own != nullptr ? own->title : component->title;
    if (own != nullptr) {
        Append(help.lines, *own);
        help.lines.emplace_back();
    }
    Append(help.lines, *component);
    return help;
}

std::string KeysHelpText() {
    std::string out =
        "Keys:\n"
        "  F1           the keys of the screen you are on, in a box that any key\n"
        "               closes (but on the print options, where F1 is the printer\n"
        "               set-up)\n";
    // The sections of the help follow this order. A new table has to be added here as well as in
    // KeysOf, or it shows only under F1.
    for (const ScreenKeyText* text : {&kListKeys, &kFieldKeys, &kMainMenuKeys, &kConfigKeys,
                                      &kSwapKeys, &kHolidayKeys, &kPrinterKeys, &kPrintJobKeys}) {
        bool first = true;
        for (const char* line : text->lines) {
            // Two blanks and the 13 of the tag start the text in column 16, level with the F1
            // entry above; a table's later lines get an empty tag and line up under its first.
            out += "  " + PadRight(first ? text->tag : "", kTagWidth) + line + "\n";
            first = false;
        }
    }
    return out;
}

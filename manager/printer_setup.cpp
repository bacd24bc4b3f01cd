// The printer set-up dialog, the serial window and their drop-down lists, in the windows of
// cPrint.WIN: window 0 the printer window, window 1 the serial window.
#include "manager/printer_setup.h"

#include <memory>
#include <new>

#include "codec/text.h"
#include "data/printer.h"
#include "manager/editors.h"
#include "manager/keys.h"
#include "manager/save_turn.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "tui/fieldedit.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"
#include "tui/window.h"

// PrinterPort counts from 0 into this table, so the order is fixed: the code treats 0..3 as
// parallel and 4..7 as serial ports.
const std::array<std::string, 8> PortNames = {"LPT1", "LPT2", "LPT3", "LPT4",
                                              "COM1", "COM2", "COM3", "COM4"};
// BaudRate counts from 1 here (7 is "4800"). LineParameters packs the number less one into the
// line settings, so reordering the names would make the window show a speed other than the one
// set.
const std::array<std::string, 8> BaudNames = {"110",  "150",  "300",  "600",
                                              "1200", "2400", "4800", "9600"};
const std::array<std::string, 3> ParityNames = {"None", "Odd", "Even"};
const std::array<std::string, 4> DataBitNames = {"5 Bits", "6 Bits", "7 Bits", "8 Bits"};
const std::array<std::string, 2> StopBitNames = {"One", "Two"};

namespace {

// The printer window's frame: its border changes its line weight while the dialog runs.
constexpr uint8_t kFrameX1 = 4, kFrameY1 = 7, kFrameX2 = 74, kFrameY2 = 17;

// The most entries Printer.Nme holds, and the largest file its 16-bit size can describe.
constexpr uint16_t kMaxPrinterNames = 501;
constexpr uint32_t kMaxNamesFileSize = 32767;

// Marks the value being worked on by setting the top bit of its attribute. The loops draw the
// value again in ColourRole6 when its turn ends.
uint8_t Highlight() {
    return static_cast<uint8_t>(TheScreen().Colours.ColourRole7 | 0x80);
}

// Each call flips the border, so calls must come in pairs; an odd number would leave the frame in
// the wrong weight when the dialog ends.
void TogglePrinterFrame() {
    ToggleFrame(kFrameX1, kFrameY1, kFrameX2, kFrameY2);
}

// Entry N (1..Count) of a value table; empty for a number out of its range.
template <size_t N>
std::string NameOf(const std::array<std::string, N>& table, int n) {
    // The test comes before the cast, because n = 0 would otherwise index far past the table. Zero
    // does occur: the serial fields hold it while a parallel port is chosen.
    return n >= 1 && n <= static_cast<int>(N) ? table[static_cast<size_t>(n - 1)] : "";
}

// One of the five small pick lists over Names: Value (1-based) is highlighted first and
// becomes the item chosen with Enter; Key receives the key that ended the list.
template <size_t N>
void SmallList(const std::string& title, const std::array<std::string, N>& names,
               const std::string& noMemory, uint8_t& value, KeyCode& key) {
    std::unique_ptr<PickItem[]> block(new (std::nothrow) PickItem[N]());
    if (!block) {
        ShowMessage(noMemory);
        return;
    }
    for (size_t i = 0; i < N; ++i) SetItemText(block[i], names[i]);
    PickItem* items = block.get();
    int16_t selected = value;
    KeyPickMenu({.Title = title, .CentreItems = true, .TopY = 5, .DropDown = true}, items,
                static_cast<uint16_t>(N), selected, key);
    // The list works on a copy, and only Enter writes it back. Leaving with an arrow key, Esc or
    // Ctrl-Enter keeps the old value, and the caller acts on Key.
    if (key == kKeyEnter) value = static_cast<uint8_t>(selected);
}

// The serial window's values: 1 baud rate, 2 parity, 3 data bits, 4 stop bits.
void ShowSerialValue(const PrinterDefaultsRecord& d, int n, uint8_t attr) {
    switch (n) {
        case 1:
            WriteAt(59, 9, 5, NameOf(BaudNames, d.BaudRate), attr);
            break;
        case 2:
            WriteAt(59, 10, 4, NameOf(ParityNames, d.Parity), attr);
            break;
        case 3:
            WriteAt(59, 11, 6, NameOf(DataBitNames, d.DataBits), attr);
            break;
        case 4:
            WriteAt(59, 12, 3, NameOf(StopBitNames, d.StopBits), attr);
            break;
        default:
            break;
    }
}

void RunSerialList(PrinterDefaultsRecord& d, int n, KeyCode& key) {
    switch (n) {
        case 1:
            SmallList("Select Baud Rate", BaudNames,
                      "Unable to allocate enough memory for Baud menu!", d.BaudRate, key);
            break;
        case 2:
            SmallList("Select Parity", ParityNames,
                      "Unable to allocate enough memory for Parity menu!", d.Parity, key);
            break;
        case 3:
            SmallList("Select Data Bits", DataBitNames,
                      "Unable to allocate enough memory for DataBits menu!", d.DataBits, key);
            break;
        default:
            SmallList("Select Stop Bits", StopBitNames,
                      "Unable to allocate enough memory for StopBits menu!", d.StopBits, key);
            break;
    }
}

// The port list, on PrinterPort.
void RunPortList(PrinterDefaultsRecord& d, KeyCode& key) {
    // The list counts from 1 and PrinterPort from 0: COM1 is stored as 4 and highlighted as item
    // 5, and choosing item 2 stores 1, LPT2.
    uint8_t value = static_cast<uint8_t>(d.PrinterPort + 1);
    SmallList("Select Port", PortNames, "Unable to allocate enough memory for port menu!", value,
              key);
    d.PrinterPort = static_cast<uint8_t>(value - 1);
}

// The printer list: the entries of Printer.Nme as pick items, the one of PrinterIndex
// selected.
struct PrinterList {
    std::unique_ptr<uint8_t[]> names;  // the names block, Count entries of 53 bytes
    std::unique_ptr<PickItem[]> items;
    uint16_t count = 0;
    int16_t selected = 0;

    // There is no range check, so i must be 1..count and the names block still held. Entry 3
    // starts at byte 106, two entries of 53 bytes in.
    PrinterNameEntry Entry(int i) const {  // 1-based
        return DecodePrinterNameEntry(names.get() +
                                      static_cast<size_t>(i - 1) * kPrinterNameEntrySize);
    }
};

// Builds the list; false (after its message) when a table is missing or memory is short.
bool BuildPrinterList(const PrinterDefaultsRecord& d, PrinterList& list, KeyCode& key) {
    // Both files are tested before returning, so the user hears of both when both are missing.
    const bool namesMissing = !FileExists(kPrinterNamesFileName);
    if (namesMissing) ShowMessage("Unable to find Printer.Nme");
    const bool codesMissing = !FileExists(kPrinterCodesFileName);
    if (codesMissing) ShowMessage("Unable to find Printer.Cde");
    if (namesMissing || codesMissing) return false;

    platform::DosFile file;
    int rc = platform::DosOpen(file, kPrinterNamesFileName, platform::OpenMode::Read);
    if (rc != 0) ShowIoError(static_cast<int16_t>(rc), key);
    uint32_t size = 0;
    platform::CheckIo(platform::DosFileSize(file, size));
    // Beyond 32767 bytes the 16-bit size is no block that can be had.
    uint32_t count = size / kPrinterNameEntrySize;
    // The division drops an incomplete last entry: 200 bytes give 3 entries, and 159 bytes are
    // read. The cap comes to 501 * 53 = 26553 bytes, so a 30000-byte file is accepted but lists
    // only its first 501 printers.
    if (count > kMaxPrinterNames) count = kMaxPrinterNames;
    const uint32_t bytes = count * kPrinterNameEntrySize;
    // A larger file leaves names null and so ends in the same message as a failed allocation. The
    // block starts zeroed, so a short read leaves zeros in the entries it did not reach.
    if (size <= kMaxNamesFileSize) {
        list.names.reset(new (std::nothrow) uint8_t[bytes + 1]());
    }
    if (!list.names) {
        platform::DosClose(file);
        ShowMessage("Unable to allocate enough memory for sorting routine.");
        return false;
    }
    uint32_t got = 0;
    rc = platform::DosRead(file, list.names.get(), bytes, got);
    if (rc != 0) ShowIoError(static_cast<int16_t>(rc), key);
    platform::DosClose(file);

    list.count = static_cast<uint16_t>(count);
    list.items.reset(new (std::nothrow) PickItem[count + 1]());
    if (!list.items) {
        list.names.reset();
        ShowMessage("Unable to get enough memory for printer menu.");
        return false;
    }
    // Zero means that no entry carries the stored PrinterIndex. If several do, the last one is
    // selected.
    list.selected = 0;
    for (uint16_t i = 1; i <= list.count; ++i) {
        const PrinterNameEntry e = list.Entry(i);
        SetItemText(list.items[i - 1], e.EntryName.Text());
        if (e.EntryIndex == d.PrinterIndex) list.selected = static_cast<int16_t>(i);
    }
    return true;
}

void ShowSetupLegend() {
    const ColourScheme& colours = TheScreen().Colours;
    // The two blank rows cover columns 5..73, just inside the frame's sides at 4 and 74, so the
    // legend can be drawn over whatever stood there.
    WriteAt(5, 15, 69, "", colours.ColourRole8);
    WriteAt(5, 16, 69, "", colours.ColourRole8);
    WriteAt(34, 15, 5, "<ESC>", colours.ColourRole9);
    WriteAt(26, 16, 12, "<CTRL-ENTER>", colours.ColourRole9);
    WriteAt(40, 15, 5, "Abort", colours.ColourRole8);
    WriteAt(39, 16, 14, "Accept Changes", colours.ColourRole8);
}

}  // namespace

// The addition is done in int, so 255 becomes 256 and gives an empty name instead of wrapping
// round to an entry. Ports above 7 have no name.
std::string PortName(uint8_t printerPort) {
    return NameOf(PortNames, printerPort + 1);
}

void ShowPrinterValue(const PrinterDefaultsRecord& d, int n, uint8_t attr) {
    switch (n) {
        case 1:
            WriteAt(23, 10, 40, d.PrinterName.Text().substr(0, 40), attr);
            break;
        case 2:
            WriteAt(23, 11, 3, d.ExtendedLines == 1 ? "Yes" : "No", attr);
            break;
        case 3:
            WriteAt(23, 12, 2, Num2Str(&d.PageLength, kByte), attr);
            break;
        case 4:
            WriteAt(23, 13, 4, PortName(d.PrinterPort), attr);
            break;
        default:
            break;
    }
}

void ShowPrinterValues(const PrinterDefaultsRecord& d) {
    for (int n = 1; n <= 4; ++n) ShowPrinterValue(d, n, TheScreen().Colours.ColourRole6);
}

void SerialSettings(PrinterDefaultsRecord& d) {
    const ColourScheme& colours = TheScreen().Colours;
    WindowRecord window;
    LoadWindow(1, kPrintWindowFile, window, true);
    // PrinterSetup zeroes these fields for a parallel port, so a change to a serial port arrives
    // here with zeros and gets 4800, None, 7 Bits and One. Values in range are kept. The
    // replacements go straight into the record, even if nothing is then chosen.
    if (d.BaudRate < 1 || d.BaudRate > 8) d.BaudRate = 7;
    if (d.Parity < 1 || d.Parity > 3) d.Parity = 1;
    if (d.DataBits < 1 || d.DataBits > 4) d.DataBits = 3;
    if (d.StopBits < 1 || d.StopBits > 2) d.StopBits = 1;
    WriteAt(48, 7, 4, PortName(d.PrinterPort), colours.ColourRole3);
    for (int n = 1; n <= 4; ++n) ShowSerialValue(d, n, colours.ColourRole6);
    int current = 1;
    for (;;) {
        // Each pass opens the list of the current value; the key that closes it picks the next
        // one, wrapping between 1 and 4.
        ShowSerialValue(d, current, Highlight());
        KeyCode key = 0;
        RunSerialList(d, current, key);
        ShowSerialValue(d, current, colours.ColourRole6);
        if (key == kKeyUp) {
            current = current == 1 ? 4 : current - 1;
        } else if (key == kKeyDown || key == kKeyEnter) {
            // Esc and Ctrl-Enter both just close the window, and choices already made stay in the
            // record. Only Esc in PrinterSetup takes them back.
            current = current == 4 ? 1 : current + 1;
        } else if (key == kKeyCtrlEnter || key == kKeyEsc) {
            break;
        }
    }
    RestoreWindow(window);
}

void UsePrinterDefaults(PrinterDefaultsRecord& defaults) {
    LoadOrDefaults(
        !FileExists(kPrinterDefaultsFileName), [&] { LoadPrinterDefaults(defaults); },
        [&] { defaults = DefaultPrinterDefaults(); });
}

// Runs in two ways. From the main menu it loads the defaults, opens its own window, saves on
// Ctrl-Enter and restores the screen. Otherwise it edits the caller's record in a window already
// showing, and saves nothing itself. Key carries the last key out, so the caller can tell Esc from
// Ctrl-Enter.
void PrinterSetup(PrinterState& printer, KeyCode& key, bool fromMainMenu) {
    PrinterDefaultsRecord& d = printer.Defaults;
    const ColourScheme& colours = TheScreen().Colours;
    const KeyHelp keys = KeysOf(ManagerScreen::Printer);
    ScreenKeys shown(keys);
    WindowRecord window;
    if (fromMainMenu) {
        UsePrinterDefaults(d);
        LoadWindow(0, kPrintWindowFile, window, true);
        ShowPrinterValues(d);
    }
    PrinterList list;
    if (!BuildPrinterList(d, list, key)) {
        if (fromMainMenu) RestoreWindow(window);
        return;
    }
    // Taken after the defaults are loaded and before the first edit, so Esc can undo every change
    // to the record, the serial settings included.
    const PrinterDefaultsRecord kept = d;
    ShowSetupLegend();
    TogglePrinterFrame();

    int current = 1;
    bool done = false;
    while (!done) {
        switch (current) {
            case 1: {
                ShowPrinterValue(d, 1, Highlight());
                const int16_t remembered = list.selected;
                PickItem* items = list.items.get();
                KeyPickMenu({.Title = "Select A Printer", .DropDown = true}, items, list.count,
                            list.selected, key);
                // Enter on the printer already selected changes nothing, so a Yes or No the user
                // gave for extended lines is not overwritten by that printer's default.
                if (key == kKeyEnter && list.selected != remembered && list.selected >= 1 &&
                    list.selected <= list.count) {
                    const PrinterNameEntry e = list.Entry(list.selected);
                    d.PrinterName.Assign(e.EntryName.Text());
                    d.PrinterIndex = e.EntryIndex;
                    // The order matters: d is printer.Defaults itself, so the new index is in
                    // place before the codes are loaded, and CodeBuffer must be filled before its
                    // DefaultExtendedLines is copied.
                    LoadPrinterCodes(printer);
                    d.ExtendedLines = printer.CodeBuffer.DefaultExtendedLines;
                    ShowPrinterValue(d, 2, colours.ColourRole6);
                }
                break;
            }
            case 2:
                ShowPrinterValue(d, 2, Highlight());
                key = ReadInputKey(false);
                // The answer leaves key at Enter, so the dialog moves on to the page length after
                // either reply.
                if (key == kKeyEnter) {
                    d.ExtendedLines =
                        KeyAskYesNo("Use Extended Ascii Lines?", d.ExtendedLines == 1)
                            ? 1
                            : 0;
                }
                break;
            case 3:
                // PageLength drives the page counting of the print job: with 0, CountLine ends a
                // page after every line.
                KeyEditField(d.PageLength, 23, 12, 2, false, ByteSet{0x48, 0x50},
                             ByteSet{0x0A}, colours.ColourRole7, key);
                break;
            default:
                ShowPrinterValue(d, 4, Highlight());
                RunPortList(d, key);
                ShowPrinterValue(d, 4, colours.ColourRole6);
                // Only Enter on a COM port opens the serial window; passing over the port with an
                // arrow key does not. The frame is toggled back while that window has the turn.
                // The serial window keeps its own key, so the Enter still in key then moves on to
                // value 1.
                if (d.PrinterPort >= 4 && d.PrinterPort <= 7 &&
                    key == kKeyEnter) {
                    TogglePrinterFrame();
                    SerialSettings(d);
                    TogglePrinterFrame();
                }
                // Going from COM1 at 9600 to LPT1 forgets the speed: on returning to COM1 the
                // serial window starts at 4800 again.
                if (d.PrinterPort <= 3) {
                    d.BaudRate = 0;
                    d.Parity = 0;
                    d.DataBits = 0;
                    d.StopBits = 0;
                }
                break;
        }
        // Must run before current changes, as it removes the highlight from the value being left
        // and shows its new content.
        ShowPrinterValue(d, current, colours.ColourRole6);
        if (key == kKeyUp) {
            current = current == 1 ? 4 : current - 1;
        } else if (key == kKeyDown || key == kKeyEnter) {
            current = current == 4 ? 1 : current + 1;
        } else if (key == kKeyCtrlEnter) {
            // A save that cannot be made now leaves the dialog open on the same value.
            done = !fromMainMenu || SaveInTurn([&] { SavePrinterDefaults(d); });
        } else if (key == kKeyEsc) {
            // All four values are drawn again because a caller's window stays on the screen after
            // the return and must match the restored record.
            d = kept;
            ShowPrinterValues(d);
            done = true;
        }
    }
    list.items.reset();
    list.names.reset();
    // Balances the toggle made before the loop, which matters most when the caller's window
    // remains open.
    TogglePrinterFrame();
    if (fromMainMenu) RestoreWindow(window);
}

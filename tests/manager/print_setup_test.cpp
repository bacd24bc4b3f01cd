// The printer set-up dialog through the test backend: the printer list and its Selected
// rule, the extended lines, the page length, the port list and the serial window, Ctrl-Enter
// and Esc, the keys that move, the legend and the frame, and the missing tables.
#include <gtest/gtest.h>

#include "manager/editors.h"
#include "manager/printer_setup.h"
#include "print_fixture.h"
#include "tests/support/lock_holder.h"
#include "tui/save_wait.h"
#include "tui/window.h"

using namespace printtest;

namespace {

constexpr KeyCode kPadDown = 0x5000;  // the keypad's Down: no move between values

class SetupTest : public PrintTest {
  protected:
    // The printer list's entries as the shipped Printer.Nme holds them.
    std::vector<PrinterNameEntry> Names() {
        const std::string b = ReadFile(kPrinterNamesFileName);
        std::vector<PrinterNameEntry> names;
        for (size_t at = 0; at + kPrinterNameEntrySize <= b.size(); at += kPrinterNameEntrySize) {
            names.push_back(
                DecodePrinterNameEntry(reinterpret_cast<const uint8_t*>(b.data()) + at));
        }
        return names;
    }
    // The text of the highlighted row of the open list (the bar in 0x70), or empty.
    std::string Highlighted() const {
        for (int y = 1; y <= 25; ++y) {
            if (backend->Row(y).find("Select") != std::string::npos) continue;  // the title
            int x = 1;
            while (x <= 80 && backend->AttrAt(x, y) != 0x70) ++x;
            int end = x;
            while (end <= 80 && backend->AttrAt(end, y) == 0x70) ++end;
            if (end - x > 1) {
                return Trim(backend->RawRow(y).substr(static_cast<size_t>(x - 1),
                                                      static_cast<size_t>(end - x)));
            }
        }
        return "";
    }
    KeyCode Run(bool fromMainMenu = true) {
        KeyCode key = 0;
        PrinterSetup(printer, key, fromMainMenu);
        return key;
    }
};

TEST_F(SetupTest, CtrlEnterWritesTheRecordEvenUnchanged) {
    WriteDefaults(DefaultPrinterDefaults());
    std::filesystem::last_write_time("Printer.Dft", std::filesystem::file_time_type{});
    Keys({kKeyCtrlEnter});
    EXPECT_EQ(Run(), kKeyCtrlEnter);
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(DefaultPrinterDefaults()));
    EXPECT_NE(std::filesystem::last_write_time("Printer.Dft"), std::filesystem::file_time_type{});
    EXPECT_EQ(backend->CharAt(4, 7), 0xB0) << "the window is gone";
}

TEST_F(SetupTest, TheWindowTheValuesTheLegendAndTheToggledFrame) {
    Keys({kKeyEsc});
    uint8_t frame = 0;
    std::string rows[25];
    backend->onKeyRead = [&] {
        frame = backend->CharAt(4, 7);
        for (int y = 1; y <= 25; ++y) rows[y - 1] = backend->RawRow(y);
    };
    Run();
    EXPECT_EQ(rows[9].substr(22, 40), PadRight("Epson", 40));
    EXPECT_EQ(rows[10].substr(22, 3), "No ");
    EXPECT_EQ(rows[11].substr(22, 2), "60");
    EXPECT_EQ(rows[12].substr(22, 4), "LPT1");
    EXPECT_EQ(rows[14].substr(33, 11), "<ESC> Abort");
    EXPECT_EQ(rows[15].substr(25, 27), "<CTRL-ENTER> Accept Changes");
    EXPECT_NE(frame, 0xC9) << "the double frame of the window is toggled while the dialog runs";
    EXPECT_NE(frame, 0xB0);
}

TEST_F(SetupTest, ChoosingAnotherPrinterTakesItsNameRecordAndExtendedLines) {
    const auto names = Names();
    // The entry below the default's in the list.
    size_t at = 0;
    while (names[at].EntryIndex != 24) ++at;
    const PrinterNameEntry next = names.at(at + 1);
    PrinterCodeRecord record;
    {
        const std::string cde = ReadFile(kPrinterCodesFileName);
        record =
            DecodePrinterCodeRecord(reinterpret_cast<const uint8_t*>(cde.data()) +
                                    static_cast<size_t>(next.EntryIndex) * kPrinterCodeRecordSize);
    }
    std::string highlighted;
    bool first = true;
    backend->onKeyRead = [&] {
        if (!first) return;
        if (backend->Text().find("Select A Printer") != std::string::npos) {
            highlighted = Highlighted();
            first = false;
        }
    };
    Keys({kKeyEnter, kKeyDown, kKeyEnter, kKeyCtrlEnter});
    Run();
    EXPECT_EQ(highlighted, names[at].EntryName.Text()) << "the list opens on the default";
    const PrinterDefaultsRecord saved =
        DecodePrinterDefaults(reinterpret_cast<const uint8_t*>(ReadFile("Printer.Dft").data()));
    EXPECT_EQ(saved.PrinterName.Text(), next.EntryName.Text());
    EXPECT_EQ(saved.PrinterIndex, next.EntryIndex);
    EXPECT_EQ(saved.ExtendedLines, record.DefaultExtendedLines);
    PrinterCodeTable codes = BasicPrinterCodes();
    ApplyPrinterCodes(record, codes);
    EXPECT_EQ(printer.Codes, codes) << "its codes are loaded";
}

TEST_F(SetupTest, ChoosingThePrinterAlreadyChosenChangesNothing) {
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.ExtendedLines = 1;  // not the record's default
    WriteDefaults(d);
    printer.Codes[5] = "marker";
    Keys({kKeyEnter, kKeyEnter, kKeyCtrlEnter});
    Run();
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(d));
    EXPECT_EQ(printer.Codes[5], "marker") << "no codes loaded";
}

TEST_F(SetupTest, TheLaterOfTwoEntriesForTheRecordIsHighlightedAndNoMatchOpensTheList) {
    std::string nme;
    for (const auto& [name, index] :
         {std::pair{"First", 3}, std::pair{"Second", 24}, std::pair{"Third", 24}}) {
        PrinterNameEntry e;
        e.EntryName.Assign(name);
        e.EntryIndex = static_cast<int16_t>(index);
        std::string b(kPrinterNameEntrySize, '\0');
        EncodePrinterNameEntry(e, reinterpret_cast<uint8_t*>(b.data()));
        nme += b;
    }
    WriteFile(kPrinterNamesFileName, nme);
    std::vector<std::string> bars;
    backend->onKeyRead = [&] {
        if (backend->Text().find("Select A Printer") != std::string::npos) {
            bars.push_back(Highlighted());
        }
    };
    Keys({kKeyEnter, kKeyEsc});
    Run();
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0], "Third");

    // No entry for the record: the list is open at the first key read.
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.PrinterIndex = 99;
    WriteDefaults(d);
    bars.clear();
    Keys({kKeyEsc});
    Run();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], "First");
}

TEST_F(SetupTest, EscBringsEverythingBackAndWritesNothing) {
    WriteDefaults(DefaultPrinterDefaults());
    const std::string before = ReadFile("Printer.Dft");
    // Another printer; Up twice to the port; COM2 with Enter; in the serial window 9600;
    // Ctrl-Enter leaves it; back on the printer, Esc.
    Keys({kKeyEnter, kKeyDown, kKeyEnter, kKeyUp, kKeyUp, kKeyEnter, kKeyDown, kKeyDown, kKeyDown,
          kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter, kKeyCtrlEnter, kKeyEsc});
    bool serialShown = false;
    backend->onKeyRead = [&] {
        if (backend->Text().find("Baud Rate") != std::string::npos) serialShown = true;
    };
    EXPECT_EQ(Run(), kKeyEsc);
    EXPECT_TRUE(serialShown);
    EXPECT_EQ(ReadFile("Printer.Dft"), before);
    EXPECT_EQ(DefaultsBytes(printer.Defaults), before);
}

TEST_F(SetupTest, ACommPortOpensTheSerialWindowWithItsDefaultsAndLptClearsThem) {
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.PrinterPort = 4;  // COM1, settings out of range
    d.BaudRate = 9;
    d.Parity = 0;
    d.DataBits = 5;
    d.StopBits = 3;
    WriteDefaults(d);
    std::string serialRows[4];
    std::string portName;
    backend->onKeyRead = [&] {
        if (backend->Text().find("Baud Rate") == std::string::npos || !portName.empty()) return;
        portName = backend->RawRow(7).substr(47, 4);
        for (int i = 0; i < 4; ++i) serialRows[i] = backend->RawRow(9 + i).substr(58, 6);
    };
    // Up to the port; Enter opens the list, Enter keeps COM1 and opens the serial window;
    // Esc leaves it; Ctrl-Enter saves.
    Keys({kKeyUp, kKeyEnter, kKeyEnter, kKeyEsc, kKeyCtrlEnter});
    Run();
    EXPECT_EQ(portName, "COM1");
    EXPECT_EQ(serialRows[0], "4800  ");
    EXPECT_EQ(serialRows[1], "None  ");
    EXPECT_EQ(serialRows[2], "7 Bits");
    EXPECT_EQ(serialRows[3], "One   ");
    PrinterDefaultsRecord expected = d;
    expected.BaudRate = 7;
    expected.Parity = 1;
    expected.DataBits = 3;
    expected.StopBits = 1;
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(expected));

    // LPT2 after COM1: the four serial settings become 0.
    Keys({kKeyUp, kKeyEnter, kKeyUp, kKeyUp, kKeyUp, kKeyEnter, kKeyCtrlEnter});
    Run();
    expected.PrinterPort = 1;
    expected.BaudRate = expected.Parity = expected.DataBits = expected.StopBits = 0;
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(expected));
}

TEST_F(SetupTest, OnlyTheGreyCursorKeysMoveAndThePageLengthFieldEndsOnThem) {
    // Down to value 2; the keypad's Down stays there, so Enter asks the question (Up: Yes).
    // Down to the page length: type 72, the grey Up goes back to 2 (kept), Ctrl-Enter saves.
    Keys({kKeyDown, kPadDown, kKeyEnter, kKeyUp, kKeyEnter, kKeyEnd, kKeyBackspace, kKeyBackspace,
          '7', '2', kKeyUp, kKeyCtrlEnter});
    Run();
    EXPECT_TRUE(Shown("Use Extended Ascii Lines?"));
    const PrinterDefaultsRecord saved =
        DecodePrinterDefaults(reinterpret_cast<const uint8_t*>(ReadFile("Printer.Dft").data()));
    EXPECT_EQ(saved.ExtendedLines, 1);
    EXPECT_EQ(saved.PageLength, 72);
    // Ctrl-Enter in the page length field accepts the dialog at once.
    Keys({kKeyUp, kKeyUp, kKeyEnd, kKeyBackspace, kKeyBackspace, '7', '9', kKeyCtrlEnter});
    EXPECT_EQ(Run(), kKeyCtrlEnter);
    EXPECT_EQ(
        DecodePrinterDefaults(reinterpret_cast<const uint8_t*>(ReadFile("Printer.Dft").data()))
            .PageLength,
        79);
}

TEST_F(SetupTest, FromThePrintOptionsNothingIsSaved) {
    LoadPrinterDefaults(printer.Defaults);
    const std::string before = ReadFile("Printer.Dft");
    WindowRecord window;
    LoadWindow(0, "cPrint", window, true);
    Keys({kKeyUp, kKeyEnter, kKeyDown, kKeyEnter, kKeyCtrlEnter});
    EXPECT_EQ(Run(false), kKeyCtrlEnter);
    EXPECT_EQ(printer.Defaults.PrinterPort, 1);
    EXPECT_EQ(ReadFile("Printer.Dft"), before);
    EXPECT_NE(backend->CharAt(4, 7), 0xB0) << "the caller's window stays";
    RestoreWindow(window);
}

TEST_F(SetupTest, MissingTablesAreNamedAndTheDialogCloses) {
    std::filesystem::remove(kPrinterNamesFileName);
    std::filesystem::remove(kPrinterCodesFileName);
    KeyCode key = 0x1234;
    PrinterSetup(printer, key, true);
    EXPECT_EQ(key, 0x1234) << "Key unchanged";
    EXPECT_TRUE(Shown("Unable to find Printer.Nme"));
    EXPECT_TRUE(Shown("Unable to find Printer.Cde"));
    EXPECT_EQ(backend->CharAt(4, 7), 0xB0) << "the window is gone again";
}

TEST_F(SetupTest, ANamesFileTooLargeForItsSizeIsShortOfMemory) {
    WriteFile(kPrinterNamesFileName, std::string(32768, '\0'));
    Run();
    EXPECT_TRUE(Shown("Unable to allocate enough memory for sorting routine."));
    EXPECT_EQ(backend->CharAt(4, 7), 0xB0);
}

// Ctrl-Enter while a daily run holds the data folder: the save waits in its box; Esc leaves
// the dialog open with the changed port and Printer.Dft as it was; Ctrl-Enter again waits until
// the run lets go and saves.
TEST_F(SetupTest, CtrlEnterWhileARunHoldsTheFolderWaitsAndEscKeepsTheDialog) {
    WriteDefaults(DefaultPrinterDefaults());
    const std::string before = ReadFile("Printer.Dft");
    testlock::LockHolder run;
    ASSERT_TRUE(run.Took());
    // Up to the port, its list, LPT2; Ctrl-Enter; Esc in the box; Ctrl-Enter; a key in the box.
    // All typed ahead: the box reads only keys that are waiting.
    for (KeyCode k : {kKeyUp, kKeyEnter, kKeyDown, kKeyEnter, kKeyCtrlEnter, kKeyEsc, kKeyCtrlEnter,
                      KeyCode{'x'}}) {
        backend->TypeAhead(k);
    }
    int boxes = 0;
    bool inBox = false;
    std::string back;
    backend->onKeyRead = [&] {
        const std::string text = backend->Text();
        const bool box = text.find(kSaveWaitLine) != std::string::npos;
        if (box && !inBox) {
            ++boxes;
            EXPECT_EQ(ReadFile("Printer.Dft"), before);
            if (boxes == 2) run.Release();
        }
        if (inBox && !box && back.empty()) back = text;
        inBox = box;
    };
    EXPECT_EQ(Run(), kKeyCtrlEnter);
    EXPECT_EQ(boxes, 2);
    EXPECT_NE(back.find("Accept Changes"), std::string::npos) << back;
    PrinterDefaultsRecord expected = DefaultPrinterDefaults();
    expected.PrinterPort = 1;
    EXPECT_EQ(ReadFile("Printer.Dft"), DefaultsBytes(expected));
    EXPECT_EQ(backend->endOfInputReads, 0u);
}

// Without Printer.Dft while a run holds the folder: the defaults serve from memory, nothing is
// made and no box waits; the next Ctrl-Enter (the run gone) writes them.
TEST_F(SetupTest, WithoutPrinterDftWhileARunHoldsTheFolderTheDefaultsServe) {
    {
        testlock::LockHolder run;
        ASSERT_TRUE(run.Took());
        Keys({kKeyEsc});
        Run();
        EXPECT_FALSE(std::filesystem::exists(kPrinterDefaultsFileName));
        EXPECT_FALSE(Shown(kSaveWaitLine));
        EXPECT_EQ(DefaultsBytes(printer.Defaults), DefaultsBytes(DefaultPrinterDefaults()));
    }
    Keys({kKeyCtrlEnter});
    Run();
    EXPECT_EQ(ReadFile(kPrinterDefaultsFileName), DefaultsBytes(DefaultPrinterDefaults()));
}

}  // namespace

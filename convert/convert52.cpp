// convert52: turns a version 5.1 swap list (10 targets of 20 swap screens) into the current
// JUBILO.SWP (20 targets of 100), keeping the old file as the backup JubilOld.Swp.
#include <cstdint>
#include <memory>
#include <new>

#include "common/messages.h"
#include "common/pickmenu.h"
#include "common/screen.h"
#include "common/startup.h"
#include "common/text.h"
#include "convert/convert52_rules.h"
#include "data/swaplist.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

namespace {

using platform::CheckIo;
using platform::DosFile;
using platform::OpenMode;

constexpr uint8_t kSwapRow = 11;
constexpr uint8_t kLabelColour = 0x0F;
constexpr uint8_t kOutcomeColour = 0x07;
constexpr uint8_t kMissingColour = 0x0C;

void Outcome(const char* text, uint8_t attr = kOutcomeColour) {
    WriteAt(15, kSwapRow, 42, text, attr);
}

// A file error that is shown and passed over: the conversion goes on whatever the answer.
void ReportIoError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

// The size of an existing file; opening, sizing and closing are fatal.
uint32_t FileSize(const char* name) {
    DosFile file;
    CheckIo(platform::DosOpen(file, name, OpenMode::Read));
    uint32_t size = 0;
    CheckIo(platform::DosFileSize(file, size));
    CheckIo(platform::DosClose(file));
    return size;
}

// Reads the 5.1 list from the backup into Old, which holds zero bytes: a read that fails or
// ends early is shown and leaves zero bytes where the file gave none. Opening and closing
// are fatal.
void ReadOldList(uint8_t* old) {
    DosFile file;
    CheckIo(platform::DosOpen(file, convert52::kOldSwapFileName, OpenMode::Read));
    uint32_t got = 0;
    const int error = platform::DosRead(file, old, convert52::kSwapList51Size, got);
    if (error != platform::kErrNone || got < convert52::kSwapList51Size) {
        ReportIoError(error != platform::kErrNone ? error : platform::kErrDiskRead);
    }
    CheckIo(platform::DosClose(file));
}

// Creates JUBILO.SWP anew (a failure is shown and passed over) and writes Bytes as its one
// block; opening, writing and closing are fatal.
void WriteNewList(const uint8_t* bytes) {
    {
        DosFile created;
        const int error = platform::DosCreate(created, kSwapFileName);
        if (error != platform::kErrNone) {
            ReportIoError(error);
        } else {
            CheckIo(platform::DosClose(created));
        }
    }
    DosFile file;
    CheckIo(platform::DosOpen(file, kSwapFileName, OpenMode::Write));
    CheckIo(platform::DosWrite(file, bytes, kSwapListSize));
    CheckIo(platform::DosClose(file));
}

void ConvertSwapList() {
    WriteAt(1, kSwapRow, 13, "Swap Data:", kLabelColour);
    if (!FileExists(kSwapFileName)) {
        ShowMessage("Unable to find JUBILO.SWP, unable to convert!");
        Outcome("Unable to find JUBILO.SWP!", kMissingColour);
        return;
    }
    if (convert52::IsCurrentSize(FileSize(kSwapFileName))) {
        Outcome("Has already been converted!");
        return;
    }
    // A backup from an earlier conversion (or from convert50) is replaced only when the
    // sysop says so; the default leaves every file as it is.
    if (FileExists(convert52::kOldSwapFileName)) {
        if (!KeyAskYesNo("Swap list has already been converted! Convert anyway?", false)) return;
        CheckIo(platform::DosErase(convert52::kOldSwapFileName));
    }
    CheckIo(platform::DosRename(kSwapFileName, convert52::kOldSwapFileName));

    uint8_t old[convert52::kSwapList51Size] = {};
    ReadOldList(old);

    // The file image of the new list; without it JUBILO.SWP stays missing and the old list
    // lives on in the backup alone.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kSwapListSize]);
    if (!image) {
        ShowMessage("Unable to get enough memory for swap list!");
        return;
    }
    SwapList list;
    convert52::BuildSwapList(old, list);
    EncodeSwapList(list, image.get());
    WriteNewList(image.get());
    Outcome("Conversion complete!");
}

void DrawTitleScreen() {
    FillRect(1, 1, 80, 25, ' ', 0x07);
    DrawBox(1, 1, 80, 5, 0x1F, 0, false);
    WriteAt(2, 3, 78, Center("J U B I L O  v5.1 to v5.2   C O N V E R S I O N !", 78), 0x1F);
}

}  // namespace

int main() {
    // A terminal too small for the 80 x 25 screen is treated as no terminal: nothing is drawn,
    // the question takes its default, and the final screen is written as text at the end.
    const platform::TerminalInfo terminal = platform::QueryTerminal();
    if (terminal.outputIsTerminal && terminal.columns > 0 &&
        (terminal.columns < 80 || terminal.rows < 25)) {
        platform::UsePlainOutput();
    }
    StartLibrary(false);
    DrawTitleScreen();
    ConvertSwapList();
    PlaceCursor(1, 15);
    platform::ProgramExit(0);
}

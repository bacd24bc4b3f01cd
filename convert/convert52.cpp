// convert52: turns a version 5.1 swap list (10 targets of 20 swap screens) into the current
// JUBILO.SWP (20 targets of 100), keeping the old file as the backup JubilOld.Swp.
#include <cstdint>
#include <memory>
#include <new>

#include "codec/text.h"
#include "convert/convert52_rules.h"
#include "convert/converter.h"
#include "data/swaplist.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "tui/messages.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"

namespace {

constexpr uint8_t kSwapRow = 11;
constexpr uint8_t kLabelColour = 0x0F;
constexpr uint8_t kOutcomeColour = 0x07;
constexpr uint8_t kMissingColour = 0x0C;

void Outcome(const char* text, uint8_t attr = kOutcomeColour) {
    WriteAt(15, kSwapRow, 42, text, attr);
}

// The backup is made before the new list is written beside the old one and put in its place,
// so JUBILO.SWP is always the old list or the whole new one, and the old list is never in the
// backup alone. A run ended half-way leaves a backup that holds the list still in place; the
// next run keeps it without asking and finishes the conversion.
void ConvertSwapList() {
    WriteAt(1, kSwapRow, 13, "Swap Data:", kLabelColour);
    if (!FileExists(kSwapFileName)) {
        ShowMessage("Unable to find JUBILO.SWP, unable to convert!");
        Outcome("Unable to find JUBILO.SWP!", kMissingColour);
        return;
    }
    if (convert52::IsCurrentSize(converter::FileSize(kSwapFileName))) {
        Outcome("Has already been converted!");
        return;
    }
    // A backup from an earlier conversion (or from convert50) is replaced only when the
    // sysop says so; the default leaves every file as it is.
    if (FileExists(convert52::kOldSwapFileName) &&
        !converter::SameContents(kSwapFileName, convert52::kOldSwapFileName)) {
        if (!KeyAskYesNo("Swap list has already been converted! Convert anyway?", false)) return;
    }
    converter::BackUp(kSwapFileName, convert52::kOldSwapFileName);
    uint8_t old[convert52::kSwapList51Size] = {};
    converter::ReadStart(convert52::kOldSwapFileName, old, sizeof old);

    // The file image of the new list; without it JUBILO.SWP stays the old list.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kSwapListSize]);
    if (!image) {
        ShowMessage("Unable to get enough memory for swap list!");
        return;
    }
    SwapList list;
    convert52::BuildSwapList(old, list);
    EncodeSwapList(list, image.get());
    converter::WriteNewFile(kSwapFileName, image.get(), kSwapListSize);
    Outcome("Conversion complete!");
}

}  // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    static constexpr char kAbout[] =
        "Brings a version 5.1 swap list up to date: JUBILO.SWP in the current directory\n"
        "(10 targets of 20 swap screens) becomes the current list (20 targets of 100),\n"
        "and the old file is kept as JubilOld.Swp. A list already up to date is left\n"
        "alone; so is every file when a JubilOld.Swp that holds something else is\n"
        "there already, unless you answer Yes to \"Convert anyway?\", which replaces\n"
        "that backup. Without a terminal the answer is No. A version 5.0 board runs\n"
        "jubilo-convert50 first, then this in a terminal, answering Yes.\n"
        "\n"
        "A run that was ended half-way (a kill, a power cut) leaves JUBILO.SWP the old\n"
        "list or the new one, never a cut one; run it again and it finishes the work.\n"
        "It holds the folder's lock (JUBILO.LCK) for the whole run, waiting up to ten\n"
        "seconds for a swapper run that holds it.\n"
        "\n"
        "Exit status:\n"
        "  0   the run ended; its line on the screen says what was done\n"
        "  12  another program holds the lock of this folder: nothing was changed\n"
        "  64  a usage error: nothing was done\n"
        "  N   after \"Runtime error N at ...\": a file could not be read or written\n"
        "      (N is the DOS error number, never 0, 12 or 64)\n"
        "\n"
        "Environment:\n"
        "  NO_COLOR  set: no colours (nor where TERM has fewer than 8)\n";
    converter::TakeCommandLineAndLock(argc, argv, "jubilo-convert52", kAbout);
    converter::Start();
    converter::DrawTitleScreen("J U B I L O  v5.1 to v5.2   C O N V E R S I O N !");
    ConvertSwapList();
    PlaceCursor(1, 15);
    platform::ProgramExit(0);
}

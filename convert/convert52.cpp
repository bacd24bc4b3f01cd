// convert52: turns a version 5.1 swap list (10 targets of 20 swap screens) into the current
// JUBILO.SWP (20 targets of 100), keeping the old file as the backup JubilOld.Swp.
#include <cstdint>
#include <memory>
#include <new>

#include "common/messages.h"
#include "common/pickmenu.h"
#include "common/screen.h"
#include "common/text.h"
#include "convert/convert52_rules.h"
#include "convert/converter.h"
#include "data/swaplist.h"
#include "platform/cmdline.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"

namespace {

using platform::CheckIo;

constexpr uint8_t kSwapRow = 11;
constexpr uint8_t kLabelColour = 0x0F;
constexpr uint8_t kOutcomeColour = 0x07;
constexpr uint8_t kMissingColour = 0x0C;

void Outcome(const char* text, uint8_t attr = kOutcomeColour) {
    WriteAt(15, kSwapRow, 42, text, attr);
}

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
    if (FileExists(convert52::kOldSwapFileName)) {
        if (!KeyAskYesNo("Swap list has already been converted! Convert anyway?", false)) return;
        CheckIo(platform::DosErase(convert52::kOldSwapFileName));
    }
    uint8_t old[convert52::kSwapList51Size] = {};
    converter::BackUpAndRead(kSwapFileName, convert52::kOldSwapFileName, old, sizeof old);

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
        "alone; so is every file when JubilOld.Swp is there already, unless you answer\n"
        "Yes to \"Convert anyway?\", which replaces that backup. Without a terminal the\n"
        "answer is No. A version 5.0 board runs convert50 first, then this in a\n"
        "terminal, answering Yes.\n"
        "\n"
        "Exit status:\n"
        "  0   the run ended; its line on the screen says what was done\n"
        "  N   after \"Runtime error N\": a file could not be read or written\n"
        "\n"
        "Environment:\n"
        "  NO_COLOR  set: no colours (so does TERM=dumb)\n";
    platform::TakeNoArguments(argc, argv, "convert52", kAbout);
    converter::Start();
    converter::DrawTitleScreen("J U B I L O  v5.1 to v5.2   C O N V E R S I O N !");
    ConvertSwapList();
    PlaceCursor(1, 15);
    platform::ProgramExit(0);
}

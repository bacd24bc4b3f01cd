// convert50: brings the holiday data and the configuration of a version 5.0 board up to the
// current layouts and its swap list to the 5.1 layout (which convert52 takes the rest of the
// way), keeping every replaced file under the name JubilOld.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "codec/text.h"
#include "convert/convert50_rules.h"
#include "convert/converter.h"
#include "data/config.h"
#include "data/holidays.h"
#include "data/swaplist.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace {

using platform::CheckIo;
using platform::DosFile;
using platform::OpenMode;

constexpr uint8_t kHolidayRow = 7;
constexpr uint8_t kIniRow = 9;
constexpr uint8_t kSwapRow = 11;

constexpr uint8_t kLabelColour = 0x0F;
constexpr uint8_t kOutcomeColour = 0x07;
constexpr uint8_t kMissingColour = 0x0C;

void Label(uint8_t row, uint8_t width, const std::string& text) {
    WriteAt(1, row, width, text, kLabelColour);
}

void Outcome(uint8_t row, const std::string& text, uint8_t attr = kOutcomeColour) {
    WriteAt(15, row, 42, text, attr);
}

using converter::FileSize;
using converter::ReadRecord;
using converter::ReadStart;
using converter::ReportIoError;
using converter::WriteNewFile;

// Keeps the old file Name as Backup before Name is replaced. A Backup that holds Name's bytes
// is one a run ended half-way made, and is kept; one that holds anything else was left by an
// earlier conversion and stops the program (5), since it would be lost.
void BackUpOnce(const char* name, const char* backup) {
    if (FileExists(backup) && !converter::SameContents(name, backup)) {
        platform::RuntimeError(platform::kErrAccessDenied);
    }
    converter::BackUp(name, backup);
}

// The new file is written beside the old one and put in its place only when every record
// went in: a record that cannot be written is shown, the rest is still converted, and
// JUBILO.DAT then stays the old file (the next run tries again).
void ConvertHolidayData() {
    Label(kHolidayRow, 13, "Holiday Data:");
    if (!FileExists(kHolidayFileName)) {
        ShowMessage("Unable to find JUBILO.DAT, unable to convert!");
        Outcome(kHolidayRow, "Unable to find JUBILO.DAT!", kMissingColour);
        return;
    }
    const uint32_t size = FileSize(kHolidayFileName);
    if (size % kHolidayRecordSize == 0) {
        Outcome(kHolidayRow, "Has already been converted!");
        return;
    }

    BackUpOnce(kHolidayFileName, convert50::kOldHolidayFileName);
    DosFile old;
    CheckIo(platform::DosOpen(old, convert50::kOldHolidayFileName, OpenMode::Read));
    uint32_t oldSize = 0;
    CheckIo(platform::DosFileSize(old, oldSize));
    platform::FileReplacement out;
    converter::BeginNewFile(out, kHolidayFileName);

    std::array<uint8_t, convert50::kHolidayRecord50Size> record{};
    uint32_t got = 0;
    // The header's read is not reported; a short header leaves nothing to read after it.
    platform::DosRead(old, record.data(), convert50::kHolidayRecord50Size, got);
    uint32_t position = got;
    bool atEnd = got < convert50::kHolidayRecord50Size || position >= oldSize;
    const int count = convert50::HolidayCount(record.data());
    bool whole = true;

    for (int i = 0; !atEnd && i < count; ++i) {
        record.fill(0);
        got = ReadRecord(old, record.data(), convert50::kHolidayRecord50Size);
        position += got;
        // An incomplete last record is still converted from what it holds.
        atEnd = got < convert50::kHolidayRecord50Size || position >= oldSize;
        Outcome(kHolidayRow,
                "Converting " + std::string(reinterpret_cast<const char*>(record.data()),
                                            convert50::holiday50_layout::kNameWidth));
        std::array<uint8_t, kHolidayRecordSize> bytes{};
        EncodeHolidayRecord(convert50::ConvertHolidayRecord(record.data()), bytes.data());
        const int error = platform::DosWrite(out.file, bytes.data(), kHolidayRecordSize);
        if (error != platform::kErrNone) {
            ReportIoError(error);
            whole = false;
        }
    }
    CheckIo(platform::DosClose(old));
    if (!whole) {
        platform::AbandonReplacement(out);
        Outcome(kHolidayRow, "Not converted: JUBILO.DAT left as it was!", kMissingColour);
        return;
    }
    CheckIo(platform::CommitReplacement(out));
    Outcome(kHolidayRow, "Conversion complete!");
}

// The board package of BBSTYPE.DAT, created holding 2 when it is missing. A failed read
// leaves what it delivered (zero bytes for the rest); a file that cannot be created or
// written is shown as a file error, no file is left, and the number stays 2.
uint16_t ReadPackageNumber() {
    constexpr uint16_t kWildcat = 2;
    std::array<uint8_t, 2> number{};
    if (FileExists(convert50::kPackageFileName)) {
        DosFile file;
        CheckIo(platform::DosOpen(file, convert50::kPackageFileName, OpenMode::Read));
        ReadRecord(file, number.data(), 2);
        CheckIo(platform::DosClose(file));
        return GetU16(number.data());
    }
    ShowMessage("Unable to find BBSTYPE.DAT, creating one now!");
    PutU16(number.data(), kWildcat);
    const int error = platform::ReplaceFile(convert50::kPackageFileName,
                                            platform::BytesOf(number.data(), number.size()));
    if (error != platform::kErrNone) ReportIoError(error);
    return kWildcat;
}

void ConvertIniData() {
    Label(kIniRow, 9, "INI Data:");
    if (!FileExists(kConfigFileName)) {
        ShowMessage("Unable to find JUBILO.INI, unable to convert!");
        Outcome(kIniRow, "Unable to find JUBILO.INI!", kMissingColour);
        return;
    }
    if (FileSize(kConfigFileName) == kConfigRecordSize) {
        Outcome(kIniRow, "Has already been converted!");
        return;
    }
    BackUpOnce(kConfigFileName, convert50::kOldConfigFileName);
    std::array<uint8_t, convert50::kConfigRecord50Size> old{};
    ReadStart(convert50::kOldConfigFileName, old.data(), old.size());
    const uint16_t package = ReadPackageNumber();

    std::array<uint8_t, kConfigRecordSize> bytes{};
    EncodeConfigRecord(convert50::ConvertConfigRecord(old.data(), package), bytes.data());
    WriteNewFile(kConfigFileName, bytes.data(), kConfigRecordSize);
    Outcome(kIniRow, "Conversion complete!");
}

// The 5.1 list made of the 5.0 list in the file Name.
std::array<uint8_t, convert50::kSwapList51Size> ConvertedSwapList(const char* name) {
    std::array<uint8_t, convert50::kSwapList50Size> old{};
    ReadStart(name, old.data(), old.size());
    std::array<uint8_t, convert50::kSwapList51Size> list{};
    convert50::ConvertSwapList(old.data(), list.data());
    return list;
}

// Whether the file Name holds exactly Bytes.
bool Holds(const char* name, const std::array<uint8_t, convert50::kSwapList51Size>& bytes) {
    DosFile file;
    if (platform::DosOpen(file, name, OpenMode::Read) != platform::kErrNone) return false;
    std::array<uint8_t, convert50::kSwapList51Size + 1> read{};
    uint32_t got = 0;
    return platform::DosRead(file, read.data(), read.size(), got) == platform::kErrNone &&
           got == bytes.size() && std::equal(bytes.begin(), bytes.end(), read.begin());
}

// Swap.Dat is backed up, the 5.1 list is put in place, and only then is Swap.Dat removed, so
// the old list is always under one of its two names. A run ended before the removal leaves
// Swap.Dat beside a backup that holds it and a JUBILO.SWP made of it: the next run removes
// Swap.Dat and is done.
void ConvertSwapData() {
    Label(kSwapRow, 13, "Swap Data:");
    if (FileExists(kSwapFileName)) {
        if (FileExists(convert50::kSwap50FileName) && FileExists(convert50::kOldSwapFileName) &&
            converter::SameContents(convert50::kSwap50FileName, convert50::kOldSwapFileName) &&
            Holds(kSwapFileName, ConvertedSwapList(convert50::kSwap50FileName))) {
            CheckIo(platform::DosErase(convert50::kSwap50FileName));
            Outcome(kSwapRow, "Conversion complete!");
            return;
        }
        Outcome(kSwapRow, "Has already been converted!");
        return;
    }
    if (!FileExists(convert50::kSwap50FileName)) {
        ShowMessage("Unable to find Swap.Dat, unable to convert!");
        Outcome(kSwapRow, "Unable to find Swap.Dat!", kMissingColour);
        return;
    }
    BackUpOnce(convert50::kSwap50FileName, convert50::kOldSwapFileName);
    const auto list = ConvertedSwapList(convert50::kOldSwapFileName);
    WriteNewFile(kSwapFileName, list.data(), list.size());
    CheckIo(platform::DosErase(convert50::kSwap50FileName));
    Outcome(kSwapRow, "Conversion complete!");
}

}  // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    static constexpr char kAbout[] =
        "Brings a version 5.0 board up to date, in the current directory: the holidays\n"
        "(JUBILO.DAT) and the configuration (JUBILO.INI, with the board package of\n"
        "BBSTYPE.DAT, made when missing) to the current layouts, and the swap list\n"
        "Swap.Dat to JUBILO.SWP in the version 5.1 layout, which jubilo-convert52 then\n"
        "brings up to date. Each replaced file is kept as JubilOld.DAT, JubilOld.INI or\n"
        "JubilOld.Swp; a file already up to date is left alone. A JubilOld file that\n"
        "holds anything but the file it would keep (one an earlier conversion left)\n"
        "stops the run with a runtime error before that file is replaced.\n"
        "\n"
        "A run that was ended half-way (a kill, a power cut) leaves each file the old\n"
        "one or the new one, never a cut one; run it again and it finishes the work.\n"
        "It holds the folder's lock (JUBILO.LCK) for the whole run, waiting up to ten\n"
        "seconds for a swapper run that holds it.\n"
        "\n"
        "Exit status:\n"
        "  0   the run ended; its lines on the screen say what was done\n"
        "  12  another program holds the lock of this folder: nothing was changed\n"
        "  64  a usage error: nothing was done\n"
        "  N   after \"Runtime error N at ...\": a file could not be read or written\n"
        "      (N is the DOS error number, never 0, 12 or 64)\n"
        "\n"
        "Environment:\n"
        "  NO_COLOR  set: no colours (nor where TERM has fewer than 8)\n";
    converter::TakeCommandLineAndLock(argc, argv, "jubilo-convert50", kAbout);
    converter::Start();
    converter::DrawTitleScreen("J U B I L O  v5.0   C O N V E R S I O N !");
    ConvertHolidayData();
    ConvertIniData();
    ConvertSwapData();
    PlaceCursor(1, 15);
    platform::ProgramExit(0);
}

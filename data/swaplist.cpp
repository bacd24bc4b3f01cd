// The swap list file JUBILO.SWP: record encoding, load and save, and compaction.
#include "data/swaplist.h"

#include <vector>

#include "common/text.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"

SwapTarget DecodeSwapTarget(const uint8_t* bytes) {
    using namespace swap_layout;
    SwapTarget t;
    t.TargetFileName.Decode(bytes + kTargetFileName);
    DecodeBytes(t.Reserved1, bytes + kReserved1);
    t.FlaggedForHoliday = bytes[kFlaggedForHoliday];
    t.OnOffSwitch = bytes[kOnOffSwitch];
    t.SequenceType = bytes[kSequenceType];
    t.LastCopied = bytes[kLastCopied];
    for (size_t k = 0; k < kSwapScreenCount; ++k)
        t.SwapScreens[k].Decode(bytes + kSwapScreensAt + k * ShortString<12>::kSize);
    DecodeBytes(t.Reserved2, bytes + kReserved2);
    return t;
}

void EncodeSwapTarget(const SwapTarget& t, uint8_t* bytes) {
    using namespace swap_layout;
    t.TargetFileName.Encode(bytes + kTargetFileName);
    EncodeBytes(t.Reserved1, bytes + kReserved1);
    bytes[kFlaggedForHoliday] = t.FlaggedForHoliday;
    bytes[kOnOffSwitch] = t.OnOffSwitch;
    bytes[kSequenceType] = t.SequenceType;
    bytes[kLastCopied] = t.LastCopied;
    for (size_t k = 0; k < kSwapScreenCount; ++k)
        t.SwapScreens[k].Encode(bytes + kSwapScreensAt + k * ShortString<12>::kSize);
    EncodeBytes(t.Reserved2, bytes + kReserved2);
}

void DecodeSwapList(const uint8_t* bytes, SwapList& list) {
    for (size_t n = 0; n < kSwapTargetCount; ++n)
        list[n] = DecodeSwapTarget(bytes + n * kSwapTargetSize);
}

void EncodeSwapList(const SwapList& list, uint8_t* bytes) {
    for (size_t n = 0; n < kSwapTargetCount; ++n)
        EncodeSwapTarget(list[n], bytes + n * kSwapTargetSize);
}

namespace {

void WriteList(platform::DosFile& file, const SwapList& list) {
    std::vector<uint8_t> bytes(kSwapListSize, 0);
    EncodeSwapList(list, bytes.data());
    platform::CheckIo(platform::DosWrite(file, bytes.data(), kSwapListSize));
}

}  // namespace

void LoadSwapList(SwapList& list) {
    list = SwapList{};
    if (!FileExists(kSwapFileName)) {
        platform::DosFile file;
        platform::CheckIo(platform::DosCreate(file, kSwapFileName));
        WriteList(file, list);
        platform::CheckIo(platform::DosClose(file));
        return;
    }
    std::vector<uint8_t> bytes(kSwapListSize, 0);
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kSwapFileName, platform::OpenMode::Read));
    // A failed or short read is passed over: the list keeps what was read, zeros behind.
    uint32_t got = 0;
    (void)platform::DosRead(file, bytes.data(), kSwapListSize, got);
    platform::CheckIo(platform::DosClose(file));
    DecodeSwapList(bytes.data(), list);
}

void SaveSwapList(const SwapList& list) {
    if (!FileExists(kSwapFileName)) {
        platform::DosFile file;
        platform::CheckIo(platform::DosCreate(file, kSwapFileName));
        platform::CheckIo(platform::DosClose(file));
    }
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kSwapFileName, platform::OpenMode::Write));
    WriteList(file, list);
    platform::CheckIo(platform::DosClose(file));
}

void CompactSwapScreens(SwapTarget& target) {
    auto& screens = target.SwapScreens;
    bool seen = false;
    // Walking from the last entry to the first, each empty entry in front of a name is closed
    // by moving everything behind it down one place; entry 100 then becomes empty.
    for (size_t n = kSwapScreenCount; n >= 1; --n) {
        if (!screens[n - 1].Empty()) {
            seen = true;
        } else if (seen) {
            for (size_t k = n; k < kSwapScreenCount; ++k) screens[k - 1] = screens[k];
            screens[kSwapScreenCount - 1].bytes[0] = 0;
        }
    }
}

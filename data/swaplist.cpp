// The swap list file JUBILO.SWP: record encoding, load and save, and compaction.
#include "data/swaplist.h"

#include <vector>

#include "codec/text.h"
#include "platform/dosfile.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/safefile.h"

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

// Writes the list as the new JUBILO.SWP, under the data folder lock: the whole file is
// written beside the old one and renamed over it, so that a reader (a swapper run, the
// manager) sees the old list or the new one, never a mix. An in-place write of the block
// left the bytes of a longer file beyond it; so does this, by copying them from Old (not
// open: no old file). Every failure is fatal, and the old file stays as it was. A lock that
// cannot be had fails as opening the file would: 5 when another program holds it (after
// waiting some seconds for it), else the error of the lock file.
void ReplaceSwapFile(const SwapList& list, platform::DosFile& old) {
    std::vector<uint8_t> bytes(kSwapListSize, 0);
    EncodeSwapList(list, bytes.data());
    platform::FileReplacement file;
    platform::CheckIo(platform::BeginReplacement(file, kSwapFileName));
    platform::CheckReplacementIo(file, platform::DosWrite(file.file, bytes.data(), kSwapListSize));
    if (old.fd >= 0) {
        platform::CheckReplacementIo(file, platform::CopyTailInto(file, old, kSwapListSize));
        platform::CheckReplacementIo(file, platform::DosClose(old));
    }
    platform::CheckIo(platform::CommitReplacement(file));
}

}  // namespace

void LoadSwapList(SwapList& list) {
    list = SwapList{};
    if (!FileExists(kSwapFileName)) {
        // Created anew (truncated): nothing of a file that appeared meanwhile is kept.
        platform::DataWriteLock lock;
        platform::CheckIo(lock.DosError());
        platform::DosFile none;
        ReplaceSwapFile(list, none);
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
    platform::DataWriteLock lock;
    platform::CheckIo(lock.DosError());
    platform::DosFile old;
    if (FileExists(kSwapFileName)) {
        platform::CheckIo(platform::DosOpen(old, kSwapFileName, platform::OpenMode::Read));
    }
    ReplaceSwapFile(list, old);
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

// The swap list file JUBILO.SWP: twenty SwapTarget records of 1544 bytes (30880 bytes in
// all), their load and save, and the closing of gaps in a target's swap screen list.
#pragma once

#include <array>
#include <cstdint>

#include "codec/records.h"

constexpr const char* kSwapFileName = "JUBILO.SWP";
constexpr uint8_t kSwapTargetCount = 20;
constexpr uint8_t kSwapScreenCount = 100;
constexpr uint16_t kSwapTargetSize = 1544;
constexpr uint16_t kSwapListSize = 30880;

// One of the board's display files and how it is swapped. Every field is a byte or a run of
// bytes held raw, so a list read from the file is written back byte for byte.
struct SwapTarget {
    ShortString<8> TargetFileName;        // offset 0: base name; empty = a free slot
    std::array<uint8_t, 51> Reserved1{};  // offset 9: never interpreted, carried along
    uint8_t FlaggedForHoliday = 0;        // offset 60: 1 = takes the holiday screen
    uint8_t OnOffSwitch = 0;              // offset 61: 1 = takes part in swapping
    uint8_t SequenceType = 0;             // offset 62: 0 Random, otherwise Sequential
    uint8_t LastCopied = 0;               // offset 63: entry copied last (1-based), 0 none
    std::array<ShortString<12>, kSwapScreenCount> SwapScreens{};  // offset 64: entry k at index k-1
    std::array<uint8_t, 180> Reserved2{};                         // offset 1364

    bool operator==(const SwapTarget&) const = default;
};

// The whole file: target n (1 to 20) at index n - 1.
using SwapList = std::array<SwapTarget, kSwapTargetCount>;

namespace swap_layout {
constexpr size_t kTargetFileName = 0;
constexpr size_t kReserved1 = 9;
constexpr size_t kFlaggedForHoliday = 60;
constexpr size_t kOnOffSwitch = 61;
constexpr size_t kSequenceType = 62;
constexpr size_t kLastCopied = 63;
constexpr size_t kSwapScreensAt = 64;
constexpr size_t kReserved2 = 1364;
static_assert(kReserved1 == kTargetFileName + ShortString<8>::kSize);
static_assert(kFlaggedForHoliday == kReserved1 + 51);
static_assert(kReserved2 == kSwapScreensAt + kSwapScreenCount * ShortString<12>::kSize);
static_assert(kReserved2 + 180 == kSwapTargetSize);
static_assert(kSwapTargetCount * kSwapTargetSize == kSwapListSize);
// All fields are bytes, so the in-memory target is exactly as large as the stored one.
static_assert(sizeof(SwapTarget) == kSwapTargetSize && sizeof(SwapList) == kSwapListSize);
}  // namespace swap_layout

// Target from / to the 1544 bytes at Bytes; the list from / to 30880 bytes.
SwapTarget DecodeSwapTarget(const uint8_t* bytes);
void EncodeSwapTarget(const SwapTarget& target, uint8_t* bytes);
void DecodeSwapList(const uint8_t* bytes, SwapList& list);
void EncodeSwapList(const SwapList& list, uint8_t* bytes);

// Fills List with zero bytes and reads the first 30880 bytes of JUBILO.SWP into it (a short
// file leaves the rest zero); a missing file is created holding the all-zero list. Open,
// create, write and close failures are fatal.
void LoadSwapList(SwapList& list);

// Writes List over the first 30880 bytes of JUBILO.SWP (created when missing), leaving any
// longer file's tail in place. Every failure is fatal.
void SaveSwapList(const SwapList& list);

// Closes the gaps in Target's swap screens: the names keep their order and move to the front,
// the empty entries to the end. A list without gaps is left as it is.
void CompactSwapScreens(SwapTarget& target);

// The record rules of the 5.1-to-5.2 swap list converter: the version 5.1 layout of JUBILO.SWP
// and how its ten targets become the first ten of the current twenty-target list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/swaplist.h"

namespace convert52 {

constexpr const char* kOldSwapFileName = "JubilOld.Swp";

// The version 5.1 swap list: 10 targets of 335 bytes, target n at (n - 1) x 335, no header.
constexpr uint8_t kSwapTargets51 = 10;
constexpr uint8_t kSwapScreens51 = 20;
constexpr uint16_t kSwapTarget51Size = 335;
constexpr uint16_t kSwapList51Size = kSwapTargets51 * kSwapTarget51Size;
namespace swap51_layout {
constexpr size_t kName = 0;  // short string, capacity 8
constexpr uint8_t kNameCapacity = 8;
constexpr size_t kFlaggedForHoliday = 9;
constexpr size_t kOnOffSwitch = 10;
constexpr size_t kSequenceType = 11;
constexpr size_t kLastCopied = 12;
constexpr size_t kScreens = 13;  // 20 short strings of capacity 12
constexpr uint8_t kScreenCapacity = 12;
constexpr size_t kScreenSize = kScreenCapacity + 1u;
constexpr size_t kUnread = kScreens + kSwapScreens51 * kScreenSize;  // 62 bytes never read
static_assert(kFlaggedForHoliday == kName + kNameCapacity + 1u);
static_assert(kUnread == 273 && kUnread + 62 == kSwapTarget51Size);
static_assert(kSwapList51Size == 3350);
}  // namespace swap51_layout

static_assert(kSwapTargets51 <= kSwapTargetCount && kSwapScreens51 <= kSwapScreenCount);

// A current list is always a whole number of 30880-byte blocks (an empty file counts as one);
// a 5.1 list is 3350 bytes. The size is the whole test: the contents are not looked at.
bool IsCurrentSize(uint32_t size);

// The current target of the 335-byte 5.1 target at Old: the name and every swap screen
// trimmed and upper-cased (a length byte above its capacity reads as the capacity), the four
// flag and counter bytes copied, all else zero, the bytes behind each length included.
// Empty screens keep their places.
SwapTarget ConvertSwapTarget(const uint8_t* old);

// The whole current list of the 3350-byte 5.1 list at Old: old target n becomes target n,
// targets 11 to 20 are free slots.
void BuildSwapList(const uint8_t* old, SwapList& list);

}  // namespace convert52

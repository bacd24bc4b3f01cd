// The record rules of the 5.1-to-5.2 swap list converter: the version 5.1 layout of JUBILO.SWP
// and how its ten targets become the first ten of the current twenty-target list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/swap51.h"
#include "data/swaplist.h"

namespace convert52 {

// The 5.1 layout, under the names this converter's code uses.
using ::kOldSwapFileName;
using ::kSwapList51Size;
using ::kSwapScreens51;
using ::kSwapTarget51Size;
using ::kSwapTargets51;
namespace swap51_layout = ::swap51_layout;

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

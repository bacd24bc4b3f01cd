// The version 5.1 swap list layout: what convert50 writes and convert52 reads. 10 targets of
// 335 bytes, target n at (n - 1) x 335, no header; the backup of either file is JubilOld.Swp.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* kOldSwapFileName = "JubilOld.Swp";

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

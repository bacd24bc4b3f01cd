// The record rules of the 5.1-to-5.2 swap list converter.
#include "convert/convert52_rules.h"

#include <string>

#include "codec/records.h"
#include "codec/text.h"

namespace convert52 {
namespace {

// The trimmed, upper-cased text of the 5.1 short string at Field; the new field starts as
// zero bytes, so nothing of the old characters survives behind the new length.
template <uint8_t N>
ShortString<N> CleanName(const uint8_t* field, uint8_t oldCapacity) {
    ShortString<N> name;
    name.Assign(UpperCase(Trim(GetShortString(field, oldCapacity))));
    return name;
}

}  // namespace

bool IsCurrentSize(uint32_t size) {
    return size % kSwapListSize == 0;
}

SwapTarget ConvertSwapTarget(const uint8_t* old) {
    namespace L = swap51_layout;
    SwapTarget target;
    target.TargetFileName = CleanName<8>(old + L::kName, L::kNameCapacity);
    target.FlaggedForHoliday = old[L::kFlaggedForHoliday];
    target.OnOffSwitch = old[L::kOnOffSwitch];
    target.SequenceType = old[L::kSequenceType];
    target.LastCopied = old[L::kLastCopied];
    for (size_t j = 0; j < kSwapScreens51; ++j) {
        target.SwapScreens[j] =
            CleanName<12>(old + L::kScreens + j * L::kScreenSize, L::kScreenCapacity);
    }
    return target;
}

void BuildSwapList(const uint8_t* old, SwapList& list) {
    list.fill(SwapTarget{});
    for (size_t n = 0; n < kSwapTargets51; ++n) {
        list[n] = ConvertSwapTarget(old + n * kSwapTarget51Size);
    }
}

}  // namespace convert52

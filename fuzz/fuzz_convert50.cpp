// Fuzz target of the version 5.0 converter's record rules: the input, cut into a 5.0 holiday
// record, a 5.0 configuration with its package number and a 5.0 swap list (zero bytes where
// it runs short), is converted, and the results are checked against the rules' promises.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The rules are compiled into the target itself: the fuzz build has no converter library.
#include "convert/convert50_rules.cpp"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Takes the next Size bytes of the input into Out, zero bytes once the input has run out.
template <size_t Size>
void Take(const uint8_t*& data, size_t& size, std::array<uint8_t, Size>& out) {
    const size_t n = size < Size ? size : Size;
    out.fill(0);
    if (n > 0) std::memcpy(out.data(), data, n);
    data += n;
    size -= n;
}

// A converted text field of capacity Capacity over Width old characters at Old: the length
// within the capacity, the old characters behind it, zero bytes beyond the old width.
void CheckField(const uint8_t* field, size_t capacity, const uint8_t* old, size_t width,
                bool path) {
    const size_t length = field[0];
    Check(length <= capacity && length <= width + (path ? 1 : 0));
    for (size_t i = length; i < width; ++i) Check(field[1 + i] == old[i]);
    for (size_t i = width; i < capacity; ++i) Check(i < length || field[1 + i] == 0);
    if (path) Check(length > 0 && field[length] == '\\');
    if (length > 0 && !path) Check(field[1] != ' ' && field[length] != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace H = convert50::holiday50_layout;
    std::array<uint8_t, convert50::kHolidayRecord50Size> holiday50{};
    std::array<uint8_t, convert50::kConfigRecord50Size> config50{};
    std::array<uint8_t, 2> package{};
    std::array<uint8_t, convert50::kSwapList50Size> swap50{};
    Take(data, size, holiday50);
    Take(data, size, config50);
    Take(data, size, package);
    Take(data, size, swap50);

    (void)convert50::HolidayCount(holiday50.data());
    const HolidayRecord holiday = convert50::ConvertHolidayRecord(holiday50.data());
    std::array<uint8_t, kHolidayRecordSize> holidayBytes{};
    EncodeHolidayRecord(holiday, holidayBytes.data());
    Check(DecodeHolidayRecord(holidayBytes.data()) == holiday);
    CheckField(holidayBytes.data(), 30, holiday50.data() + H::kName, 30, false);
    CheckField(holidayBytes.data() + 31, 12, holiday50.data() + H::kScreen, 12, false);
    Check(holiday.AuthorLock <= 1 && holiday.OnOffSwitch <= 1);
    Check(holiday.HolidayType >= 1 && holiday.HolidayType <= 3);
    const uint16_t day50 = GetU16(holiday50.data() + H::kDay);
    if (holiday.HolidayType == kHolidayVariable && day50 >= 1 && day50 <= 7) {
        Check(holiday.Day <= 6);
    } else {
        Check(holiday.Day == day50);
    }
    for (uint8_t b : holiday.HolidayReserved) Check(b == 0);

    const ConfigRecord config =
        convert50::ConvertConfigRecord(config50.data(), GetU16(package.data()));
    std::array<uint8_t, kConfigRecordSize> configBytes{};
    EncodeConfigRecord(config, configBytes.data());
    Check(DecodeConfigRecord(configBytes.data()) == config);
    CheckField(configBytes.data() + config_layout::kSourcePath, 50, config50.data() + 67, 30, true);
    CheckField(configBytes.data() + config_layout::kTargetPath, 50, config50.data() + 97, 30, true);
    CheckField(configBytes.data() + config_layout::kArchiveFile, 12, config50.data() + 127, 12,
               false);
    Check(config.ClearScreenType >= 1 && config.ClearScreenType <= kLastDosClearScreenType);
    for (uint8_t b : config.ReservedA) Check(b == 0);
    for (uint8_t b : config.ReservedB) Check(b == 0);

    std::array<uint8_t, convert50::kSwapList51Size> list{};
    list.fill(0xA5);
    convert50::ConvertSwapList(swap50.data(), list.data());
    for (size_t n = 0; n < convert50::kSwapTargets50; ++n) {
        const uint8_t* from = swap50.data() + n * convert50::kSwapTarget50Size;
        const uint8_t* to = list.data() + n * convert50::kSwapTarget51Size;
        CheckField(to, 8, from, 8, false);
        for (size_t j = 0; j < convert50::kSwapScreens50; ++j) {
            CheckField(to + 13 + j * 13, 12, from + 28 + j * 12, 12, false);
        }
        for (size_t i = 273; i < convert50::kSwapTarget51Size; ++i) Check(to[i] == 0);
    }
    return 0;
}

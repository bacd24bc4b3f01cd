// The bounding settings: one parser of whole numbers in a range for all of them.
#include "platform/settings.h"

#include <cstdlib>

namespace platform {
namespace {

// The setting Name as a whole number from 1 to Max (decimal digits only: no sign, no blank,
// no unit); unset or empty gives Fallback. False, with the line in Error, for anything else.
bool ReadWholeNumber(const char* name, const char* unit, uint64_t fallback, uint64_t max,
                     uint64_t& value, std::string& error) {
    value = fallback;
    error.clear();
    const char* setting = std::getenv(name);
    if (setting == nullptr || *setting == '\0') return true;
    const std::string text(setting);
    uint64_t number = 0;
    bool good = true;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > (max - static_cast<uint64_t>(c - '0')) / 10) {
            good = false;
            break;
        }
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (good && number >= 1) {
        value = number;
        return true;
    }
    std::string shown = text;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    error = std::string(name) + "=" + shown + " is not a whole number of " + unit + " from 1 to " +
            std::to_string(max);
    return false;
}

}  // namespace

bool ScreenSizeLimit(uint64_t& limit, std::string& error) {
    return ReadWholeNumber(kScreenBytesSetting, "bytes", kDefaultScreenBytes, kMaxScreenBytes,
                           limit, error);
}

bool ExtractTimeLimit(unsigned& seconds, std::string& error) {
    uint64_t value = 0;
    const bool good = ReadWholeNumber(kExtractSecondsSetting, "seconds", kDefaultExtractSeconds,
                                      kMaxExtractSeconds, value, error);
    seconds = static_cast<unsigned>(value);
    return good;
}

}  // namespace platform

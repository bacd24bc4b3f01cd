// The record codec: short strings and the 6-byte real.
#include "codec/records.h"

#include <cmath>

std::string GetShortString(const uint8_t* field, uint8_t capacity) {
    return std::string(reinterpret_cast<const char*>(field + 1),
                       ShortStringLength(field, capacity));
}

void PutShortString(uint8_t* field, uint8_t capacity, std::string_view text) {
    size_t length = text.size() < capacity ? text.size() : capacity;
    field[0] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < length; ++i) field[1 + i] = static_cast<uint8_t>(text[i]);
}

namespace {

constexpr int kReal48Bias = 129;
constexpr int kMantissaBits = 39;
constexpr uint64_t kHiddenOne = uint64_t{1} << kMantissaBits;

// The bytes of the real of exponent byte Exponent, mantissa Mantissa (below the hidden one)
// and sign Negative.
void PutReal48(uint8_t* p, uint8_t exponent, uint64_t mantissa, bool negative) {
    p[0] = exponent;
    for (int i = 1; i <= 5; ++i) p[i] = static_cast<uint8_t>(mantissa >> (8 * (i - 1)));
    p[5] = static_cast<uint8_t>((p[5] & 0x7F) | (negative ? 0x80 : 0));
}

}  // namespace

double DecodeReal48(const uint8_t* p) {
    if (p[0] == 0) return 0.0;
    uint64_t mantissa = static_cast<uint64_t>(p[5] & 0x7F) << 32;
    for (int i = 1; i <= 4; ++i) mantissa |= static_cast<uint64_t>(p[i]) << (8 * (i - 1));
    const double value =
        std::ldexp(static_cast<double>(kHiddenOne | mantissa), p[0] - kReal48Bias - kMantissaBits);
    return (p[5] & 0x80) ? -value : value;
}

void EncodeReal48(double value, uint8_t* p) {
    for (size_t i = 0; i < kReal48Size; ++i) p[i] = 0;
    if (value == 0.0 || std::isnan(value)) return;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    if (magnitude >= kReal48Largest) {
        PutReal48(p, 255, kHiddenOne - 1, negative);
        return;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
    // 2 x fraction - 1 is exact, so the one rounding is that of llround.
    uint64_t mantissa =
        static_cast<uint64_t>(std::llround(std::ldexp(fraction * 2 - 1, kMantissaBits)));
    int biased = exponent - 1 + kReal48Bias;
    if (mantissa == kHiddenOne) {  // rounded up to the next power of two
        mantissa = 0;
        ++biased;
    }
    if (biased < 1) {  // below the smallest: to the nearer of zero and the smallest
        if (magnitude >= kReal48Smallest / 2) PutReal48(p, 1, 0, negative);
        return;
    }
    // Below the largest, rounding cannot carry past exponent byte 255.
    PutReal48(p, static_cast<uint8_t>(biased), mantissa, negative);
}

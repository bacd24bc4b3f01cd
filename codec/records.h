// The byte codec of every fixed-size record (the data files, the printer files, the window
// files and the menu items): little-endian integers, short strings (one length byte, then the
// full capacity of character bytes), raw byte runs and the 6-byte real, read and written at
// their offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Little-endian integers at P.
inline uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t GetI16(const uint8_t* p) {
    return static_cast<int16_t>(GetU16(p));
}
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetI32(const uint8_t* p) {
    return static_cast<int32_t>(GetU32(p));
}

inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI16(uint8_t* p, int16_t v) {
    PutU16(p, static_cast<uint16_t>(v));
}
inline void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void PutI32(uint8_t* p, int32_t v) {
    PutU32(p, static_cast<uint32_t>(v));
}

// The length of the short string of capacity Capacity at Field: a length byte above the
// capacity counts as the capacity, so no reader goes past the field.
inline uint8_t ShortStringLength(const uint8_t* field, uint8_t capacity) {
    return field[0] > capacity ? capacity : field[0];
}

// The text of the short string of capacity Capacity at Field (Capacity + 1 bytes).
std::string GetShortString(const uint8_t* field, uint8_t capacity);

// Stores Text (cut to Capacity) into the short string at Field: the length byte and the
// characters it covers. The character bytes behind the new length keep what the record held,
// because the converters build fields over the old characters that way.
void PutShortString(uint8_t* field, uint8_t capacity, std::string_view text);

// A short string field held in a record as its raw bytes, so a record read from a file is
// written back byte for byte (an out-of-range length byte and the bytes behind the length
// included).
template <uint8_t N>
struct ShortString {
    static constexpr uint8_t kCapacity = N;
    static constexpr size_t kSize = N + 1u;
    std::array<uint8_t, kSize> bytes{};

    uint8_t Length() const { return ShortStringLength(bytes.data(), N); }
    bool Empty() const { return Length() == 0; }
    std::string Text() const { return GetShortString(bytes.data(), N); }
    void Assign(std::string_view text) { PutShortString(bytes.data(), N, text); }
    void Decode(const uint8_t* p) {
        for (size_t i = 0; i < kSize; ++i) bytes[i] = p[i];
    }
    void Encode(uint8_t* p) const {
        for (size_t i = 0; i < kSize; ++i) p[i] = bytes[i];
    }
    bool operator==(const ShortString&) const = default;
};

// Raw byte runs (reserved areas, screen images) copied to and from a record.
template <size_t N>
void DecodeBytes(std::array<uint8_t, N>& out, const uint8_t* p) {
    for (size_t i = 0; i < N; ++i) out[i] = p[i];
}
template <size_t N>
void EncodeBytes(const std::array<uint8_t, N>& in, uint8_t* p) {
    for (size_t i = 0; i < N; ++i) p[i] = in[i];
}
template <size_t N>
void DecodeBytes(uint8_t (&out)[N], const uint8_t* p) {
    for (size_t i = 0; i < N; ++i) out[i] = p[i];
}
template <size_t N>
void EncodeBytes(const uint8_t (&in)[N], uint8_t* p) {
    for (size_t i = 0; i < N; ++i) p[i] = in[i];
}

// The 6-byte real of the run-time library (the Real type): byte 0 the exponent with bias
// 129 (0: the value is zero, whatever the other bytes hold), then a 39-bit mantissa below a
// hidden leading one from byte 5 bit 6 down to byte 1 bit 0, the sign in byte 5 bit 7. It
// holds the magnitudes 2^-128 (about 2.9e-39) to (2 - 2^-39) x 2^126 (about 1.7e38), and
// no denormals, infinities or NaNs.
constexpr size_t kReal48Size = 6;
// The smallest and the largest magnitude: 2^-128 and (2 - 2^-39) x 2^126.
constexpr double kReal48Smallest = 0x1p-128;
constexpr double kReal48Largest = 0x1.fffffffffep126;

// The value of the 6 bytes at P; every pattern is a finite number, and exact in a double.
double DecodeReal48(const uint8_t* p);
// Stores Value in the 6 bytes at P as the nearest real (halves away from zero). A magnitude
// below the smallest goes to zero or to the smallest, whichever is nearer; one above the
// largest (infinity too) is held at the largest, keeping its sign; NaN and -0 store zero.
void EncodeReal48(double value, uint8_t* p);

// A Real field held as its raw bytes.
struct Real48 {
    std::array<uint8_t, kReal48Size> bytes{};

    double Value() const { return DecodeReal48(bytes.data()); }
    void Assign(double value) { EncodeReal48(value, bytes.data()); }
    bool operator==(const Real48&) const = default;
};
static_assert(sizeof(Real48) == kReal48Size);

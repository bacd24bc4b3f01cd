// Method 1, shrink: LZW whose code size the compressor raises (256 then 1) and whose table it
// partly clears (256 then 2: every string no other string extends is freed, and the freed
// codes are used again lowest first).
#include <memory>

#include "extractor/bitstream.h"
#include "extractor/methods.h"

namespace extractor {
namespace {

constexpr int kCodes = 8192;  // 13 bits
constexpr int kFirstBits = 9;
constexpr int kLastBits = 13;
constexpr uint32_t kControl = 256;
constexpr uint32_t kRaiseCodeSize = 1;
constexpr uint32_t kPartialClear = 2;
constexpr uint16_t kFirstString = 257;
constexpr uint16_t kFree = 0xFFFF;  // the parent of a code that holds no string

// The strings of the codes from 257 up: each the string of its parent code and one byte more.
struct Unshrinker {
    uint16_t parent[kCodes];
    uint8_t last[kCodes];
    bool extended[kCodes];             // during a clear: some string extends this one
    uint8_t string[Window::kLongest];  // a string, spelled backwards from the end
    uint32_t nextFree = kFirstString;  // the code the next string takes; kCodes when full

    Unshrinker() {
        for (int code = kFirstString; code < kCodes; ++code) parent[code] = kFree;
    }
    void FindFree(uint32_t from) {
        nextFree = from;
        while (nextFree < kCodes && parent[nextFree] != kFree) ++nextFree;
    }
    void ClearLeaves() {
        for (int code = kFirstString; code < kCodes; ++code) extended[code] = false;
        for (int code = kFirstString; code < kCodes; ++code) {
            if (parent[code] != kFree && parent[code] >= kFirstString) extended[parent[code]] = true;
        }
        for (int code = kFirstString; code < kCodes; ++code) {
            if (!extended[code]) parent[code] = kFree;
        }
        FindFree(kFirstString);
    }
};

}  // namespace

DecodeOutcome Unshrink(ByteSource& source, uint64_t size, ByteSink& sink) {
    std::unique_ptr<Unshrinker> state(new Unshrinker);  // its constructor frees every code
    auto window = std::make_unique<Window>(sink, size);
    Unshrinker& table = *state;
    Window& out = *window;
    BitReader in(source);
    int bits = kFirstBits;
    uint32_t previous = kControl;  // none yet
    size_t previousLength = 0;     // the bytes of Previous, the last ones put
    while (out.Left() > 0) {
        if (!out.Ready()) return {Decoded::kWriteError, ""};
        const uint32_t code = in.Take(bits);
        if (in.Overrun()) return Ended(in);
        if (code == kControl) {
            const uint32_t what = in.Take(bits);
            if (in.Overrun()) return Ended(in);
            if (what == kRaiseCodeSize) {
                if (bits == kLastBits) return {Decoded::kDamaged, "code size over 13 bits"};
                ++bits;
            } else if (what == kPartialClear) {
                table.ClearLeaves();
            } else {
                return {Decoded::kDamaged, "unknown control code"};
            }
            continue;
        }
        if (previous == kControl) {
            if (code > 0xFF) return {Decoded::kDamaged, "first code not a byte"};
            out.Put(static_cast<uint8_t>(code));
            previous = code;
            previousLength = 1;
            continue;
        }
        size_t length = 0;
        uint8_t first = 0;
        if (code < kFirstString || table.parent[code] != kFree) {
            size_t at = sizeof table.string;
            uint32_t link = code;
            while (link >= kFirstString) {
                if (table.parent[link] == kFree) return {Decoded::kDamaged, "code of a freed string"};
                if (at == 1) return {Decoded::kDamaged, "string loops"};
                table.string[--at] = table.last[link];
                link = table.parent[link];
            }
            table.string[--at] = static_cast<uint8_t>(link);
            length = sizeof table.string - at;
            if (!out.Fits(length)) return {Decoded::kLong, ""};
            first = table.string[at];
            out.Append(table.string + at, length);
        } else if (code == table.nextFree) {
            // The string this very step defines: the previous one and its own first byte.
            length = previousLength + 1;
            if (length > Window::kLongest) return {Decoded::kDamaged, "string loops"};
            if (!out.Fits(length)) return {Decoded::kLong, ""};
            first = out.Back(previousLength);
            out.Repeat(previousLength, previousLength);
            out.Put(first);
        } else {
            return {Decoded::kDamaged, "code not yet defined"};
        }
        if (table.nextFree < kCodes) {
            table.parent[table.nextFree] = static_cast<uint16_t>(previous);
            table.last[table.nextFree] = first;
            table.FindFree(table.nextFree + 1);
        }
        previous = code;
        previousLength = length;
    }
    if (!out.Finish()) return {Decoded::kWriteError, ""};
    return {};
}

}  // namespace extractor

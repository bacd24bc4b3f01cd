// Method 1, shrink: LZW whose code size the compressor raises (256 then 1) and whose table it
// partly clears (256 then 2: every string no other string extends is freed, and the freed
// codes are used again lowest first).
#include <cstring>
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
//
// A string is spelled by following its parents back to a byte, each giving the byte at the
// end of its own string. The quick ways need its length first: Length holds it (1 for the
// bytes) for the strings whose chain of parents is fixed while they live, and 0 for the
// others, which are spelled the careful way, and for the free codes. A string defined on a
// byte, or on a string of known length, is one of the first kind: a clear frees only strings
// that no other extends, so no code in its chain is freed, nor therefore given another
// string, while it lives; the codes of its chain are distinct, so it is at most 1 + 7935
// bytes long. A string defined on a code the clear just before freed (which may be given
// another string) has length 0, and so do the strings defined on it.
//
// A string of known length is copied from where it was last put (Where: a string is first
// put when it is defined, as the previous string and the first byte after it), when that is
// still in the window; otherwise it is written straight into the window from its end back.
struct Unshrinker {
    // Free codes' parents are kFree; so is the spare one at kCodes, where a search for a free
    // code ends. The bytes' parents are never read.
    uint16_t parent[kCodes + 8];
    uint16_t length[kCodes + 8];
    uint8_t last[kCodes];
    uint64_t where[kCodes];            // of a known string: the bytes left to make there
    uint16_t kept[kCodes + 8];         // during a clear: 0xFFFF where some string extends it
    uint8_t string[Window::kLongest];  // a string, spelled backwards from the end

    Unshrinker() {
        for (int code = 0; code < kCodes + 8; ++code) {
            parent[code] = kFree;
            length[code] = code < 256 ? 1 : 0;
        }
    }
    // The first free code from From up; kCodes when there is none.
    uint32_t FindFree(uint32_t from) const {
        while (parent[from] != kFree) ++from;
        return from;
    }
    void ClearLeaves() {
        std::memset(kept, 0, sizeof kept);
        for (int code = kFirstString; code < kCodes; ++code) {
            // A free code's parent (kFree) marks the spare place kCodes.
            const uint32_t up = parent[code];
            kept[up < kCodes ? up : kCodes] = 0xFFFF;
        }
        // A code no string extends is freed: its parent becomes kFree, its length 0. Over the
        // spare places too, and the bytes' parents, which stay kFree.
        for (int code = 0; code < kCodes + 8; ++code) {
            parent[code] |= static_cast<uint16_t>(~kept[code]);
        }
        for (int code = 256; code < kCodes + 8; ++code) length[code] &= kept[code];
    }
};

}  // namespace

DecodeOutcome Unshrink(ByteSource& source, uint64_t size, ByteSink& sink) {
    std::unique_ptr<Unshrinker> state(new Unshrinker);  // its constructor frees every code
    auto window = std::make_unique<Window>(sink, size);
    Unshrinker& table = *state;
    BitReader in(source);
    int bits = kFirstBits;
    uint32_t previous = kControl;  // none yet
    size_t previousLength = 0;     // the bytes of Previous, the last ones put
    uint64_t previousAt = 0;       // where Previous was put, as Where
    uint32_t nextFree = kFirstString;  // the code the next string takes; kCodes when full
    // A step takes at most two codes of 13 bits.
    constexpr int kStepBits = 2 * kLastBits;
    return RunSteps<kStepBits>(in, *window, [&](auto& bitsIn, Cursor& out, DecodeOutcome& stop) {
        const uint32_t code = bitsIn.Take(bits);
        if (bitsIn.Overrun()) {
            stop = Ended(bitsIn);
            return false;
        }
        if (code == kControl) {
            const uint32_t what = bitsIn.Take(bits);
            if (bitsIn.Overrun()) {
                stop = Ended(bitsIn);
                return false;
            }
            if (what == kRaiseCodeSize) {
                if (bits == kLastBits) {
                    stop = {Decoded::kDamaged, "code size over 13 bits"};
                    return false;
                }
                ++bits;
            } else if (what == kPartialClear) {
                table.ClearLeaves();
                nextFree = table.FindFree(kFirstString);
            } else {
                stop = {Decoded::kDamaged, "unknown control code"};
                return false;
            }
            return true;
        }
        if (previous == kControl) {
            if (code > 0xFF) {
                stop = {Decoded::kDamaged, "first code not a byte"};
                return false;
            }
            previousAt = out.Left();
            out.Put(static_cast<uint8_t>(code));
            previous = code;
            previousLength = 1;
            return true;
        }
        const uint64_t here = out.Left();
        size_t length = table.length[code];
        uint8_t first = 0;
        if (code < 256) {
            first = static_cast<uint8_t>(code);
            out.Put(first);
        } else if (length != 0) {
            // A string of known length, copied or spelled from its end back.
            if (!out.Fits(length)) {
                stop = {Decoded::kLong, ""};
                return false;
            }
            const uint64_t distance = table.where[code] - here;
            if (distance <= out.Behind()) {
                first = out.Back(distance);
                out.Repeat(distance, length);
            } else {
                uint8_t* const to = out.Next();
                uint32_t link = code;
                for (size_t i = length - 1; i > 0; --i) {
                    to[i] = table.last[link];
                    link = table.parent[link];
                }
                first = static_cast<uint8_t>(link);
                to[0] = first;
                out.Advance(length);
            }
            table.where[code] = here;
        } else if (table.parent[code] != kFree) {
            // A string of unknown length, spelled into String and checked link by link.
            size_t at = sizeof table.string;
            uint32_t link = code;
            while (link >= kFirstString) {
                if (table.parent[link] == kFree) {
                    stop = {Decoded::kDamaged, "code of a freed string"};
                    return false;
                }
                if (at == 1) {
                    stop = {Decoded::kDamaged, "string loops"};
                    return false;
                }
                table.string[--at] = table.last[link];
                link = table.parent[link];
            }
            table.string[--at] = static_cast<uint8_t>(link);
            length = sizeof table.string - at;
            if (!out.Fits(length)) {
                stop = {Decoded::kLong, ""};
                return false;
            }
            first = table.string[at];
            out.Append(table.string + at, length);
        } else if (code == nextFree) {
            // The string this very step defines: the previous one and its own first byte.
            length = previousLength + 1;
            if (length > Window::kLongest) {
                stop = {Decoded::kDamaged, "string loops"};
                return false;
            }
            if (!out.Fits(length)) {
                stop = {Decoded::kLong, ""};
                return false;
            }
            first = out.Back(previousLength);
            out.Repeat(previousLength, previousLength);
            out.Put(first);
        } else {
            stop = {Decoded::kDamaged, "code not yet defined"};
            return false;
        }
        if (nextFree < kCodes) {
            // Previous still holds the string just put before this one, unless the clear
            // before this step freed it; its length is known unless its chain may change.
            const uint32_t known = table.length[previous];  // then previousLength
            table.parent[nextFree] = static_cast<uint16_t>(previous);
            table.last[nextFree] = first;
            table.length[nextFree] = static_cast<uint16_t>(known == 0 ? 0 : known + 1);
            table.where[nextFree] = previousAt;
            nextFree = table.FindFree(nextFree + 1);
        }
        previous = code;
        previousLength = length;
        previousAt = here;
        return true;
    });
}

}  // namespace extractor

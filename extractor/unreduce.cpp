// Methods 2 to 5, reduce: two stages undone one after the other. The bits give bytes through
// the follower sets (for each byte, up to 32 bytes that often come after it, each coded by
// its place in the set); those bytes hold the data with repeats marked by the byte 144 (DLE).
#include <memory>

#include "extractor/bitstream.h"
#include "extractor/methods.h"

namespace extractor {
namespace {

constexpr uint8_t kDle = 144;
constexpr int kMostFollowers = 32;

// The bits of a place in a follower set of N bytes: the fewest that write N - 1 (one for a set
// of one, whose only place 0 is still written as a bit).
constexpr uint8_t kPlaceBits[kMostFollowers + 1] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                                                    4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                                    5, 5, 5, 5, 5, 5, 5};

struct FollowerSets {
    uint8_t count[256];
    uint8_t bytes[256][kMostFollowers];
};

// The repeat after a DLE: which byte of it comes next.
enum class Expect { kByte, kLengthByte, kExtraLength, kDistanceByte };

}  // namespace

DecodeOutcome Unreduce(ByteSource& source, int factor, uint64_t size, ByteSink& sink) {
    if (factor < 1 || factor > 4) return {Decoded::kDamaged, "no such compression factor"};
    if (size == 0) return {};
    auto sets = std::make_unique<FollowerSets>();
    auto window = std::make_unique<Window>(sink, size);
    Window& out = *window;
    BitReader in(source);
    // The sets come first, of byte 255 down to byte 0.
    for (int byte = 255; byte >= 0; --byte) {
        const uint32_t count = in.Take(6);
        if (count > kMostFollowers) return {Decoded::kDamaged, "follower set of over 32 bytes"};
        sets->count[byte] = static_cast<uint8_t>(count);
        for (uint32_t i = 0; i < count; ++i) sets->bytes[byte][i] = static_cast<uint8_t>(in.Take(8));
    }
    if (in.Overrun()) return Ended(in);

    // A repeat's length and distance: the byte after the DLE holds the low bits of the length
    // (all ones: a byte more of length follows) and the high bits of the distance.
    const int lengthBits = 8 - factor;
    const uint32_t lengthMask = (1u << lengthBits) - 1;
    uint8_t last = 0;
    Expect expect = Expect::kByte;
    uint32_t lengthByte = 0;
    uint32_t length = 0;
    // A step takes at most 1 + 8 bits.
    return RunSteps<9>(in, out, [&](auto& bitsIn, Cursor& to, DecodeOutcome& stop) {
        uint8_t c = 0;
        const uint8_t followers = sets->count[last];
        if (followers == 0 || bitsIn.Take(1) != 0) {
            c = static_cast<uint8_t>(bitsIn.Take(8));
        } else {
            const uint32_t place = bitsIn.Take(kPlaceBits[followers]);
            if (place >= followers) {
                stop = {Decoded::kDamaged, "place beyond a follower set"};
                return false;
            }
            c = sets->bytes[last][place];
        }
        if (bitsIn.Overrun()) {
            stop = Ended(bitsIn);
            return false;
        }
        last = c;
        switch (expect) {
            case Expect::kByte:
                if (c == kDle) {
                    expect = Expect::kLengthByte;
                } else {
                    to.Put(c);
                }
                break;
            case Expect::kLengthByte:
                if (c == 0) {
                    to.Put(kDle);  // DLE 0: the byte 144 itself
                    expect = Expect::kByte;
                } else {
                    lengthByte = c;
                    length = c & lengthMask;
                    expect = length == lengthMask ? Expect::kExtraLength : Expect::kDistanceByte;
                }
                break;
            case Expect::kExtraLength:
                length += c;
                expect = Expect::kDistanceByte;
                break;
            case Expect::kDistanceByte: {
                const size_t distance = ((lengthByte >> lengthBits) << 8) + c + 1;
                const size_t n = length + 3;
                if (!to.Fits(n)) {
                    stop = {Decoded::kLong, ""};
                    return false;
                }
                to.Repeat(distance, n);
                expect = Expect::kByte;
                break;
            }
        }
        return true;
    });
}

}  // namespace extractor

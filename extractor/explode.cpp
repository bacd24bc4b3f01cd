// Method 6, implode: a sliding dictionary's literals and (distance, length) pairs, coded by
// two or three Shannon-Fano trees stored at the start of the data as bit lengths.
#include <memory>

#include "extractor/bitstream.h"
#include "extractor/methods.h"

#include "data/zipdir.h"

namespace extractor {
namespace {

constexpr int kLongestCode = 16;
// Codes are looked up by their first kQuickBits bits; a longer one then by the rest.
constexpr int kQuickBits = 10;
constexpr int kRestBits = kLongestCode - kQuickBits;
constexpr uint32_t kLink = 0x80000000u;  // an entry that points at a table for the rest

// A tree's lookup table: entry 0 is no code; otherwise the bits its step has taken with it
// << 16 | what its value means to the step (a Meaning of it), or kLink | where the table of
// its longer codes begins. Values: 256 literals, or 64.
template <int kValues>
struct Tree {
    uint32_t entries[(1 << kQuickBits) + kValues * (1 << kRestBits)];
};

struct Trees {
    Tree<256> literals;
    Tree<64> lengths;
    Tree<64> distances;
};

// The bit lengths of a tree's values: a byte that counts the bytes after it, less one; each
// of those gives a run of values (high four bits, less one) of one bit length (low four
// bits, less one). False when they give other than Values lengths.
bool ReadLengths(BitReader& in, uint8_t* lengths, int values) {
    int bytes = static_cast<int>(in.Take(8)) + 1;
    int filled = 0;
    while (bytes-- > 0) {
        const uint32_t run = in.Take(8);
        const int count = static_cast<int>(run >> 4) + 1;
        if (count > values - filled) return false;
        for (int i = 0; i < count; ++i) lengths[filled++] = static_cast<uint8_t>((run & 15) + 1);
    }
    return filled == values;
}

// The 16 bits of Code in the other order: its bytes, nibbles, pairs and bits swapped.
uint32_t Reverse16(uint32_t code) {
    code = (code >> 8 & 0x00FF) | (code & 0x00FF) << 8;
    code = (code >> 4 & 0x0F0F) | (code & 0x0F0F) << 4;
    code = (code >> 2 & 0x3333) | (code & 0x3333) << 2;
    return (code >> 1 & 0x5555) | (code & 0x5555) << 1;
}

// What the entries of a tree hold: the bits of the code and Before bits read ahead of it,
// and (value << Shift) + Add.
struct Meaning {
    int before;
    int shift;
    uint32_t add;
};

// The codes of the bit lengths: the values sorted by length, ties kept in order, are given
// codes from the last (the longest) up, each the one before plus the step of the length before
// it; the first bit of a code is its highest, read first. False when the lengths make no
// prefix code (a code would not begin on a step of its own length, or run past 16 bits).
template <int kValues>
bool BuildTree(const uint8_t* lengths, Tree<kValues>& tree, Meaning meaning) {
    int order[kValues];
    int start[kLongestCode + 2] = {};
    for (int v = 0; v < kValues; ++v) ++start[lengths[v] + 1];
    for (int len = 1; len <= kLongestCode + 1; ++len) start[len] += start[len - 1];
    for (int v = 0; v < kValues; ++v) order[start[lengths[v]]++] = v;

    for (int i = 0; i < (1 << kQuickBits); ++i) tree.entries[i] = 0;
    uint32_t used = 1 << kQuickBits;
    uint32_t code = 0;
    uint32_t step = 0;
    int lastLength = 0;
    for (int i = kValues - 1; i >= 0; --i) {
        const int value = order[i];
        const int length = lengths[value];
        code += step;
        if (length != lastLength) {
            lastLength = length;
            step = 1u << (kLongestCode - length);
        }
        if ((code & (step - 1)) != 0 || code + step > (1u << kLongestCode)) return false;
        const uint32_t read = Reverse16(code);  // the code's bits in the order they are read
        const uint32_t entry = static_cast<uint32_t>(meaning.before + length) << 16 |
                               ((static_cast<uint32_t>(value) << meaning.shift) + meaning.add);
        if (length <= kQuickBits) {
            for (uint32_t k = read; k < (1u << kQuickBits); k += 1u << length) tree.entries[k] = entry;
            continue;
        }
        uint32_t& quick = tree.entries[read & ((1u << kQuickBits) - 1)];
        if ((quick & kLink) == 0) {
            quick = kLink | used;
            for (uint32_t k = 0; k < (1u << kRestBits); ++k) tree.entries[used + k] = 0;
            used += 1u << kRestBits;
        }
        const uint32_t base = quick & 0xFFFF;
        for (uint32_t k = read >> kQuickBits; k < (1u << kRestBits); k += 1u << (length - kQuickBits)) {
            tree.entries[base + k] = entry;
        }
    }
    return true;
}

// The entry of the code at the start of Bits (at least 16 of them); 0 for bits that are no
// code of Tree.
template <int kValues>
inline uint32_t Lookup(uint64_t bits, const Tree<kValues>& tree) {
    const uint32_t entry = tree.entries[bits & ((1u << kQuickBits) - 1)];
    if ((entry & kLink) == 0) return entry;
    return tree.entries[(entry & 0xFFFF) + ((bits >> kQuickBits) & ((1u << kRestBits) - 1))];
}

// The steps of the data after the trees, for each kind of entry (the literal tree or none;
// 6 or 7 low bits of a distance).
template <bool kLiteralTree, int kLowDistanceBits>
DecodeOutcome Expand(BitReader& in, Window& out, const Trees& tree) {
    constexpr DecodeOutcome kNoCode = {Decoded::kDamaged, "bits that are no code of the tree"};
    constexpr uint32_t kLowMask = (1u << kLowDistanceBits) - 1;
    constexpr uint32_t kLongestLength = 63 + (kLiteralTree ? 3 : 2);  // a byte more follows
    // A step takes at most 1 + 16 bits (a literal), or 1 + 7 + 16 + 16 + 8 (a repeat), all
    // looked at at once.
    constexpr int kStepBits = 48;
    return RunSteps<kStepBits>(in, out, [&](auto& bitsIn, Cursor& to, DecodeOutcome& stop) {
        const uint64_t bits = bitsIn.Bits(kStepBits);  // each field masked as it is taken
        if ((bits & 1) != 0) {
            // A literal: 1, then its code or eight bits.
            uint32_t entry = 9u << 16 | static_cast<uint32_t>((bits >> 1) & 0xFF);
            if constexpr (kLiteralTree) {
                entry = Lookup(bits >> 1, tree.literals);
                if (entry == 0) {
                    stop = kNoCode;
                    return false;
                }
            }
            bitsIn.Drop(static_cast<int>(entry >> 16));
            if (bitsIn.Overrun()) {
                stop = Ended(bitsIn);
                return false;
            }
            to.Put(static_cast<uint8_t>(entry));
            return true;
        }
        // A repeat: 0, the low bits of its distance, the code of the high ones, the code of
        // its length.
        const uint32_t high = Lookup(bits >> (1 + kLowDistanceBits), tree.distances);
        if (high == 0) {
            stop = kNoCode;
            return false;
        }
        int used = static_cast<int>(high >> 16);
        const uint32_t code = Lookup(bits >> used, tree.lengths);
        if (code == 0) {
            stop = kNoCode;
            return false;
        }
        used += static_cast<int>(code >> 16);
        size_t length = code & 0xFFFF;
        if (length == kLongestLength) {
            length += (bits >> used) & 0xFF;
            used += 8;
        }
        bitsIn.Drop(used);
        if (bitsIn.Overrun()) {
            stop = Ended(bitsIn);
            return false;
        }
        const size_t distance = (high & 0xFFFF) + (static_cast<uint32_t>(bits >> 1) & kLowMask);
        if (!to.Fits(length)) {
            stop = {Decoded::kLong, ""};
            return false;
        }
        to.Repeat(distance, length);
        return true;
    });
}

}  // namespace

DecodeOutcome Explode(ByteSource& source, uint16_t flags, uint64_t size, ByteSink& sink) {
    if (size == 0) return {};
    const bool literalTree = (flags & kZipThreeTrees) != 0;
    const int lowDistanceBits = (flags & kZip8kDictionary) != 0 ? 7 : 6;
    const size_t shortest = literalTree ? 3 : 2;  // the shortest repeat
    std::unique_ptr<Trees> trees(new Trees);      // filled as far as used, not cleared
    auto window = std::make_unique<Window>(sink, size);
    Window& out = *window;
    BitReader in(source);

    // A literal's code comes after a 1 bit; a distance's after a 0 and its low bits, and
    // its value gives the high bits of the distance less one; a length's value, less the
    // shortest.
    const Meaning literalMeaning = {1, 0, 0};
    const Meaning lengthMeaning = {0, 0, static_cast<uint32_t>(shortest)};
    const Meaning distanceMeaning = {1 + lowDistanceBits, lowDistanceBits, 1};
    uint8_t lengths[256];
    bool read = true;
    if (literalTree) {
        read = ReadLengths(in, lengths, 256) && BuildTree(lengths, trees->literals, literalMeaning);
    }
    read = read && ReadLengths(in, lengths, 64) &&
           BuildTree(lengths, trees->lengths, lengthMeaning);
    read = read && ReadLengths(in, lengths, 64) &&
           BuildTree(lengths, trees->distances, distanceMeaning);
    if (in.Overrun()) return Ended(in);
    if (!read) return {Decoded::kDamaged, "bad Shannon-Fano tree"};

    if (literalTree) {
        return lowDistanceBits == 7 ? Expand<true, 7>(in, out, *trees)
                                    : Expand<true, 6>(in, out, *trees);
    }
    return lowDistanceBits == 7 ? Expand<false, 7>(in, out, *trees)
                                : Expand<false, 6>(in, out, *trees);
}

}  // namespace extractor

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

// A tree's lookup table: entry 0 is no code; otherwise its length << 16 | its value, or
// kLink | where the table of its longer codes begins. Values: 256 literals, or 64.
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

// The 16 bits of Code in the other order: halves, bytes, nibbles, pairs and bits swapped.
uint32_t Reverse16(uint32_t code) {
    code = (code >> 8 & 0x00FF) | (code & 0x00FF) << 8;
    code = (code >> 4 & 0x0F0F) | (code & 0x0F0F) << 4;
    code = (code >> 2 & 0x3333) | (code & 0x3333) << 2;
    return (code >> 1 & 0x5555) | (code & 0x5555) << 1;
}

// The codes of the bit lengths: the values sorted by length, ties kept in order, are given
// codes from the last (the longest) up, each the one before plus the step of the length before
// it; the first bit of a code is its highest, read first. False when the lengths make no
// prefix code (a code would not begin on a step of its own length, or run past 16 bits).
template <int kValues>
bool BuildTree(const uint8_t* lengths, Tree<kValues>& tree) {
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
        const uint32_t entry = static_cast<uint32_t>(length) << 16 | static_cast<uint32_t>(value);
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

// The entry of the code at the start of Bits (at least 16 of them): its length << 16 | its
// value; 0 for bits that are no code of Tree.
template <int kValues>
inline uint32_t Lookup(uint32_t bits, const Tree<kValues>& tree) {
    const uint32_t entry = tree.entries[bits & ((1u << kQuickBits) - 1)];
    if ((entry & kLink) == 0) return entry;
    return tree.entries[(entry & 0xFFFF) + ((bits >> kQuickBits) & ((1u << kRestBits) - 1))];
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

    uint8_t lengths[256];
    bool read = true;
    if (literalTree) read = ReadLengths(in, lengths, 256) && BuildTree(lengths, trees->literals);
    read = read && ReadLengths(in, lengths, 64) && BuildTree(lengths, trees->lengths);
    read = read && ReadLengths(in, lengths, 64) && BuildTree(lengths, trees->distances);
    if (in.Overrun()) return Ended(in);
    if (!read) return {Decoded::kDamaged, "bad Shannon-Fano tree"};

    constexpr DecodeOutcome kNoCode = {Decoded::kDamaged, "bits that are no code of the tree"};
    const uint32_t lowMask = (1u << lowDistanceBits) - 1;
    const Trees& tree = *trees;
    // A step takes at most 1 + 16 bits (a literal), or 1 + 7 + 16 + 16 + 8 (a repeat).
    return RunSteps(in, out, [&](auto& bitsIn, Cursor& to, DecodeOutcome& stop) {
        // A literal (1, then its code or eight bits) or the start of a repeat (0, the low bits
        // of its distance, the code of the high ones) lies within the next 32 bits.
        const uint32_t bits = bitsIn.Peek(32);
        if ((bits & 1) != 0) {
            uint32_t literal = (bits >> 1) & 0xFF;
            int used = 9;
            if (literalTree) {
                const uint32_t entry = Lookup(bits >> 1, tree.literals);
                if (entry == 0) {
                    stop = kNoCode;
                    return false;
                }
                literal = entry & 0xFF;
                used = 1 + static_cast<int>(entry >> 16);
            }
            bitsIn.Drop(used);
            if (bitsIn.Overrun()) {
                stop = Ended(bitsIn);
                return false;
            }
            to.Put(static_cast<uint8_t>(literal));
            return true;
        }
        const uint32_t low = (bits >> 1) & lowMask;
        const uint32_t high = Lookup(bits >> (1 + lowDistanceBits), tree.distances);
        if (high == 0) {
            stop = kNoCode;
            return false;
        }
        bitsIn.Drop(1 + lowDistanceBits + static_cast<int>(high >> 16));
        const uint32_t code = Lookup(bitsIn.Peek(kLongestCode), tree.lengths);
        if (code == 0) {
            stop = kNoCode;
            return false;
        }
        bitsIn.Drop(static_cast<int>(code >> 16));
        size_t length = (code & 0xFFFF) + shortest;
        if ((code & 0xFFFF) == 63) length += bitsIn.Take(8);
        if (bitsIn.Overrun()) {
            stop = Ended(bitsIn);
            return false;
        }
        const size_t distance = (static_cast<size_t>(high & 0xFFFF) << lowDistanceBits | low) + 1;
        if (!to.Fits(length)) {
            stop = {Decoded::kLong, ""};
            return false;
        }
        to.Repeat(distance, length);
        return true;
    });
}

}  // namespace extractor

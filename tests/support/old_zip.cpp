// The test encoders of shrink, reduce and implode, and the archive writer. Written for being
// plainly right, not for speed or for the best compression.
#include "tests/support/old_zip.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>

namespace oldzip {
namespace {

// Bits written lowest first, as every method of a ZIP entry reads them.
class BitWriter {
  public:
    // Bits gather in byte_ from bit 0 upward, and a full byte moves to out_. Put(1, 1) then Put(5,
    // 3) leaves 1 | 5 << 1 = 11 in byte_ with count_ at 4. Bits of value above the given number
    // are ignored.
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (((value >> i) & 1) != 0) byte_ |= static_cast<uint8_t>(1u << count_);
            if (++count_ == 8) {
                out_ += static_cast<char>(byte_);
                byte_ = 0;
                count_ = 0;
            }
        }
    }
    // Pads the last partial byte with zero bits. With count_ at 0 nothing is added, so output that
    // ends on a byte boundary gets no extra byte.
    std::string Finish() {
        if (count_ > 0) out_ += static_cast<char>(byte_);
        count_ = 0;
        byte_ = 0;
        return out_;
    }

  private:
    std::string out_;
    uint8_t byte_ = 0;
    int count_ = 0;
};

// The cast to unsigned keeps bytes from 128 up from turning negative where char is signed; they
// serve as table indices and key parts.
uint8_t At(std::string_view data, size_t i) {
    return static_cast<uint8_t>(data[i]);
}

// The longest earlier match at I: at most Longest bytes, at most Farthest back, at least
// Shortest long; Length 0 when there is none. Every position is a candidate (slow, simple).
struct Match {
    size_t length = 0;
    size_t distance = 0;
};
class MatchFinder {
  public:
    // Keeps only a view, so the data must outlive the finder. Shortest is 2 or 3 here, so a key
    // holds all its bytes exactly and positions of one chain surely agree in their first Shortest
    // bytes.
    MatchFinder(std::string_view data, size_t shortest) : data_(data), shortest_(shortest) {}
    Match Find(size_t i, size_t farthest, size_t longest,
               const std::function<bool(const Match&)>& allowed) const {
        Match best;
        if (i + shortest_ > data_.size()) return best;
        auto found = heads_.find(Key(i));
        if (found == heads_.end()) return best;
        int tries = 256;
        for (size_t j : found->second) {
            // The chain runs from nearest to farthest, so the first position too far back ends the
            // search. At most 256 positions are compared, which bounds the time on repetitive
            // data, where a longer match farther back may then be passed over.
            if (i - j > farthest || tries-- == 0) break;
            size_t n = 0;
            const size_t most = std::min(longest, data_.size() - i);
            while (n < most && data_[j + n] == data_[i + n]) ++n;
            const Match candidate{n, i - j};
            // The strict comparison keeps the nearest of equally long matches. A candidate that is
            // not allowed leaves the earlier best in place.
            if (n >= shortest_ && n > best.length && allowed(candidate)) best = candidate;
        }
        return best;
    }
    // Positions must come in ascending order, since Find relies on the chain's order. The last
    // Shortest - 1 positions have no full key and are left out, as Find also gives up there.
    void Insert(size_t i) {
        if (i + shortest_ > data_.size()) return;
        auto& chain = heads_[Key(i)];
        chain.push_front(i);  // nearest first
        // Drops the farthest position, so a chain's memory stays bounded.
        if (chain.size() > 512) chain.pop_back();
    }

  private:
    uint32_t Key(size_t i) const {
        uint32_t key = 0;
        for (size_t k = 0; k < shortest_; ++k) key = key << 8 | At(data_, i + k);
        return key;
    }
    std::string_view data_;
    size_t shortest_;
    std::unordered_map<uint32_t, std::deque<size_t>> heads_;
};

// ---- Shrink ----

constexpr int kShrinkCodes = 8192;
// Greater than any code, so it can't be taken for a parent.
constexpr uint16_t kFreeSlot = 0xFFFF;

}  // namespace

// LZW with partial clearing: the longest known string is sent as one code, then that string plus
// the next byte becomes a new code. "aaaa" gives 97, 257, 97: 257 is "aa", made right after the
// first code. ClearEvery 0 clears only when the table is full; otherwise a clear also becomes due
// after every ClearEvery codes.
std::string Shrink(std::string_view data, size_t clearEvery) {
    if (data.empty()) return "";
    // The decoder's own table, kept exactly as it will keep it, and beside it the strings the
    // encoder may use: those whose parents are the strings it thinks.
    std::vector<uint16_t> parent(kShrinkCodes, kFreeSlot);
    std::vector<uint8_t> last(kShrinkCodes, 0);
    // A string whose parent was cleared still fills its slot, but its meaning changes once the
    // parent's code is given out again. Such a slot stays out of extension and is never sent.
    std::vector<bool> usable(kShrinkCodes, false);
    std::unordered_map<uint32_t, uint32_t> extension;  // parent << 8 | byte -> usable code
    for (int c = 0; c < 256; ++c) usable[c] = true;
    // Codes 0 to 255 are the single bytes and 256 introduces a command, so strings start at 257.
    // NextFree is the lowest free code, or kShrinkCodes when there is none.
    uint32_t nextFree = 257;
    auto findFree = [&](uint32_t from) {
        nextFree = from;
        while (nextFree < kShrinkCodes && parent[nextFree] != kFreeSlot) ++nextFree;
    };
    BitWriter out;
    int bits = 9;
    // A code too wide for the present width is preceded by 256, 1, each pair widening by one bit
    // and itself written in the old width. Code 600 at 9 bits sends one pair and then goes out in
    // 10 bits. The width never goes down, not even after a clear.
    auto emit = [&](uint32_t code) {
        while (code >= (1u << bits)) {
            out.Put(256, bits);
            out.Put(1, bits);
            ++bits;
        }
        out.Put(code, bits);
    };
    auto clear = [&] {
        out.Put(256, bits);
        out.Put(2, bits);
        // Parents are marked before anything is freed, so only the leaves of this moment go. With
        // 257 = "ab" and 258 = "abc", 258 is freed and 257 stays until a later clear.
        std::vector<bool> extended(kShrinkCodes, false);
        for (int c = 257; c < kShrinkCodes; ++c) {
            if (parent[c] != kFreeSlot && parent[c] >= 257) extended[parent[c]] = true;
        }
        for (int c = 257; c < kShrinkCodes; ++c) {
            if (parent[c] == kFreeSlot || extended[c]) continue;
            // Only a usable string has its own entry in extension. The key of an unusable one may
            // by now belong to a usable string, whose entry must stay.
            if (usable[c]) extension.erase(static_cast<uint32_t>(parent[c]) << 8 | last[c]);
            usable[c] = false;
            parent[c] = kFreeSlot;
        }
        // The freed codes lie scattered over the table, so the search starts again from the
        // bottom.
        findFree(257);
    };

    // Tells whether a clear would free this code. Single bytes are never freed and so do not count
    // as leaves.
    auto isLeaf = [&](uint32_t code) {
        if (code < 257) return false;
        for (int c = 257; c < kShrinkCodes; ++c) {
            if (parent[c] == code) return false;
        }
        return true;
    };
    // The longest known string that ends just before position I. It has not been sent yet, which
    // is why one more emit follows the loop.
    uint32_t current = At(data, 0);
    size_t emitted = 0;
    bool clearWanted = false;
    for (size_t i = 1; i < data.size(); ++i) {
        const uint8_t c = At(data, i);
        if (auto found = extension.find(current << 8 | c); found != extension.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        ++emitted;
        // The clear comes before this step's new string, as the decoder adds that string
        // only when it reads the next code. A clear of choice waits for a step whose string
        // extends no other: the new string then never takes the code of its own parent (a
        // case the independent decoders do not agree on).
        if (clearEvery != 0 && emitted % clearEvery == 0) clearWanted = true;
        // A full table can't wait for a suitable step, so there the clear comes whatever the
        // current string is.
        if (nextFree == kShrinkCodes || (clearWanted && !isLeaf(current))) {
            clear();
            clearWanted = false;
        }
        if (nextFree < kShrinkCodes) {
            parent[nextFree] = static_cast<uint16_t>(current);
            last[nextFree] = c;
            // The clear just above may have freed the current string. The new slot is filled all
            // the same, to stay in step with the decoder, but it is not offered for use.
            if (usable[current]) {
                usable[nextFree] = true;
                extension[current << 8 | c] = nextFree;
            }
            // All codes below the one just taken are in use, so the search can go on from there.
            findFree(nextFree + 1);
        }
        current = c;
    }
    emit(current);
    return out.Finish();
}

// ---- Reduce ----

namespace {

constexpr uint8_t kDle = 144;

// The bits needed to write a place in a set of Count followers, at least one: 1 for a set of 1 or
// 2, 2 for 3 or 4, 5 for 32.
int PlaceBits(int count) {
    int bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

std::string Reduce(std::string_view data, int factor) {
    // The first stage: repeats of 3 to (all ones + 255 + 3) bytes, from up to 256 << Factor
    // back, written DLE, V, [more length], distance byte; a DLE of the data as DLE 0.
    const int lengthBits = 8 - factor;
    // With factor 1 the length has 7 bits of V, the mask is 127, repeats reach 512 back and are at
    // most 385 long. With factor 4 these are 4 bits, 15, 4096 and 273.
    const uint32_t lengthMask = (1u << lengthBits) - 1;
    const size_t farthest = size_t{256} << factor;
    const size_t longest = lengthMask + 255 + 3;
    std::string middle;
    MatchFinder finder(data, 3);
    for (size_t i = 0; i < data.size();) {
        // A repeat of 3 from within 256 bytes would make V zero, which is DLE 0.
        const Match match = finder.Find(i, farthest, longest, [](const Match& m) {
            return m.length > 3 || (m.distance - 1) >> 8 != 0;
        });
        if (match.length == 0) {
            const uint8_t byte = At(data, i);
            middle += static_cast<char>(byte);
            if (byte == kDle) middle += '\0';
            finder.Insert(i++);
            continue;
        }
        // Distance less one is split: its high part takes the top Factor bits of V and the low 8
        // bits the last byte. With factor 1, length 10 at distance 300 gives high 1 and length 7,
        // so the bytes are 144, 135, 43.
        const uint32_t high = static_cast<uint32_t>(match.distance - 1) >> 8;
        const uint32_t length = static_cast<uint32_t>(match.length - 3);
        middle += static_cast<char>(kDle);
        if (length < lengthMask) {
            middle += static_cast<char>(high << lengthBits | length);
        } else {
            // All ones in the length bits announce a further byte, so it must follow even when it
            // is 0. With factor 1, length 200 leaves 197, written as 127 and then 70.
            middle += static_cast<char>(high << lengthBits | lengthMask);
            middle += static_cast<char>(length - lengthMask);
        }
        middle += static_cast<char>((match.distance - 1) & 0xFF);
        // Positions inside the repeat are entered too, so later matches can begin there.
        for (size_t k = 0; k < match.length; ++k) finder.Insert(i + k);
        i += match.length;
    }

    // The second stage: for each byte the followers that pay, most frequent first.
    std::vector<std::vector<uint64_t>> counts(256, std::vector<uint64_t>(256, 0));
    // The byte before the first counts as 0. The writing loop below starts the same way, so that
    // it uses the sets these counts were made for.
    uint8_t previous = 0;
    for (char c : middle) {
        ++counts[previous][static_cast<uint8_t>(c)];
        previous = static_cast<uint8_t>(c);
    }
    std::vector<std::vector<uint8_t>> sets(256);
    for (int j = 0; j < 256; ++j) {
        std::vector<int> order;
        for (int c = 0; c < 256; ++c) {
            if (counts[j][c] > 0) order.push_back(c);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return counts[j][a] > counts[j][b]; });
        uint64_t bestCost = UINT64_MAX;
        size_t best = 0;
        // Tries each set size up to 32 and adds up the bits: 8 for each follower listed, 1 plus
        // the place for a byte in the set, 9 for one outside it, 8 when there is no set. A single
        // follower seen 10 times costs 80 bits without a set and 8 + 20 = 28 with one; seen once,
        // it costs 8 against 10 and gets no set.
        for (size_t n = 0; n <= std::min<size_t>(32, order.size()); ++n) {
            uint64_t cost = 8 * n;
            for (size_t k = 0; k < order.size(); ++k) {
                const uint64_t each = k < n ? 1 + PlaceBits(static_cast<int>(n)) : (n > 0 ? 9 : 8);
                cost += counts[j][order[k]] * each;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = n;
            }
        }
        for (size_t k = 0; k < best; ++k) sets[j].push_back(static_cast<uint8_t>(order[k]));
    }
    BitWriter out;
    // The sets go out from byte 255 down to 0, ahead of the data. Empty data still gives 256 sizes
    // of 6 bits, which is 192 bytes.
    for (int j = 255; j >= 0; --j) {
        out.Put(static_cast<uint32_t>(sets[j].size()), 6);
        for (uint8_t byte : sets[j]) out.Put(byte, 8);
    }
    previous = 0;
    for (char ch : middle) {
        const auto c = static_cast<uint8_t>(ch);
        const std::vector<uint8_t>& set = sets[previous];
        const auto place = std::find(set.begin(), set.end(), c);
        // Without a set there is no flag bit: the byte stands alone in 8 bits. With a set, 1
        // announces a plain byte and 0 a place in the set.
        if (set.empty()) {
            out.Put(c, 8);
        } else if (place == set.end()) {
            out.Put(1, 1);
            out.Put(c, 8);
        } else {
            out.Put(0, 1);
            out.Put(static_cast<uint32_t>(place - set.begin()),
                    PlaceBits(static_cast<int>(set.size())));
        }
        previous = c;
    }
    return out.Finish();
}

// ---- Implode ----

namespace {

// Code lengths of 1 to 16 bits for every value, a complete prefix code (Huffman's, every
// value counted once more than it occurs, the counts halved until no code is over 16 bits).
std::vector<int> CodeLengths(std::vector<uint64_t> counts) {
    // Makes every count at least 1, so values that do not occur also get a code and the stored
    // tree covers them all.
    for (uint64_t& count : counts) ++count;
    for (;;) {
        struct Node {
            uint64_t weight;
            int index;
        };
        // The queue puts its greatest element on top, so the order is turned round to give the
        // lightest node. Ties go to the lower index, which makes the lengths depend on the counts
        // alone.
        auto heavier = [](const Node& a, const Node& b) {
            return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
        };
        std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
        // The parent of each node: the values come first, joined nodes from counts.size() on. Only
        // the root keeps -1, so the steps up to it are a value's code length.
        std::vector<int> up(counts.size() * 2, -1);
        int next = static_cast<int>(counts.size());
        for (size_t v = 0; v < counts.size(); ++v) queue.push({counts[v], static_cast<int>(v)});
        while (queue.size() > 1) {
            const Node a = queue.top();
            queue.pop();
            const Node b = queue.top();
            queue.pop();
            up[a.index] = next;
            up[b.index] = next;
            queue.push({a.weight + b.weight, next++});
        }
        std::vector<int> lengths(counts.size(), 0);
        int longest = 0;
        for (size_t v = 0; v < counts.size(); ++v) {
            for (int n = up[v]; n != -1; n = up[n]) ++lengths[v];
            longest = std::max(longest, lengths[v]);
        }
        if (longest <= 16) return lengths;
        // Halving narrows the gap between counts and so flattens the tree, while the added 1 keeps
        // each above zero: 1000 and 1 become 501 and 1.
        for (uint64_t& count : counts) count = count / 2 + 1;
    }
}

// The codes of the lengths as the decoder makes them: the values sorted by length (ties in
// order of value), codes given from the longest up, then reversed to be written lowest bit
// first.
std::vector<uint32_t> Codes(const std::vector<int>& lengths) {
    std::vector<int> order(lengths.size());
    for (size_t v = 0; v < order.size(); ++v) order[v] = static_cast<int>(v);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lengths[a] < lengths[b]; });
    std::vector<uint32_t> codes(lengths.size(), 0);
    uint32_t code = 0;
    uint32_t step = 0;
    int lastLength = 0;
    for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
        const int length = lengths[order[i]];
        // Codes are held left-aligned in 16 bits, and the step added is that of the code before.
        // Lengths 1, 2, 2 are worked from the last value: 0x0000, 0x4000, 0x8000, so the bits in
        // writing order are 00, 01 and 1.
        code += step;
        if (length != lastLength) {
            lastLength = length;
            step = 1u << (16 - length);
        }
        uint32_t reversed = 0;
        for (int b = 0; b < length; ++b) reversed |= ((code >> (15 - b)) & 1) << b;
        codes[order[i]] = reversed;
    }
    return codes;
}

// A tree as stored: the number of bytes less one, then runs of up to 16 values of one length.
void PutTree(BitWriter& out, const std::vector<int>& lengths) {
    std::vector<uint8_t> runs;
    for (size_t v = 0; v < lengths.size();) {
        size_t n = 1;
        while (v + n < lengths.size() && n < 16 && lengths[v + n] == lengths[v]) ++n;
        // The run less one is in the high four bits and the length less one in the low four: five
        // values of length 8 give 4 << 4 | 7 = 0x47. Hence the limit of 16 on both.
        runs.push_back(static_cast<uint8_t>((n - 1) << 4 | (lengths[v] - 1)));
        v += n;
    }
    out.Put(static_cast<uint32_t>(runs.size() - 1), 8);
    for (uint8_t run : runs) out.Put(run, 8);
}

// A literal uses only byte; a match uses only length and distance.
struct Token {
    bool literal;
    uint8_t byte;
    size_t length;
    size_t distance;
};

}  // namespace

// The flags must be made from the same two choices as Implode's data, since they tell the reader
// the dictionary size and whether a literal tree comes first.
uint16_t ImplodeFlags(bool dictionary8k, bool literalTree) {
    return static_cast<uint16_t>((dictionary8k ? 2 : 0) | (literalTree ? 4 : 0));
}

// Works in two passes: the tokens are collected first, because the trees built from their counts
// stand ahead of the data in the output.
std::string Implode(std::string_view data, bool dictionary8k, bool literalTree) {
    const size_t shortest = literalTree ? 3 : 2;
    const size_t farthest = dictionary8k ? 8192 : 4096;
    // The low bits of a distance are written plainly and the rest picks one of 64 codes: 8192 >> 7
    // and 4096 >> 6 both give 64.
    const int lowBits = dictionary8k ? 7 : 6;
    // Symbol 63 carries an extra byte of up to 255, so a match is at most 318 longer than the
    // shortest.
    const size_t longest = shortest + 63 + 255;
    std::vector<Token> tokens;
    MatchFinder finder(data, shortest);
    for (size_t i = 0; i < data.size();) {
        const Match match = finder.Find(i, farthest, longest, [](const Match&) { return true; });
        if (match.length == 0) {
            tokens.push_back({true, At(data, i), 0, 0});
            finder.Insert(i++);
            continue;
        }
        tokens.push_back({false, 0, match.length, match.distance});
        for (size_t k = 0; k < match.length; ++k) finder.Insert(i + k);
        i += match.length;
    }
    std::vector<uint64_t> literalCounts(256, 0);
    std::vector<uint64_t> lengthCounts(64, 0);
    std::vector<uint64_t> distanceCounts(64, 0);
    for (const Token& t : tokens) {
        if (t.literal) {
            ++literalCounts[t.byte];
        } else {
            ++lengthCounts[std::min<size_t>(t.length - shortest, 63)];
            ++distanceCounts[(t.distance - 1) >> lowBits];
        }
    }
    BitWriter out;
    const std::vector<int> literalLengths = CodeLengths(literalCounts);
    const std::vector<int> lengthLengths = CodeLengths(lengthCounts);
    const std::vector<int> distanceLengths = CodeLengths(distanceCounts);
    // Without a literal tree the bytes are written in plain 8 bits, so its lengths are not stored
    // and its codes go unused.
    if (literalTree) PutTree(out, literalLengths);
    PutTree(out, lengthLengths);
    PutTree(out, distanceLengths);
    const std::vector<uint32_t> literalCodes = Codes(literalLengths);
    const std::vector<uint32_t> lengthCodes = Codes(lengthLengths);
    const std::vector<uint32_t> distanceCodes = Codes(distanceLengths);
    for (const Token& t : tokens) {
        if (t.literal) {
            out.Put(1, 1);
            if (literalTree) {
                out.Put(literalCodes[t.byte], literalLengths[t.byte]);
            } else {
                out.Put(t.byte, 8);
            }
            continue;
        }
        out.Put(0, 1);
        // With the 4096 dictionary, distance 1000 gives 999 = 15 * 64 + 39: 39 in 6 bits, then the
        // code of 15.
        const size_t d = t.distance - 1;
        out.Put(static_cast<uint32_t>(d & ((1u << lowBits) - 1)), lowBits);
        const size_t high = d >> lowBits;
        out.Put(distanceCodes[high], distanceLengths[high]);
        const size_t length = t.length - shortest;
        const size_t symbol = std::min<size_t>(length, 63);
        out.Put(lengthCodes[symbol], lengthLengths[symbol]);
        // Symbol 63 means 63 or more, so the extra byte follows even for exactly 63, as 0. With
        // shortest 3, length 70 leaves 67 and writes 4 here.
        if (symbol == 63) out.Put(static_cast<uint32_t>(length - 63), 8);
    }
    return out.Finish();
}

std::string Deflate(std::string_view data) {
    z_stream stream{};
    // Negative window bits ask zlib for a raw deflate stream without its own header and checksum,
    // which is the form a ZIP entry holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is taken after deflateInit2 because it depends on those settings. It leaves room
    // for the whole output, so one call with Z_FINISH does the job, and resize then cuts to the
    // real size.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool MakeEntry(const std::string& way, const std::string& name, const std::string& data,
               Entry& entry) {
    // Starts as a stored entry whose packed bytes are the data itself; each way then replaces what
    // differs. Entry is overwritten even when the way is unknown and the result is false.
    entry = Entry{name, data, 0, 0, data, 0};
    if (way == "stored") return true;
    if (way == "deflated") {
        entry.method = 8;
        entry.packed = Deflate(data);
        return true;
    }
    if (way == "shrunk" || way == "shrunk-clear") {
        entry.method = 1;
        entry.packed = Shrink(data, way == "shrunk" ? 0 : 100);
        return true;
    }
    if (way.size() == 8 && way.compare(0, 7, "reduced") == 0 && way[7] >= '1' && way[7] <= '4') {
        const int factor = way[7] - '0';
        // Factors 1 to 4 are the methods 2 to 5.
        entry.method = static_cast<uint16_t>(1 + factor);
        entry.packed = Reduce(data, factor);
        return true;
    }
    for (const bool big : {false, true}) {
        for (const bool literal : {false, true}) {
            // The last digit is the shortest match length, 3 with a literal tree and 2 without:
            // "imploded-8k-3" sets both flags, 6.
            if (way == std::string("imploded-") + (big ? "8k" : "4k") + (literal ? "-3" : "-2")) {
                entry.method = 6;
                entry.flags = ImplodeFlags(big, literal);
                entry.packed = Implode(data, big, literal);
                return true;
            }
        }
    }
    if (way.compare(0, 7, "method-") == 0 && way.size() > 7 &&
        way.find_first_not_of("0123456789", 7) == std::string::npos) {
        // Only the method number changes and the data stays unpacked, so an entry can claim any
        // method, including one no encoder here writes.
        entry.method = static_cast<uint16_t>(std::stoul(way.substr(7)));
        return true;
    }
    return false;
}

namespace {

// Writes the lowest byte first, as ZIP fields need: 0x04034b50 in 4 bytes becomes 50 4b 03 04.
void Put(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Local headers with their data go straight to bytes while the central directory grows beside them
// and is appended at the end. One stored entry of 5 bytes named "a" takes 30 + 1 + 5 = 36 bytes,
// its central record 47 and the end record 22, 105 in all.
std::string Archive(const std::vector<Entry>& entries) {
    std::string bytes;
    std::string central;
    for (const Entry& entry : entries) {
        // Taken over the unpacked data, whatever the method.
        const auto crc = static_cast<uint32_t>(
            crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(entry.data.data()),
                  static_cast<uInt>(entry.data.size())));
        // Must be read before this entry's header is added, since the central record points to
        // where that header starts.
        const auto offset = static_cast<uint32_t>(bytes.size());
        std::string common;  // what the local and the central header share
        Put(common, entry.method == 8 ? 20 : 10, 2);
        Put(common, entry.flags, 2);
        Put(common, entry.method, 2);
        Put(common, 0x6daf, 2);  // 13:45:30
        Put(common, 0x5398, 2);  // 2021-12-24
        Put(common, crc, 4);
        Put(common, static_cast<uint32_t>(entry.packed.size()), 4);
        // SizeLie shifts the stated unpacked size away from the true one, up or down; the sum is
        // made in 64 bits with sign so that a negative value works. The CRC and the packed size
        // stay true.
        Put(common, static_cast<uint32_t>(static_cast<int64_t>(entry.data.size()) + entry.sizeLie), 4);
        Put(common, static_cast<uint32_t>(entry.name.size()), 2);
        Put(common, 0, 2);  // extra field
        Put(bytes, 0x04034b50, 4);
        bytes += common + entry.name + entry.packed;
        Put(central, 0x02014b50, 4);
        Put(central, 20, 2);  // made by: MS-DOS, 2.0
        central += common;
        Put(central, 0, 2);  // comment
        Put(central, 0, 2);  // disk
        Put(central, 0, 2);  // internal attributes
        Put(central, 0, 4);  // external attributes
        Put(central, offset, 4);
        central += entry.name;
    }
    // The directory's offset, so it is taken before central is appended.
    const auto directory = static_cast<uint32_t>(bytes.size());
    bytes += central;
    Put(bytes, 0x06054b50, 4);
    // Two fields of 2 bytes in one: this disk's number and that of the disk where the directory
    // starts.
    Put(bytes, 0, 4);
    // The count is written twice, for this disk and for the whole archive, which are the same in
    // an archive of one part.
    Put(bytes, static_cast<uint32_t>(entries.size()), 2);
    Put(bytes, static_cast<uint32_t>(entries.size()), 2);
    Put(bytes, static_cast<uint32_t>(central.size()), 4);
    Put(bytes, directory, 4);
    Put(bytes, 0, 2);
    return bytes;
}

}  // namespace oldzip

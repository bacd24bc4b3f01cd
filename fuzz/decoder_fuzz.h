// The body of the fuzz targets of the older methods' decoders (fuzz_unshrink, fuzz_unreduce,
// fuzz_explode). After two bytes choosing the entry's flags and its declared size, the input
// is either the compressed data as it is, or data that the test encoder compresses and that
// is then damaged at offsets the input gives; it is decoded through a source of a block size
// the input chooses. The decoder must never make more than the declared size, must make all
// of it when it says it is done, and must give back exactly what the encoder was given when
// nothing was damaged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extractor/methods.h"

namespace decoderfuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

struct Source : extractor::ByteSource {
    const std::string& data;
    size_t block;
    size_t at = 0;
    Source(const std::string& bytes, size_t blockSize) : data(bytes), block(blockSize) {}
    ssize_t Fill(uint8_t* into, size_t size) override {
        const size_t n = std::min({size, block, data.size() - at});
        std::memcpy(into, data.data() + at, n);
        at += n;
        return static_cast<ssize_t>(n);
    }
};

struct Sink : extractor::ByteSink {
    std::string out;
    bool Put(const uint8_t* data, size_t size) override {
        Check(size > 0);
        out.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
};

// Decode(packed, flags, size, source, sink): runs the decoder. Encode(data, flags): the test
// encoder's output.
template <typename DecodeFn, typename EncodeFn>
int Run(const uint8_t* data, size_t size, DecodeFn decode, EncodeFn encode) {
    if (size < 3) return 0;
    const uint8_t how = data[0];
    const auto flags = static_cast<uint16_t>(how & 0x0F);
    const size_t block = 1 + data[1] % 64;
    data += 2;
    size -= 2;
    std::string packed;
    uint64_t declared = 0;
    bool damaged = false;
    if ((how & 0x80) == 0) {
        // The data as it is, for a declared size of up to 64 KiB from its first two bytes.
        if (size < 2) return 0;
        declared = static_cast<uint64_t>(data[0] | data[1] << 8);
        packed.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    } else {
        // Patches (offset, byte) first, then the data to encode.
        size_t patches = (how >> 4) & 7;
        std::vector<std::pair<uint16_t, uint8_t>> edits;
        for (; patches > 0 && size >= 3; --patches, data += 3, size -= 3) {
            edits.emplace_back(static_cast<uint16_t>(data[0] | data[1] << 8), data[2]);
        }
        const std::string original(reinterpret_cast<const char*>(data), size);
        packed = encode(original, flags);
        declared = original.size();
        for (const auto& [offset, value] : edits) {
            if (packed.empty()) break;
            char& byte = packed[offset % packed.size()];
            damaged = damaged || byte != static_cast<char>(value);
            byte = static_cast<char>(value);
        }
        Source in(packed, block);
        Sink out;
        const extractor::DecodeOutcome outcome = decode(in, flags, declared, out);
        Check(out.out.size() <= declared);
        if (outcome.result == extractor::Decoded::kDone) Check(out.out.size() == declared);
        if (!damaged) Check(outcome.result == extractor::Decoded::kDone && out.out == original);
        return 0;
    }
    Source in(packed, block);
    Sink out;
    const extractor::DecodeOutcome outcome = decode(in, flags, declared, out);
    Check(out.out.size() <= declared);
    if (outcome.result == extractor::Decoded::kDone) Check(out.out.size() == declared);
    if (outcome.result == extractor::Decoded::kDamaged) Check(outcome.why[0] != '\0');
    return 0;
}

}  // namespace decoderfuzz

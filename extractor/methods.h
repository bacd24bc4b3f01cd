// The decoders of the compression methods that came before deflate: shrink (method 1), reduce
// (methods 2 to 5) and implode (method 6). Each is a plain function over a source of the
// entry's compressed bytes and a sink for what it decodes; its tables are of fixed size,
// whatever the data, and it never makes more than the entry's declared size.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace extractor {

// Where a decoder takes the compressed bytes from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Puts up to Size bytes at Into: how many, 0 at the end of the data, -1 when they cannot be
    // read (the decoder stops with kReadError).
    virtual ssize_t Fill(uint8_t* into, size_t size) = 0;
};

// Where a decoder puts what it decodes, a block at a time, in order.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Takes Size bytes; false stops the decoder (kWriteError).
    virtual bool Put(const uint8_t* data, size_t size) = 0;
};

enum class Decoded {
    kDone,        // the declared size was decoded
    kShort,       // the data ended first: cut, or a size that lies
    kLong,        // the data holds more than the declared size
    kDamaged,     // the data breaks the method's rules (DecodeOutcome::why says how)
    kReadError,   // the source could not be read
    kWriteError,  // the sink refused
};

struct DecodeOutcome {
    Decoded result = Decoded::kDone;
    const char* why = "";  // for kDamaged
};

// Method 1: LZW codes of 9 to 13 bits, the code size raised and the table's leaves cleared by
// the control code 256 (followed by 1, or by 2).
DecodeOutcome Unshrink(ByteSource& in, uint64_t size, ByteSink& out);

// Methods 2 to 5 (Factor 1 to 4): follower sets, then repeats of up to 385 bytes from up to
// 4 KiB back, marked by the byte 144.
DecodeOutcome Unreduce(ByteSource& in, int factor, uint64_t size, ByteSink& out);

// Method 6: a 4 KiB or 8 KiB sliding dictionary (flag bit 1, kZip8kDictionary) over two or
// three Shannon-Fano trees (flag bit 2, kZipThreeTrees: literals coded too). Flags: the
// entry's general purpose flags.
DecodeOutcome Explode(ByteSource& in, uint16_t flags, uint64_t size, ByteSink& out);

}  // namespace extractor

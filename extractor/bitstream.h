// What the decoders of extractor/methods.h share: a reader of the compressed bits, lowest bit
// of each byte first, and the decoded bytes with the history they refer back to.
#pragma once

#include <cstdint>
#include <cstring>

#include "extractor/methods.h"

namespace extractor {

// The bits of a ByteSource, read in blocks. Past the end of the data zero bits are read;
// taking one of them marks the stream as overrun, so that a decoder stops at the end of its
// data whatever the data says.
class BitReader {
  public:
    explicit BitReader(ByteSource& source) : source_(source) {}
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    // The next N bits (N at most 32), not taken.
    uint32_t Peek(int n) {
        if (count_ < n) Refill();
        return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
    }
    // Takes N bits (at most 32; Peek made them ready).
    void Drop(int n) {
        if (n > count_ - padding_) overrun_ = true;
        bits_ >>= n;
        count_ -= n;
        if (padding_ > count_) padding_ = count_;
    }
    uint32_t Take(int n) {
        const uint32_t value = Peek(n);
        Drop(n);
        return value;
    }
    // Whether a bit past the end of the data was taken, or the data could not be read.
    bool Overrun() const { return overrun_; }
    bool Failed() const { return failed_; }

  private:
    void Refill() {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The usual case: eight bytes loaded at once and as many of them taken as fit (the
        // bits of the next byte already in place are ORed in again when it is taken).
        if (end_ - at_ >= 8) {
            uint64_t next = 0;
            std::memcpy(&next, at_, 8);
            bits_ |= next << count_;
            at_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
#endif
        while (count_ <= 56) {
            if (at_ == end_ && !Load()) {
                count_ += 8;  // a zero byte past the end
                padding_ += 8;
                continue;
            }
            bits_ |= static_cast<uint64_t>(*at_++) << count_;
            count_ += 8;
        }
    }
    bool Load() {
        if (ended_) return false;
        const ssize_t n = source_.Fill(block_, sizeof block_);
        if (n <= 0) {
            failed_ = n < 0;
            ended_ = true;
            return false;
        }
        at_ = block_;
        end_ = block_ + n;
        return true;
    }

    ByteSource& source_;
    uint64_t bits_ = 0;  // the next Count bits, the first in the lowest
    int count_ = 0;
    int padding_ = 0;  // of them, the zero bits past the end of the data (the highest)
    bool overrun_ = false;
    bool ended_ = false;
    bool failed_ = false;
    const uint8_t* at_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint8_t block_[16 * 1024];
};

// The decoded bytes of an entry on their way to the sink, with the history behind them: the
// last kHistory bytes stay in the buffer when a block is handed out, and before the first
// byte of the entry there are kHistory zeros (so a repeat from before the start gives zeros).
// Invariant: Left() + the bytes put so far = the declared size.
class Window {
  public:
    static constexpr size_t kHistory = 8192;  // the farthest look-back (implode's 8K dictionary)
    static constexpr size_t kLongest = 8192;  // the most bytes one step of a decoder puts
    static constexpr size_t kBlock = 64 * 1024;  // handed out once this much is waiting

    Window(ByteSink& sink, uint64_t size) : sink_(sink), left_(size) {
        std::memset(buffer_, 0, kHistory);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    uint64_t Left() const { return left_; }
    bool Fits(size_t n) const { return n <= left_; }

    // Before each step: hands a full block to the sink and keeps the history. False when the
    // sink refused.
    bool Ready() { return at_ < kHistory + kBlock || Flush(); }
    // Hands out what is left; false when the sink refused.
    bool Finish() { return at_ == from_ || sink_.Put(buffer_ + from_, at_ - from_); }

    // The steps: N bytes at most kLongest, and no more than Left() (the caller checked Fits).
    void Put(uint8_t byte) {
        buffer_[at_++] = byte;
        --left_;
    }
    void Append(const uint8_t* data, size_t n) {
        if (n <= 16) {
            for (size_t i = 0; i < n; ++i) buffer_[at_ + i] = data[i];
        } else {
            std::memcpy(buffer_ + at_, data, n);
        }
        at_ += n;
        left_ -= n;
    }
    // N bytes from Distance back (1 to kHistory), which may overlap what they make. Eight
    // bytes at a time when they lie at least eight back (up to seven bytes past the N are
    // written, into the slack at the end of the buffer, and later overwritten).
    void Repeat(size_t distance, size_t n) {
        uint8_t* to = buffer_ + at_;
        const uint8_t* from = to - distance;
        if (distance >= 8) {
            for (size_t i = 0; i < n; i += 8) std::memcpy(to + i, from + i, 8);
        } else {
            for (size_t i = 0; i < n; ++i) to[i] = from[i];
        }
        at_ += n;
        left_ -= n;
    }
    // The byte Distance back (1 to kHistory).
    uint8_t Back(size_t distance) const { return buffer_[at_ - distance]; }

  private:
    bool Flush() {
        if (!sink_.Put(buffer_ + from_, at_ - from_)) return false;
        std::memmove(buffer_, buffer_ + at_ - kHistory, kHistory);
        at_ = from_ = kHistory;
        return true;
    }

    ByteSink& sink_;
    uint64_t left_;
    size_t at_ = kHistory;    // where the next byte goes
    size_t from_ = kHistory;  // the first byte not yet handed out
    uint8_t buffer_[kHistory + kBlock + kLongest + 8];  // zeros up to kHistory at first
};

// How a decoder ends when its data ran out, or could not be read, before the declared size.
inline DecodeOutcome Ended(const BitReader& in) {
    return {in.Failed() ? Decoded::kReadError : Decoded::kShort, ""};
}

}  // namespace extractor

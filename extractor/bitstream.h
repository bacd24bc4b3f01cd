// What the decoders of extractor/methods.h share: a reader of the compressed bits, lowest bit
// of each byte first, and the decoded bytes with the history they refer back to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "extractor/methods.h"

namespace extractor {

// The decoders run each step of their method over one of two readers of the same bits and one
// writer:
// - BitReader, the careful one, which loads blocks from the source and reads past the end of
//   the data;
// - QuickBits, a copy of a BitReader's state for a stretch of steps in the middle of a block,
//   where every bit a step takes is known to be there;
// - Cursor, a copy of a Window's place for a stretch of steps.
// The copies live in locals, so that the compiler keeps them in registers: a byte written
// through a pointer may alias any member of an object in memory, and would have it reloaded
// after every byte. RunSteps (below) drives a decoder's step over them.

// The bits of a ByteSource, read in blocks. Past the end of the data zero bits are read;
// taking one of them marks the stream as overrun, so that a decoder stops at the end of its
// data whatever the data says.
class BitReader {
  public:
    explicit BitReader(ByteSource& source) : source_(source) {}
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    // The next N bits (N at most 56), not taken.
    uint64_t Peek(int n) { return Bits(n) & ((uint64_t{1} << n) - 1); }
    // The next bits, at least N of them (at most 56) ready; above those, the bits after them
    // or zeros.
    uint64_t Bits(int n) {
        if (count_ < n) Refill();
        return bits_;
    }
    // Takes N bits (at most 56; Peek made them ready).
    void Drop(int n) {
        if (n > count_ - padding_) overrun_ = true;
        bits_ >>= n;
        count_ -= n;
        if (padding_ > count_) padding_ = count_;
    }
    // Takes N bits, at most 32.
    uint32_t Take(int n) {
        const auto value = static_cast<uint32_t>(Peek(n));
        Drop(n);
        return value;
    }
    // Whether a bit past the end of the data was taken, or the data could not be read.
    bool Overrun() const { return overrun_; }
    bool Failed() const { return failed_; }

  private:
    friend class QuickBits;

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
    uint64_t bits_ = 0;  // the next Count bits, the first in the lowest; above them, zeros or
                         // the first bits of the byte at At
    int count_ = 0;
    int padding_ = 0;  // of them, the zero bits past the end of the data (the highest)
    bool overrun_ = false;
    bool ended_ = false;
    bool failed_ = false;
    const uint8_t* at_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint8_t block_[16 * 1024];
};

// A BitReader's bits for a stretch of steps, put back into it at the end of its life. While
// Plenty(), eight bytes of the block are still unread, and Fill() makes kMostBits ready from
// them; a step then takes up to that many with no check. As only bits of the data are taken
// (past its end Plenty() is false), Overrun() is false.
class QuickBits {
  public:
    static constexpr int kMostBits = 56;

    explicit QuickBits(BitReader& reader)
        : reader_(reader), bits_(reader.bits_), count_(reader.count_), at_(reader.at_),
          last_(reader.end_ - reader.at_ >= 8 ? reader.end_ - 7 : reader.at_) {}
    QuickBits(const QuickBits&) = delete;
    QuickBits& operator=(const QuickBits&) = delete;
    ~QuickBits() {
        reader_.bits_ = bits_;
        reader_.count_ = count_;
        reader_.at_ = at_;
    }

    bool Plenty() const { return at_ < last_; }
    // At least 56 bits ready. Before every step, even when enough are: a test of how many
    // there are would be guessed wrong about as often as not.
    void Fill() {
        uint64_t next = 0;
        std::memcpy(&next, at_, 8);
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
        next = __builtin_bswap64(next);
#endif
        bits_ |= next << count_;
        at_ += (63 - count_) >> 3;
        count_ |= 56;
    }
    uint64_t Peek(int n) const { return bits_ & ((uint64_t{1} << n) - 1); }
    uint64_t Bits(int) const { return bits_; }
    void Drop(int n) {
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t Take(int n) {
        const auto value = static_cast<uint32_t>(Peek(n));
        Drop(n);
        return value;
    }
    static constexpr bool Overrun() { return false; }
    static constexpr bool Failed() { return false; }

  private:
    BitReader& reader_;
    uint64_t bits_;
    int count_;
    const uint8_t* at_;
    const uint8_t* const last_;  // Plenty() while At is before it
};

class Cursor;

// The decoded bytes of an entry on their way to the sink, with the history behind them: the
// last kHistory bytes stay in the buffer when a block is handed out, and before the first
// byte of the entry there are kHistory zeros (so a repeat from before the start gives zeros).
// Bytes are put through a Cursor. Invariant: Left() + the bytes put so far = the declared
// size.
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

    // Before each step: hands a full block to the sink and keeps the history. False when the
    // sink refused.
    bool Ready() { return at_ < kHistory + kBlock || Flush(); }
    // Hands out what is left; false when the sink refused.
    bool Finish() { return at_ == from_ || sink_.Put(buffer_ + from_, at_ - from_); }

  private:
    friend class Cursor;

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
    uint8_t buffer_[kHistory + kBlock + kLongest + 16];  // zeros up to kHistory at first
};

// Where the next byte of a Window goes, for a stretch of steps that start while Room(), put
// back into it at the end of its life. Made when the window is Ready.
class Cursor {
  public:
    explicit Cursor(Window& window)
        : window_(window), to_(window.buffer_ + window.at_),
          stop_(to_ + std::min<uint64_t>(window.left_,
                                         Window::kHistory + Window::kBlock - window.at_)),
          left_(window.left_) {}
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor() {
        window_.at_ = static_cast<size_t>(to_ - window_.buffer_);
        window_.left_ = left_;
    }

    // Whether another step may start: bytes are left to make, and the window need not hand
    // out a block first.
    bool Room() const { return to_ < stop_; }
    uint64_t Left() const { return left_; }
    bool Fits(size_t n) const { return n <= left_; }
    // The bytes behind the next one in the buffer: the farthest a repeat may reach.
    size_t Behind() const { return static_cast<size_t>(to_ - window_.buffer_); }

    // The steps: N bytes at most kLongest, and no more than Left() (the caller checked Fits).
    void Put(uint8_t byte) {
        *to_++ = byte;
        --left_;
    }
    void Append(const uint8_t* data, size_t n) {
        if (n <= 16) {
            for (size_t i = 0; i < n; ++i) to_[i] = data[i];
        } else {
            std::memcpy(to_, data, n);
        }
        Advance(n);
    }
    // N bytes (at least 1) from Distance back (1 to Behind()), which may overlap what they
    // make. Sixteen or eight bytes at a time when they lie at least that far back (up to 15
    // bytes past the N are written, into the slack at the end of the buffer, and later
    // overwritten).
    void Repeat(size_t distance, size_t n) {
        const uint8_t* from = to_ - distance;
        size_t i = 0;
        if (distance >= 16) {
            do {
                std::memcpy(to_ + i, from + i, 16);
                i += 16;
            } while (i < n);
        } else if (distance >= 8) {
            do {
                std::memcpy(to_ + i, from + i, 8);
                i += 8;
            } while (i < n);
        } else {
            for (; i < n; ++i) to_[i] = from[i];
        }
        Advance(n);
    }
    // The byte Distance back (1 to Behind()).
    uint8_t Back(size_t distance) const { return to_[-static_cast<ptrdiff_t>(distance)]; }
    // Where the next N bytes go when the caller writes them itself, then Advance(N).
    uint8_t* Next() const { return to_; }
    void Advance(size_t n) {
        to_ += n;
        left_ -= n;
    }

  private:
    Window& window_;
    uint8_t* to_;
    uint8_t* const stop_;  // the end of the block, or the last byte of the entry if sooner
    uint64_t left_;
};

// How a decoder ends when its data ran out, or could not be read, before the declared size.
template <typename Bits>
DecodeOutcome Ended(const Bits& in) {
    return {in.Failed() ? Decoded::kReadError : Decoded::kShort, ""};
}

// Runs a decoder's steps until the declared size is made, and hands it all to the sink. Step
// is called as step(bits, cursor, outcome) with a BitReader or a QuickBits: it decodes one
// step of the method (at most kLongest bytes, at most kStepBits bits) and returns true, or
// sets Outcome and returns false to stop there. The steps run over QuickBits while the block
// holds enough bits and the window room, and one at a time over the BitReader where not (at
// the ends of the source's blocks and of the data); the window is made Ready before every
// step, as it would be in a plain loop, so the sink is handed the same blocks.
template <int kStepBits, typename StepFn>
DecodeOutcome RunSteps(BitReader& in, Window& out, StepFn step) {
    static_assert(kStepBits <= QuickBits::kMostBits);
    DecodeOutcome outcome;
    while (out.Left() > 0) {
        if (!out.Ready()) return {Decoded::kWriteError, ""};
        {
            QuickBits bits(in);
            Cursor cursor(out);
            while (bits.Plenty() && cursor.Room()) {
                bits.Fill();
                if (!step(bits, cursor, outcome)) return outcome;
            }
        }
        if (out.Left() == 0) break;
        if (!out.Ready()) return {Decoded::kWriteError, ""};
        Cursor cursor(out);
        if (!step(in, cursor, outcome)) return outcome;
    }
    if (!out.Finish()) return {Decoded::kWriteError, ""};
    return {};
}

}  // namespace extractor

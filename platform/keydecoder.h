// The terminal input decoder: a pure function over the bytes read so far and whether the
// Esc timeout has passed, giving BIOS keystroke words and mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// How long a lone Esc (or an unfinished sequence) waits for more bytes before it is taken
// as it stands.
constexpr unsigned kEscTimeoutMs = 50;

struct MouseReport {
    uint8_t button;   // 0 left, 1 middle, 2 right, 3 release (X10 form), 64+ wheel
    bool press;       // false for a release
    bool motion;      // a movement report while a button is down
    uint16_t column;  // 1-based cell
    uint16_t row;
};

struct DecodedInput {
    enum Kind { kNothing, kKey, kMouse } kind = kNothing;
    uint16_t key = 0;   // the BIOS keystroke word, for kKey
    MouseReport mouse{};
};

struct DecodeStep {
    // Bytes taken from the front of the input. 0 means the input is an unfinished sequence:
    // call again with more bytes, or with TimedOut once the timeout has passed.
    size_t consumed = 0;
    // What those bytes mean; kNothing for dropped input (an unknown sequence, an Alt key,
    // a character code page 437 lacks).
    DecodedInput input;
};

// A key string of the terminal's own description and the keystroke word it stands for.
struct KeyString {
    std::string bytes;  // Esc-led
    uint16_t key;
};

// The terminfo key capabilities the decoder takes from the terminal's description: the
// function keys, the grey block, the arrows, back-tab and the keypad's Enter.
std::span<const std::string_view> KeyCapabilityNames();
// The keystroke word of the key capability Name; 0 for one not in KeyCapabilityNames.
uint16_t KeyCapabilityWord(std::string_view name);

// Decodes the first event of Bytes. TimedOut: no more bytes came within kEscTimeoutMs after
// the last one, so an unfinished sequence is taken as it stands (a lone Esc is Esc).
// MouseReporting: the legacy X10 mouse form "ESC [ M b x y" is only accepted while on.
// Keys: the terminal's own key strings, recognised before (and beside) the xterm forms.
DecodeStep DecodeInput(std::span<const uint8_t> bytes, bool timedOut, bool mouseReporting,
                       std::span<const KeyString> keys = {});

// The key reader: the bytes read from the terminal, decoded as far as the clock allows. An
// unfinished sequence (a lone Esc) waits until kEscTimeoutMs have passed since the last byte
// came, then is taken as it stands. Times are milliseconds of a monotonic clock.
class KeyReader {
  public:
    // The terminal's own key strings, recognised beside the xterm forms.
    void SetKeyStrings(std::vector<KeyString> keys) { keys_ = std::move(keys); }
    // Bytes just read, at NowMs.
    void Add(std::span<const uint8_t> bytes, uint64_t nowMs);
    // Appends to Out what the bytes held so far mean at NowMs, and forgets those bytes.
    // Closed: no byte will ever follow, so nothing waits.
    void Decode(uint64_t nowMs, bool closed, bool mouseReporting, std::vector<DecodedInput>& out);
    // How long a wait for more bytes may last before Decode has to be called again: the time
    // left until the held bytes time out, or -1 when none are held.
    int WaitMs(uint64_t nowMs) const;
    bool Empty() const { return pending_.empty(); }

private:
    std::vector<uint8_t> pending_;
    std::vector<KeyString> keys_;
    uint64_t lastByteMs_ = 0;
};

}  // namespace platform

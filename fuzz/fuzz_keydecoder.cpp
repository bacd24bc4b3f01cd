// Fuzz target of the terminal input decoder: the input (after a first byte choosing the mode)
// is decoded to its end, checking that every step stays inside the bytes, that the timeout
// always makes progress, and that a key is never the empty word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/keydecoder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Bit 0: start timed out; bit 1: mouse reporting; bit 2: flip reporting after each event.
    const uint8_t mode = data[0];
    bool timedOut = (mode & 1) != 0;
    bool reporting = (mode & 2) != 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    size_t at = 0;
    while (at < input.size()) {
        const std::span<const uint8_t> rest = input.subspan(at);
        const platform::DecodeStep step = platform::DecodeInput(rest, timedOut, reporting);
        Check(step.consumed <= rest.size());
        if (step.input.kind == platform::DecodedInput::kKey) Check(step.input.key != 0);
        if (step.input.kind != platform::DecodedInput::kNothing) Check(step.consumed > 0);
        if (step.consumed == 0) {
            // Waiting for more bytes: none come, so the timeout passes.
            Check(!timedOut);
            timedOut = true;
            continue;
        }
        at += step.consumed;
        timedOut = (mode & 1) != 0;
        if (mode & 4) reporting = !reporting;
    }
    return 0;
}

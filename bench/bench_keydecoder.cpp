// Decoder cost: a buffer of typed text, cursor and function keys, UTF-8 and mouse reports
// decoded to its end.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "platform/keydecoder.h"

namespace {

// The list of pieces is appended whole until the text reaches at least 64 KiB, so it runs a little
// past that size and ends on a complete piece, not inside an escape sequence or a UTF-8 character.
std::string MixedInput() {
    // clang-format off
    const char* const pieces[] = {
        "Hello, board",  "\r",           "\x1b[A",         "\x1bOB",       "\x1b[1;5C",
        "\x1b[5~",       "\x1bOP",       "\x1b[21~",       "\xc3\xa9t\xc3\xa9", "\xe2\x96\x91",
        "\x1b[<0;12;7M", "\x1b[<0;12;7m", "\x1b[<32;13;7M", "\x7f",         "\t",
        "\n",            "\x1b[M !!",    "\x1b[200~",      "\x1bx",        "\x1b[3~",
    };
    // clang-format on
    std::string out;
    while (out.size() < 64 * 1024) {
        for (const char* p : pieces) out += p;
    }
    return out;
}

void BM_DecodeMixedInput(benchmark::State& state) {
    const std::string input = MixedInput();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(input.data()),
                                         input.size());
    for (auto _ : state) {
        size_t at = 0;
        unsigned events = 0;
        while (at < bytes.size()) {
            // The decoder sees the rest of the buffer from this position. The loop ends because
            // steps consume bytes; a step that consumed none would be repeated forever.
            const platform::DecodeStep step = platform::DecodeInput(bytes.subspan(at), true, true);
            at += step.consumed;
            // The comparison adds 1 for a step that yields an input and 0 for kNothing.
            events += step.input.kind != platform::DecodedInput::kNothing;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeMixedInput);

}  // namespace

// Renderer cost: a full-screen flush, and the flush of a one-row attribute change.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/render.h"

namespace {

// A cell is a character byte followed by its attribute. Characters run from 0x20 to 0xEF (with
// seed 1 the first is 0x21), and attributes change from row to row with bit 7 clear.
void FillScreen(uint8_t* video, uint8_t seed) {
    for (int i = 0; i < platform::kVideoBytes; i += 2) {
        video[i] = static_cast<uint8_t>(0x20 + (i / 2 + seed) % 0xD0);
        video[i + 1] = static_cast<uint8_t>((i / 160 + seed) & 0x7F);
    }
}

void BM_FullScreenFlush(benchmark::State& state) {
    uint8_t video[platform::kVideoBytes];
    FillScreen(video, 1);
    platform::CursorState cursor{};
    std::string out;
    for (auto _ : state) {
        // A new state in each pass keeps one flush from profiting by the previous one.
        platform::RenderState render;
        out.clear();
        platform::RenderScreen(video, cursor, render, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * platform::kVideoBytes);
}
BENCHMARK(BM_FullScreenFlush);

void BM_OneRowAttributeChange(benchmark::State& state) {
    uint8_t video[platform::kVideoBytes];
    FillScreen(video, 2);
    platform::CursorState cursor{};
    platform::RenderState render;
    std::string out;
    // This first flush brings the state up to date outside the timing.
    platform::RenderScreen(video, cursor, render, out);
    uint8_t attr = 0x70;
    for (auto _ : state) {
        // The attribute alternates between 0x7F and 0x70, so each pass has 30 changed cells to
        // flush.
        attr ^= 0x0F;
        for (int c = 10; c < 40; ++c) video[(11 * 80 + c) * 2 + 1] = attr;
        out.clear();
        platform::RenderScreen(video, cursor, render, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_OneRowAttributeChange);

}  // namespace

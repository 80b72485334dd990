// Decoding a 480 x 272 PNG (a screen's background) through a bitmap
// provider, beside libpng's plain read of the same file in the same run:
//
// ProviderPng: `initFromStream` on a stream of the file, read in 4096-byte
// pieces by libpng's progressive reader, composed to 32 bits.
// PlainPng: libpng's simplified read of the whole file from memory.
//
// The counter per_copy says how many frame-buffer copies (memcpy of a
// 480 x 273 buffer of 32-bit pixels) one decoding costs; the goal is to hold
// the provider's ratio and its distance to the plain read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/peg/peg_png.h"
#include "support/folder_image_factory.h"
#include "support/frame_copy_timing.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace uif_image_bench {

namespace {

using Clock = std::chrono::steady_clock;

// A picture with smooth gradients and some grain, as skins have.
const std::string& screenPng() {
  static const std::string png = [] {
    std::vector<std::uint32_t> pixels(480 * 272);
    std::mt19937 random(3);
    for (int y = 0; y < 272; ++y) {
      for (int x = 0; x < 480; ++x) {
        const unsigned grain = random() % 8;
        pixels[static_cast<std::size_t>(y * 480 + x)] =
            peg::pegRgb(x * 255 / 479 + grain, y * 255 / 271, 128 + grain * 4);
      }
    }
    std::vector<std::uint8_t> out;
    std::string error;
    peg::encodePng(pixels.data(), 480, 272, 480, out, error);
    return std::string(out.begin(), out.end());
  }();
  return png;
}

template <typename Decode>
void measure(benchmark::State& state, Decode decode) {
  const auto t0 = Clock::now();
  for (auto _ : state) decode();
  const double perDecode =
      std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["per_copy"] =
      perDecode / vyxbench::secondsPerFrameCopy(std::max<std::int64_t>(state.iterations() * 4, 200));
  state.counters["bytes"] = static_cast<double>(screenPng().size());
}

void ProviderPng(benchmark::State& state) {
  measure(state, [] {
    UIF::CUIFStreamedBitmapProvider provider;
    if (!provider.initFromStream(new vyxtest::MemoryStreamReader(screenPng(), "png"))) std::abort();
    benchmark::DoNotOptimize(provider.getBitmap()->pixels);
  });
}
BENCHMARK(ProviderPng)->Unit(benchmark::kMicrosecond);

void PlainPng(benchmark::State& state) {
  measure(state, [] {
    peg::PegImage image;
    std::string error;
    const std::string& png = screenPng();
    if (!peg::decodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), image, error)) std::abort();
    benchmark::DoNotOptimize(image.pixels.data());
  });
}
BENCHMARK(PlainPng)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace uif_image_bench

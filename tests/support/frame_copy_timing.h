// Benchmark support: the time of one plain copy of the window's frame buffer
// (480 x 273 pixels of 32 bits), the yardstick the drawing and decoding
// figures are given in.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vyxbench {

// Seconds per copy, measured over that many copies.
inline double secondsPerFrameCopy(std::int64_t copies) {
  std::vector<std::uint32_t> a(480 * 273, 0x123456), b(480 * 273);
  const auto t0 = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < copies; ++i) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / static_cast<double>(copies);
}

}  // namespace vyxbench

// Test support: compares a drawing with a reviewed PNG picture beside the
// tests, as decoded RGB pixels, exactly (the renderer and the committed fonts
// and pictures are deterministic; the PNG file's bytes are not compared).
//
// VYX_UPDATE_REFERENCES=1 writes the drawing as the new picture instead, on
// purpose, for review by eye; CI never sets it. A mismatch writes the drawing
// and a difference picture (the differing pixels red, the others the
// reference's, faded) into the current folder, the build's test folder, as
// NAME.TEST.PID.actual.png and NAME.TEST.PID.diff.png (support/mismatch_file.h:
// the test's full name and the process id keep processes that run side by
// side from overwriting each other's).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_png.h"
#include "support/mismatch_file.h"

namespace pegtest {

inline bool updatingReferences() {
  const char* option = std::getenv("VYX_UPDATE_REFERENCES");
  return option != nullptr && std::strcmp(option, "1") == 0;
}

// The drawing of w x h pixels, rows `pitch` pixels apart, against the PNG
// picture at `path`.
inline ::testing::AssertionResult matchesReferenceFile(const std::uint32_t* pixels, int w, int h, int pitch,
                                                       const std::string& path) {
  std::string error;
  if (updatingReferences()) {
    if (!peg::writePngFile(path, pixels, w, h, pitch, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess() << "rewritten";
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string stem = file.substr(0, file.rfind('.'));
  const std::string actual = vyxtest::mismatchFileName(stem, ".actual.png");
  peg::PegImage ref;
  if (!peg::readPngFile(path, ref, error)) {
    (void)peg::writePngFile(actual, pixels, w, h, pitch, error);
    return ::testing::AssertionFailure() << path << ": " << error << " (the drawing is in " << actual << ")";
  }
  if (ref.width != w || ref.height != h) {
    (void)peg::writePngFile(actual, pixels, w, h, pitch, error);
    return ::testing::AssertionFailure() << file << " is " << ref.width << " x " << ref.height << ", the drawing "
                                         << w << " x " << h << " (the drawing is in " << actual << ")";
  }
  // Most drawings match: the rows are compared first, and the picture of
  // the difference is made only for a drawing that differs.
  const auto rgb = [](std::uint32_t pixel) { return pixel & 0xFFFFFFu; };
  const std::uint32_t* const want = ref.pixels.data();
  int differing = 0;
  std::string first;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* const gotRow = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    const std::uint32_t* const wantRow = want + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      if (((gotRow[x] ^ wantRow[x]) & 0xFFFFFFu) == 0) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): drawn %06X, reference %06X", x, y, rgb(gotRow[x]),
                      rgb(wantRow[x]));
        first = text;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::vector<std::uint32_t> difference(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t got = rgb(pixels[static_cast<std::ptrdiff_t>(y) * pitch + x]);
      const std::uint32_t expected = rgb(ref.at(x, y));
      difference[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          got == expected ? ((expected >> 1) & 0x7F7F7Fu) + 0x808080u  // halfway to white
                          : 0xFF0000u;
    }
  }
  const std::string diff = vyxtest::mismatchFileName(stem, ".diff.png");
  (void)peg::writePngFile(actual, pixels, w, h, pitch, error);
  (void)peg::writePngFile(diff, difference.data(), w, h, w, error);
  return ::testing::AssertionFailure() << file << ": " << differing << " pixels differ, " << first
                                       << "; the drawing is in " << actual << ", the difference in " << diff;
}

#ifdef VYX_PEG_REFERENCES
// A screen against the picture NAME.png of the test binary's reference folder.
inline ::testing::AssertionResult matchesReference(const peg::L32Screen& screen, const std::string& name) {
  return matchesReferenceFile(screen.drawingBuffer(), screen.xRes(), screen.yRes(), screen.pitch(),
                              std::string(VYX_PEG_REFERENCES) + "/" + name + ".png");
}
#endif

}  // namespace pegtest

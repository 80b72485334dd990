// Test support: compares a screen's drawing with a reviewed PNG picture
// beside the tests (decoded pixels, not file bytes). VYX_UPDATE_REFERENCES=1
// writes the pictures anew instead, for review; CI never sets it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_png.h"

namespace pegtest {

inline ::testing::AssertionResult matchesReference(const peg::L32Screen& screen, const std::string& name) {
  const std::string path = std::string(VYX_PEG_REFERENCES) + "/" + name + ".png";
  const int w = screen.xRes(), h = screen.yRes();
  std::string error;
  if (const char* update = std::getenv("VYX_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    if (!peg::writePngFile(path, screen.drawingBuffer(), w, h, screen.pitch(), error)) {
      return ::testing::AssertionFailure() << error;
    }
    return ::testing::AssertionSuccess() << "rewritten";
  }
  peg::PegImage ref;
  if (!peg::readPngFile(path, ref, error)) return ::testing::AssertionFailure() << error;
  if (ref.width != w || ref.height != h) {
    return ::testing::AssertionFailure() << name << " is " << ref.width << " x " << ref.height
                                         << ", the screen " << w << " x " << h;
  }
  int differing = 0;
  std::string first;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t got = screen.drawingBuffer()[y * screen.pitch() + x];
      if (got == ref.at(x, y)) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): drawn %06X, reference %06X", x, y, got,
                      ref.at(x, y));
        first = text;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, " << first;
}

}  // namespace pegtest

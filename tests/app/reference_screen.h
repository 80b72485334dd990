// Test support: a screen compared with a reviewed reference picture beside
// the tests, as decoded RGB pixels, exactly (the renderer and the committed
// fonts and pictures are deterministic; the PNG file's bytes are not
// compared).
//
// VYX_REWRITE_REFERENCES=1 writes the screen as the new reference instead,
// on purpose (it is then reviewed by eye). A mismatch writes the screen as
// NAME.actual.png and a difference picture NAME.diff.png into the current
// folder (the build's test folder): the differing pixels red, the others
// the reference's, faded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/peg/peg_png.h"
#include "support/factory_dir.h"

namespace apptest {

inline std::string referencePath(const std::string& name) { return vyxtest::factoryDir() + "/../tests/app/" + name; }

inline bool rewritingReferences() {
  const char* option = std::getenv("VYX_REWRITE_REFERENCES");
  return option != nullptr && std::strcmp(option, "1") == 0;
}

// Adds a failure unless the screen equals the reference (or the reference is
// being rewritten).
inline void expectScreenEquals(const peg::PegImage& screen, const std::string& name) {
  ASSERT_GT(screen.width, 0) << "no screen";
  std::string error;
  const std::string path = referencePath(name);
  if (rewritingReferences()) {
    ASSERT_TRUE(peg::writePngFile(path, screen.pixels.data(), screen.width, screen.height, screen.width, error))
        << error;
    return;
  }
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string actual = stem + ".actual.png";
  peg::PegImage reference;
  if (!peg::readPngFile(path, reference, error)) {
    (void)peg::writePngFile(actual, screen.pixels.data(), screen.width, screen.height, screen.width, error);
    ADD_FAILURE() << path << ": " << error << " (the screen is in " << actual << ")";
    return;
  }
  if (reference.width != screen.width || reference.height != screen.height) {
    ADD_FAILURE() << name << " is " << reference.width << " x " << reference.height << ", the screen "
                  << screen.width << " x " << screen.height;
    return;
  }
  peg::PegImage difference = reference;
  int differing = 0;
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    const std::uint32_t want = reference.pixels[i] & 0xFFFFFFu;
    if ((screen.pixels[i] & 0xFFFFFFu) != want) {
      ++differing;
      difference.pixels[i] = 0xFF0000u;
    } else {
      // Halfway to white.
      difference.pixels[i] = ((want >> 1) & 0x7F7F7Fu) + 0x808080u;
    }
  }
  if (differing == 0) return;
  const std::string diff = stem + ".diff.png";
  (void)peg::writePngFile(actual, screen.pixels.data(), screen.width, screen.height, screen.width, error);
  (void)peg::writePngFile(diff, difference.pixels.data(), difference.width, difference.height, difference.width,
                          error);
  ADD_FAILURE() << differing << " pixels differ from " << name << "; the screen is in " << actual
                << ", the difference in " << diff;
}

}  // namespace apptest

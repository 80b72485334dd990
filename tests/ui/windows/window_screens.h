// Test support for the windows on the headless screen: a pixel as the
// screen shows it, and the screen against a reviewed picture of the
// window's folder of screens beside its tests (tests/ui/windows/WINDOW/screens).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/peg/reference_picture.h"
#include "support/factory_dir.h"

namespace windowstest {

template <class Screen>
std::uint32_t shownPixel(const Screen& screen, int x, int y) {
  return screen.shownBuffer()[y * screen.pitch() + x] & 0xFFFFFFu;
}

template <class Screen>
::testing::AssertionResult windowScreenMatches(const Screen& screen, const std::string& window,
                                               const std::string& name) {
  return pegtest::matchesReferenceFile(screen.shownBuffer(), 480, 272, screen.pitch(),
                                       vyxtest::factoryDir() + "/../tests/ui/windows/" + window + "/screens/" + name);
}

}  // namespace windowstest

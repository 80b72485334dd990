// Test support for the windows on the headless screen: a pixel as the
// screen shows it, and the screen against a reviewed picture of the
// window's folder of screens beside its tests (tests/ui/windows/WINDOW/screens),
// its page laid out well.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/peg/peg_message.h"
#include "platform/peg/reference_picture.h"
#include "support/factory_dir.h"
#include "ui/windows/layout_check.h"

namespace windowstest {

template <class Screen>
std::uint32_t shownPixel(const Screen& screen, int x, int y) {
  return screen.shownBuffer()[y * screen.pitch() + x] & 0xFFFFFFu;
}

// The draw messages for the whole screen waiting in the kit's queue, the
// queue left as it was (window thread).
template <class Kit>
int queuedScreenDraws(Kit& kit) {
  int draws = 0;
  std::vector<peg::PegMessage> kept;
  peg::PegMessage m;
  while (kit.queue().pop(m)) {
    if (m.type == peg::eMsgDraw && m.target == &kit.root()) ++draws;
    kept.push_back(m);
  }
  for (const auto& k : kept) kit.queue().push(k);
  return draws;
}

// The kit's screen is the reviewed picture, and the page on it is laid out
// well (window thread).
template <class Kit>
::testing::AssertionResult windowScreenMatches(Kit& kit, const std::string& window, const std::string& name) {
  ::testing::AssertionResult matches = pegtest::matchesReferenceFile(
      kit.screen().shownBuffer(), 480, 272, kit.screen().pitch(),
      vyxtest::factoryDir() + "/../tests/ui/windows/" + window + "/screens/" + name);
  if (!matches) return matches;
  return pageIsLaidOutWell(kit.root(), name);
}

}  // namespace windowstest

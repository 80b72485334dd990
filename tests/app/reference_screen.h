// Test support: the screen of an in-process run against its reviewed
// reference picture beside the tests (see the picture comparison's rules).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/peg/peg_png.h"
#include "platform/peg/reference_picture.h"
#include "support/factory_dir.h"

namespace apptest {

// The picture lies in the folder of tests/ that is given, tests/app unless
// another is.
inline void expectScreenEquals(const peg::PegImage& screen, const std::string& name,
                               const std::string& folder = "app") {
  ASSERT_GT(screen.width, 0) << "no screen";
  EXPECT_TRUE(pegtest::matchesReferenceFile(screen.pixels.data(), screen.width, screen.height, screen.width,
                                            vyxtest::factoryDir() + "/../tests/" + folder + "/" + name));
}

}  // namespace apptest

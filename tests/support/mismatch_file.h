// Test support: the name of a file that a failed comparison with a reviewed
// file leaves for the developer to look at (the drawing, the difference
// picture, the built text).
//
// The build's test folder is shared: many test processes run there side by
// side, some tests twice at once (the second time with cooperative threads),
// and two tests may compare with the same reviewed file. So the name holds,
// after the reviewed file's stem, the running test's full name ("/" of a
// parameterised test's name becomes "_") and the process id, and a process
// never overwrites what another one left.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace vyxtest {

// `stem` "svc_ch7" and `suffix` ".actual.png", in the test
// `SvcScreens.Chapter7` of process 4711: "svc_ch7.SvcScreens.Chapter7.4711.actual.png".
inline std::string mismatchFileName(const std::string& stem, const std::string& suffix) {
  std::string test = "no-test";
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name();
  }
  std::replace(test.begin(), test.end(), '/', '_');
  return stem + "." + test + "." + std::to_string(::getpid()) + suffix;
}

}  // namespace vyxtest

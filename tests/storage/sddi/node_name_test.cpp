// The node names a storage device accepts: nothing that could name a place
// outside the device.
#include "storage/sddi/node_name.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "storage/sddi/sddi_trace.h"
#include "support/trace_capture.h"

namespace node_name_test {
namespace {

// Runs a table of names through the check, which returns null for an accepted name and otherwise
// the reason as text. A second test goes through the wrapper that returns a bool and traces each
// refusal. The reasons are compared word for word, so a changed text has to be changed here too.
struct CNameCase {
  std::string name;
  const char* problem;  // null: accepted
};

TEST(NodeName, RefusesEverythingThatCouldLeaveTheDevice) {
  // The borders are 255 characters, accepted, and 256, refused. Three dots pass because only the
  // exact names of one and two dots are special. The name with a NUL is built with its length, 3,
  // or it would end at the NUL.
  const std::array<CNameCase, 14> cases{{
      {"a.exp", nullptr},
      {"Design 01.DST", nullptr},
      {"...", nullptr},
      {std::string(255, 'n'), nullptr},
      {"", "is empty"},
      {std::string(256, 'n'), "is longer than 255 characters"},
      {".", "names a folder itself or its parent"},
      {"..", "names a folder itself or its parent"},
      {"..\\..\\EEPROM", "contains \"\\\""},
      {"../EEPROM", "contains \"/\""},
      {"V:EEPROM", "contains \":\""},
      {"archive.zip|member.xml", "contains \"|\""},
      {std::string("a\0b", 3), "contains a NUL character"},
      {"PC_CARD\\", "contains \"\\\""},
  }};
  for (const CNameCase& c : cases) {
    const char* problem = SDDI::checkNodeName(c.name);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, nullptr) << c.name;
    } else {
      // Stops here on null, because the next line compares the text.
      ASSERT_NE(problem, nullptr) << c.name;
      EXPECT_STREQ(problem, c.problem) << c.name;
    }
  }
}

TEST(NodeName, ARefusalIsTracedWithTheNameAndTheReason) {
  vyxtest::CTraceCapture trace;
  EXPECT_TRUE(SDDI::acceptNodeName(SDDI::traceSource(), "Device", "a.xml"));
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_FALSE(SDDI::acceptNodeName(SDDI::traceSource(), "Device", "..\\..\\EEPROM"));
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0],
            "SDDI/Error/Default> Device: refused the name \"..\\..\\EEPROM\": contains \"\\\"");
  // The trace shows the NUL as a backslash and a zero, so the line stays readable.
  EXPECT_FALSE(SDDI::acceptNodeName(SDDI::traceSource(), "Device", std::string("x\0y", 3)));
  EXPECT_EQ(trace.count("\"x\\0y\": contains a NUL character"), 1u);
}

}  // namespace
}  // namespace node_name_test

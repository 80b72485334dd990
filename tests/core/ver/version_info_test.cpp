#include "core/ver/version_info.h"

#include <gtest/gtest.h>

#include <array>

#include "support/assertion_catcher.h"
#include "support/text_search.h"

namespace version_info_test {
namespace {

constexpr const char* kSource = "ver/defaultconfig/cversioninfo";

TEST(VersionInfo, ShortTextsHaveTwoDigitNumbers) {
  struct Case {
    const char* name;
    std::uint16_t major, minor, build;
    const char* text;
  };
  constexpr std::array<Case, 4> cases{{
      {"EmulatorOrvanelTavi", 33, 20, 31, "EmulatorOrvanelTavi_V33.20.31"},
      {"A", 1, 2, 3, "A_V01.02.03"},
      {"", 0, 0, 0, "_V00.00.00"},
      {"Z", 99, 99, 99, "Z_V99.99.99"},
  }};
  for (const Case& c : cases) {
    const VER::CVersionInfo version(c.name, c.major, c.minor, c.build);
    EXPECT_EQ(version.toString(), c.text);
    EXPECT_EQ(version.getName(), c.name);
    EXPECT_EQ(version.getMajor(), c.major);
    EXPECT_EQ(version.getMinor(), c.minor);
    EXPECT_EQ(version.getBuild(), c.build);
  }
}

TEST(VersionInfo, LongTextAddsTheBuildDateAndTime) {
  const VER::CVersionInfo version("EmulatorOrvanelTavi", 33, 20, 31);
  const std::string text = version.toLongString();
  EXPECT_EQ(text, std::string("EmulatorOrvanelTavi_V33.20.31 ") + VER::getBuildDate() + " " +
                      VER::getBuildTime());
  EXPECT_TRUE(vyxtest::matchesWhole(text,
                                    "EmulatorOrvanelTavi_V33\\.20\\.31 [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} "
                                    "[0-9]{2}:[0-9]{2}:[0-9]{2}"))
      << text;
}

TEST(VersionInfo, ComparisonsLookAtNameAndNumbers) {
  struct Case {
    VER::CVersionInfo a;
    VER::CVersionInfo b;
    bool sameMajor, sameMajorMinor, same;
  };
  const std::array<Case, 6> cases{{
      {{"App", 33, 20, 31}, {"App", 33, 20, 31}, true, true, true},
      {{"App", 33, 20, 31}, {"App", 33, 20, 32}, true, true, false},
      {{"App", 33, 20, 31}, {"App", 33, 21, 31}, true, false, false},
      {{"App", 33, 20, 31}, {"App", 34, 20, 31}, false, false, false},
      {{"App", 33, 20, 31}, {"app", 33, 20, 31}, false, false, false},
      {{"App", 33, 20, 31}, {"Other", 33, 20, 31}, false, false, false},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.isSameMajor(c.b), c.sameMajor) << c.b.toString();
    EXPECT_EQ(c.a.isSameMajorMinor(c.b), c.sameMajorMinor) << c.b.toString();
    EXPECT_EQ(c.a.isSame(c.b), c.same) << c.b.toString();
    EXPECT_EQ(c.b.isSame(c.a), c.same) << c.b.toString();
  }
}

TEST(VersionInfo, NumbersOfAHundredOrMoreAreRefused) {
  struct Case {
    std::uint16_t major, minor, build;
  };
  constexpr std::array<Case, 4> cases{{{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {65535, 1, 1}}};
  for (const Case& c : cases) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { VER::CVersionInfo("App", c.major, c.minor, c.build); }),
              kSource)
        << c.major << "." << c.minor << "." << c.build;
  }
}

TEST(VersionInfo, TextsLongerThanTheirLimitAreRefusedNotCut) {
  const VER::CVersionInfo fits(std::string(30, 'n'), 1, 2, 3);  // 30 + 10 = 40
  EXPECT_EQ(fits.toString().size(), 40u);
  const VER::CVersionInfo tooLong(std::string(31, 'n'), 1, 2, 3);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { tooLong.toString(); }), kSource);
  const VER::CVersionInfo longTooLong(std::string(60, 'n'), 1, 2, 3);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { longTooLong.toLongString(); }), kSource);
}

TEST(VersionInfo, CopiesAreIndependentValues) {
  VER::CVersionInfo original("App", 1, 2, 3);
  VER::CVersionInfo copy = original;
  original = VER::CVersionInfo("Other", 4, 5, 6);
  EXPECT_EQ(copy.toString(), "App_V01.02.03");
}

}  // namespace
}  // namespace version_info_test

/*
 * Checks how system paths, written with backslashes, an optional V: drive and loose letter case,
 * become host paths below a configurable data root. Most tests walk a table of inputs and print
 * the input when a row fails. The data root is state shared by the whole process, so the fixture
 * points it at a fresh folder and unsets it afterwards, and the last test clears it for itself.
 * Confined mapping refuses whatever would leave the root, unconfined mapping lets host paths and
 * climbing through, and search patterns reuse the confined rules for their folder part.
 */
#include "platform/os/system_path.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/os/temp_dir.h"

namespace system_path_test {
namespace {

using namespace std::string_view_literals;

// A data root in a fresh folder, cleared again when the test ends.
class SystemPathTest : public ::testing::Test {
 protected:
  // root_ is already constructed when this body runs, and the destructor body below runs before
  // root_ is destroyed, so the data root does not outlive its folder.
  SystemPathTest() { osl::setDataRoot(root_.path()); }
  ~SystemPathTest() override { osl::setDataRoot(""); }

  void makeFile(const std::string& relative) { osl_test::writeText(root_ / relative, "x"); }

  osl_test::CTempDir root_;
};

TEST_F(SystemPathTest, DataRootIsAbsoluteWithoutTrailingSeparator) {
  // No folder sub exists here, so the expected result depends on sub/.. cancelling out without it.
  // An empty root has to stay empty and not turn into the current directory.
  osl::setDataRoot(root_.path() + "/sub/../");
  EXPECT_EQ(osl::dataRoot(), root_.path());
  osl::setDataRoot("");
  EXPECT_EQ(osl::dataRoot(), "");
}

TEST_F(SystemPathTest, SystemPathsMapBelowTheDataRoot) {
  struct Case {
    std::string_view system;
    std::string_view below;  // expected host path relative to the root
  };
  // Both separators count, doubled and trailing ones vanish, and V: in either case stands for the
  // root itself. In the last row a is entered and left, then b and c are entered and c is left,
  // which leaves /b.
  constexpr std::array<Case, 12> cases{{
      {"PC_CARD\\AppData\\autorun.xml", "/PC_CARD/AppData/autorun.xml"},
      {"PC_CARD/Backup/a.txt", "/PC_CARD/Backup/a.txt"},
      {"V:\\VuzuriRovo\\ConceptsUtilities\\THM\\ThreadOwnerData.xml",
       "/VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml"},
      {"v:\\EEPROM", "/EEPROM"},
      {"V:/EEPROM", "/EEPROM"},
      {"V:EEPROM", "/EEPROM"},
      {"V:", ""},
      {"", ""},
      {"PC_CARD\\\\AppData\\", "/PC_CARD/AppData"},
      {".\\PC_CARD\\.\\x", "/PC_CARD/x"},
      {"PC_CARD\\AppData\\..\\..\\EEPROM", "/EEPROM"},
      {"V:\\a\\..\\b/c\\..", "/b"},
  }};
  for (const auto& c : cases) {
    const auto mapped = osl::toHostPath(c.system);
    ASSERT_TRUE(mapped.ok()) << mapped.reason(c.system);
    EXPECT_EQ(mapped.path, root_.path() + std::string(c.below)) << c.system;
  }
}

TEST_F(SystemPathTest, NamesFallBackToEntriesThatDifferOnlyInCase) {
  // The three spellings of abc are separate files, so this test needs a file system that
  // distinguishes case.
  makeFile("PC_CARD/AppData/autorun.xml");
  makeFile("Mixed/File.TXT");
  makeFile("dup/ABC");
  makeFile("dup/Abc");
  makeFile("dup/abc");
  makeFile("dup/xYz");
  makeFile("dup/XyZ");
  struct Case {
    std::string_view system;
    std::string_view below;
  };
  // For aBC no exact name exists, and ABC comes first because B (0x42) sorts before b (0x62). For
  // xyz, XyZ wins over xYz since X (0x58) is below x (0x78), although xYz was created earlier.
  // Existing folders take their real spelling even when the last name is missing, and missing
  // names keep the spelling given.
  constexpr std::array<Case, 9> cases{{
      {"PC_CARD\\AppData\\autorun.xml", "/PC_CARD/AppData/autorun.xml"},
      {"pc_card\\APPDATA\\AutoRun.XML", "/PC_CARD/AppData/autorun.xml"},
      {"V:\\mixed\\file.txt", "/Mixed/File.TXT"},
      {"dup\\abc", "/dup/abc"},  // the exact name wins
      {"dup\\Abc", "/dup/Abc"},
      {"dup\\aBC", "/dup/ABC"},  // else the first in byte order
      {"dup\\xyz", "/dup/XyZ"},
      {"pc_card\\appdata\\New.xml", "/PC_CARD/AppData/New.xml"},  // to be created
      {"Missing\\Sub\\autorun.xml", "/Missing/Sub/autorun.xml"},
  }};
  for (const auto& c : cases) {
    const auto mapped = osl::toHostPath(c.system);
    ASSERT_TRUE(mapped.ok()) << mapped.reason(c.system);
    EXPECT_EQ(mapped.path, root_.path() + std::string(c.below)) << c.system;
  }
}

TEST_F(SystemPathTest, PathsFromOutsideStayInsideTheDataRoot) {
  struct Case {
    std::string_view system;
    osl::EPathProblem problem;
    std::string_view reason;
  };
  // Depth is judged at every step and not just at the end: a\b\..\..\..\a\x goes 1, 2, 1, 0 and
  // then below the root, so it is refused although it descends again. The last row stops at 0 and
  // is accepted. The NUL row needs the sv suffix, because a plain literal would be cut to "a" on
  // conversion to string_view.
  constexpr std::array<Case, 12> cases{{
      {"/etc/passwd", osl::ePathHostAbsolute, "is a host path"},
      {"\\PC_CARD\\x", osl::ePathHostAbsolute, "is a host path"},
      {"\\\\server\\share\\x", osl::ePathHostAbsolute, "is a host path"},
      {"C:\\Windows\\win.ini", osl::ePathOtherDrive, "names drive C:"},
      {"c:x", osl::ePathOtherDrive, "names drive c:"},
      {"..", osl::ePathLeavesDataRoot, "climbs above the data root"},
      {"..\\x", osl::ePathLeavesDataRoot, "climbs above the data root"},
      {"V:\\..\\x", osl::ePathLeavesDataRoot, "climbs above the data root"},
      {"a\\..\\..\\x", osl::ePathLeavesDataRoot, "climbs above the data root"},
      {"a\\b\\..\\..\\..\\a\\x", osl::ePathLeavesDataRoot, "climbs above the data root"},
      {"a\0b"sv, osl::ePathHasNul, "holds a NUL character"},
      {"a\\b\\..\\..\\x", osl::ePathOk, "maps to"},
  }};
  for (const auto& c : cases) {
    const auto mapped = osl::toHostPath(c.system);
    EXPECT_EQ(mapped.problem, c.problem) << c.system;
    // Matching a fragment leaves the rest of the message free to change. An accepted path has a
    // reason text too, "maps to".
    EXPECT_NE(mapped.reason(c.system).find(c.reason), std::string::npos) << mapped.reason(c.system);
  }
}

TEST_F(SystemPathTest, UnconfinedMappingTakesHostPathsAndMayClimbOut) {
  // The folder that holds the data root, which is where one leading .. is expected to lead.
  const std::string parent = root_.path().substr(0, root_.path().find_last_of('/'));
  struct Case {
    std::string_view system;
    bool ok;
    std::string expected;
  };
  // Climbing from / stays at /, and a drive other than V: is refused even here, with an empty path
  // as the result.
  const std::array<Case, 5> cases{{
      {"/usr/./lib/../share", true, "/usr/share"},
      {"..\\vyx-osl-nothing", true, parent + "/vyx-osl-nothing"},
      {"PC_CARD\\x", true, root_.path() + "/PC_CARD/x"},
      {"/..", true, "/"},
      {"D:\\x", false, ""},
  }};
  for (const auto& c : cases) {
    const auto mapped = osl::toHostPathUnconfined(c.system);
    EXPECT_EQ(mapped.ok(), c.ok) << c.system;
    EXPECT_EQ(mapped.path, c.expected) << c.system;
  }
}

TEST(SystemPath, PatternsMatchNamesAsTheMachinesFileSystemDoes) {
  struct Case {
    std::string_view name;
    std::string_view pattern;
    bool matches;
  };
  // Case is ignored, ? takes exactly one character, and *.* also accepts a name without a dot. For
  // abcabd against *abd the star must first try ab at the start, fail on c, and then grow to
  // swallow abc; a matcher that does not go back would miss it.
  constexpr std::array<Case, 16> cases{{
      {"autorun.xml", "*.xml", true},
      {"AUTORUN.XML", "*.xml", true},
      {"autorun.xml.bak", "*.xml", false},
      {"a.xml", "?.xml", true},
      {"ab.xml", "?.xml", false},
      {"EEPROM", "eeprom", true},
      {"EEPROM", "EEPROM?", false},
      {"abc", "*", true},
      {"", "*", true},
      {".", "*", true},
      {"noext", "*.*", true},
      {"a.b", "*.*", true},
      {"abcabd", "*abd", true},
      {"abcab", "*abd", false},
      {"x", "", false},
      {"a*c", "a*c", true},
  }};
  for (const auto& c : cases) {
    EXPECT_EQ(osl::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST_F(SystemPathTest, SearchPatternsSplitIntoAFolderInsideTheRootAndANamePattern) {
  // Creates the upper-case folder that the pc_card row has to find.
  makeFile("PC_CARD/a.xml");
  struct Case {
    std::string_view pattern;
    bool ok;
    std::string_view folderBelow;
    std::string_view name;
  };
  // The name pattern begins after the last separator or, as in V:*.bin, right after the drive.
  // Without a folder part the search is in the root. A refused folder still yields its name
  // pattern.
  constexpr std::array<Case, 6> cases{{
      {"pc_card\\*.xml", true, "/PC_CARD", "*.xml"},
      {"V:\\EEPROM", true, "", "EEPROM"},
      {"V:*.bin", true, "", "*.bin"},
      {"EEPROM", true, "", "EEPROM"},
      {"..\\*", false, "", "*"},
      {"\\*", false, "", "*"},
  }};
  for (const auto& c : cases) {
    const osl::CSearchPattern split = osl::splitSearchPattern(c.pattern);
    EXPECT_EQ(split.folder.ok(), c.ok) << c.pattern;
    if (c.ok) {
      EXPECT_EQ(split.folder.path, root_.path() + std::string(c.folderBelow)) << c.pattern;
    }
    EXPECT_EQ(split.namePattern, c.name) << c.pattern;
  }
}

TEST(SystemPath, WithoutDataRootOnlyHostPathsMap) {
  osl::setDataRoot("");
  const auto confined = osl::toHostPath("PC_CARD\\x");
  EXPECT_EQ(confined.problem, osl::ePathNoDataRoot);
  EXPECT_NE(confined.reason("PC_CARD\\x").find("no data root"), std::string::npos);
  // Even the unconfined mapping needs a root for a V: path; a host path such as /tmp does not.
  EXPECT_EQ(osl::toHostPathUnconfined("V:\\x").problem, osl::ePathNoDataRoot);
  EXPECT_EQ(osl::toHostPathUnconfined("/tmp").path, "/tmp");
}

}  // namespace
}  // namespace system_path_test

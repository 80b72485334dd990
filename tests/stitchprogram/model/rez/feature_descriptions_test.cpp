// The property and feature descriptions: the table's own rules, the texts
// that the element default factory registers (every heading of every text,
// the layout of every block, and whole texts byte for byte for each shape a
// block can take), and the blocks that several properties share.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "stitchprogram/model/rez/element_default_factory.h"
#include "stitchprogram/model/rez/property_description_table.h"

namespace feature_descriptions_test {
namespace {

using REZ::CDefaultPropertyDescriptionTable;
using REZ::CElementDefaultFactory;

// The answer for an id that has no text of its own. It has no CR LF, so linesOf would report a
// failure for it; the tests compare it whole instead of cutting it into blocks.
constexpr const char* kNoDescription = "(no description available for this property)";
// The line that opens a block. blocksOf compares whole lines with it, so one character more or
// less in a registered text would join that block to the one before.
constexpr const char* kRule = "==================================================";

// The last line gets its CR LF too, so a "" at the end of a list becomes the empty line that
// closes a block: {"a", ""} gives "a\r\n\r\n". The expected texts below depend on this.
std::string crlfLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

// A text cut at CR LF; a CR or LF anywhere else fails the test.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty text gives no lines and no failure. In "a\r\n\r\n" the first search stops at 1 and
  // the next starts at 3, which gives the lines "a" and "".
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // ADD_FAILURE records the failure without returning, since the ASSERT macros work only in
      // functions that return void. The unfinished rest is left out of the result, and the lines
      // before it are still returned.
      ADD_FAILURE() << "the text does not end with CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // The search stops only at the pair, so a lone CR or LF stays inside the line that was cut:
    // "a\rb\r\n" arrives here as "a\rb" and fails.
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
    start = end + 2;
  }
  return lines;
}

// The blocks of a text, each as its lines from the rule on.
std::vector<std::vector<std::string>> blocksOf(const std::string& text) {
  std::vector<std::vector<std::string>> blocks;
  for (const std::string& line : linesOf(text)) {
    // The rule opens a new block and is then pushed as that block's first line. Index 0 is
    // therefore the rule and index 1 the heading, which the code below relies on.
    if (line == kRule) blocks.emplace_back();
    // Text that comes before a rule has no block to go into, and back() on an empty vector is
    // undefined. The line is reported and skipped, and the search for a first rule goes on.
    if (blocks.empty()) {
      ADD_FAILURE() << "text before the first rule: " << line;
      continue;
    }
    blocks.back().push_back(line);
  }
  return blocks;
}

// Puts back the CR LF that linesOf cut off, so a block taken from one text can be compared with a
// block from another as a single string.
std::string blockText(const std::vector<std::string>& block) {
  std::string text;
  for (const std::string& line : block) text.append(line).append("\r\n");
  return text;
}

// Finds a block by the code that starts its heading and returns it with its line ends, the first
// one if several carry the code. Without a match the result is an empty string, so a caller that
// compares two results must first check that one of them is not empty.
std::string blockCoded(const std::string& text, const std::string& code) {
  for (const auto& block : blocksOf(text)) {
    // rfind with position 0 looks only at the start of the line, which makes it a prefix test. The
    // ": " belongs to the prefix so that a code cannot match a longer one that begins the same
    // way. The size check keeps a block that is nothing but a rule from being indexed at 1.
    if (block.size() > 1 && block[1].rfind(code + ": ", 0) == 0) return blockText(block);
  }
  return {};
}

TEST(PropertyDescriptionTable, AnIdWithoutATextAnswersTheDefaultText) {
  const CDefaultPropertyDescriptionTable table;
  // Nothing has been registered in this table, so the ids stand for places in the range: zero, a
  // small id, a named property, a larger number and a negative one. A negative id must be answered
  // like any other unknown id.
  for (const std::int32_t id : {0, 1, PARI::SEW_SEGMENT_LENGTH, 640, -1}) {
    EXPECT_EQ(table.getPropertyDescription(id), kNoDescription) << id;
  }
}

TEST(PropertyDescriptionTable, TheLastTextRegisteredForAnIdWins) {
  CDefaultPropertyDescriptionTable table;
  std::string first = "first";
  table.setPropertyDescription(7, first.c_str());
  // The string whose c_str() was registered is overwritten here. A table that had kept only the
  // pointer would no longer answer "first" on the next line.
  first = "changed by its owner";
  EXPECT_EQ(table.getPropertyDescription(7), "first") << "the table keeps a copy";
  table.setPropertyDescription(7, "second");
  // A null text is registered as an empty one. Id 8 then answers "" and counts as an entry, unlike
  // id 9, which was never set and answers the default text.
  table.setPropertyDescription(8, nullptr);
  EXPECT_EQ(table.getPropertyDescription(7), "second");
  EXPECT_EQ(table.getPropertyDescription(8), "");
  EXPECT_EQ(table.getPropertyDescription(9), kNoDescription) << "the default text never changes";
  // Id 7 was set twice and counts once, id 8 counts with its empty text, and asking for id 9 has
  // added nothing: two entries.
  EXPECT_EQ(table.size(), 2);
}

// Every factory made starts with its registrations; none is changed here.
class FeatureDescriptions : public testing::Test {
 protected:
  // Runs after each test of the fixture, so the next getInstance() call builds a new factory and
  // no test sees the state another one left behind.
  ~FeatureDescriptions() override { CElementDefaultFactory::destroyInstance(); }
  // Asks the shared factory, which getInstance() makes on first use. The result is a reference, so
  // it must not be kept beyond the fixture's destructor, which destroys that factory.
  static const std::string& text(std::int32_t id) {
    return CElementDefaultFactory::getInstance()->getPropertyDescription(id);
  }
};

// One property and the headings its text must show. An id may stand only once in the list, because
// the number of entries is compared with the size of the factory's table. The headings are string
// literals, so the plain pointers stay valid.
struct SHeadings {
  std::int32_t id;
  std::vector<const char*> headings;
};

// In the order of registration; the heading of each block in text order.
const std::vector<SHeadings> kHeadings = {
    {PARI::SEW_BREAK_AT_END,
     {"FAB-0230: automatic fade and break for an action (on level Action)",
      "FAB-0200: automatic fade and break for the combination (on level Combination)",
      "FAB-0210: automatic fade and break for a pattern (on level Pattern)",
      "FAB-0220: automatic fade and break for a segment (on level Segment)"}},
    {PARI::SEW_COMBINATION_REPEAT_COUNT,
     {"RPT-0100: counted repetition of the combination (on level Combination)"}},
    {PARI::SEW_PATTERN_REPEAT_COUNT,
     {"RPT-0110: counted repetition of a pattern (on level Pattern)"}},
    {PARI::SEW_SEGMENT_REPEAT_COUNT,
     {"RPT-0120: counted repetition of a segment (on level Segment)"}},
    {PARI::SEW_SEGMENT_CHANGE,
     {"RPT-0200: endless repetition of a segment until user triggers (on level Segment)",
      "MSR-0310: prepare a segment for user-defined length measurement with LMS (on level Segment)",
      "MSR-0360: prepare a segment for user-defined length measurement with stitch-counting (on "
      "level Segment)"}},
    {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
     {"OFG-0100: mirror horizontal of the combination (on level Combination)"}},
    {PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
     {"OFG-0110: mirror horizontal of a pattern (on level Pattern)"}},
    {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
     {"OFG-0120: mirror horizontal of a segment (on level Segment)"}},
    {PARI::SEW_PATTERN_OFFSET_X, {"OFG-0210: x-offset for a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_SCALE_X, {"OFG-0220: x-scale for a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_SCALE_Y, {"OFG-0230: y-scale for a pattern (on level Pattern)"}},
    {PARI::SEW_SEGMENT_OFFSET_X, {"OFG-0310: x-offset for a segment (on level Segment)"}},
    {PARI::SEW_SEGMENT_SCALE_X, {"OFG-0320: x-scale for a segment (on level Segment)"}},
    {PARI::SEW_SEGMENT_SCALE_Y, {"OFG-0330: y-scale for a segment (on level Segment)"}},
    {PARI::SEW_SCALE_X_RESTRICTION,
     {"OFG-0700: restrict scaling in X-direction for a pattern (on level Pattern)",
      "OFG-0710: restrict scaling in X-direction for a segment (on level Segment)"}},
    {PARI::SEW_SCALE_Y_RESTRICTION,
     {"OFG-0750: restrict scaling in Y-direction for a pattern (on level Pattern)",
      "OFG-0760: restrict scaling in Y-direction for a segment (on level Segment)"}},
    {PARI::SEW_SKIP_STITCHES_COUNT,
     {"OFG-0800: insert skip-stitches for a segment - _tacklo_ (on level Segment)"}},
    {PARI::SEW_ELONGATION_FACTOR,
     {"OFS-0100: elongate the combination (on level Combination)",
      "OFS-0110: elongate a pattern (on level Pattern)",
      "OFS-0120: elongate a segment (on level Segment)"}},
    {PARI::SEW_ELONGATION_STYLE,
     {"OFS-0200: set the elongation-style of the combination (on level Combination)",
      "OFS-0210: set the elongation-style of a pattern (on level Pattern)",
      "OFS-0220: set the elongation-style of a segment (on level Segment)"}},
    {PARI::SEW_COMBINATION_MIRROR_VERTICAL,
     {"OFS-0300: mirror vertical of the combination (on level Combination)"}},
    {PARI::SEW_PATTERN_MIRROR_VERTICAL,
     {"OFS-0310: mirror vertical of a pattern (on level Pattern)"}},
    {PARI::SEW_SEGMENT_MIRROR_VERTICAL,
     {"OFS-0320: mirror vertical of a segment (on level Segment)"}},
    {PARI::SEW_INSERT_SECURING_STITCHES,
     {"OFS-0410: insert securing stitches at the end of a pattern (on level Pattern)"}},
    {PARI::KLV_INSERT_SECURING_STITCHES,
     {"OFS-0410: insert KLV securing stitches immediately on active Stitch (on level Pattern)"}},
    {PARI::SEW_FINALIZE_PATTERN,
     {"OFS-0500: concatenation stitches between patterns (on level Pattern)"}},
    {PARI::SEW_MAX_SPEED,
     {"OFI-0110: limitation of speed for the combination (on level Combination)",
      "OFI-0120: limitation of speed for a pattern (on level Pattern)",
      "OFI-0130: limitation of speed for a segment (on level Segment)",
      "OFI-0140: limitation of speed for an action (on level Action)"}},
    {PARI::SEW_BALANCE_X,
     {"OFI-0210: balance in x-direction for the combination (on level Combination)",
      "OFI-0220: balance in x-direction for a pattern (on level Pattern)",
      "OFI-0230: balance in x-direction for a segment (on level Segment)",
      "OFI-0240: balance in x-direction for an action (on level Action)"}},
    {PARI::SEW_BALANCE_Y,
     {"OFI-0310: balance in y-direction for the combination (on level Combination)",
      "OFI-0320: balance in y-direction for a pattern (on level Pattern)",
      "OFI-0330: balance in y-direction for a segment (on level Segment)",
      "OFI-0340: balance in y-direction for an action (on level Action)"}},
    {PARI::SEW_THREAD_TENSION,
     {"OFI-0510: set thread-tension for the combination (on level Combination)",
      "OFI-0520: set thread-tension for a pattern (on level Pattern)",
      "OFI-0530: set thread-tension for a segment (on level Segment)",
      "OFI-0540: set thread-tension for an action (on level Action)"}},
    {PARI::SEW_THREAD_TENSION_STRATEGY,
     {"OFI-0510: set thread-tension strategy for the combination (on level Combination)",
      "OFI-0520: set thread-tension strategy for a pattern (on level Pattern)",
      "OFI-0530: set thread-tension strategy for a segment (on level Segment)",
      "OFI-0540: set thread-tension for an action (on level Action)"}},
    {PARI::SEW_LENGTH_CONTROL_MODE,
     {"MSR-0100: prepare a combination for buttonhole mode (on level Combination)"}},
    {PARI::SEW_LMS_IS_ACTIVE,
     {"MSR-0200: prepare a pattern for length measurement with LMS (on level Pattern)"}},
    {PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
     {"MSR-0210: prepare a pattern for length measurement with stitch-counting (on level "
      "Pattern)"}},
    {PARI::SEW_MANUAL_IS_ACTIVE,
     {"MSR-0220: prepare a pattern for manual mode (on level Pattern)"}},
    {PARI::SEW_LMS_CURRENT_LENGTH,
     {"MSR-0300: prepare a segment for length measurement with LMS (on level Segment)",
      "MSR-0310: prepare a segment for user-defined length measurement with LMS (on level "
      "Segment)"}},
    {PARI::SEW_STITCH_COUNTER_AMOUNT,
     {"MSR-0350: prepare a segment for length measurement with stitch-counting (on level Segment)",
      "MSR-0360: prepare a segment for user-defined length measurement with stitch-counting (on "
      "level Segment)"}},
    {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
     {"MSR-0400: enable user-defined length-control for a pattern in LMS mode (on level Pattern)"}},
    {PARI::SEW_ACTION_ALLOW_ADJUST_Y,
     {"MSR-0500: enable fill-y for an action in LMS mode (on level Action)"}},
    {PARI::SEW_DYNAMIC_FEED_RANGE,
     {"MSR-0510: enable dynamic scale y for a segment in LMS mode (on level Segment)"}},
    {PARI::VYX_PRESSER_FOOT_RECOMMENDATION,
     {"INF-0200: assign presser foot information (on level Combination)"}},
    {PARI::VYX_PRESSER_FOOT_ALTERNATIVES,
     {"INF-0200: assign presser foot information (on level Combination)"}},
    {PARI::VYX_PRESSER_FOOT_ACCESSORIES,
     {"INF-0200: assign presser foot information (on level Combination)"}},
    {PARI::VYX_NEEDLE_RECOMMENDATION,
     {"INF-0210: assign needle information (on level Combination)"}},
    {PARI::VYX_NEEDLE_ALTERNATIVES, {"INF-0210: assign needle information (on level Combination)"}},
    {PARI::VYX_NEEDLE_ACCESSORIES, {"INF-0210: assign needle information (on level Combination)"}},
    {PARI::VYX_STITCH_PLATE_RECOMMENDATION,
     {"INF-0220: assign stitch plate information (on level Combination)"}},
    {PARI::VYX_STITCH_PLATE_ALTERNATIVES,
     {"INF-0220: assign stitch plate information (on level Combination)"}},
    {PARI::VYX_STITCH_PLATE_ACCESSORIES,
     {"INF-0220: assign stitch plate information (on level Combination)"}},
    {PARI::SEW_DESIGN_VERSION,
     {"INF-0300: assign design version to a combination (on level Combination)",
      "INF-0310: assign design version to a pattern (on level Pattern)"}},
    {PARI::SEW_DESIGN_AUTHOR,
     {"INF-0350: assign author information to a combination (on level Combination)",
      "INF-0360: assign author information to a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
     {"INF-0400: enable use of a pattern inside a combination (on level Pattern)"}},
    {PARI::SEW_PATTERN_IS_ALPHABET_TYPE,
     {"INF-0410: assign _alphabet type_ information to a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE,
     {"INF-0420: tell, whether a pattern is of type _alphabet_ and already has a shifted baseline "
      "(on level Pattern)"}},
    {PARI::SEW_PATTERN_ASCII_VALUE,
     {"INF-0430: assign the _ascii-value_ to a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_FAMILY,
     {"INF-0440: assign _pattern family_ information to a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_FAMILY_INDEX,
     {"INF-0450: assign _pattern family index_ information to a pattern (on level Pattern)"}},
    {PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
     {"INF-0460: to show / hide the penetration points in the SAA (on level Pattern)"}},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH,
     {"??todo??: to define the pattern length for the SAA in manual mode (on level Pattern)"}},
};

// Compares the complete list of headings for each property, so a block that is missing, added,
// renamed or moved shows up as a difference. What stands below the headings is checked by the
// layout test and the whole-text test.
TEST_F(FeatureDescriptions, EveryRegisteredTextHasItsBlocksInOrder) {
  for (const SHeadings& expected : kHeadings) {
    std::vector<std::string> headings;
    for (const auto& block : blocksOf(text(expected.id))) {
      // A block that ends after its rule adds an empty heading instead of being skipped. The lists
      // then differ, and the number of blocks still shows in the failure.
      headings.push_back(block.size() > 1 ? block[1] : "");
    }
    // The expected literals are turned into std::string so that both sides have the same type and
    // are compared by their characters, not by their addresses.
    EXPECT_EQ(headings,
              std::vector<std::string>(expected.headings.begin(), expected.headings.end()))
        << PARI::CParamInfo::getName(expected.id);
  }
  // The loop shows that the listed properties have their texts; the equal count shows the reverse,
  // that the factory registers no property the list lacks. A newly registered text therefore needs
  // an entry in kHeadings as well.
  EXPECT_EQ(CElementDefaultFactory::getInstance()->getPropertyDescriptionTable().size(),
            static_cast<std::int32_t>(kHeadings.size()))
      << "no property has a text beyond these";
  // A property left out of the list must fall back to the default text in the factory just as it
  // does in a bare table.
  EXPECT_EQ(text(PARI::SEW_SEGMENT_LENGTH), kNoDescription);
}

// A block: rule, heading, empty, then the activation, control-link and
// state-output sections, each its title, an empty line, at least one entry
// and an empty line. Every entry names a key of the catalogue on the block's
// own level; only activations say whether they are required.
void expectRegularBlock(const std::vector<std::string>& block, const std::string& where) {
  const std::size_t levelAt = block[1].rfind(" (on level ");
  ASSERT_NE(levelAt, std::string::npos) << where;
  // Cuts the level's name out of the heading: " (on level " has 11 characters, and the closing
  // parenthesis takes one more off the length. For "RPT-0110: counted repetition of a pattern (on
  // level Pattern)", 60 characters long, levelAt is 41, so 7 characters from position 52 give
  // "Pattern".
  const std::string level = block[1].substr(levelAt + 11, block[1].size() - levelAt - 12);
  ASSERT_GE(block.size(), 3U) << where;
  EXPECT_EQ(block[2], "") << where;
  // Index of the next unread line, carried on from section to section. For a block with one entry
  // per section it is 3, 7 and 11 at the titles and 15 at the end, which is the block's size.
  std::size_t line = 3;
  for (const char* title : {"  Activation:", "  Control links:", "  State outputs:"}) {
    // Makes sure that the title, the empty line below it and a first entry exist before they are
    // indexed. A failed ASSERT returns from this function only; the calling test goes on with its
    // next block.
    ASSERT_LT(line + 2, block.size()) << where << " " << title;
    EXPECT_EQ(block[line], title) << where;
    EXPECT_EQ(block[line + 1], "") << where << " " << title;
    line += 2;
    // Remembers where the entries begin. It is used to accept "(none)" in the first place only
    // and, after the loop, to tell whether the section listed anything.
    const std::size_t first = line;
    for (; line < block.size() && !block[line].empty(); ++line) {
      const std::string& entry = block[line];
      // "(none)" stands for an empty section, but an activation must name a property. Under that
      // title, or after another entry, the line falls through to the checks below and fails there,
      // as it is too short to end in a level. The continue still advances the line, so "(none)"
      // counts as an entry.
      if (entry == "    (none)" && std::string(title) != "  Activation:" && line == first) continue;
      const std::string tail = " on level " + level;
      // The entry must be longer than its indent and its level together. This keeps the substr
      // positions below in range and the key from being empty.
      ASSERT_GT(entry.size(), 4 + tail.size()) << where << ": " << entry;
      EXPECT_EQ(entry.substr(0, 4), "    ") << where << ": " << entry;
      // The entry must name the same level as the block's heading. A text copied from another
      // level with only its heading changed fails here.
      EXPECT_EQ(entry.substr(entry.size() - tail.size()), tail) << where << ": " << entry;
      // Takes what stands between the indent and the level. "    SEW_OFFSET_X on level Pattern"
      // has 33 characters, 4 of them indent and 17 the tail, which leaves the 12 of
      // "SEW_OFFSET_X".
      std::string key = entry.substr(4, entry.size() - 4 - tail.size());
      if (std::string(title) == "  Activation:") {
        // Splits an activation such as "SEW_PATTERN_OFFSET_X (required)" at its last space. The
        // qualifier keeps that space, which is why the two strings it is compared with begin with
        // one.
        const std::size_t qualifier = key.rfind(' ');
        ASSERT_NE(qualifier, std::string::npos) << where << ": " << entry;
        EXPECT_TRUE(key.substr(qualifier) == " (required)" ||
                    key.substr(qualifier) == " (optional)")
            << where << ": " << entry;
        // Leaves the bare key for the lookup. The other two sections skip this step, so a
        // qualifier written there stays part of the key and the catalogue does not find it.
        key.resize(qualifier);
      }
      // The lookup answers -1 for a name the catalogue lacks, so a misspelt or renamed property in
      // a description is caught here.
      EXPECT_NE(PARI::CParamInfo::getIdByName(key), -1) << where << ": " << entry;
    }
    // If an empty line follows the title's own empty line, the loop ends at once and line still
    // equals first. A section without entries has to say "(none)".
    EXPECT_GT(line, first) << where << " " << title << " lists nothing";
    // The entry loop also stops at the end of the block. Only an index still inside the block
    // means that it stopped at an empty line, and only then may that line be stepped over.
    ASSERT_LT(line, block.size()) << where << " " << title << " has no closing empty line";
    ++line;
  }
  // After the third section nothing may be left. A further section, or a second empty line before
  // the next rule, leaves line smaller than the size.
  EXPECT_EQ(line, block.size()) << where << " goes on after its state outputs";
}

TEST_F(FeatureDescriptions, EveryRegularBlockKeepsTheLayout) {
  for (const SHeadings& expected : kHeadings) {
    // The blocks of this text have no control links, some have no state outputs, and their
    // activations name another level than their headings. They would fail the regular rules, so
    // this text is compared as a whole with kThreadTensionStrategyText.
    if (expected.id == PARI::SEW_THREAD_TENSION_STRATEGY) continue;
    const std::string& described = text(expected.id);
    // Without this check a shorter text would make the subtraction on the next line wrap around,
    // and substr would throw instead of reporting a plain failure.
    ASSERT_GE(described.size(), 4U);
    // The last block must end in an empty line like the ones before it: one CR LF ends the last
    // entry, the other is the empty line itself.
    EXPECT_EQ(described.substr(described.size() - 4), "\r\n\r\n");
    for (const auto& block : blocksOf(described)) {
      // The label joins the property's name with the heading, since some blocks stand in the texts
      // of several properties and the heading alone would not tell which text failed.
      expectRegularBlock(block, std::string(PARI::CParamInfo::getName(expected.id)) + " " +
                                    (block.size() > 1 ? block[1] : ""));
    }
  }
}

// Four blocks that differ in heading and level only, each with a required activation, one control
// link and no state output. The action's block comes first although its code is the highest: the
// order is part of the text and does not follow the codes.
const std::string kBreakAtEndText =
    crlfLines({kRule,
               "FAB-0230: automatic fade and break for an action (on level Action)",
               "",
               "  Activation:",
               "",
               "    SEW_BREAK_AT_END (required) on level Action",
               "",
               "  Control links:",
               "",
               "    SEW_BREAK_AT_END on level Action",
               "",
               "  State outputs:",
               "",
               "    (none)",
               "",
               kRule,
               "FAB-0200: automatic fade and break for the combination (on level Combination)",
               "",
               "  Activation:",
               "",
               "    SEW_BREAK_AT_END (required) on level Combination",
               "",
               "  Control links:",
               "",
               "    SEW_BREAK_AT_END on level Combination",
               "",
               "  State outputs:",
               "",
               "    (none)",
               "",
               kRule,
               "FAB-0210: automatic fade and break for a pattern (on level Pattern)",
               "",
               "  Activation:",
               "",
               "    SEW_BREAK_AT_END (required) on level Pattern",
               "",
               "  Control links:",
               "",
               "    SEW_BREAK_AT_END on level Pattern",
               "",
               "  State outputs:",
               "",
               "    (none)",
               "",
               kRule,
               "FAB-0220: automatic fade and break for a segment (on level Segment)",
               "",
               "  Activation:",
               "",
               "    SEW_BREAK_AT_END (required) on level Segment",
               "",
               "  Control links:",
               "",
               "    SEW_BREAK_AT_END on level Segment",
               "",
               "  State outputs:",
               "",
               "    (none)",
               ""});

// The state output names another property than the activation and the control link do: the count
// switches the feature on, and the remainder is what it reports.
const std::string kCombinationRepeatCountText = crlfLines(
    {kRule, "RPT-0100: counted repetition of the combination (on level Combination)", "",
     "  Activation:", "", "    SEW_COMBINATION_REPEAT_COUNT (required) on level Combination", "",
     "  Control links:", "", "    SEW_COMBINATION_REPEAT_COUNT on level Combination", "",
     "  State outputs:", "", "    SEW_COMBINATION_REPEAT_REMAINDER on level Combination", ""});

// Here the control link differs from the other two sections: SEW_PATTERN_OFFSET_X activates the
// feature and is its output, while the link names SEW_OFFSET_X. Making the three keys alike would
// change the text.
const std::string kPatternOffsetXText =
    crlfLines({kRule, "OFG-0210: x-offset for a pattern (on level Pattern)", "",
               "  Activation:", "", "    SEW_PATTERN_OFFSET_X (required) on level Pattern", "",
               "  Control links:", "", "    SEW_OFFSET_X on level Pattern", "",
               "  State outputs:", "", "    SEW_PATTERN_OFFSET_X on level Pattern", ""});

// The opposite of the break text: nothing under the control links, with "(none)" holding the
// place, and the activating property itself as the state output.
const std::string kFinalizePatternText =
    crlfLines({kRule, "OFS-0500: concatenation stitches between patterns (on level Pattern)", "",
               "  Activation:", "", "    SEW_FINALIZE_PATTERN (required) on level Pattern", "",
               "  Control links:", "", "    (none)", "", "  State outputs:", "",
               "    SEW_FINALIZE_PATTERN on level Pattern", ""});

// Two blocks with an optional activation and no control links. The first block's closing "" stands
// directly before the second rule, so exactly one empty line separates them.
const std::string kDesignAuthorText =
    crlfLines({kRule,
               "INF-0350: assign author information to a combination (on level Combination)",
               "",
               "  Activation:",
               "",
               "    SEW_DESIGN_AUTHOR (optional) on level Combination",
               "",
               "  Control links:",
               "",
               "    (none)",
               "",
               "  State outputs:",
               "",
               "    SEW_DESIGN_AUTHOR on level Combination",
               "",
               kRule,
               "INF-0360: assign author information to a pattern (on level Pattern)",
               "",
               "  Activation:",
               "",
               "    SEW_DESIGN_AUTHOR (optional) on level Pattern",
               "",
               "  Control links:",
               "",
               "    (none)",
               "",
               "  State outputs:",
               "",
               "    SEW_DESIGN_AUTHOR on level Pattern",
               ""});

// An optional activation together with a control link, and no state output. The heading's
// beginning is compared as it stands, the same as in kHeadings.
const std::string kSnapshotSegmentLengthText = crlfLines(
    {kRule, "??todo??: to define the pattern length for the SAA in manual mode (on level Pattern)",
     "", "  Activation:", "", "    SEW_SNAPSHOT_SEGMENT_LENGTH (optional) on level Pattern", "",
     "  Control links:", "", "    SEW_SNAPSHOT_SEGMENT_LENGTH on level Pattern", "",
     "  State outputs:", "", "    (none)", ""});

// Blocks with one key and with two. In the two-key blocks the order of the keys counts, with
// SEW_SEGMENT_CHANGE second in both sections. The literals that meet without a comma in the last
// heading form a single line; a comma between them would insert a CR LF.
const std::string kSegmentChangeText = crlfLines(
    {kRule,
     "RPT-0200: endless repetition of a segment until user triggers (on level Segment)",
     "",
     "  Activation:",
     "",
     "    SEW_SEGMENT_CHANGE (required) on level Segment",
     "",
     "  Control links:",
     "",
     "    SEW_SEGMENT_CHANGE on level Segment",
     "",
     "  State outputs:",
     "",
     "    (none)",
     "",
     kRule,
     "MSR-0310: prepare a segment for user-defined length measurement with LMS (on level Segment)",
     "",
     "  Activation:",
     "",
     "    SEW_LMS_CURRENT_LENGTH (required) on level Segment",
     "    SEW_SEGMENT_CHANGE (required) on level Segment",
     "",
     "  Control links:",
     "",
     "    SEW_LMS_CURRENT_LENGTH on level Segment",
     "    SEW_SEGMENT_CHANGE on level Segment",
     "",
     "  State outputs:",
     "",
     "    (none)",
     "",
     kRule,
     "MSR-0360: prepare a segment for user-defined length measurement with stitch-counting (on "
     "level Segment)",
     "",
     "  Activation:",
     "",
     "    SEW_STITCH_COUNTER_AMOUNT (required) on level Segment",
     "    SEW_SEGMENT_CHANGE (required) on level Segment",
     "",
     "  Control links:",
     "",
     "    SEW_STITCH_COUNTER_AMOUNT on level Segment",
     "    SEW_SEGMENT_CHANGE on level Segment",
     "",
     "  State outputs:",
     "",
     "    (none)",
     ""});

// One block for three properties, which are listed in the same order under the activation and the
// state outputs. The same text is expected for each of the three.
const std::string kNeedleInformationText = crlfLines(
    {kRule, "INF-0210: assign needle information (on level Combination)", "", "  Activation:", "",
     "    VYX_NEEDLE_RECOMMENDATION (optional) on level Combination",
     "    VYX_NEEDLE_ALTERNATIVES (optional) on level Combination",
     "    VYX_NEEDLE_ACCESSORIES (optional) on level Combination", "", "  Control links:", "",
     "    (none)", "", "  State outputs:", "", "    VYX_NEEDLE_RECOMMENDATION on level Combination",
     "    VYX_NEEDLE_ALTERNATIVES on level Combination",
     "    VYX_NEEDLE_ACCESSORIES on level Combination", ""});

// The strategy's blocks are switched on at combination level whatever
// their own level, name no control links, and the segment and action blocks
// end after their activation.
const std::string kThreadTensionStrategyText = crlfLines({
    kRule,
    "OFI-0510: set thread-tension strategy for the combination (on level Combination)",
    "",
    "  Activation:",
    "",
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination",
    "",
    "  State outputs:",
    "",
    "    (none)",
    "",
    kRule,
    "OFI-0520: set thread-tension strategy for a pattern (on level Pattern)",
    "",
    "  Activation:",
    "",
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination",
    "",
    "  State outputs:",
    "",
    "    (none)",
    "",
    kRule,
    "OFI-0530: set thread-tension strategy for a segment (on level Segment)",
    "",
    "  Activation:",
    "",
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination",
    "    (none)",
    "",
    kRule,
    "OFI-0540: set thread-tension for an action (on level Action)",
    "",
    "  Activation:",
    "",
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination",
    "    (none)",
    "",
});

TEST_F(FeatureDescriptions, EachShapeOfBlockReadsByteForByte) {
  // Holds a reference, so the long texts are not copied. That works because the expected texts are
  // constants of the namespace and outlive the table of cases.
  struct SCase {
    std::int32_t id;
    const std::string& expected;
  };
  const SCase cases[] = {
      {PARI::SEW_BREAK_AT_END, kBreakAtEndText},
      {PARI::SEW_COMBINATION_REPEAT_COUNT, kCombinationRepeatCountText},
      {PARI::SEW_PATTERN_OFFSET_X, kPatternOffsetXText},
      {PARI::SEW_FINALIZE_PATTERN, kFinalizePatternText},
      {PARI::SEW_DESIGN_AUTHOR, kDesignAuthorText},
      {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, kSnapshotSegmentLengthText},
      {PARI::SEW_SEGMENT_CHANGE, kSegmentChangeText},
      {PARI::VYX_NEEDLE_ALTERNATIVES, kNeedleInformationText},
      {PARI::SEW_THREAD_TENSION_STRATEGY, kThreadTensionStrategyText},
  };
  // EXPECT_EQ lets the loop go on, so one run shows every text that differs. The other registered
  // texts are covered by their headings and by the layout rules.
  for (const SCase& entry : cases) {
    EXPECT_EQ(text(entry.id), entry.expected) << PARI::CParamInfo::getName(entry.id);
  }
}

// The three properties of an information block must have equal texts, and a block that stands in
// the texts of two properties must be the same in both. This catches a change made to one copy
// only.
TEST_F(FeatureDescriptions, PropertiesOfOneFeatureShareItsBlock) {
  // In each group the first key is the measure for the other two; if both equal it, all three are
  // equal. The contents are not judged here, which the heading and whole-text tests do.
  for (const std::array<std::int32_t, 3>& keys :
       {std::array{PARI::VYX_PRESSER_FOOT_RECOMMENDATION, PARI::VYX_PRESSER_FOOT_ALTERNATIVES,
                   PARI::VYX_PRESSER_FOOT_ACCESSORIES},
        std::array{PARI::VYX_NEEDLE_RECOMMENDATION, PARI::VYX_NEEDLE_ALTERNATIVES,
                   PARI::VYX_NEEDLE_ACCESSORIES},
        std::array{PARI::VYX_STITCH_PLATE_RECOMMENDATION, PARI::VYX_STITCH_PLATE_ALTERNATIVES,
                   PARI::VYX_STITCH_PLATE_ACCESSORIES}}) {
    EXPECT_EQ(text(keys[1]), text(keys[0])) << PARI::CParamInfo::getName(keys[1]);
    EXPECT_EQ(text(keys[2]), text(keys[0])) << PARI::CParamInfo::getName(keys[2]);
  }
  const std::string lms = blockCoded(text(PARI::SEW_LMS_CURRENT_LENGTH), "MSR-0310");
  // blockCoded answers an empty string for a missing block. Without this check the comparison
  // below would also pass if both texts had lost the block.
  EXPECT_FALSE(lms.empty());
  // In this text the block is the second one, after RPT-0200, so it is looked up by its code and
  // not by its position.
  EXPECT_EQ(blockCoded(text(PARI::SEW_SEGMENT_CHANGE), "MSR-0310"), lms);
  // The same check for the stitch-counting block, which is the third one in the text of
  // SEW_SEGMENT_CHANGE.
  const std::string counter = blockCoded(text(PARI::SEW_STITCH_COUNTER_AMOUNT), "MSR-0360");
  EXPECT_FALSE(counter.empty());
  EXPECT_EQ(blockCoded(text(PARI::SEW_SEGMENT_CHANGE), "MSR-0360"), counter);
}

// Both headings begin with OFS-0410, so a code does not identify a feature across all texts. The
// two are told apart by property id, and each text is compared in full to show that neither has
// replaced the other.
TEST_F(FeatureDescriptions, OneCodeNamesTwoSecuringFeatures) {
  EXPECT_EQ(text(PARI::SEW_INSERT_SECURING_STITCHES),
            crlfLines({kRule,
                       "OFS-0410: insert securing stitches at the end of a pattern (on level "
                       "Pattern)",
                       "", "  Activation:", "",
                       "    SEW_INSERT_SECURING_STITCHES (required) on level Pattern", "",
                       "  Control links:", "", "    SEW_INSERT_SECURING_STITCHES on level Pattern",
                       "", "  State outputs:", "", "    (none)", ""}));
  // Same layout and level as above; the heading's words and the property named in the sections are
  // what differ.
  EXPECT_EQ(text(PARI::KLV_INSERT_SECURING_STITCHES),
            crlfLines({kRule,
                       "OFS-0410: insert KLV securing stitches immediately on active Stitch (on "
                       "level Pattern)",
                       "", "  Activation:", "",
                       "    KLV_INSERT_SECURING_STITCHES (required) on level Pattern", "",
                       "  Control links:", "", "    KLV_INSERT_SECURING_STITCHES on level Pattern",
                       "", "  State outputs:", "", "    (none)", ""}));
}

}  // namespace
}  // namespace feature_descriptions_test

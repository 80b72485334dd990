// The stitch editor's pattern writer: the action list with its feed moves,
// triple stitches and closing action, the pattern parameters, the text byte
// for byte, the stored file and reading the program into the packer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "stitch_editor_fixture.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/packer_test_support.h"

namespace stitch_editor_writer_test {
namespace {

using stitcheditortest::CUIStitchEditor;
using stitcheditortest::StitchEditorTest;
using stitcheditortest::TPoint;

using TReader = CUIStitchEditor::CUSPReader;

// A point of the chain: x, feed X, y, triple.
struct SFed {
  std::int32_t x;
  std::int32_t feedX;
  std::int32_t y;
  bool triple = false;
};

// The chain as given (no feed split), freed at the end.
class CChain {
 public:
  explicit CChain(const std::vector<SFed>& points) {
    TPoint* last = nullptr;
    for (const SFed& p : points) {
      auto* point = new TPoint(p.x, p.y, p.triple ? TPoint::ePointTriple : 0u);
      point->feedX = p.feedX;
      if (last == nullptr) {
        first_ = point;
      } else {
        last->next = point;
      }
      last = point;
    }
  }
  ~CChain() {
    if (first_ != nullptr) first_->destroyChain();
  }
  CChain(const CChain&) = delete;
  CChain& operator=(const CChain&) = delete;
  const TPoint* first() const { return first_; }

 private:
  TPoint* first_ = nullptr;
};

std::string stitch(const char* x, const char* y) {
  return std::string("<Element TYPE='Action'><X>") + x + "</X><Y>" + y + "</Y></Element>";
}
std::string fed(const char* x, const char* y, const char* f) {
  return std::string("<Element TYPE='Action'><X>") + x + "</X><Y>" + y + "</Y><FFX>" + f + "</FFX></Element>";
}
std::string feedMove(const char* f) {
  return std::string("<Element TYPE='Action'><X>0</X><Y>0</Y><FFX>") + f +
         "</FFX>  <Property v='ParameterSet'><Content><Element v='Parameter'><ID>127</ID><Def>1</Def></Element>"
         "</Content></Property>   </Element>";
}

// The action list of the segment.
std::string actionsOf(const std::string& text) {
  const std::size_t from = text.rfind("</Content></Property><Child>");
  const std::size_t to = text.find("</Child></Element></Child>", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  const std::size_t start = from + std::string("</Content></Property><Child>").size();
  return text.substr(start, to - start);
}

class StitchEditorWriter : public StitchEditorTest {};

TEST_F(StitchEditorWriter, ActionsMoveTheNeedleFeedTheFabricAndClose) {
  struct SCase {
    const char* name;
    std::vector<SFed> points;
    std::string actions;
  };
  const std::array<SCase, 6> kCases{{
      {"two points",
       {{0, 0, 0}, {1500, 0, 2000}},
       stitch("0.000000", "0.000000") + stitch("1.500000", "2.000000") + stitch("-1.500000", "0.000000")},
      {"feed 2500",
       {{0, 0, 0}, {2500, 2500, 1000}},
       stitch("0.000000", "0.000000") + feedMove("1.080000") + feedMove("0.340000") +
           fed("0.000000", "1.000000", "1.080000")},
      {"feed 1080", {{0, 0, 0}, {1080, 1080, 1000}}, stitch("0.000000", "0.000000") + fed("0.000000", "1.000000", "1.080000")},
      {"feed 2160",
       {{0, 0, 0}, {2160, 2160, 1000}},
       stitch("0.000000", "0.000000") + feedMove("1.080000") + fed("0.000000", "1.000000", "1.080000")},
      {"feed back -1500",
       {{0, 0, 0}, {-1500, -1500, 1000}},
       stitch("0.000000", "0.000000") + feedMove("-0.420000") + fed("0.000000", "1.000000", "-1.080000")},
      {"triple",
       {{0, 0, 0}, {1000, 0, 1000, true}},
       stitch("0.000000", "0.000000") + stitch("1.000000", "1.000000") + stitch("-1.000000", "-1.000000") +
           stitch("1.000000", "1.000000") + stitch("-1.000000", "0.000000")},
  }};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      const CChain chain(c.points);
      const TReader reader(chain.first());
      EXPECT_EQ(actionsOf(reader.getText()), c.actions) << c.name;
    });
  }
}

TEST_F(StitchEditorWriter, TheClosingActionGivesBackTheFeedOfEveryPass) {
  // Needle 0 -> 1000 -> 1000 with the feed moving 1000 on a triple point:
  // the closing action takes the one pass's feed back.
  ui_->run([&] {
    const CChain chain({{0, 0, 0}, {2000, 1000, 1000, true}});
    const TReader reader(chain.first());
    EXPECT_EQ(actionsOf(reader.getText()),
              stitch("0.000000", "0.000000") + fed("1.000000", "1.000000", "1.000000") +
                  fed("-1.000000", "-1.000000", "-1.000000") + fed("1.000000", "1.000000", "1.000000") +
                  fed("-1.000000", "0.000000", "-1.000000"));
    EXPECT_TRUE(reader.hasSidewaysMotion());
  });
}

TEST_F(StitchEditorWriter, SidewaysMotionSlowsThePatternAndDropsTheStraightStitchParameters) {
  struct SCase {
    std::vector<SFed> points;
    bool sideways;
  };
  const std::array<SCase, 2> kCases{{{{{0, 0, 0}, {2000, 1000, 1000}}, true}, {{{0, 0, 0}, {2000, 0, 1000}}, false}}};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      const CChain chain(c.points);
      const TReader reader(chain.first());
      const std::string& text = reader.getText();
      EXPECT_EQ(reader.hasSidewaysMotion(), c.sideways);
      const std::string speed = std::string("<ID>1</ID><Min>0.000000</Min><Def>") +
                                (c.sideways ? "500.000000" : "9999.000000") + "</Def>";
      EXPECT_NE(text.find(speed), std::string::npos) << c.sideways;
      EXPECT_EQ(text.find("<ID>408</ID>") != std::string::npos, !c.sideways);
      EXPECT_EQ(text.find("<ID>520</ID>") != std::string::npos, !c.sideways);
      EXPECT_NE(text.find(c.sideways ? "<ID>217</ID><Def>F9M</Def>" : "<ID>217</ID><Def>F7K</Def>"),
                std::string::npos);
    });
  }
}

std::string p4(const char* id, const char* min, const char* def, const char* max) {
  return std::string("<Element v='Parameter'><ID>") + id + "</ID><Min>" + min + "</Min><Def>" + def + "</Def><Max>" +
         max + "</Max></Element>";
}
std::string p2(const char* id, const char* def) {
  return std::string("<Element v='Parameter'><ID>") + id + "</ID><Def>" + def + "</Def></Element>";
}

TEST_F(StitchEditorWriter, TheProgramTextIsWrittenByteForByte) {
  const std::string combination =
      "<Combination TYPE='Combination'><Title>'Created by embedded Seamcraft'</Title>"
      "<Property TYPE='ParameterSet'><Content>" +
      p4("22", "0.000000", "0.000000", "9.000000") + p4("168", "0.000000", "1.000000", "65536.000000") +
      "</Content></Property></Combination>";
  const std::string pattern =
      "<Title>'Seamcraft Pattern'</Title><Property TYPE='ParameterSet'><Content>" +
      p4("1", "0.000000", "9999.000000", "9999.000000") + p2("6", "1.000000") +
      p4("7", "0.000000", "1.000000", "1.000000") + p4("8", "-1.000000", "0.000000", "1.000000") +
      p4("12", "-0.500000", "0.000000", "0.500000") + p4("13", "-0.500000", "0.000000", "0.500000") +
      p4("14", "0.000000", "0.225000", "1.000000") + p4("23", "0.000000", "0.000000", "9.000000") +
      p2("28", "0.000000") + p2("29", "0.000000") + p2("34", "0.000000") + p2("37", "0.000000") +
      p2("56", "0.000000") + p4("58", "1.000000", "1.000000", "3.000000") + p2("114", "0.000000") +
      p2("116", "1.000000") + p4("168", "0.000000", "1.000000", "65536.000000") +
      p2("169", "Embedded Seamcraft") + p2("170", "0000") + p4("617", "-1.000000", "0.000000", "1.000000") +
      p4("213", "0.000000", "0.000000", "1.000000") + p4("334", "0.000000", "0.000000", "359.899994") +
      p2("120", "0.000000") + p2("217", "F7K") + p4("408", "-0.500000", "0.000000", "0.500000") +
      p4("520", "0.100000", "1.000000", "10.000000") + p2("218", "F7K,F9M") +
      p4("382", "-1000000.000000", "0.000000", "1000000.000000") +
      p4("383", "-1000000.000000", "0.000000", "1000000.000000") +
      p4("404", "-1000000.000000", "0.000000", "1000000.000000") +
      p4("405", "-1000000.000000", "0.000000", "1000000.000000") + p4("519", "0.000000", "0.500000", "1.000000") +
      "</Content></Property>";
  const std::string segment =
      "<Child><Element v='Segment'><Title>'Created by Stitcheditor'</Title><Property v='ParameterSet'><Content>" +
      p2("9", "1.000000") + p4("10", "0.000000", "1.000000", "1.000000") +
      p4("11", "-1.000000", "0.000000", "1.000000") + "</Content></Property><Child>" +
      stitch("0.000000", "0.000000") + stitch("1.500000", "2.000000") + stitch("-1.500000", "0.000000") +
      "</Child></Element></Child>";
  const std::string inlineForm = "<root><ElementTreePacker ID='1' VERSION='3'>" + combination +
                                 "<Patterns><Element TYPE='Pattern' VERSION='2'>" + pattern + segment +
                                 "</Element></Patterns><UserProperties></UserProperties></ElementTreePacker></root>";
  const std::string storedForm =
      "<root><ElementTreePacker ID='1' VERSION='2'>" + combination +
      "<PatternReference><Element v='PatternReference'><Alias>Pattern</Alias><ObjectId>1 </ObjectId></Element>"
      "</PatternReference><Pattern ID='1'>" +
      pattern + segment + "</Pattern><UserProperties></UserProperties></ElementTreePacker></root>";
  ui_->run([&] {
    const CChain chain({{0, 0, 0}, {1500, 0, 2000}});
    const TReader reader(chain.first());
    EXPECT_EQ(reader.getText(), inlineForm);
  });
  EXPECT_EQ(root_.read("seamcraft.usd"), storedForm) << "the data root holds the stored form";
}

TEST_F(StitchEditorWriter, AnEmptyReaderWritesNothingAndReadsNothing) {
  ui_->run([&] {
    TReader reader(nullptr);
    EXPECT_TRUE(reader.getText().empty());
    REZ::CElementTreePacker packer;
    EXPECT_FALSE(reader.read(packer));
  });
  EXPECT_FALSE(root_.exists("seamcraft.usd"));
}

TEST_F(StitchEditorWriter, AnExistingFileIsReplaced) {
  root_.write("seamcraft.usd", std::string(5000, 'x'));
  ui_->run([&] {
    const CChain chain({{0, 0, 0}, {1500, 0, 2000}});
    const TReader reader(chain.first());
  });
  const std::string stored = root_.read("seamcraft.usd");
  EXPECT_EQ(stored.rfind("<root><ElementTreePacker ID='1' VERSION='2'>", 0), 0u);
  EXPECT_EQ(stored.find("xxxxx"), std::string::npos);
}

TEST_F(StitchEditorWriter, ThePackerReadsTheProgramAsOneCombinationOfOnePattern) {
  reztest::CPackerRegistrations registrations;
  ui_->run([&] {
    const CChain chain({{0, 0, 0}, {1500, 0, 2000}, {2500, 1000, 3000, true}});
    TReader reader(chain.first());
    REZ::CElementTreePacker packer;
    packer.setElementFactory(registrations.factory);
    ASSERT_TRUE(reader.read(packer));
    const REZ::TElementPtr combination = packer.getCombination();
    ASSERT_FALSE(combination.isNull());
    ASSERT_EQ(combination->getChildCount(), 1);
    const REZ::TElementPtr pattern = combination->getChild(0);
    EXPECT_EQ(std::string(pattern->getTitle()), "'Seamcraft Pattern'");
    ASSERT_EQ(pattern->getChildCount(), 1);
    const REZ::TElementPtr segment = pattern->getChild(0);
    EXPECT_EQ(std::string(segment->getTitle()), "'Created by Stitcheditor'");
    // (0,0), (1.5,2), the triple's three and the closing action.
    EXPECT_EQ(segment->getChildCount(), 6);
  });
}

}  // namespace
}  // namespace stitch_editor_writer_test

// The sewn-stitch design export: the bytes of long movements and of the
// carries between records, jumps, colour changes and the end; the walk over
// the sewn stitches with skip stitches and connecting stitches; the export
// modes and file names on a "MyDesign" device of the test's data root.
#include "stitchprogram/supply/rez/swc_exp_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/virtual_clock.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/supply_test_support.h"
#include "storage/pla/persistence_device_fixture.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/synchronous_catalog.h"

namespace swc_exp_generator_test {
namespace {

using REZ::CSwcExpGenerator;
using TBytes = std::vector<std::uint8_t>;

// Checks the byte encoder alone first, then whole exports to a file-based device. In the export
// tests sew() puts a stitch snapshot into callbacks_, publishMode() publishes the export mode, and
// exportNow() hands the callbacks and both generators to the export. The generators can still be
// read afterwards, so exact bytes are compared there, while written() and holds() look at what
// reached the device's folder. Snapshot and mode have to be in place before exportNow() for a
// design to be written.
constexpr const char* kDesignFolder = "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";
constexpr const char* kMonochrome = "Sew-Stitch-Monochrome";
constexpr const char* kMultiColor = "Sew-Stitch-Multi-Color";

// ---- the encoder ----

TEST(SwcExpGenerator, SplitsLongMovementsIntoEqualRecordsAndCarriesWhatTheUnitCutsOff) {
  struct SCase {
    std::int32_t dx;
    std::int32_t dy;
    TBytes bytes;
    std::int32_t carryX;
    std::int32_t carryY;
  };
  // A record takes up to 127 units of 100 in each direction, so 12700 fits in one record and 12701
  // needs two. y changes its sign before it is split: 150 gives 0xFF (-1) and leaves a carry of
  // -50. The division into parts drops its remainder: -12701 / 2 is -6350, written as -63 with
  // carry -50, then -6400 as -64 with carry 0.
  const std::array<SCase, 5> cases{{
      {25400, 0, {127, 0, 127, 0}, 0, 0},
      // Three parts of 8467; the hundredths add up to a unit over the records.
      {25401, 0, {84, 0, 85, 0, 85, 0}, 1, 0},
      {0, 12700, {0, 0x81}, 0, 0},
      {-12701, 0, {0xC1, 0, 0xC0, 0}, 0, 0},
      {150, 150, {1, 0xFF}, 50, -50},
  }};
  for (const SCase& c : cases) {
    // Bytes and carries add up inside a generator, so each case needs a new one.
    CSwcExpGenerator generator;
    generator.addStitch(c.dx, c.dy);
    EXPECT_EQ(generator.getBytes(), c.bytes) << c.dx << ", " << c.dy;
    EXPECT_EQ(generator.getCarryX(), c.carryX) << c.dx << ", " << c.dy;
    EXPECT_EQ(generator.getCarryY(), c.carryY) << c.dx << ", " << c.dy;
  }
}

// 150 writes one unit and keeps 50; the next 50 completes it to 100, a second full unit. Without
// the carry the second movement would be written as 0, and long designs would drift. y runs the
// same way with its sign turned.
TEST(SwcExpGenerator, TheCarriesOfOneRecordCompleteTheNext) {
  CSwcExpGenerator generator;
  generator.addStitch(150, 150);
  generator.addStitch(50, 50);
  EXPECT_EQ(generator.getBytes(), (TBytes{1, 0xFF, 1, 0xFF}));
  EXPECT_EQ(generator.getCarryX(), 0);
  EXPECT_EQ(generator.getCarryY(), 0);
}

TEST(SwcExpGenerator, JumpsColourChangesAndTheEndHaveTheirOwnRecords) {
  CSwcExpGenerator generator;
  // Both parts of the split jump repeat the marker 0x80, 0x02. y -100 turns into 50 for each part:
  // the first record writes 0 and carries 50, the second reaches 100 and writes 1.
  generator.addJump(25400, -100);
  generator.addColorChange();
  generator.addEnd();
  EXPECT_EQ(generator.getBytes(), (TBytes{0x80, 0x02, 127, 0, 0x80, 0x02, 127, 1, 0x80, 0x01, 0,
                                          0, 0, 0, 0x80, 0x81}));
  generator.clear();
  EXPECT_TRUE(generator.getBytes().empty());
  EXPECT_EQ(generator.getCarryY(), 0) << "half a unit in each part, whole in the second";
}

// ---- the export ----

// A sewn pattern: its type (none for -1) and segments of (x, y, skip)
// stitches, each segment with its repetitions.
struct SStitch {
  std::int32_t x;
  std::int32_t y;
  // The default lets a case list plain stitches as {x, y} and spell out just the skips.
  bool skip = false;
};
struct SSegment {
  std::uint16_t repetitions;
  std::vector<SStitch> stitches;
};
struct SPattern {
  std::int32_t type;
  std::vector<SSegment> segments;
};

// Keeps a device and the device manager alive around each test. SetUp installs the manager before
// the device is made and registered; TearDown unregisters while the manager can still be asked
// for, and drops the device after the manager is gone.
class SewnStitchExport : public platest::PersistenceDevices {
 protected:
  void SetUp() override {
    PersistenceDevices::SetUp();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    designs_ = makeDevice<PLA::CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
    // The manager gets a plain pointer to the device inside the holder, so designs_ must not be
    // reset before the device is unregistered.
    ASSERT_TRUE(SDDI::IDeviceMGR::getInstance()->registerDevice(&**designs_));
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**designs_);
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    designs_.reset();
    PersistenceDevices::TearDown();
  }

  // Builds a new snapshot on each call, so nothing of an earlier design remains. Patterns are
  // numbered from 0, and segments from 0 within each pattern. A negative type leaves the parameter
  // set empty, which gives a pattern without SEW_PATTERN_TYPE.
  void sew(const std::string& name, const std::vector<SPattern>& patterns) {
    callbacks_.snapshot = MSBI::TSewCombinationPtr(new MSBI::CSewCombinationStitches);
    callbacks_.snapshot->setName(name);
    std::uint16_t number = 0;
    for (const SPattern& p : patterns) {
      PARI::CRwParamSet parameters;
      if (p.type >= 0) parameters.addParameterRc(reztest::longParameter(PARI::SEW_PATTERN_TYPE, p.type));
      MSBI::CSewPatternStitches& pattern = callbacks_.snapshot->addPattern(number++, 0, parameters);
      std::uint16_t segmentNumber = 0;
      for (const SSegment& s : p.segments) {
        MSBI::CSewSegmentStitches& segment = pattern.addSegment(segmentNumber++, s.repetitions);
        for (const SStitch& stitch : s.stitches) {
          segment.addStitch(stitch.x, stitch.y, 0, 0, stitch.skip, true);
        }
      }
    }
  }
  static void publishMode(std::int32_t mode) {
    supplytest::publish(reztest::longParameter(PARI::SEW_GENERATE_EXP, mode));
  }
  void exportNow(bool nameFromCombination) {
    // The multi-colour generator comes first and the monochrome one second; swapping them would
    // exchange the two designs.
    REZ::exportSewnStitches(&multiColor_, &monochrome_, &callbacks_, nameFromCombination);
  }
  // The designs written, by file name.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    const std::filesystem::path folder(root_->file(kDesignFolder));
    // A missing folder counts as no designs, because directory_iterator would throw on it.
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      names.push_back(file.path().filename().string());
    }
    // The directory order is unspecified; sorting makes the list comparable with the expected one.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Whether the stored design holds the bytes (the device stores them in
  // its own object form, around them).
  bool holds(const std::string& name, const TBytes& bytes) const {
    const std::string stored = root_->read(std::string(kDesignFolder) + name);
    // An empty search text is found in every string, so empty bytes have to be turned down
    // explicitly.
    return !bytes.empty() &&
           stored.find(std::string(bytes.begin(), bytes.end())) != std::string::npos;
  }

  // Two segments: (100, 0) (200, 0) (300, 0), then (0, 100) (0, 200).
  void sewTwoSegments(const std::string& name = "C:Zigzag") {
    sew(name, {{-1, {{1, {{100, 0}, {200, 0}, {300, 0}}}, {1, {{0, 100}, {0, 200}}}}}});
  }
  static TBytes twoSegmentsMonochrome() { return {0, 0, 2, 0, 3, 0xFF, 0, 0xFD, 0x80, 0x81}; }
  static TBytes twoSegmentsMultiColor() {
    // The monochrome bytes with one colour change, 0x80, 0x01 and four zeros, put in after the
    // third movement record.
    return {0, 0, 2, 0, 3, 0xFF, 0x80, 0x01, 0, 0, 0, 0, 0, 0xFD, 0x80, 0x81};
  }

  // Held by pointer because the device can be made only in SetUp, once the manager is installed,
  // and must go before the base fixture's TearDown.
  std::unique_ptr<platest::CHeld<PLA::CFileBasedDevice>> designs_;
  supplytest::CProcessorDouble processor_;
  supplytest::CAnsweringCallbacks callbacks_;
  CSwcExpGenerator multiColor_;
  CSwcExpGenerator monochrome_;
};

TEST_F(SewnStitchExport, WritesEachMovementAtTheNextStitchAndChangesColourAfterASegmentsFirst) {
  publishMode(3);
  sewTwoSegments();
  exportNow(false);
  EXPECT_TRUE(callbacks_.wholeAsked);
  EXPECT_EQ(written(), (std::vector<std::string>{kMonochrome, kMultiColor}));
  EXPECT_EQ(monochrome_.getBytes(), twoSegmentsMonochrome());
  EXPECT_EQ(multiColor_.getBytes(), twoSegmentsMultiColor());
  EXPECT_TRUE(holds(kMonochrome, twoSegmentsMonochrome()));
  EXPECT_TRUE(holds(kMultiColor, twoSegmentsMultiColor()));
}

TEST_F(SewnStitchExport, SkipStitchesBecomeJumpsButTheLastOfASegmentIsSewn) {
  publishMode(1);
  sew("C:Skip", {{-1, {{1, {{100, 0}, {200, 0, true}, {300, 0}, {400, 0, true}}}}}});
  exportNow(false);
  // (0, 0) at the second stitch, its skip makes (200, 0) a jump, (300, 0)
  // is sewn; the last skip stitch closes the design as a stitch.
  EXPECT_EQ(monochrome_.getBytes(), (TBytes{0, 0, 0x80, 0x02, 2, 0, 3, 0, 5, 0, 0x80, 0x81}));
}

TEST_F(SewnStitchExport, ModesAndFileNames) {
  struct SCase {
    std::int32_t mode;
    bool twoSegments;
    bool nameFromCombination;
    const char* name;
    std::vector<std::string> files;
  };
  // Mode 1 writes the monochrome design, mode 2 the multi-colour one and mode 3 both, but with a
  // single segment modes 2 and 3 write just the monochrome one. Modes 0 and 4 write nothing. A
  // name taken from the combination loses its first two characters whether or not a colon is among
  // them: "Abc" becomes c.exp. "Ab", with nothing left after the cut, becomes Ab__Ab.exp.
  const std::array<SCase, 9> cases{{
      {1, true, false, "C:Zigzag", {kMonochrome}},
      {2, false, false, "C:Zigzag", {kMonochrome}},
      {2, true, false, "C:Zigzag", {kMultiColor}},
      {3, false, false, "C:Zigzag", {kMonochrome}},
      {1, true, true, "C:Zigzag", {"Zigzag.exp"}},
      {1, true, true, "Ab", {"Ab__Ab.exp"}},
      {1, true, true, "Abc", {"c.exp"}},
      {0, true, false, "C:Zigzag", {}},
      {4, true, false, "C:Zigzag", {}},
  }};
  for (const SCase& c : cases) {
    {
      // written() lists the whole folder, so the files of the case before must go first. The inner
      // scope ends the catalog before the export runs.
      SDDI::CSynchronousStorageDeviceCatalog catalog("MyDesign");
      catalog.deleteAllEntries(catalog.getRootFolder(), false);
    }
    publishMode(c.mode);
    if (c.twoSegments) {
      sewTwoSegments(c.name);
    } else {
      sew(c.name, {{-1, {{1, {{100, 0}, {200, 0}}}}}});
    }
    exportNow(c.nameFromCombination);
    EXPECT_EQ(written(), c.files) << "mode " << c.mode << " " << c.name;
  }
}

TEST_F(SewnStitchExport, TheSecondDesignOfTheSameNameReplacesTheFirst) {
  // Mode 3 with two segments writes two designs, and here both get the name Zigzag.exp. The byte
  // checks can tell them apart because the colour change interrupts the monochrome sequence.
  publishMode(3);
  sewTwoSegments("C:Zigzag");
  exportNow(true);
  EXPECT_EQ(written(), std::vector<std::string>{"Zigzag.exp"});
  EXPECT_TRUE(holds("Zigzag.exp", twoSegmentsMonochrome())) << "the monochrome one is written last";
  EXPECT_FALSE(holds("Zigzag.exp", twoSegmentsMultiColor()));
}

TEST_F(SewnStitchExport, ANameTheDeviceRefusesIsTracedAndNothingIsWritten) {
  publishMode(1);
  // The first two characters are cut off, which leaves ..\Zigzag.exp as the entry name for the
  // device to refuse.
  sewTwoSegments("C:..\\Zigzag");
  exportNow(true);
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(lines_.has("REZ/Error/Default> CSwcExpGenerator::writeDesign()  the device refused "
                         "the entry ..\\Zigzag.exp"));
}

TEST_F(SewnStitchExport, NothingIsWrittenWithoutAModeOrStitchData) {
  // Three exports that must write nothing: no mode published, a mode with an empty snapshot, and
  // no callbacks. Nothing is deleted in between, so the one check at the end covers all three.
  sewTwoSegments();
  exportNow(false);
  publishMode(1);
  callbacks_.snapshot = {};
  exportNow(false);
  REZ::exportSewnStitches(&multiColor_, &monochrome_, nullptr, false);
  EXPECT_TRUE(written().empty());
}

TEST_F(SewnStitchExport, ATrailingConnectingStitchIsLeftOutOnlyInTheLastPass) {
  struct SCase {
    std::int32_t combinationRepeats;
    TBytes bytes;
  };
  // A sewn (100, 0) (100, 0), then a connecting stitch (0, 100) (0, 100)
  // that is written as jumps where it is written at all.
  const std::array<SCase, 3> cases{{
      {0, {0, 0, 2, 0, 0x80, 0x81}},
      {1, {0, 0, 2, 0, 0x80, 0x81}},
      {2, {0, 0, 0x80, 0x02, 1, 0xFF, 1, 0xFF, 2, 0, 0x80, 0x81}},
  }};
  publishMode(1);
  for (const SCase& c : cases) {
    const REZ::TElementPtr combination = reztest::newCombination();
    combination->setProperty(
        reztest::longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, c.combinationRepeats));
    processor_.combination = combination;
    // Type 44 marks the second pattern as the connecting stitch; the first pattern has no type.
    sew("C:Joined", {{-1, {{1, {{100, 0}, {100, 0}}}}}, {44, {{1, {{0, 100}, {0, 100}}}}}});
    exportNow(false);
    // The same generator serves all three exports, so equal bytes also show that an export does
    // not append to those of the one before.
    EXPECT_EQ(monochrome_.getBytes(), c.bytes) << c.combinationRepeats << " repeats";
  }
}

}  // namespace
}  // namespace swc_exp_generator_test

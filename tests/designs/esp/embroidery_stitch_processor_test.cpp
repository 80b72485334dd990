// The embroidery stitch processor on its task thread: the passes it splits a
// scale into (with the real module), the codes it hands the module and the
// records it keeps, its progress and result on the bus, a request without
// stitch data, a stop, and the low-memory latch.
#include "designs/esp/embroidery_stitch_processor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "recalculation_bus.h"
#include "scripted_module.h"
#include "support/exm_mgr_double.h"
#include "system/sym/manager_slot.h"

namespace embroidery_stitch_processor_test {
namespace {

using Lines = std::vector<std::string>;
using vyxtest::SStitchRecord;

class Processor : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    bus_.start();
    listener_.subscribe(0);
    oxf::VirtualClock::drain();
    ESP::detail::clearOutOfMemoryLatch();
  }
  void TearDown() override {
    listener_.unsubscribe();
    bus_.stop();
    ESP::detail::clearOutOfMemoryLatch();
    capture_.reset();
    ChannelRuntime::TearDown();
  }

  // Runs one processor to its end and answers its final state.
  std::int32_t process(std::int32_t requestId, const MSBI::TEbyStitchDataPtr& data, float scaleX = 1.0f,
                       float scaleY = 1.0f) {
    ESP::TEmbroideryStitchProcessorPtr processor(
        new ESP::CEmbroideryStitchProcessor(requestId, data, scaleX, scaleY, 1.0f, 0.0f));
    processor->start();
    oxf::VirtualClock::drain();
    return processor->getState();
  }
  // The progress and result lines, one per message, in order.
  Lines published() {
    oxf::VirtualClock::drain();
    return listener_.take();
  }
  bool traced(const std::string& text) { return capture_->has(text); }
  // The lines of the source "ESP".
  Lines espLines() {
    Lines lines;
    for (const std::string& line : capture_->lines()) {
      if (line.rfind("ESP/", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRecalculationListener listener_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  vyxtest::CEspInfoTrace info_;
};

// --- passes, with the real module

struct SPassCase {
  float scaleX;
  float scaleY;
  std::vector<std::pair<float, float>> passes;
};

TEST_F(Processor, AScaleRunsInPassesOfAtMostThreePerAxis) {
  const std::array<SPassCase, 4> kCases{{
      {1.0f, 1.0f, {{1.0f, 1.0f}}},
      {7.5f, 2.0f, {{3.0f, 2.0f}, {2.5f, 1.0f}}},
      {9.0f, 9.0f, {{3.0f, 3.0f}, {3.0f, 3.0f}}},
      {3.0f, 0.5f, {{3.0f, 0.5f}}},
  }};
  std::int32_t id = 1;
  for (const SPassCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.scaleX) + " x " + std::to_string(c.scaleY));
    vyxtest::CScriptedModule module(&vyxtest::recordingModule);
    EXPECT_EQ(process(id, vyxtest::makeStitchData(vyxtest::runningStitches(30)), c.scaleX, c.scaleY), 2);
    EXPECT_EQ(module.passes(), c.passes);
    const std::vector<MSBI::TEbyStitchDataPtr> results = listener_.takeResults();
    ASSERT_EQ(results.size(), 1U);
    const std::vector<SStitchRecord> records = vyxtest::recordsOf(results[0]);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), (SStitchRecord{0, 0, 3}));
    int length = 0;
    for (const SStitchRecord& r : records) length += r.dx;
    // 30 stitches of 2 mm, scaled along X, to within one stitch's rounding.
    EXPECT_NEAR(length, 600.0f * c.scaleX, 2.0f * static_cast<float>(records.size()));
    (void)listener_.take();
    ++id;
  }
}

// --- codes

TEST_F(Processor, TheModuleGetsTheCodesOfTheRecordTypesAndAJumpAfterAStopIsStoredAsAJump) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  const std::vector<SStitchRecord> input{{1, 1, 4}, {2, 2, 1}, {3, 3, 1}, {4, 4, 5}, {5, 5, 6},
                                         {6, 6, 7}, {7, 7, 8}, {8, 8, 2}, {-9, -9, 0}, {0, 0, 3}};
  EXPECT_EQ(process(1, vyxtest::makeStitchData(input)), 2);
  EXPECT_EQ(module.codes(), (std::vector<int>{0, 88, 1, 0, 0, 0, 0, 2, 0, 3}));
  const std::vector<MSBI::TEbyStitchDataPtr> results = listener_.takeResults();
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(vyxtest::recordsOf(results[0]),
            (std::vector<SStitchRecord>{{1, 1, 0}, {2, 2, 1}, {3, 3, 1}, {4, 4, 0}, {5, 5, 0},
                                        {6, 6, 0}, {7, 7, 0}, {8, 8, 2}, {-9, -9, 0}, {0, 0, 3}}));
}

TEST_F(Processor, AStopAtTheEndOfOneRequestDoesNotMakeTheFirstJumpOfTheNextOneAJumpAfterAStop) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  EXPECT_EQ(process(1, vyxtest::makeStitchData({{1, 1, 0}, {0, 0, 4}})), 2);
  EXPECT_EQ(process(2, vyxtest::makeStitchData({{2, 2, 1}, {0, 0, 3}})), 2);
  EXPECT_EQ(module.codes(), (std::vector<int>{0, 0, 1, 3}));
}

// --- progress and result

struct SProgressCase {
  int records;
  // The input records read when 10 % is published.
  int readAtTenPercent;
};

TEST_F(Processor, ProgressRisesInTenthsOfTheInputAndOneHundredComesWithTheResult) {
  const std::array<SProgressCase, 2> kCases{{{25, 2}, {100, 1}}};
  std::int32_t id = 1;
  for (const SProgressCase& c : kCases) {
    SCOPED_TRACE(c.records);
    vyxtest::CScriptedModule module(&vyxtest::echoModule);
    capture_->clear();
    // With the end record the input has one more record than stitches.
    EXPECT_EQ(process(id, vyxtest::makeStitchData(vyxtest::runningStitches(c.records - 1))), 2);
    Lines expected{"progress " + std::to_string(id) + " 0"};
    for (int p = 10; p < 100; p += 10) expected.push_back("progress " + std::to_string(id) + " " + std::to_string(p));
    expected.push_back("progress " + std::to_string(id) + " 100");
    expected.push_back("result " + std::to_string(id) + " " + std::to_string(c.records));
    EXPECT_EQ(published(), expected);
    const Lines lines = espLines();
    ASSERT_EQ(lines.size(), 12U);
    EXPECT_EQ(lines[0], "ESP/Info/Default> Publishing recalculation progress - 0 %");
    EXPECT_EQ(lines[1], "ESP/Info/Default> Publishing recalculation progress - 10 %");
    EXPECT_EQ(lines[10], "ESP/Info/Default> Publishing recalculation progress - 100%");
    EXPECT_EQ(lines[11], "ESP/Info/Default> Publishing recalculation result.");
    ++id;
  }
}

TEST_F(Processor, TheFirstRecordPublishesTenPercentWhenTheCountIsAMultipleOfTheStep) {
  struct SCase {
    int records;
    int progressAfterOneRecord;
  };
  for (const SCase c : {SCase{100, 2}, SCase{25, 1}}) {
    SCOPED_TRACE(c.records);
    vyxtest::CScriptedModule module(&vyxtest::gatedModule);
    ESP::TEmbroideryStitchProcessorPtr processor(new ESP::CEmbroideryStitchProcessor(
        7, vyxtest::makeStitchData(vyxtest::runningStitches(c.records - 1)), 1.0f, 1.0f, 1.0f, 0.0f));
    processor->start();
    EXPECT_EQ(published().size(), static_cast<std::size_t>(c.progressAfterOneRecord))
        << "the gated module has read one record";
    module.openGate();
    oxf::VirtualClock::drain();
    EXPECT_EQ(processor->getState(), 2);
    (void)published();
  }
}

TEST_F(Processor, WithoutStitchDataTheResultIsSentAtOnceWithoutAny) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  EXPECT_EQ(process(4, {}), 2);
  EXPECT_EQ(published(), Lines{"result 4 none"});
  EXPECT_TRUE(module.passes().empty());
  EXPECT_TRUE(traced("ESP/Info/Default> Sending Msg: WSP available."));
}

TEST_F(Processor, AnEndRecordOfAnIntermediatePassPublishesNothing) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  EXPECT_EQ(process(3, vyxtest::makeStitchData(vyxtest::runningStitches(9)), 9.0f, 1.0f), 2);
  EXPECT_EQ(module.passes(), (std::vector<std::pair<float, float>>{{3.0f, 1.0f}, {3.0f, 1.0f}}));
  const Lines lines = published();
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[9], "progress 3 90");
  EXPECT_EQ(lines[10], "progress 3 100");
  EXPECT_EQ(lines[11], "result 3 10");
  // The second pass reads what the first wrote: no progress of its own.
  EXPECT_EQ(module.codes().size(), 20U);
}

// --- stop

TEST_F(Processor, AStopWhileTheModuleRunsEndsThePassWithoutAResult) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  ESP::TEmbroideryStitchProcessorPtr processor(new ESP::CEmbroideryStitchProcessor(
      5, vyxtest::makeStitchData(vyxtest::runningStitches(9)), 9.0f, 9.0f, 1.0f, 0.0f));
  processor->start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(processor->getState(), 1);
  processor->requestStop();
  module.openGate();
  oxf::VirtualClock::drain();
  EXPECT_EQ(processor->getState(), 2);
  EXPECT_EQ(module.passes().size(), 1U) << "no pass after the stop";
  EXPECT_TRUE(module.codes().empty()) << "after the stop the input has ended";
  EXPECT_EQ(published(), (Lines{"progress 5 0", "progress 5 10"}));
}

// --- memory

TEST_F(Processor, LowMemoryDropsTheRecordsAndTheResultCarriesNoneForTheRestOfTheRun) {
  vyxtest::CExmMGRDouble exm{[](EXMI::IException&) {}};
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
  exm.setMemoryLow(true);
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  EXPECT_EQ(process(1, vyxtest::makeStitchData(vyxtest::runningStitches(999))), 2);
  EXPECT_FALSE(ESP::detail::isOutOfMemoryLatched()) << "1000 records are not checked";
  EXPECT_EQ(published().back(), "result 1 1000");
  EXPECT_EQ(process(2, vyxtest::makeStitchData(vyxtest::runningStitches(499))), 2);
  EXPECT_FALSE(ESP::detail::isOutOfMemoryLatched()) << "each run counts its records from 0";
  EXPECT_EQ(published().back(), "result 2 500");
  EXPECT_EQ(process(3, vyxtest::makeStitchData(vyxtest::runningStitches(1000))), 2);
  EXPECT_TRUE(ESP::detail::isOutOfMemoryLatched());
  EXPECT_EQ(published().back(), "result 3 none");
  EXPECT_TRUE(traced("ESP/Error/Default> Allocate ESP::StitchCoord failed! Not enough Memory!"));
  EXPECT_TRUE(traced("ESP/Error/Default> Not enough Memory! The recalculation result of request 3 carries no "
                     "stitch data."));
  exm.setMemoryLow(false);
  EXPECT_EQ(process(4, vyxtest::makeStitchData(vyxtest::runningStitches(5))), 2);
  EXPECT_EQ(published().back(), "result 4 none") << "the latch stays set";
  std::size_t latchLines = 0;
  for (const std::string& line : espLines()) {
    latchLines += line.find("Allocate ESP::StitchCoord failed!") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(latchLines, 1U);
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
}

}  // namespace
}  // namespace embroidery_stitch_processor_test

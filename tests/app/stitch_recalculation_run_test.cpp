// The stitch-data recalculation service in the running system, from
// start-up, with a thread configuration that names the subsystem "ESP" and
// the processor's task "WSP": a test sender's request for a design of
// running stitches gets its progress and its result, twice the length at a
// scale of 2 and the very records back at a scale of 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "designs/esp/esp_statics.h"
#include "designs/espi/embroidery_stitch_processor_mgr.h"
#include "designs/esp/recalculation_bus.h"
#include "start_up_run.h"
#include "system/thm/thread_mgr.h"

namespace stitch_recalculation_run_test {
namespace {

using Lines = std::vector<std::string>;
using vyxtest::SStitchRecord;

std::string configurationEntry(const char* owner, const char* priority) {
  return std::string("<e><Key>") + owner + "</Key>\r\n<Value v=\"THM::ConfigurationItem\">\r\n<Priority>" +
         priority +
         " </Priority>\r\n<Shareable>0 </Shareable>\r\n<StackSize>262144 </StackSize>\r\n"
         "<EventQueueSize>100 </EventQueueSize>\r\n</Value>\r\n</e>\r\n";
}

class StitchRecalculationRun : public apptest::StartUpRun {
 protected:
  // The thread configuration is read when the thread manager is made: it is
  // made again over the data root that now holds the file.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    std::filesystem::create_directories(root.path() + "/PC_CARD/AppData");
    root.write("PC_CARD/AppData/ThreadOwnerData.xml",
               "<root>\r\n<ThreadOwnerConfiguration ID=\"1\">\r\n<SubsystemConfiguration>\r\n" +
                   configurationEntry("ESP", "27") + configurationEntry("WSP", "27") +
                   "</SubsystemConfiguration>\r\n</ThreadOwnerConfiguration>\r\n</root>\r\n");
    THM::CThreadMgr::destroyInstance();
    THM::CThreadMgr::create();
  }
  void TearDown() override {
    ESP::traceSource().resetLevel();
    StartUpRun::TearDown();
  }

  // Sends one request from the test and lets the service work.
  Lines recalculate(std::int32_t id, const std::vector<SStitchRecord>& records, float scale) {
    ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchData(id, vyxtest::makeStitchData(records), scale, scale,
                                                          0.0f, 1.0f));
    for (int i = 0; i < 10; ++i) oxf::VirtualClock::advance(10);
    return listener_.take();
  }

  vyxtest::CRecalculationListener listener_;
};

TEST_F(StitchRecalculationRun, ARequestGetsItsProgressAndItsResultFromTheRunningService) {
  runEntry();
  ASSERT_EQ(startedNotices().load(), 1);
  THM::CThreadMgr& threads = THM::CThreadMgr::instance();
  const THM::CConfigurationItem* const task = threads.getConfigurationItem("WSP");
  ASSERT_TRUE(threads.isConfigurationLoaded());
  ASSERT_NE(task, nullptr) << "the processor's task is configured";
  EXPECT_EQ(task->getStackSize(), 262144U);
  ESPI::IEmbroideryStitchProcessorMGR* const esp = ESPI::IEmbroideryStitchProcessorMGR::instance();
  ASSERT_NE(esp, nullptr);
  EXPECT_EQ(esp->getThread()->getPriority(), -1) << "the subsystem runs as configured";
  EXPECT_EQ(esp->getThread()->getStackSize(), 262144U);

  ESP::traceSource().setLevel(TCSI::eTraceInfo);
  listener_.subscribe(0);
  const std::vector<SStitchRecord> design = vyxtest::runningStitches(29);

  Lines expected;
  for (int p = 0; p < 100; p += 10) expected.push_back("progress 1 " + std::to_string(p));
  expected.push_back("progress 1 100");
  const Lines lines = recalculate(1, design, 2.0f);
  ASSERT_EQ(lines.size(), 13U) << "request, ten progress steps, 100 % and the result";
  EXPECT_EQ(lines[0], "request 1");
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - 1), expected);
  EXPECT_EQ(lines.back().rfind("result 1 ", 0), 0U);
  std::vector<MSBI::TEbyStitchDataPtr> results = listener_.takeResults();
  ASSERT_EQ(results.size(), 1U);
  int length = 0;
  for (const SStitchRecord& r : vyxtest::recordsOf(results[0])) length += r.dx;
  EXPECT_NEAR(length, 2 * 29 * 20, 20) << "the path is twice as long";
  EXPECT_TRUE(capture_->has("ESP/Info/Default> Publishing recalculation progress - 10 %"));
  EXPECT_TRUE(capture_->has("ESP/Info/Default> Publishing recalculation progress - 100%"));
  EXPECT_TRUE(capture_->has("ESP/Info/Default> Publishing recalculation result."));

  const Lines same = recalculate(2, design, 1.0f);
  ASSERT_FALSE(same.empty());
  EXPECT_EQ(same.back(), "result 2 " + std::to_string(design.size()));
  results = listener_.takeResults();
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(vyxtest::recordsOf(results[0]), design);
  listener_.unsubscribe();
}

}  // namespace
}  // namespace stitch_recalculation_run_test

// The designs in the hoop in the running system, from start-up: the user
// interface's manager runs the embroidery control, which loads a card's
// design, has the running recalculation service recalculate it at twice
// its size, and draws the result onto the PC card.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "designs/esp/esp_statics.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "eby_control_run.h"
#include "start_up_run.h"
#include "support/string_log.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "designs/hgd/get_hoop.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "support/factory_dir.h"

namespace designs_in_hoop_run_test {
namespace {

using UICEby::CUICEbyControl;

// One layer of ten stitches 2 mm apart along x, then the end.
std::string runningStitches() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += std::string{20, 0};
  return bytes + std::string{'\x80', '\x81'};
}

class DesignsInTheHoopRun : public apptest::StartUpRun {
 protected:
  // The entry makes the design manager and the devices among the core
  // services.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    std::filesystem::create_directories(root.file("EBY_PC_CARD"));
    root.write("EBY_PC_CARD/LINE.EXP", runningStitches());
    UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
  }
  void releaseDataRoot() override {
    if (devices_) SDDWin32::destroyStorageDevices();
    UEPI::IUepMGR::destroyInstance();
  }
  void TearDown() override {
    ESP::traceSource().resetLevel();
    StartUpRun::TearDown();
  }

  bool onControl(const std::function<void(CUICEbyControl&)>& job) { return apptest::onEbyControl(job); }

  bool devices_ = false;
};

TEST_F(DesignsInTheHoopRun, ADesignScaledTwiceIsRecalculatedByTheRunningServiceAndDrawn) {
  SDDWin32::createStorageDevices();
  devices_ = true;
  runEntry();
  ASSERT_EQ(startedNotices().load(), 1);
  ESP::traceSource().setLevel(TCSI::eTraceInfo);

  UICEby::SDesignFacts facts;
  bool loaded = false;
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) { loaded = control.loadDesign("EBY_PC_CARD/LINE.EXP", facts); }))
      << "the user interface's manager runs the control";
  ASSERT_TRUE(loaded);
  EXPECT_EQ(facts.layers, 1);
  EXPECT_EQ(facts.entries, 11);
  EXPECT_EQ(facts.extent.getRight() - facts.extent.getLeft(), 200);

  std::atomic<int> finished{0};
  std::atomic<bool> succeeded{false};
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) {
    UICEby::STransformRequest twice;
    twice.designId = facts.designId;
    twice.scaleX = twice.scaleY = 2.0;
    EXPECT_TRUE(control.transformDesign(twice, [&](bool success) {
      succeeded = success;
      ++finished;
    }));
  }));
  for (int i = 0; i < 200 && finished == 0; ++i) oxf::VirtualClock::advance(10);
  ASSERT_EQ(finished.load(), 1);
  EXPECT_TRUE(succeeded.load());
  EXPECT_TRUE(capture_->has("ESP/Info/Default> Publishing recalculation result."));
  // The recalculation thread's pause after the last design.
  oxf::VirtualClock::advance(500);

  UEPI::CDesignRect extent;
  bool drawn = false;
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) {
    UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
    UEPI::IDesign* const design = manager->getCombinedDesign()->findDesign(facts.designId);
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(design->needsRecalculation());
    extent = design->getExtent(false);
    drawn = control.exportDesigns("PC_CARD/LINE.SVG", UICEby::EExportKind::eSvg, 0);
  }));
  EXPECT_NEAR(extent.getRight() - extent.getLeft(), 400, 20) << "the stitches span twice the length";
  ASSERT_TRUE(drawn);
  const std::string picture = root_->read("PC_CARD/LINE.SVG");
  EXPECT_EQ(picture.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n", 0), 0U);
  EXPECT_NE(picture.find("<polyline points=\"\r\n"), std::string::npos);
}

// The start that the feed is told, heard on the given thread.
class CStartHeard final
    : public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexReceiver {
 public:
  explicit CStartHeard(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread) {}
  void onMessage(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) override {
    index = static_cast<std::int64_t>(message.getStitchIndex());
    x = message.getPositionX();
    y = message.getPositionY();
  }
  std::atomic<std::int64_t> index{-1};
  std::atomic<std::int32_t> x{0};
  std::atomic<std::int32_t> y{0};
};

// A stitch-out without a window, as a script runs it: the sample square
// read from the card through the device catalog, the Grandrim attached, the
// stitch-out and OK: the design feed of the running system holds the
// square's 54 records and follows the layer of the stitch to start with.
TEST_F(DesignsInTheHoopRun, AStitchOutOfTheSquareHandsItsStitchesAndStartToTheRunningFeed) {
  SDDWin32::createStorageDevices();
  devices_ = true;
  std::ifstream square(vyxtest::factoryDir() + "/../tools/examples/square.exp", std::ios::binary);
  root_->write("EBY_PC_CARD/SQUARE.EXP", std::string(std::istreambuf_iterator<char>(square), {}));
  runEntry();
  ASSERT_EQ(startedNotices().load(), 1);
  EBYI::IEbyDesign* const feed = EBYI::IEbyDesign::getInstance();
  ASSERT_NE(feed, nullptr) << "the module's command manager makes the feed";
  // The hoop's geometry read ahead, here: the hoop cache holds its lock
  // while it reads a hoop, which the threads taking turns must not do.
  ASSERT_FALSE(HGD::getHoop(10).isNull());

  bool loaded = false;
  std::unique_ptr<CStartHeard> start;
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) {
    start = std::make_unique<CStartHeard>(control.getReactiveThread());
    UICEby::SDesignFacts facts;
    loaded = control.loadDesign("EBY_PC_CARD/SQUARE.EXP", facts);
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender hoop;
    (void)hoop.send(10, 1, 0, 0, true, true);
  }));
  ASSERT_TRUE(loaded);
  UICEby::SEbyControlStatus status;
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) {
    EXPECT_TRUE(control.input(UICEby::EEbyInput::eStitchOut));
    EXPECT_TRUE(control.skipStitches(45));
    EXPECT_TRUE(control.input(UICEby::EEbyInput::eOK));
    status = control.getStatus();
  }));
  EXPECT_EQ(std::string(UICEby::nameOf(status.state)), "readyToStart");
  EXPECT_EQ(status.page, 11);
  for (int i = 0; i < 10; ++i) oxf::VirtualClock::advance(10);
  EXPECT_EQ(feed->getStitchCount(), 54u);
  EXPECT_EQ(start->index.load(), 45) << "the start index the feed was told";
  EXPECT_EQ(start->x.load(), 240);
  EXPECT_EQ(start->y.load(), 200);
  const MSGI::TMessageRef<EBYI::CMsgEBYRunningIsAllowed> allowed = EBYI::CMsgEBYRunningIsAllowed::getLastMessage();
  ASSERT_FALSE(allowed.isNull());
  EXPECT_TRUE(allowed->getIsAllowed());
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { start.reset(); }));
}

// Notes the combined progress and the end, on the recalculation thread.
class CProgressLog final : public UEPI::IUepProgressCB {
 public:
  void onProgress(std::int32_t percent) override { log_.add("progress " + std::to_string(percent)); }
  void onFinished(bool success) override { log_.add(success ? "finished true" : "finished false"); }
  std::vector<std::string> lines() { return log_.entries(); }

 private:
  vyxtest::CStringLog log_;
};

TEST_F(DesignsInTheHoopRun, ThreeDesignsGoToTheRunningServiceInOneRequestWithOneProgressOverAll) {
  SDDWin32::createStorageDevices();
  devices_ = true;
  runEntry();
  ASSERT_EQ(startedNotices().load(), 1);
  vyxtest::CRecalculationListener listener;
  listener.subscribe(0);

  CProgressLog progress;
  ASSERT_TRUE(onControl([&](CUICEbyControl& control) {
    UICEby::SDesignFacts facts;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(control.loadDesign("EBY_PC_CARD/LINE.EXP", facts));
    UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
    UEPI::CDesignTransformation twice;
    twice.scale(2.0, 2.0);
    combined->transform(twice);
    EXPECT_NE(combined->recalculateStitchData(&progress), nullptr);
  }));
  for (int i = 0; i < 300; ++i) {
    const std::vector<std::string> lines = progress.lines();
    if (!lines.empty() && lines.back().rfind("finished", 0) == 0) break;
    oxf::VirtualClock::advance(10);
  }
  oxf::VirtualClock::advance(500);
  const std::vector<std::string> lines = progress.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "finished true");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "finished true"), 1);
  // Half of the first design is a sixth of the whole; half of the second,
  // in single precision, stays below a half.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "progress 16"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "progress 49"), lines.end());
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end() - 1, [](const std::string& a, const std::string& b) {
    return std::stoi(a.substr(9)) < std::stoi(b.substr(9));
  })) << "the progress only grows";
  std::vector<std::string> requests;
  for (const std::string& line : listener.take()) {
    if (line.rfind("request", 0) == 0) requests.push_back(line);
  }
  ASSERT_EQ(requests.size(), 1U) << "one bus message for the three";
  EXPECT_EQ(std::count(requests[0].begin(), requests[0].end(), ' '), 3) << requests[0];
  listener.unsubscribe();
}

}  // namespace
}  // namespace designs_in_hoop_run_test

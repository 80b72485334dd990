// The sewing screen builds a combination in the running program: the whole
// start-up into Sewing on the installed factory data, whose first practical
// pattern the sewing screen loads, the sewing sub-application's pattern
// control switched to combination mode, and two
// practical patterns touched in its stitch catalog. Each touch reaches the
// real sewing controller as an insertion, and the control waits for the
// snapshot the controller answers with before it takes the next touch.
#include <gtest/gtest.h>

#include <string>

#include "core/msbi/msg_bus_mgr.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing_screens.h"
#include "start_up_run.h"
#include "support/msg_bus_runtime.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/sub_app_sewing.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/sewing/uicsew/sew_control.h"

namespace {

using oxf::VirtualClock;
using State = UICSew::CUICSewControl::EState;

class SewingScreenCombination : public apptest::StartUpRun {
 protected:
  void adjustDataRoot(vyxtest::CDataRoot& root) override { apptest::turnSnapshotsOn(root); }
  void TearDown() override {
    window_.reset();
    StartUpRun::TearDown();
  }

  UICSew::CUICSewControl* control() {
    auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
    if (mainApp == nullptr || mainApp->getSubAppSewing() == nullptr) return nullptr;
    return mainApp->getSubAppSewing()->getSewControl();
  }
  // Runs the job on the window thread and lets the process come to rest.
  void onWindowThread(std::function<void()> job) {
    if (!window_) window_ = std::make_unique<vyxtest::CRunner>(UUII::IUUIMGR::instance()->getWinThread());
    window_->run(std::move(job));
  }
  // Touches the stitch catalog's listed entry of the name.
  void touch(UICSew::CUICSewControl* sew, const std::string& name) {
    onWindowThread([&] {
      UICUtil::CUIStorageDeviceCatalog* catalog = sew->getStitchCatalog();
      const std::int32_t at = catalog->indexOfName(name);
      ASSERT_GE(at, 0) << name;
      catalog->setValue(static_cast<float>(at));
    });
  }
  // Lets the snapshot periods pass.
  static void letPeriodsPass(int periods) {
    for (int period = 0; period < periods; ++period) VirtualClock::advance(333);
  }

  std::unique_ptr<vyxtest::CRunner> window_;
};

// The number of patterns of the last snapshot on the bus, -1 without one.
std::int32_t patternsShown(vyxtest::CSnapshotListener& screens) {
  const auto snapshots = screens.snapshots();
  if (snapshots.empty() || snapshots.back().combination.isNull()) return -1;
  return snapshots.back().combination->getPatternCount();
}

TEST_F(SewingScreenCombination, TwoTouchedPatternsBuildACombinationOfTwo) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  UICSew::CUICSewControl* const sew = control();
  ASSERT_NE(sew, nullptr);
  vyxtest::CSnapshotListener screens("sewing screens");
  screens.subscribe(0);

  // Shown with its run mode, the screen loaded the first practical pattern
  // as the single pattern.
  onWindowThread([&] {
    EXPECT_EQ(sew->getCategory(), 1);
    EXPECT_STREQ(sew->getStitchCatalog()->getDeviceName(), "Practical");
  });
  bool loaded = false;
  vyxtest::CRunner(SWCI::getSewingControllerThread()).run([&loaded] {
    loaded = !USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->isCombinationEmpty();
  });
  ASSERT_TRUE(loaded);

  // The screen's combination button asks for the mode; the processor
  // publishes it and the control follows.
  vyxtest::CRunner screen(UUII::IUUIMGR::instance()->getWinThread());
  ASSERT_TRUE(apptest::enterCombinationMode(screen));
  letPeriodsPass(2);
  ASSERT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  // The mode starts an empty combination.
  const std::int32_t before = patternsShown(screens);
  ASSERT_EQ(before, 0);

  const char* const touched[] = {"Practical.zip|2.xml", "Practical.zip|3.xml"};
  std::int32_t expected = before;
  for (const char* name : touched) {
    SCOPED_TRACE(name);
    touch(sew, name);
    EXPECT_TRUE(sew->isCombinationModified());
    // The controller's snapshot ends the wait before its 800 ms.
    letPeriodsPass(2);
    EXPECT_EQ(sew->getState(), State::eSelectOrRemovePattern);
    EXPECT_EQ(patternsShown(screens), ++expected);
  }
  EXPECT_EQ(patternsShown(screens), before + 2);

  screens.unsubscribe();
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

}  // namespace

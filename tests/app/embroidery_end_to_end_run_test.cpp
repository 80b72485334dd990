// The machine embroiders, end to end on virtual time: the whole start-up
// series on the installed factory data with the embroidery module attached
// on the simulated network, the screen window on the headless screen, and a
// user at the screen: the memory stick's tab and the sample square's tile
// on the design selection, the knobs that move the square in the hoop, the
// stitch-out and its OK. What the screen shows is read from the embroidery
// control's status (the page) and from the design manager and the design
// feed (what was loaded and handed on and where the design lies).
//
// The module's hoop check and the stitching itself are scripts that the
// factory data still leaves empty: the hoop's status is sent here as the
// check would tell it, and the run ends in order at the start prompt.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/application_main.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/design_rect.h"
#include "designs/uepi/uep_mgr.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "eby_control_run.h"
#include "knob_hand.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "reference_screen.h"
#include "sewing_screen_run.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/factory_dir.h"
#include "support/own_process.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace {

using UICEby::CUICEbyControl;

VYX_NEEDS_OWN_PROCESS("EmbroideryEndToEnd.*",
                      "the script commands are registered once in a process, which the other runs go without");

class EmbroideryEndToEnd : public apptest::CSewingScreenRun {
 protected:
  // The module's connection check is a script: its commands are known to
  // the script factory, as the entry registers them.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      VYX::registerCommandClasses();
      return true;
    }();
    (void)registered;
  }
  // The factory network attaches the module (the start-up run takes it
  // off); the sample square on the memory stick; the design manager and the
  // storage devices, as the entry makes them among the core services.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    CSewingScreenRun::adjustDataRoot(root);
    setInitialValue(root, "EmbroideryModule_In", "1.0");
    std::filesystem::create_directories(root.file("EBY_PC_CARD"));
    for (const char* ending : {".exp", ".inf"}) {
      std::ifstream in(vyxtest::factoryDir() + "/../tools/examples/square" + ending, std::ios::binary);
      ASSERT_TRUE(in) << "square" << ending;
      root.write(std::string("EBY_PC_CARD/SQUARE") + (ending == std::string(".exp") ? ".EXP" : ".INF"),
                 std::string(std::istreambuf_iterator<char>(in), {}));
    }
    UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
  }
  // The value an input item of the stored network starts with.
  static void setInitialValue(vyxtest::CDataRoot& root, const std::string& key, const std::string& value) {
    const std::string network = root.read("PFE/Network1.xml");
    const std::string tag = "<Value>";
    const std::size_t item = network.find("<Key>" + key + "</Key>");
    ASSERT_NE(item, std::string::npos) << key;
    const std::size_t initial = network.find("<Key>InitialValue</Key>", item);
    ASSERT_NE(initial, std::string::npos) << key;
    const std::size_t from = network.find(tag, network.find("<Type>Float</Type>", initial)) + tag.size();
    const std::size_t to = network.find("</Value>", from);
    root.write("PFE/Network1.xml", network.substr(0, from) + value + network.substr(to));
  }
  void releaseDataRoot() override {
    if (devices_) SDDWin32::destroyStorageDevices();
    UEPI::IUepMGR::destroyInstance();
  }
  // Up to the design selection of the started machine: the storage devices
  // join the device manager the run built, as the entry's do.
  void startAtTheDesignSelection() {
    SDDWin32::createStorageDevices();
    devices_ = true;
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Embroidery *********"));
    ASSERT_TRUE(awaitPage(0)) << "the design selection";
  }

  void TearDown() override {
    knobs_.reset();
    CSewingScreenRun::TearDown();
  }
  // The sewer's hand off the knobs before the system ends.
  void expectAnOrderlyEnd() {
    knobs_.reset();
    CSewingScreenRun::expectAnOrderlyEnd();
  }
  // The sewer's hand on the panel's knobs, put there at the first turn;
  // the turn has moved what the knob moves once the burst has settled.
  void turnKnob(int knob, int ticks) {
    if (!knobs_) knobs_ = std::make_unique<apptest::CKnobHand>();
    knobs_->turn(knob, ticks);
    oxf::VirtualClock::advance(200);
  }

  bool onControl(const std::function<void(CUICEbyControl&)>& job) { return apptest::onEbyControl(job); }
  // The page the control shows; -1 when the control does not answer.
  int page() {
    int shown = -1;
    EXPECT_TRUE(onControl([&](CUICEbyControl& control) { shown = control.getStatus().page; }));
    return shown;
  }
  // Lets virtual time pass until the control shows the page (at most 5 s).
  bool awaitPage(int wanted) {
    for (int i = 0; i < 50; ++i) {
      if (page() == wanted) return true;
      oxf::VirtualClock::advance(100);
    }
    return false;
  }

  // The points touched: the stick's tab and the first tile of the design
  // selection, the stitch-out of the design edit page, the OK of the
  // stitch-out page (the same place).
  static constexpr peg::PegPoint kStickTab{158, 30};
  static constexpr peg::PegPoint kFirstTile{55, 113};
  static constexpr peg::PegPoint kStitchOut{452, 235};
  static constexpr peg::PegPoint kOK{450, 235};

  bool devices_ = false;
  std::unique_ptr<apptest::CKnobHand> knobs_;
};

// The design manager's designs, counted, and the last one's stop layers and
// stitch entries (the control's thread).
struct SHeldDesigns {
  int designs = 0;
  std::int32_t layers = 0;
  std::int32_t entries = 0;
};
SHeldDesigns heldDesigns() {
  SHeldDesigns held;
  UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
  for (UEPI::IDesign* design = combined->getDesignAt(0); design != nullptr;
       design = combined->getDesignAt(static_cast<std::int16_t>(held.designs))) {
    ++held.designs;
    held.layers = design->getStopLayerIterator().get()->getCount();
    held.entries = design->getStitchIterator().get()->getCount();
  }
  return held;
}

// Where the design manager's first design lies in the hoop: its extent in
// 0.1 mm, y growing upwards (the control's thread).
UEPI::CDesignRect extentOfTheFirstDesign() {
  UEPI::IDesign* const design = UEPI::IUepMGR::getInstance()->getCombinedDesign()->getDesignAt(0);
  return design != nullptr ? design->getExtent(false) : UEPI::CDesignRect();
}

// On the edit page's overview knob 1 moves the design across and knob 2 up
// and down, 10 mm (100 in 0.1 mm) a rotation.
constexpr int kMovedPerRotation = 100;
constexpr int movedBy(int ticks) {
  return ticks * kMovedPerRotation / MIEI::CMsgMIEEncoderValueChanged::kTicksPerRotation;
}

TEST_F(EmbroideryEndToEnd, TheSquareChosenFromTheStickGoesToTheFeedAtTheStartPrompt) {
  startAtTheDesignSelection();
  touch(kStickTab);
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p00.png");
  touch(kFirstTile);
  ASSERT_TRUE(awaitPage(6)) << "the design edit page";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p06.png");
  SHeldDesigns held;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { held = heldDesigns(); }));
  EXPECT_EQ(held.designs, 1);
  EXPECT_EQ(held.layers, 2);
  EXPECT_EQ(held.entries, 54);

  // Knob 1 a quarter of a rotation on, knob 2 half a rotation on: the
  // square goes 2.5 mm to the right and 5 mm up in the hoop, where it still
  // fits.
  UEPI::CDesignRect before;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { before = extentOfTheFirstDesign(); }));
  ASSERT_FALSE(before.isEmpty());
  constexpr int kAcross = 24;
  constexpr int kUp = 48;
  turnKnob(1, kAcross);
  turnKnob(2, kUp);
  UEPI::CDesignRect after;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { after = extentOfTheFirstDesign(); }));
  EXPECT_EQ(after.getLeft(), before.getLeft() + movedBy(kAcross));
  EXPECT_EQ(after.getRight(), before.getRight() + movedBy(kAcross));
  EXPECT_EQ(after.getTop(), before.getTop() + movedBy(kUp));
  EXPECT_EQ(after.getBottom(), before.getBottom() + movedBy(kUp));
  EXPECT_EQ(page(), 6) << "the knobs move the design on the page";

  // The large hoop put on, as the module's hoop check would tell it.
  ASSERT_TRUE(onControl([](CUICEbyControl&) {
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender hoop;
    (void)hoop.send(10, 1, 0, 0, true, true);
  }));
  touch(kStitchOut);
  ASSERT_TRUE(awaitPage(7)) << "the stitch-out page";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p07.png");
  EBYI::IEbyDesign* const feed = EBYI::IEbyDesign::getInstance();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->getStitchCount(), 0u) << "nothing handed on before the OK";
  touch(kOK);
  EXPECT_TRUE(awaitPage(11)) << "the start prompt";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p11.png");
  EXPECT_EQ(feed->getStitchCount(), 54u);
  const MSGI::TMessageRef<EBYI::CMsgEBYRunningIsAllowed> allowed = EBYI::CMsgEBYRunningIsAllowed::getLastMessage();
  ASSERT_FALSE(allowed.isNull());
  EXPECT_TRUE(allowed->getIsAllowed());

  expectAnOrderlyEnd();
}

// Without a hoop on the module the stitch-out shows the hoop's notice, and
// nothing reaches the feed.
TEST_F(EmbroideryEndToEnd, WithoutAHoopTheStitchOutShowsTheNoticeAndHandsNothingOn) {
  startAtTheDesignSelection();
  touch(kStickTab);
  touch(kFirstTile);
  ASSERT_TRUE(awaitPage(6)) << "the design edit page";
  touch(kStitchOut);
  EXPECT_TRUE(awaitPage(9)) << "the notice that no hoop is on";
  EBYI::IEbyDesign* const feed = EBYI::IEbyDesign::getInstance();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->getStitchCount(), 0u);
}

}  // namespace

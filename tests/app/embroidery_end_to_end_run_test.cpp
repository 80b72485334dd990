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

#include <cstdint>

#include "designs/uepi/design_rect.h"
#include "designs/uepi/uep_mgr.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery_screen_run.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "reference_screen.h"
#include "support/own_process.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace {

using UICEby::CUICEbyControl;

VYX_NEEDS_OWN_PROCESS("EmbroideryEndToEnd.*",
                      "the script commands are registered once in a process, which the other runs go without");

class EmbroideryEndToEnd : public apptest::CEmbroideryScreenRun {
 protected:
  static void SetUpTestSuite() { registerScriptCommands(); }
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
  ASSERT_TRUE(putOnTheLargeHoop());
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

// The thread tension page over the embroidery sub-application, reached from
// the stitch-out page's tension button, with the tension's owner answering
// its change requests as the machine's parameter set does: the picture by
// the tension's distance from its default, both knobs in steps of 0.025
// carrying the rest of a turn, the up button at the maximum, the debug
// panel of the debug mode only, the callout's reset, the knobs given back
// on leaving, and the screens against their reviewed pictures.
#include "ui/windows/embroidery/thread_tension_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter_set.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace thread_tension_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

// The tension from 0 to 0.8 about its default 0.4; the setup offset about 0.
constexpr float kDefault = 0.4f;
constexpr float kLowest = 0.0f;
constexpr float kHighest = 0.8f;

// The rows of the page, in the order of creation.
enum ETensionRow : std::size_t {
  eDebugRow,
  eEscapeRow,
  eKnobRow,
  eUpRow,
  eDownRow,
  ePicturesRow,
  eOffsetRow,
  eScaleRow,
  eCalloutRow,
};

class EbyThreadTension : public ebywindowtest::EbyStitchOut {
 protected:
  void beforeBuild() override {
    onWindow([&] {
      PARI::CRwParamSet set;
      set.add(PARI::TParameterPtr(parameter(PARI::EBY_THREAD_TENSION, kDefault, kDefault, kLowest, kHighest)));
      set.add(PARI::TParameterPtr(parameter(PARI::EBY_THREAD_TENSION_OFFSET, 0.0f, 0.0f, -0.5f, 0.5f)));
      owner_ = std::make_unique<PARI::CPublicParamSetPacker>(set);
    });
  }
  void SetUp() override {
    EbyStitchOut::SetUp();
    touch(389, 30);
    ASSERT_EQ(state(), "threadTension");
    settle();
  }
  void beforeKnobsGo() override { owner_.reset(); }
  static PARI::CParameter* parameter(std::int32_t id, float value, float fallback, float low, float high) {
    auto* made = new PARI::CParameter(id, new PARI::CVariant(fallback), new PARI::CVariant(low),
                                      new PARI::CVariant(high));
    made->setTempFloat(value);
    return made;
  }
  // As a change request answered by the owner.
  void set(std::int32_t id, float value) {
    onWindow([&] {
      owner_->applyChangeRequest(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
    settle();
  }
  float tension() {
    float value = -1.0f;
    onWindow([&] { value = win_->getParameter(PARI::EBY_THREAD_TENSION)->getValue(); });
    return value;
  }
  UIF::CUIFWidget* pageRow(std::size_t which) {
    const std::vector<peg::PegThing*> children = kitChildren(shownCardOf(mainDeck()));
    return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
  }
  // A knob's movement as the encoder hands it to its top binding.
  void turn(int knob, float amount) {
    onWindow([&] { knobs_->encoders[static_cast<std::size_t>(knob - 1)]->getTopAction()->apply(amount); });
    settle();
  }

  std::unique_ptr<PARI::CPublicParamSetPacker> owner_;
};

TEST_F(EbyThreadTension, ThePictureIsTheTensionsDistanceFromItsDefaultInEightSteps) {
  struct SCase {
    float tension;
    int card;
  };
  // Card trunc(7 x (p + 100) / 200) of the distance p in per cent.
  for (const SCase& c : std::vector<SCase>{{kDefault, 3}, {kLowest, 0}, {kHighest, 7}, {0.6f, 5}, {0.2f, 1}}) {
    SCOPED_TRACE(c.tension);
    set(PARI::EBY_THREAD_TENSION, c.tension);
    onWindow([&] {
      auto* pictures = dynamic_cast<UIF::CUIFCardDeck*>(pageRow(ePicturesRow));
      ASSERT_NE(pictures, nullptr);
      EXPECT_EQ(shownCardOf(pictures), cardOf(pictures, static_cast<std::size_t>(c.card))) << c.tension;
    });
  }
}

TEST_F(EbyThreadTension, BothKnobsChangeTheTensionInStepsOf25ThousandthsCarryingTheRest) {
  onWindow([&] {
    EXPECT_EQ(bindings(1), 2u);
    EXPECT_EQ(bindings(2), 2u);
  });
  for (const int knob : {1, 2}) {
    SCOPED_TRACE(knob);
    const float before = tension();
    turn(knob, 0.01f);
    EXPECT_FLOAT_EQ(tension(), before) << "less than half a step";
    turn(knob, 0.01f);
    EXPECT_NEAR(tension(), before + 0.025f, 1e-5f) << "the rest carried into the next movement";
    turn(knob, 0.01f);
    EXPECT_NEAR(tension(), before + 0.025f, 1e-5f);
  }
}

TEST_F(EbyThreadTension, TheUpButtonStopsAtTheMaximumAndRepeatsWhileHeld) {
  set(PARI::EBY_THREAD_TENSION, 0.7f);
  hold(395, 64, 17);
  EXPECT_NEAR(tension(), 0.775f, 1e-5f) << "one step at the press and one every 8 ticks held";
  set(PARI::EBY_THREAD_TENSION, kHighest);
  touch(395, 64);
  EXPECT_FLOAT_EQ(tension(), kHighest);
  touch(395, 207);
  EXPECT_NEAR(tension(), kHighest - 0.025f, 1e-5f) << "the down button";
}

TEST_F(EbyThreadTension, TheDebugPanelShowsOnlyInTheDebugMode) {
  const auto shown = [this] {
    bool visible = false;
    onWindow([&] { visible = pageRow(eDebugRow)->isVisible(); });
    return visible;
  };
  EXPECT_FALSE(shown());
  publish(PARI::VYX_WELCOME_TEXT, std::string("FLINT"));
  EXPECT_TRUE(shown());
  publish(PARI::VYX_WELCOME_TEXT, std::string("Hello"));
  EXPECT_FALSE(shown());
}

TEST_F(EbyThreadTension, TheCalloutShowsTheTensionAndItsTouchRestoresTheDefault) {
  set(PARI::EBY_THREAD_TENSION, 0.6f);
  // The callout rides along the scale: its reset button at its left.
  peg::PegRect callout;
  std::string shown;
  onWindow([&] {
    callout = pageRow(eCalloutRow)->real();
    auto* reset = dynamic_cast<UIF::CUIFWidget*>(kitChildren(pageRow(eCalloutRow)).at(0));
    shown = reset->getModel()->getTextProvider()->getText();
  });
  EXPECT_EQ(shown, "6.0") << "the tension as the adapter writes it";
  touch(callout.left + 36, callout.top + 31);
  EXPECT_FLOAT_EQ(tension(), kDefault);
  onWindow([&] {
    auto* offset = dynamic_cast<UIF::CUIFCardDeck*>(pageRow(eOffsetRow));
    EXPECT_EQ(shownCardOf(offset), nullptr) << "no offset: its empty card";
  });
}

TEST_F(EbyThreadTension, LeavingThePageGivesBothKnobsBackAndComingBackTakesThemAgain) {
  touch(28, 134);
  EXPECT_EQ(state(), "stitchStopped");
  onWindow([&] {
    EXPECT_EQ(bindings(1), 1u);
    EXPECT_EQ(bindings(2), 1u);
  });
  touch(389, 30);
  onWindow([&] {
    EXPECT_EQ(bindings(1), 2u);
    EXPECT_EQ(bindings(2), 2u);
  });
  onWindow([&] { win_->getModelSetupActive()->setValue(1.0f); });
  settle();
  onWindow([&] {
    EXPECT_EQ(bindings(1), 1u) << "the setup cover";
    EXPECT_EQ(bindings(2), 1u);
  });
}

// The default, the lowest and the highest tension, and an offset set.
TEST_F(EbyThreadTension, TheScreensLookAsReviewed) {
  EXPECT_TRUE(screenMatches("emb_p18.png"));
  set(PARI::EBY_THREAD_TENSION, kLowest);
  EXPECT_TRUE(screenMatches("emb_p18_min.png"));
  set(PARI::EBY_THREAD_TENSION, kHighest);
  EXPECT_TRUE(screenMatches("emb_p18_max.png"));
  set(PARI::EBY_THREAD_TENSION, kDefault);
  set(PARI::EBY_THREAD_TENSION_OFFSET, 0.1f);
  EXPECT_TRUE(screenMatches("emb_p18_offset.png"));
}

}  // namespace
}  // namespace thread_tension_page_test

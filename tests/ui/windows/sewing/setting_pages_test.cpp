// The sewing window's setting pages over a sewing sub-application on the
// screen thread, each opened by setting the page deck's model: the stitch
// width page's slider by width class and its callout, the arrows of the
// width, length, density and elongation pages, their reset buttons and drag
// strips, the knobs each page maps beneath the left panel's, the controls
// that go back to the main sewing page, the callouts' bodies off the
// default and the vertical callouts along their bars, the needle and stitch
// plate lists (a row sends its name, ten needles in two pages, a name
// without a picture, the alerted icon, selection type 5), the presser foot
// alternatives, the feed dog icon and the elongation's step and percentage.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"
#include "ui/windows/sewing/setting_pages.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace setting_pages_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingPages;
using sewingtest::backgroundOf;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::namesParameter;
using sewingtest::sewingLookOf;
using sewingtest::shownCard;
using sewingtest::stringParameter;

using UICMirel1::sewing::ELook;

class SettingPages : public SewingPages {};

// The width class picks the slider; the callout rides on the bar of either
// slider, centred over the width's place along it, also when the width has
// a value only after the page showed (the callout was hidden by its model
// and placed at the size it then gets back).
TEST_F(SettingPages, TheWidthSliderIsTheWidthClasssAndEitherOfItsBarsMovesTheCallout) {
  struct SCase {
    float footRange;
    int card;
    // The callout's left edge on the page, -1: where it was before the
    // width changed.
    int calloutX;
  };
  // The width 0.25 x 12 = 3 mm; the bar starts at 270 and spans 159.
  constexpr std::array<SCase, 3> cases{{
      {5.0f, 0, static_cast<int>(270 + 159 * 3.0 / 5.5 - 43)},
      {9.0f, 1, static_cast<int>(270 + 159 * 3.0 / 9.0 - 43)},
      {12.0f, -1, -1},
  }};
  publishNarrowSinglePattern();
  build();
  ui_->run([&] { show(UICMirel1::sewing::kStitchWidthPage); });
  int lastX = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.footRange);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, c.footRange);
    publishFloat(PARI::SEW_SCALE_X, 0.25f, 0.5f, 0.0f, 1.0f);
    ui_->run([&] { lastX = at(10, {4})->real().left; });
    // Without a slider no bar moves the callout.
    if (c.card < 0) publishFloat(PARI::SEW_SCALE_X, 0.75f, 0.5f, 0.0f, 1.0f);
    ui_->run([&] {
      auto* sliders = dynamic_cast<CUIFCardDeck*>(at(10, {3}));
      ASSERT_NE(sliders, nullptr);
      EXPECT_EQ(shownCard(sliders), c.card);
      CUIFWidget* callout = at(10, {4});
      ASSERT_NE(callout, nullptr);
      const int x = callout->real().left;
      EXPECT_NEAR(x, c.calloutX < 0 ? lastX : c.calloutX, 1);
      // The width it shows moves with it.
      EXPECT_EQ(at(10, {4, 0})->real().left, x + 13);
    });
  }
}

// An arrow of a page, the parameter it steps and what it finds.
struct SArrowCase {
  const char* what;
  std::int32_t card;
  std::array<std::size_t, 2> path;
  std::size_t depth;
  std::int32_t id;
  float value;
  float fallback;
  float low;
  float high;
  bool enabled;
  // The value requested by a click; NAN: none expected to be checked.
  float sent;
};

TEST_F(SettingPages, TheArrowsStepTheirParameterWithinItsRangeAndAreDisabledAtTheEndsAndWhileLocked) {
  constexpr float kNone = NAN;
  const std::array<SArrowCase, 22> cases{{
      {"width minus", 10, {5, 0}, 1, PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f, true, 0.49f},
      {"width plus", 10, {6, 0}, 1, PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f, true, 0.51f},
      {"width plus at the maximum", 10, {6, 0}, 1, PARI::SEW_SCALE_X, 1.0f, 0.4f, 0.0f, 1.0f, false, kNone},
      {"width minus at zero", 10, {5, 0}, 1, PARI::SEW_SCALE_X, 0.0f, 0.4f, 0.0f, 1.0f, false, kNone},
      {"width minus while locked", 10, {5, 0}, 1, PARI::SEW_SCALE_X, 0.4f, 0.4f, 0.4f, 0.4f, false, kNone},
      {"width plus while locked", 10, {6, 0}, 1, PARI::SEW_SCALE_X, 0.4f, 0.4f, 0.4f, 0.4f, false, kNone},
      {"length up from 0.995", 11, {5, 0}, 1, PARI::SEW_SCALE_Y, 0.995f, 0.4f, 0.0f, 1.0f, true, 1.0f},
      {"length down", 11, {3, 0}, 1, PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f, true, 0.49f},
      {"length down while locked", 11, {3, 0}, 1, PARI::SEW_SCALE_Y, 0.4f, 0.4f, 0.4f, 0.4f, false, kNone},
      {"density up", 19, {2, 1}, 2, PARI::SEW_STITCH_DENSITY, 0.4f, 0.4f, 0.2f, 1.0f, true, 0.45f},
      {"density down", 19, {2, 0}, 2, PARI::SEW_STITCH_DENSITY, 0.4f, 0.4f, 0.2f, 1.0f, true, 0.35f},
      {"density up at the maximum", 19, {2, 1}, 2, PARI::SEW_STITCH_DENSITY, 1.0f, 0.4f, 0.2f, 1.0f, false, kNone},
      {"elongation up", 19, {3, 1}, 2, PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0f, 1.0f, 1.0f, 3.0f, true, 1.01f},
      {"elongation down at the minimum", 19, {3, 0}, 2, PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0f, 1.0f, 1.0f, 3.0f,
       false, kNone},
      {"offset left", 4, {0, 0}, 1, PARI::SEW_OFFSET_X, 0.0f, 0.0f, -2.0f, 2.0f, true, -0.2f},
      {"offset right", 4, {1, 0}, 1, PARI::SEW_OFFSET_X, 0.0f, 0.0f, -2.0f, 2.0f, true, 0.2f},
      {"offset left at the minimum", 4, {0, 0}, 1, PARI::SEW_OFFSET_X, -2.0f, 0.0f, -2.0f, 2.0f, false, kNone},
      {"tension up", 5, {1, 4}, 2, PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f, true, 0.425f},
      {"tension down", 5, {1, 5}, 2, PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f, true, 0.375f},
      {"tension up at the maximum", 5, {1, 4}, 2, PARI::SEW_THREAD_TENSION, 0.9f, 0.4f, 0.0f, 0.9f, false, kNone},
      {"cutting width plus", 9, {3, 0}, 1, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 2.0f, 0.0f, 5.0f, true, 2.1f},
      {"cutting width minus", 9, {4, 0}, 1, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 2.0f, 0.0f, 5.0f, true, 1.9f},
  }};
  publishNarrowSinglePattern();
  build();
  for (const SArrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishFloat(c.id, c.value, c.fallback, c.low, c.high);
    ui_->run([&] { show(c.card); });
    UIF::CUIFClickable* arrow = nullptr;
    ui_->run([&] {
      arrow = c.depth == 1 ? control(c.card, {c.path[0]}) : control(c.card, {c.path[0], c.path[1]});
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->isEnabled(), c.enabled);
    });
    if (arrow == nullptr || std::isnan(c.sent)) continue;
    const std::vector<float> sent = floatsOf(requestsOf(c.id, [&] { arrow->click(); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], c.sent, 1e-5f);
  }
}

// The reset buttons: disabled at the default, and off it a touch asks for
// the default.
TEST_F(SettingPages, AResetButtonAsksForTheDefaultOnlyOffIt) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::vector<std::size_t> path;
    std::int32_t id;
    float fallback;
    float low;
    float high;
  };
  const std::array<SCase, 8> cases{{
      {"the width's callout", 10, {4, 1}, PARI::SEW_SCALE_X, 0.4f, 0.0f, 1.0f},
      {"the length's callout", 11, {8, 0, 1}, PARI::SEW_SCALE_Y, 0.4f, 0.0f, 1.0f},
      {"the density", 19, {2, 2}, PARI::SEW_STITCH_DENSITY, 0.4f, 0.2f, 1.0f},
      {"the elongation", 19, {3, 2}, PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0f, 1.0f, 3.0f},
      {"the offset's callout", 4, {5, 1}, PARI::SEW_OFFSET_X, 0.0f, -2.0f, 2.0f},
      {"the tension's callout", 5, {1, 3, 2}, PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 0.9f},
      {"the cutting space width", 9, {6}, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 0.0f, 5.0f},
      {"the balance", 12, {0}, PARI::SEW_BALANCE_Y, 0.0f, -1.0f, 1.0f},
  }};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    for (const bool off : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (off ? " off its default" : " at its default"));
      publishFloat(c.id, off ? c.fallback + 0.1f : c.fallback, c.fallback, c.low, c.high);
      UIF::CUIFClickable* reset = nullptr;
      ui_->run([&] {
        show(c.card);
        peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
        for (const std::size_t i : c.path) thing = childrenOf(thing).at(i);
        reset = dynamic_cast<UIF::CUIFClickable*>(thing);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->isEnabled(), off);
      });
      if (reset == nullptr || !off) continue;
      const std::vector<float> sent = floatsOf(requestsOf(c.id, [&] { reset->click(); }));
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_FLOAT_EQ(sent[0], c.fallback);
    }
  }
}

// A press on a drag strip sets its parameter by the place along it: the
// near end the minimum, the last pixel one pixel short of the maximum.
TEST_F(SettingPages, APressOnADragStripSetsItsParameterByThePlace) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::vector<std::size_t> path;
    std::int32_t id;
    float low;
    float high;
    // The pixel pressed, from the strip's near end (left or bottom), and of
    // how many.
    int from;
    int pixels;
  };
  const std::array<SCase, 11> cases{{
      {"width at the left edge", 10, {9}, PARI::SEW_SCALE_X, 0.0f, 1.0f, 0, 163},
      {"width in the middle", 10, {9}, PARI::SEW_SCALE_X, 0.0f, 1.0f, 81, 163},
      {"width at the last pixel", 10, {9}, PARI::SEW_SCALE_X, 0.0f, 1.0f, 162, 163},
      {"length at the bottom", 11, {9}, PARI::SEW_SCALE_Y, 0.0f, 1.0f, 0, 182},
      {"length at the top pixel", 11, {9}, PARI::SEW_SCALE_Y, 0.0f, 1.0f, 181, 182},
      {"elongation at the bottom", 19, {4, 3}, PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0f, 3.0f, 0, 188},
      {"elongation a quarter up", 19, {4, 3}, PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0f, 3.0f, 47, 188},
      // The offset's adapter keeps to the 0.2 grid, on which these lie.
      {"offset at the left edge", 4, {6}, PARI::SEW_OFFSET_X, -33.0f, 33.0f, 0, 165},
      {"offset at the last pixel", 4, {6}, PARI::SEW_OFFSET_X, -33.0f, 33.0f, 164, 165},
      {"tension at the bottom", 5, {1, 6}, PARI::SEW_THREAD_TENSION, 0.0f, 0.9f, 0, 182},
      {"tension at the top pixel", 5, {1, 6}, PARI::SEW_THREAD_TENSION, 0.0f, 0.9f, 181, 182},
  }};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publishFloat(c.id, c.low, c.low, c.low, c.high);
    CUIFWidget* strip = nullptr;
    ui_->run([&] {
      show(c.card);
      peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
      for (const std::size_t i : c.path) thing = childrenOf(thing).at(i);
      strip = dynamic_cast<UIF::CUIFBarGraph*>(thing);
      ASSERT_NE(strip, nullptr);
      EXPECT_EQ(strip->real().width() > strip->real().height() ? strip->real().width() : strip->real().height(),
                c.pixels);
    });
    if (strip == nullptr) continue;
    const peg::PegRect r = strip->real();
    const bool across = r.width() > r.height();
    const peg::PegPoint at{static_cast<std::int16_t>(across ? r.left + c.from : r.left + 5),
                           static_cast<std::int16_t>(across ? r.top + 5 : r.bottom - c.from)};
    const std::vector<float> sent = floatsOf(requestsOf(c.id, [&] {
      for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
        peg::PegMessage m(type, strip);
        m.point = at;
        (void)strip->handleMessage(m);
      }
    }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], c.low + (c.high - c.low) * static_cast<float>(c.from) / static_cast<float>(c.pixels), 1e-5f);
  }
}

// The vertical callouts ride along their bars while the page shows: the
// middle level with the value's height, held inside the page at the ends.
TEST_F(SettingPages, TheVerticalCalloutsFollowTheValueWhileThePageShows) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::size_t callout;
    std::int32_t id;
    float value;
    // The callout's top edge on the screen.
    int top;
  };
  // The length's bar: 178 pixels up from 223, the callout 62 high; the
  // pressure's: 194 up from 233, the callout 80 high.
  constexpr std::array<SCase, 6> cases{{
      {"length at the minimum", 11, 8, PARI::SEW_SCALE_Y, 0.0f, 223 - 31},
      {"length in the middle", 11, 8, PARI::SEW_SCALE_Y, 0.5f, 223 - 89 - 31},
      {"length at the maximum", 11, 8, PARI::SEW_SCALE_Y, 1.0f, 223 - 178 - 31},
      {"pressure at the minimum, held inside", 15, 4, PARI::VYX_PRESSER_FOOT_PRESSURE, 0.0f, 272 - 80},
      {"pressure in the middle", 15, 4, PARI::VYX_PRESSER_FOOT_PRESSURE, 50.0f, 233 - 97 - 40},
      {"pressure at the maximum, held inside", 15, 4, PARI::VYX_PRESSER_FOOT_PRESSURE, 100.0f, 0},
  }};
  publishNarrowSinglePattern();
  build();
  std::int32_t shown = -1;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (shown != c.card) {
      ui_->run([&] { show(c.card); });
      shown = c.card;
    }
    // As the machine publishes it, the page shown.
    if (c.id == PARI::VYX_PRESSER_FOOT_PRESSURE) {
      auto* pressure = new PARI::CParameter(c.id, new PARI::CVariant(50), new PARI::CVariant(0),
                                            new PARI::CVariant(100));
      pressure->setTempLong(static_cast<std::int32_t>(c.value));
      publish(pressure);
    } else {
      publishFloat(c.id, c.value, 0.4f, 0.0f, 1.0f);
    }
    ui_->run([&] {
      CUIFWidget* callout = at(c.card, {c.callout});
      ASSERT_NE(callout, nullptr);
      EXPECT_EQ(callout->real().top, c.top);
    });
  }
}

// Which knob mappings a page adds beneath the left panel's: knob 1 to the
// width, knob 2 to the length, each with its span.
TEST_F(SettingPages, TheSliderPagesMapTheirKnobBeneathTheLeftPanelsAndLeavingGivesBoth) {
  struct SCase {
    std::int32_t card;
    std::vector<float> knob1;
    std::vector<float> knob2;
  };
  const std::array<SCase, 4> cases{{
      {10, {380.0f, 380.0f}, {460.0f}},
      {11, {380.0f}, {380.0f, 460.0f}},
      {14, {380.0f}, {460.0f}},
      {19, {380.0f}, {460.0f}},
  }};
  publishNarrowSinglePattern();
  publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.4f, 0.0f, 1.0f);
  publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.4f, 0.0f, 1.0f);
  build();
  const auto spans = [&](std::int32_t knob, std::int32_t id) {
    std::vector<float> found;
    for (const auto& binding : knobs_.stacks[knob]) {
      EXPECT_EQ(binding, (mirel1test::SKnobBinding{window_->getParameter(id), binding.angle, 0.0f}));
      found.push_back(binding.angle);
    }
    return found;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.card);
    ui_->run([&] {
      show(c.card);
      EXPECT_EQ(spans(1, PARI::SEW_SCALE_X), c.knob1);
      EXPECT_EQ(spans(2, PARI::SEW_SCALE_Y), c.knob2);
      // A page without the left panel: both knobs free again.
      show(2);
      EXPECT_TRUE(knobs_.stacks[1].empty());
      EXPECT_TRUE(knobs_.stacks[2].empty());
    });
  }
}

// The return controls and the overlays over the left panel's control that
// opened the page show the main sewing page again.
TEST_F(SettingPages, TheReturnControlsAndTheOverlaysShowTheMainSewingPage) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::vector<std::size_t> path;
  };
  const std::array<SCase, 17> cases{{
      {"needle overview's return", 6, {2, 0, 0}},
      {"presser foot's return", 7, {3, 1}},
      {"presser foot's overlay", 7, {4}},
      {"width's return", 10, {1, 1}},
      {"width's overlay", 10, {7}},
      {"length's return", 11, {1, 1}},
      {"length's overlay", 11, {4}},
      {"feed dog's return", 14, {1, 1}},
      {"pressure's return", 15, {1, 1}},
      {"density's return", 19, {1, 1}},
      {"width's return again", 10, {1, 1}},
      {"offset's return", 4, {4, 1}},
      {"tension's return", 5, {3, 1}},
      {"cutting length's return", 8, {2, 1}},
      {"cutting length's overlay", 8, {3}},
      {"cutting width's return", 9, {2, 1}},
      {"balance's return", 12, {3, 1}},
  }};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->run([&] {
      show(c.card);
      peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
      for (const std::size_t i : c.path) thing = childrenOf(thing).at(i);
      auto* back = dynamic_cast<UIF::CUIFClickable*>(thing);
      ASSERT_NE(back, nullptr);
      back->click();
      settleKit();
      EXPECT_EQ(shownCard(pageDeck()), 0);
    });
  }
}

// The callouts show the selected body while their value is off its default.
TEST_F(SettingPages, TheCalloutBodiesAreSelectedOffTheDefault) {
  struct SCase {
    const char* what;
    std::int32_t card;
    std::vector<std::size_t> path;
    std::int32_t id;
    float value;
    bool selected;
    const char* picture;
  };
  const std::array<SCase, 6> cases{{
      {"length at its default", 11, {8, 0}, PARI::SEW_SCALE_Y, 0.4f, false, "CALLOUTRIGHT1"},
      {"length off it", 11, {8, 0}, PARI::SEW_SCALE_Y, 0.41f, true, "CALLOUTRIGHT1SEL"},
      {"width at its default", 10, {4}, PARI::SEW_SCALE_X, 0.4f, false, "CALLOUTBOTTOM1"},
      {"width off it", 10, {4}, PARI::SEW_SCALE_X, 0.41f, true, "CALLOUTBOTTOM1SEL"},
      // The pressure counts as selected only more than 5 off its default.
      {"pressure 5 above", 15, {4}, PARI::VYX_PRESSER_FOOT_PRESSURE, 55.0f, false, "CALLOUTLEFT1"},
      {"pressure 6 above", 15, {4}, PARI::VYX_PRESSER_FOOT_PRESSURE, 56.0f, true, "CALLOUTLEFT1SEL"},
  }};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.id == PARI::VYX_PRESSER_FOOT_PRESSURE) {
      auto* pressure = new PARI::CParameter(c.id, new PARI::CVariant(50), new PARI::CVariant(0),
                                            new PARI::CVariant(100));
      pressure->setTempLong(static_cast<std::int32_t>(c.value));
      publish(pressure);
    } else {
      publishFloat(c.id, c.value, 0.4f, 0.0f, 1.0f);
    }
    ui_->run([&] {
      show(c.card);
      peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
      for (const std::size_t i : c.path) thing = childrenOf(thing).at(i);
      auto* body = dynamic_cast<CUIFWidget*>(thing);
      ASSERT_NE(body, nullptr);
      const std::int32_t state = body->getState();
      EXPECT_EQ((state & 2) != 0, c.selected);
      EXPECT_EQ(backgroundOf(body, state & 2), c.picture);
      show(0);
    });
  }
}

// The needle and stitch plate page's deck, its needle list and its stitch
// plate list (window thread).
class NeedlePage : public SettingPages {
 protected:
  CUIFCardDeck* cards() { return dynamic_cast<CUIFCardDeck*>(at(6, {2})); }
  UIF::CUIFList* needles() { return dynamic_cast<UIF::CUIFList*>(childrenOf(cardOf(cards(), 1)).at(0)); }
  UIF::CUIFList* plates() { return dynamic_cast<UIF::CUIFList*>(childrenOf(cardOf(cards(), 2)).at(0)); }
  UIF::CUIFClickable* row(UIF::CUIFList* list, std::size_t i) {
    return dynamic_cast<UIF::CUIFClickable*>(childrenOf(list).at(i));
  }
  UIF::CUIFClickable* onCard(std::size_t card, std::size_t i) {
    return dynamic_cast<UIF::CUIFClickable*>(childrenOf(cardOf(cards(), card)).at(i));
  }
  void publishNeedles(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(std::to_string(70 + 10 * i));
    publish(namesParameter(PARI::VYX_NEEDLE_AVAILABLE_NAMES, names));
  }
};

TEST_F(NeedlePage, ARowSendsItsNameEvenWhenCurrentAndShowsTheOverview) {
  struct SCase {
    const char* what;
    std::size_t card;
    std::int32_t id;
    std::size_t row;
    const char* sent;
  };
  constexpr std::array<SCase, 3> cases{{
      {"another needle", 1, PARI::VYX_NEEDLE_NAME, 2, "90"},
      {"the current needle", 1, PARI::VYX_NEEDLE_NAME, 1, "80"},
      {"another stitch plate", 2, PARI::VYX_STITCH_PLATE_NAME, 1, "straight"},
  }};
  publishNarrowSinglePattern();
  publishNeedles(3);
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "80", "80"));
  publish(namesParameter(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, {"zigzag", "straight"}));
  publish(stringParameter(PARI::VYX_STITCH_PLATE_NAME, "zigzag", "zigzag"));
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ui_->run([&] {
      show(6);
      // The overview's needle or stitch plate button opens its list.
      onCard(0, c.card)->click();
      settleKit();
      ASSERT_EQ(shownCard(cards()), static_cast<int>(c.card));
    });
    const auto sent = stringsOf(requestsOf(c.id, [&] {
      row(c.card == 1 ? needles() : plates(), c.row)->click();
    }));
    EXPECT_EQ(sent, std::vector<std::string>{c.sent});
    ui_->run([&] { EXPECT_EQ(shownCard(cards()), 0); });
  }
  // A list's return keeps the needle and shows the overview.
  ui_->run([&] { onCard(0, 1)->click(); settleKit(); });
  EXPECT_TRUE(requestsOf(PARI::VYX_NEEDLE_NAME, [&] { onCard(1, 3)->click(); }).empty());
  ui_->run([&] {
    EXPECT_EQ(shownCard(cards()), 0);
    EXPECT_EQ(shownCard(pageDeck()), 6);
  });
}

TEST_F(NeedlePage, TenNeedlesShowAsNineAndOneAndTheArrowsFollow) {
  publishNarrowSinglePattern();
  publishNeedles(10);
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "70", "70"));
  build();
  // The rows shown (their entry's text, "" hidden) and whether the earlier
  // and later arrows are enabled.
  const auto page = [&] {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < 9; ++i) {
      CUIFWidget* r = row(needles(), i);
      UIF::CUIFPresentationModel* entry = r->getModel();
      const bool visible = entry != nullptr && entry->isVisible() && entry->getTextProvider() != nullptr;
      shown.push_back(visible ? entry->getTextProvider()->getText() : "");
    }
    return std::tuple(shown, onCard(1, 1)->isEnabled(), onCard(1, 2)->isEnabled());
  };
  ui_->run([&] {
    show(6);
    onCard(0, 1)->click();
    settleKit();
    EXPECT_EQ(page(), std::tuple(std::vector<std::string>{"70", "80", "90", "100", "110", "120", "130", "140", "150"},
                                 false, true));
    onCard(1, 2)->click();
    settleKit();
    EXPECT_EQ(page(), std::tuple(std::vector<std::string>{"160", "", "", "", "", "", "", "", ""}, true, false));
    onCard(1, 1)->click();
    settleKit();
    EXPECT_EQ(std::get<0>(page())[0], "70");
  });
  // A needle chosen elsewhere brings its page into view.
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "160", "70"));
  ui_->run([&] { EXPECT_EQ(std::get<0>(page())[0], "160"); });
}

// Nine needles fit one page: the arrows show disabled while the sewing
// sub-application keeps the lists' controls (as it does whenever it is
// active), and hide without that option.
TEST_F(NeedlePage, NineNeedlesShowBothArrowsDisabledWhileTheListsKeepTheirControls) {
  publishNarrowSinglePattern();
  publishNeedles(9);
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "70", "70"));
  build();
  const bool kept = (UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls) != 0;
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    ui_->run([&] {
      UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, keep);
      show(0);
    });
    // The list takes the option at its next update: a new list of names.
    publishNeedles(9);
    ui_->run([&] {
      show(6);
      onCard(0, 1)->click();
      settleKit();
      for (const std::size_t arrow : {1u, 2u}) {
        UIF::CUIFPresentationModel* model = onCard(1, arrow)->getModel();
        EXPECT_EQ(model->isVisible(), keep);
        if (keep) {
          EXPECT_FALSE(onCard(1, arrow)->isEnabled());
        }
      }
      onCard(1, 3)->click();
      settleKit();
    });
  }
  ui_->run([&] { UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, kept); });
}

TEST_F(NeedlePage, ANameWithoutPictureIsTextInTheListAndTheBareButtonOnTheOverview) {
  publishNarrowSinglePattern();
  publishNeedles(2);
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "80", "70"));
  build();
  ui_->run([&] {
    show(6);
    onCard(0, 1)->click();
    settleKit();
    UIF::CUIFPresentationModel* entry = row(needles(), 1)->getModel();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getBitmapProvider(), nullptr);
    ASSERT_NE(entry->getTextProvider(), nullptr);
    EXPECT_STREQ(entry->getTextProvider()->getText(), "80");
    EXPECT_STREQ(entry->getHelpPage(), "needle_80");
    // The overview's button: no picture, so its model is pressed, and its
    // look shows no text; the needle is off its default.
    onCard(1, 3)->click();
    settleKit();
    UIF::CUIFClickable* needle = onCard(0, 1);
    EXPECT_EQ(needle->getModel()->getBitmapProvider(), nullptr);
    EXPECT_TRUE(needle->getModel()->isSelected());
    EXPECT_STREQ(needle->getModel()->getHelpPage(), "needle_80");
    for (const auto& aspect : sewingLookOf(ELook::BUTTON70).aspects) {
      EXPECT_FALSE(aspect.label.shown);
      EXPECT_FALSE(aspect.value.shown);
    }
    EXPECT_NE(needle->getState() & 4, 0);
  });
}

TEST_F(NeedlePage, TheSecurityIconIsAlertedWhileAChoiceIsOffItsDefault) {
  struct SCase {
    const char* what;
    const char* plate;
    float plateWidth;
    bool alerted;
  };
  constexpr std::array<SCase, 3> cases{{
      {"all at their defaults", "zigzag", 9.0f, false},
      {"another stitch plate", "straight", 9.0f, true},
      {"a narrower plate width", "zigzag", 5.5f, true},
  }};
  publishNarrowSinglePattern();
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "80", "80"));
  publishFloat(PARI::VYX_NEEDLE_WIDTH, 9.0f, 9.0f, 0.0f, 9.0f);
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    publish(stringParameter(PARI::VYX_STITCH_PLATE_NAME, c.plate, "zigzag"));
    publishFloat(PARI::VYX_STITCH_PLATE_WIDTH, c.plateWidth, 9.0f, 0.0f, 9.0f);
    ui_->run([&] {
      show(6);
      CUIFWidget* icon = at(6, {1, 0});
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ((icon->getState() & 2) != 0, c.alerted);
      show(0);
    });
  }
}

TEST_F(NeedlePage, SelectionTypeFiveDisablesTheNeedleAndFootRowsAndOverviewButtonsOnly) {
  publishNarrowSinglePattern();
  publishNeedles(2);
  publish(stringParameter(PARI::VYX_NEEDLE_NAME, "80", "80"));
  publish(namesParameter(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, {"zigzag"}));
  publish(stringParameter(PARI::VYX_STITCH_PLATE_NAME, "zigzag", "zigzag"));
  publish(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, std::string("1A, 2A"));
  build();
  for (const float type : {1.0f, 5.0f}) {
    SCOPED_TRACE(type);
    const bool enabled = type != 5.0f;
    ui_->run([&] {
      window_->getModelPatternSelectionType()->setValue(type);
      show(6);
      EXPECT_EQ(onCard(0, 1)->isEnabled(), enabled);
      EXPECT_EQ(onCard(0, 2)->isEnabled(), enabled);
      EXPECT_EQ(row(needles(), 0)->isEnabled(), enabled);
      EXPECT_EQ(row(plates(), 0)->isEnabled(), enabled);
      // The return controls always work.
      for (const std::size_t card : {0u, 2u}) EXPECT_TRUE(onCard(card, card == 0 ? 0 : 1)->isEnabled());
      EXPECT_TRUE(onCard(1, 3)->isEnabled());
      show(7);
      EXPECT_EQ(control(7, {0, 0})->isEnabled(), enabled);
      EXPECT_TRUE(control(7, {3, 1})->isEnabled());
      EXPECT_TRUE(control(7, {4})->isEnabled());
      show(0);
    });
  }
}

class PresserFootPage : public SettingPages {
 protected:
  UIF::CUIFList* alternatives() { return dynamic_cast<UIF::CUIFList*>(at(7, {0})); }
  // The rows' texts, "" for a hidden one (window thread).
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (peg::PegThing* r : childrenOf(alternatives())) {
      UIF::CUIFPresentationModel* entry = dynamic_cast<CUIFWidget*>(r)->getModel();
      const bool visible = entry != nullptr && entry->isVisible() && entry->getTextProvider() != nullptr;
      shown.push_back(visible ? entry->getTextProvider()->getText() : "");
    }
    return shown;
  }
};

TEST_F(PresserFootPage, TheAlternativesAreTheTrimmedPiecesAndTheEleventhShowsTheSecondPage) {
  publishNarrowSinglePattern();
  publish(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, std::string(" 1A, 2A ,3,4,5,6,7,8,9,10,11C , 12 "));
  publish(PARI::VYX_FEATURE_STRING_VALUE, std::string("1A"));
  build();
  ui_->run([&] {
    show(7);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1A", "2A", "3", "4", "5", "6", "7", "8", "9"}));
  });
  // A touch writes the name, also the current one, and stays on the page.
  for (const std::size_t i : {1u, 0u}) {
    const auto sent = stringsOf(requestsOf(PARI::VYX_FEATURE_STRING_VALUE, [&] {
      dynamic_cast<UIF::CUIFClickable*>(childrenOf(alternatives()).at(i))->click();
    }));
    EXPECT_EQ(sent, std::vector<std::string>{i == 1 ? "2A" : "1A"});
    ui_->run([&] { EXPECT_EQ(shownCard(pageDeck()), 7); });
  }
  publish(PARI::VYX_FEATURE_STRING_VALUE, std::string("11C"));
  ui_->run([&] { EXPECT_EQ(rows(), (std::vector<std::string>{"10", "11C", "12", "", "", "", "", "", ""})); });
}

TEST_F(PresserFootPage, AFootWithoutPictureIsPressedWithItsNameAsStored) {
  publishNarrowSinglePattern();
  publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, std::string("3N"));
  build();
  ui_->run([&] {
    show(7);
    CUIFWidget* foot = at(7, {1});
    ASSERT_NE(foot, nullptr);
    EXPECT_NE(foot->getState() & 4, 0);
    EXPECT_EQ(backgroundOf(foot, 4), "PRESSERFOOT");
    ASSERT_NE(foot->getModel()->getTextProvider(), nullptr);
    EXPECT_STREQ(foot->getModel()->getTextProvider()->getText(), "3N");
    EXPECT_STREQ(foot->getModel()->getHelpPage(), "presser_foot_3N");
  });
}

TEST_F(SettingPages, TheFeedDogIconFollowsTheMachineWithoutATouch) {
  publishNarrowSinglePattern();
  publish(PARI::VYX_FEED_DOG_IS_UP, false);
  build();
  ui_->run([&] { show(14); });
  for (const bool up : {false, true, false}) {
    SCOPED_TRACE(up);
    publish(PARI::VYX_FEED_DOG_IS_UP, up);
    ui_->run([&] {
      CUIFWidget* icon = at(14, {1, 0});
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ((icon->getState() & 2) != 0, up);
      UIF::CUIFVisualAspect* aspect = icon->findVisualAspect(icon->getState() & 2);
      auto* picture = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(aspect->getForegroundBitmap()->getProvider());
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getName(), up ? "FEEDDOGUP" : "FEEDDOGDOWN");
    });
  }
}

TEST_F(SettingPages, TheElongationStepGoesToTheNextWholeFactorAndThePercentageIsWhole) {
  struct SCase {
    float value;
    float sent;
    // The percentage's value, which the widget prints as a whole number.
    float percent;
  };
  constexpr std::array<SCase, 3> cases{{{1.37f, 2.0f, 137.0f}, {1.25f, 2.0f, 125.0f}, {3.0f, 1.0f, 300.0f}}};
  publishNarrowSinglePattern();
  build();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    publishFloat(PARI::SEW_ELONGATION_SIZE_FACTOR, c.value, 1.0f, 1.0f, 3.0f);
    ui_->run([&] {
      show(19);
      CUIFWidget* percentage = at(19, {3, 2, 0});
      ASSERT_NE(percentage, nullptr);
      auto* percent = dynamic_cast<UIF::CUIFValueModel*>(percentage->getModel());
      ASSERT_NE(percent, nullptr);
      EXPECT_FLOAT_EQ(percent->getValue(), c.percent);
    });
    const auto sent = floatsOf(requestsOf(PARI::SEW_ELONGATION_SIZE_FACTOR, [&] { control(19, {3, 3})->click(); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(sent[0], c.sent);
  }
}

}  // namespace
}  // namespace setting_pages_test

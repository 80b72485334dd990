/*
 * Checks the small models that turn published sewing parameters into what a display element shows:
 * a text, a value, or the pressed and selected flags. A test makes a model on the screen's side
 * with onScreen() or makeThing(), publishes parameters, and reads the model's getters, partly with
 * a counting callback attached. Published values outlast a table row, so each row publishes all
 * the parameters its result depends on, or publishes them empty. Some models are shared through
 * getInstance() and live by reference count; others are ended with terminate() or by their owner.
 * Callbacks are removed before the counter they point to goes away.
 */
#include "ui/sewing/uicsew/sew_feature_models.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/trace_capture.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "sew_models_fixture.h"

namespace sew_feature_models_test {
namespace {

using sewtest::CChanges;
using sewtest::SValue;
using sewtest::SewModels;

using UICSew::CUICSewModelHasLengthControlFeature;
using UICSew::CUICSewModelIsManualSegmentFeatureActive;
using UICSew::CUICSewModelPositionAtCombiBegin;
using UICSew::CUICSewModelPresserFootWarning;
using UICSew::CUICSewModelRecommendedPresserFootAlert;
using UICSew::CUICSewModelSecuritySelected;
using UICSew::CUICSewModelStitchLength;

// --- stitch length -----------------------------------------------------------

class SewModelStitchLength : public SewModels {};

TEST_F(SewModelStitchLength, TheTextIsTheLengthRoundedToAFiftiethOfAMillimetreWithHalvesUp) {
  auto* model = makeThing<CUICSewModelStitchLength>();
  CChanges changes;
  onScreen([&] { model->addCallback(&changes); });
  EXPECT_STREQ(model->getText(), "0.00") << "nothing published";
  struct SCase {
    float scale;
    float measureMax;
    const char* text;
  };
  // A maximum of 1 or less counts as 5 mm.
  constexpr SCase kCases[] = {{1.0f, 0.5f, "5.00"}, {0.5f, 3.0f, "1.50"}, {0.97f, 2.0f, "1.95"},
                              {0.99f, 2.0f, "2.00"}, {0.2f, 1.0f, "1.00"}, {0.0f, 3.0f, "0.00"}};
  // The text is scale times maximum, brought to steps of 0.05: 0.97 x 2.0 = 1.94 shows 1.95, and
  // 0.99 x 2.0 = 1.98 shows 2.00. A maximum of 0.5 or 1.0 is replaced by 5, so a scale of 0.2 with
  // 1.0 shows 1.00 and not 0.20.
  for (const SCase& c : kCases) {
    publish(PARI::SEW_SCALE_MEASURE_Y, SValue<float>{{}, 0.0f, 0.0f, c.measureMax});
    // Read after the maximum is published, so the check below counts the notifications of the
    // scale alone.
    const int before = changes.count;
    publish(PARI::SEW_SCALE_Y, c.scale);
    EXPECT_STREQ(model->getText(), c.text) << c.scale << " x " << c.measureMax;
    EXPECT_STREQ(model->getTextProvider()->getText(), c.text);
    EXPECT_EQ(changes.count, before + 1) << "one notification per publication";
  }
  onScreen([&] { model->removeCallback(&changes); });
  terminate(model);
}

// Selected means that the scale differs from its default: 0.5 against 0.4 is selected, 0.4 against
// 0.4 is not. getInstance() names the model made last. Its end clears the record, while the end of
// another model must not touch it.
TEST_F(SewModelStitchLength, IsPressedAndSelectedAsTheYScaleAndTheLastMadeIsTheCurrentOne) {
  auto* first = makeThing<CUICSewModelStitchLength>();
  auto* second = makeThing<CUICSewModelStitchLength>();
  EXPECT_EQ(CUICSewModelStitchLength::getInstance(), second);
  publish(PARI::SEW_SCALE_Y, 0.5f, 0.4f);
  EXPECT_EQ(second->isSelected(), true) << "the scale differs from its default";
  EXPECT_FALSE(second->isPressed());
  publish(PARI::SEW_SCALE_Y, 0.4f, 0.4f);
  EXPECT_FALSE(second->isSelected());
  terminate(first);
  EXPECT_EQ(CUICSewModelStitchLength::getInstance(), second) << "an older one going leaves the record";
  terminate(second);
  EXPECT_EQ(CUICSewModelStitchLength::getInstance(), nullptr);
}

// --- manual segment and length control ----------------------------------------

class SewModelFeatures : public SewModels {};

TEST_F(SewModelFeatures, TaperingBeforeManualSegmentAndADismissalHoldsUntilEitherIsPublished) {
  auto* model = makeThing<CUICSewModelIsManualSegmentFeatureActive>();
  CChanges changes;
  onScreen([&] { model->addCallback(&changes); });
  EXPECT_EQ(model->getMin(), 0.0f);
  EXPECT_EQ(model->getMax(), 2.0f);
  struct SStep {
    const char* what;
    int id;  // published with `on`; 0: setValue with `value`
    bool on;
    float value;
    float expected;
  };
  // The value is 2 while tapering is on, else 1 while the manual segment is on, else 0. Setting 0
  // hides this until the next publication of either parameter, which works the value out again
  // from both. So manual segment published again gives 2, because tapering is still on, and
  // tapering published off gives 1, because the manual segment is. Setting 1 has no effect.
  const SStep steps[] = {
      {"nothing published", -1, false, 0.0f, 0.0f},
      {"manual segment on", PARI::SEW_MANUAL_IS_ACTIVE, true, 0.0f, 1.0f},
      {"tapering on as well", PARI::SEW_TAPERING_IS_ACTIVE, true, 0.0f, 2.0f},
      {"dismissed", 0, false, 0.0f, 0.0f},
      {"another value is ignored", 0, false, 1.0f, 0.0f},
      {"manual segment published again", PARI::SEW_MANUAL_IS_ACTIVE, true, 0.0f, 2.0f},
      {"dismissed again", 0, false, 0.0f, 0.0f},
      {"tapering published off", PARI::SEW_TAPERING_IS_ACTIVE, false, 0.0f, 1.0f},
      {"manual segment off", PARI::SEW_MANUAL_IS_ACTIVE, false, 0.0f, 0.0f},
  };
  for (const SStep& step : steps) {
    // A positive id publishes and 0 sets the value; the first row's -1 does neither and checks the
    // model as it was made.
    if (step.id > 0) publish(step.id, step.on);
    if (step.id == 0) onScreen([&] { model->setValue(step.value); });
    EXPECT_EQ(model->getValue(), step.expected) << step.what;
  }
  EXPECT_GT(changes.count, 0);
  onScreen([&] { model->removeCallback(&changes); });
  terminate(model);
}

// The feature is there as soon as the mode has a value, whatever it is: a published 0 gives 1, and
// an empty publication gives 0 again. The stitch counter makes the model notify once but leaves
// the value alone.
TEST_F(SewModelFeatures, LengthControlFollowsTheModeWhileTheStitchCounterOnlyNotifies) {
  auto* model = makeThing<CUICSewModelHasLengthControlFeature>();
  CChanges changes;
  onScreen([&] { model->addCallback(&changes); });
  EXPECT_EQ(model->getValue(), 0.0f);
  publish(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true);
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_EQ(changes.count, 1);
  publish(PARI::SEW_LENGTH_CONTROL_MODE, 0);
  EXPECT_EQ(model->getValue(), 1.0f) << "any value of the mode";
  publishEmpty(PARI::SEW_LENGTH_CONTROL_MODE);
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_EQ(model->getMax(), 1.0f);
  onScreen([&] { model->removeCallback(&changes); });
  terminate(model);
}

// --- presser-foot warning ----------------------------------------------------

class SewModelPresserFootWarning : public SewModels {};

TEST_F(SewModelPresserFootWarning, UpperFeedWithoutItsFootComesBeforeAnUnrecognisedFoot) {
  auto* model = makeThing<CUICSewModelPresserFootWarning>();
  struct SCase {
    const char* what;
    // An empty optional means that the parameter is published without a value, which is not the
    // same as false.
    std::optional<bool> recognized;
    std::optional<std::int32_t> warningLevel;
    std::optional<bool> footUpperFeed;
    std::optional<bool> upperFeedOn;
    std::int32_t level;
  };
  // Level 2 needs the upper feed on and a foot known to lack it, and it wins even when the foot is
  // recognised. With the foot's upper feed unknown, the result falls back to the recognition: not
  // recognised gives 1 if the warning level is above 0, as with 1 or 3, and 0 if it is 0. A
  // recognised foot gives 0 even at warning level 2.
  const SCase cases[] = {
      {"nothing known", {}, {}, {}, {}, 0},
      {"upper feed on, foot without it, foot not recognised", false, 1, false, true, 2},
      {"upper feed on, foot without it", true, 0, false, true, 2},
      {"upper feed on with its foot, foot not recognised", false, 1, true, true, 1},
      {"foot not recognised, warning level 0", false, 0, true, false, 0},
      {"foot recognised", true, 2, {}, {}, 0},
      {"upper feed unknown, foot not recognised", false, 3, {}, true, 1},
  };
  for (const SCase& c : cases) {
    // Generic, because the rows hold both bool and integer optionals. The condition asks whether
    // there is a value, so a false is still published. The empty publication removes what the
    // previous row left.
    const auto put = [&](std::int32_t id, auto value) {
      if (value) {
        publish(id, *value);
      } else {
        publishEmpty(id);
      }
    };
    put(PARI::VYX_PRESSER_FOOT_RECOGNIZED, c.recognized);
    put(PARI::VYX_PRESSER_FOOT_WARNING_LEVEL, c.warningLevel);
    put(PARI::VYX_PRESSER_FOOT_UPPER_FEED, c.footUpperFeed);
    put(PARI::VYX_UPPER_FEED_IS_ACTIVATED, c.upperFeedOn);
    EXPECT_EQ(model->getValue(), static_cast<float>(c.level)) << c.what;
    // One level drives both flags: 2 is pressed, 1 is selected, and 0 is neither, so the two
    // cannot be set together.
    EXPECT_EQ(model->isPressed(), c.level == 2) << c.what;
    EXPECT_EQ(model->isSelected(), c.level == 1) << c.what;
  }
  EXPECT_EQ(model->getMax(), 2.0f);
  terminate(model);
}

// --- position at the start ---------------------------------------------------

class SewModelPositionAtCombiBegin : public SewModels {
 protected:
  // The layout flag belongs to the process, so it is cleared here before it can reach the next
  // test.
  void TearDown() override {
    UICSew::setScreenLayoutFlag(false);
    SewModels::TearDown();
  }
};

TEST_F(SewModelPositionAtCombiBegin, AtTheFirstActionOfTheFirstSegmentOfTheFirstPattern) {
  CUICSewModelPositionAtCombiBegin* model = nullptr;
  onScreen([&] {
    model = CUICSewModelPositionAtCombiBegin::getInstance(registry_.get());
    // The model is shared and counted, so the test holds a reference until its release() at the
    // end.
    model->addRef();
  });
  struct SCase {
    const char* what;
    bool combination;
    bool layoutFlag;
    std::int32_t action;
    std::int32_t actionMax;
    std::int32_t segment;
    std::int32_t segmentMax;
    std::int32_t pattern;
    float scaleX;
    bool selected;
  };
  // Action 0 and action 1 both count as the first, but only in segment 0. The pattern index
  // matters in a combination alone: single with pattern 4 is selected, combination with pattern 1
  // is not. With the layout flag, action 2 of 2 also counts when there is one segment and the X
  // scale is 0; a width, a third action or combination mode each rule this out.
  constexpr SCase kCases[] = {
      {"single, first action, any pattern", false, false, 1, 9, 0, 3, 4, 0.5f, true},
      {"single, action 0", false, false, 0, 9, 0, 3, 0, 0.5f, true},
      {"single, second action", false, false, 2, 9, 0, 3, 0, 0.5f, false},
      {"single, second segment", false, false, 0, 9, 1, 3, 0, 0.5f, false},
      {"layout: two actions in one segment without width", false, true, 2, 2, 0, 0, 0, 0.0f, true},
      {"layout: the same with a width", false, true, 2, 2, 0, 0, 0, 0.5f, false},
      {"layout: three actions", false, true, 2, 3, 0, 0, 0, 0.0f, false},
      {"layout: the first action still counts", false, true, 1, 9, 0, 3, 0, 0.5f, true},
      {"no layout: two actions in one segment", false, false, 2, 2, 0, 0, 0, 0.0f, false},
      {"combination, first pattern", true, false, 1, 9, 0, 3, 0, 0.5f, true},
      {"combination, second pattern", true, false, 1, 9, 0, 3, 1, 0.5f, false},
      {"combination, second action", true, true, 2, 2, 0, 0, 0, 0.0f, false},
  };
  for (const SCase& c : kCases) {
    UICSew::setScreenLayoutFlag(c.layoutFlag);
    publish(PARI::SEW_MODE_IS_COMBINATION, c.combination);
    // The maximum is published with the index, because the layout rule compares the number of
    // actions and segments as well as the position.
    publish(PARI::SEW_ELEMENT_ACTION_INDEX, SValue<std::int32_t>{{}, c.action, 0, c.actionMax});
    publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, SValue<std::int32_t>{{}, c.segment, 0, c.segmentMax});
    publish(PARI::SEW_ELEMENT_PATTERN_INDEX, c.pattern);
    publish(PARI::SEW_SCALE_X, c.scaleX);
    EXPECT_EQ(model->isSelected(), c.selected) << c.what;
  }
  onScreen([&] { model->release(); });
}

// The counter separates the two sources of notification. The five publications give 5, the active
// message gives 6, the position change while active adds nothing, and the release gives 7.
TEST_F(SewModelPositionAtCombiBegin, WhileTheSafetyCircuitIsActiveItIsNotSelectedAndKeepsChangesToItself) {
  CUICSewModelPositionAtCombiBegin* model = nullptr;
  CChanges changes;
  onScreen([&] {
    model = CUICSewModelPositionAtCombiBegin::getInstance(registry_.get());
    // While a model exists it is returned as it is, so a null registry will do here.
    EXPECT_EQ(CUICSewModelPositionAtCombiBegin::getInstance(nullptr), model);
    model->addRef();
    model->addCallback(&changes);
  });
  publish(PARI::SEW_MODE_IS_COMBINATION, false);
  publish(PARI::SEW_ELEMENT_ACTION_INDEX, 0);
  publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, 0);
  publish(PARI::SEW_ELEMENT_PATTERN_INDEX, 0);
  publish(PARI::SEW_SCALE_X, 0.5f);
  EXPECT_TRUE(model->isSelected());
  EXPECT_EQ(changes.count, 5);
  sendSafetyCircuit(true);
  EXPECT_EQ(changes.count, 6) << "the message itself notifies";
  EXPECT_FALSE(model->isSelected());
  publish(PARI::SEW_ELEMENT_ACTION_INDEX, 1);
  EXPECT_EQ(changes.count, 6) << "a position change is not passed on";
  sendSafetyCircuit(false);
  EXPECT_EQ(changes.count, 7);
  // Action 1 was published while the circuit was active and still counts as the first action, so
  // the model is selected again as soon as the circuit is released.
  EXPECT_TRUE(model->isSelected());
  onScreen([&] {
    model->removeCallback(&changes);
    model->release();
  });
}

// --- recommended presser foot ------------------------------------------------

class SewModelRecommendedPresserFootAlert : public SewModels {};

// State 0 is a match, 1 an accepted alternative and 2 an alert. A name and the same name with a C
// at its end are twins and match each other, as R5 and R5C do. Some names are translated first:
// R5N is treated as R5, and FAMILY as K2W.
TEST_F(SewModelRecommendedPresserFootAlert, TheAttachedFootIsComparedWithItsTwinAgainstTheRecommendation) {
  CUICSewModelRecommendedPresserFootAlert* model = nullptr;
  onScreen([&] {
    model = CUICSewModelRecommendedPresserFootAlert::getInstance();
    model->addRef();
  });
  // Without a foot name the state is 2 even though nothing is recommended yet, whereas a known
  // foot without a recommendation gives 0.
  EXPECT_EQ(model->getState(), 2) << "nothing known";
  EXPECT_TRUE(model->isPressed());
  struct SCase {
    const char* what;
    std::optional<bool> regulatorFoot;
    const char* name;  // null: published without a value
    const char* recommendation;
    const char* alternatives;
    std::int32_t state;
    const char* shown;
  };
  // Alternatives are a comma-separated list. Blanks around a name are ignored and twins count, so
  // " R9 , R5C ,K2W" accepts R5. Names are compared whole, so R55 does not accept it. The
  // regulator's foot overrides the rest: the state is 0 and the text empty, although R5 against R7
  // would alert.
  const SCase cases[] = {
      {"R5N shown as R5, matches R5", {}, "R5N", "R5", nullptr, 0, "R5"},
      {"R5N matches R5C", {}, "R5N", "R5C", nullptr, 0, "R5"},
      {"R5C matches R5C", {}, "R5C", "R5C", nullptr, 0, "R5C"},
      {"R5C matches R5", {}, "R5C", "R5", nullptr, 0, "R5C"},
      {"FAMILY shown as K2W, matches K2W", {}, "FAMILY", "K2W", nullptr, 0, "K2W"},
      {"FAMILY matches K2WC", {}, "FAMILY", "K2WC", nullptr, 0, "K2W"},
      {"R5 is not R7", {}, "R5", "R7", nullptr, 2, "R5"},
      {"R5 is an alternative to R7", {}, "R5", "R7", " R9 , R5C ,K2W", 1, "R5"},
      {"R5 is no alternative to R7", {}, "R5", "R7", "R9, R55", 2, "R5"},
      {"nothing recommended", {}, "R5", nullptr, nullptr, 0, "R5"},
      {"no foot name", {}, nullptr, "R7", nullptr, 2, ""},
      {"the regulator's foot never alerts", true, "R5", "R7", nullptr, 0, ""},
      {"the regulator's foot off", false, "R5", "R7", nullptr, 2, "R5"},
  };
  for (const SCase& c : cases) {
    // A null text is published as an empty parameter, so a name or list from the row before cannot
    // affect this one.
    const auto put = [&](std::int32_t id, const char* text) {
      if (text != nullptr) {
        publish(id, text);
      } else {
        publishEmpty(id);
      }
    };
    if (c.regulatorFoot) {
      publish(PARI::KLV_PRESSER_FOOT_INSTALLED, *c.regulatorFoot);
    } else {
      publishEmpty(PARI::KLV_PRESSER_FOOT_INSTALLED);
    }
    put(PARI::VYX_PRESSER_FOOT_NAME, c.name);
    put(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, c.recommendation);
    put(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, c.alternatives);
    EXPECT_EQ(model->getState(), c.state) << c.what;
    EXPECT_EQ(model->isPressed(), c.state == 2) << c.what;
    EXPECT_EQ(model->isSelected(), c.state == 1) << c.what;
    EXPECT_STREQ(model->getTextProvider()->getText(), c.shown) << c.what;
  }
  onScreen([&] { model->release(); });
}

// The name is cut to 51 characters, and the cut is traced once, though a second name of 71
// characters is cut as well. The recommendation published in between does not cause another trace
// either.
TEST_F(SewModelRecommendedPresserFootAlert, ALongFootNameIsCutToTheBufferAndReportedOnce) {
  vyxtest::CTraceCapture trace;
  CUICSewModelRecommendedPresserFootAlert* model = nullptr;
  onScreen([&] {
    model = CUICSewModelRecommendedPresserFootAlert::getInstance();
    model->addRef();
  });
  const std::string longName(70, 'F');
  publish(PARI::VYX_PRESSER_FOOT_NAME, longName.c_str());
  publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "R7");
  EXPECT_EQ(std::string(model->getName()), longName.substr(0, 51));
  EXPECT_EQ(trace.count("presser foot name cut"), 1U);
  publish(PARI::VYX_PRESSER_FOOT_NAME, (longName + "X").c_str());
  EXPECT_EQ(std::string(model->getName()), longName.substr(0, 51));
  EXPECT_EQ(trace.count("presser foot name cut"), 1U);
  onScreen([&] { model->release(); });
  CUICSewModelRecommendedPresserFootAlert* again = nullptr;
  onScreen([&] { again = CUICSewModelRecommendedPresserFootAlert::getInstance(); });
  // The test's reference was the last one, so its release ended the first model. A count of 0
  // shows that this one is new and that getInstance() takes no reference for its caller.
  EXPECT_EQ(again->getRefCount(), 0) << "a new model after the last one went";
  EXPECT_EQ(std::string(again->getName()), longName.substr(0, 51)) << "it reads the last publications at once";
  // No reference was taken on this model, so no release() would end it, and it is deleted
  // directly.
  onScreen([&] { delete again; });
}

// --- needle and stitch plate -------------------------------------------------

class SewModelSecuritySelected : public SewModels {};

TEST_F(SewModelSecuritySelected, SelectedWhileAWidthOrANameDiffersFromItsDefault) {
  // Made and owned by the test rather than shared, so it ends with reset() on the screen's side
  // and not by release().
  std::unique_ptr<CUICSewModelSecuritySelected> model;
  CChanges changes;
  onScreen([&] {
    model = std::make_unique<CUICSewModelSecuritySelected>();
    model->addCallback(&changes);
  });
  struct SCase {
    const char* what;
    float plateWidth[2];  // current, default
    float needleWidth[2];
    const char* plateName[2];
    const char* needleName[2];
    bool selected;
  };
  // In each changed row one parameter differs while the other three are at their defaults, so each
  // of the four is shown to be enough by itself. The needle name row also shows that a plate width
  // at its default does not end the check early.
  const SCase cases[] = {
      {"all at their defaults", {9.0f, 9.0f}, {0.0f, 0.0f}, {"S9", "S9"}, {"N80", "N80"}, false},
      {"plate width at default, needle name changed", {9.0f, 9.0f}, {0.0f, 0.0f}, {"S9", "S9"}, {"N90", "N80"}, true},
      {"plate width changed", {5.5f, 9.0f}, {0.0f, 0.0f}, {"S9", "S9"}, {"N80", "N80"}, true},
      {"needle width changed", {9.0f, 9.0f}, {2.0f, 0.0f}, {"S9", "S9"}, {"N80", "N80"}, true},
      {"plate name changed", {9.0f, 9.0f}, {0.0f, 0.0f}, {"S5", "S9"}, {"N80", "N80"}, true},
  };
  for (const SCase& c : cases) {
    publish(PARI::VYX_STITCH_PLATE_WIDTH, c.plateWidth[0], c.plateWidth[1]);
    publish(PARI::VYX_NEEDLE_WIDTH, c.needleWidth[0], c.needleWidth[1]);
    publish(PARI::VYX_STITCH_PLATE_NAME, c.plateName[0], c.plateName[1]);
    publish(PARI::VYX_NEEDLE_NAME, c.needleName[0], c.needleName[1]);
    EXPECT_EQ(model->isSelected(), c.selected) << c.what;
  }
  // Five rows with four publications each make 20. Values that are the same as in the row before
  // count too, so the model does not filter repeats.
  EXPECT_EQ(changes.count, 20) << "every publication notifies";
  // The last row was selected because of its plate name. With the stored values gone, the model
  // must answer false and not keep that result.
  PARI::detail::forgetLastParameterValues();
  EXPECT_FALSE(model->isSelected()) << "nothing published";
  onScreen([&] {
    // Removed before the model ends, both in the same step on the screen's side.
    model->removeCallback(&changes);
    model.reset();
  });
}

}  // namespace
}  // namespace sew_feature_models_test

/*
 * Checks when the shared attributes-changed model counts as selected, meaning that a followed
 * setting differs from its default. Cases are table rows whose closures publish parameters through
 * the fixture; expectCases empties the cache of last values, confirms an unselected model, runs
 * the closure and compares. The fixture takes one reference and one callback before each test and
 * gives both back afterwards, and the last test uses that callback to count notifications.
 */
#include "ui/sewing/uicsew/sew_attributes_changed.h"

#include <gtest/gtest.h>

#include <functional>

#include "parameters/pari/param_ids.h"
#include "sew_models_fixture.h"

namespace sew_attributes_changed_test {
namespace {

using sewtest::CChanges;
using sewtest::SewModels;

using UICSew::CUICSewModelAttributesChanged;

// Holds a reference to the single model for the whole test, so the pointer stays usable between
// the separate onScreen calls.
class SewModelAttributesChanged : public SewModels {
 protected:
  // The base fixture is set up first and torn down last, so the model is taken and given back
  // while the base is in place.
  void SetUp() override {
    SewModels::SetUp();
    onScreen([&] {
      model_ = CUICSewModelAttributesChanged::getInstance();
      model_->addRef();
      model_->addCallback(&changes_);
    });
  }
  void TearDown() override {
    onScreen([&] {
      // The callback goes before the reference: changes_ dies with the fixture, and model_ must
      // not be used once its reference is given back.
      model_->removeCallback(&changes_);
      model_->release();
    });
    SewModels::TearDown();
  }

  CUICSewModelAttributesChanged* model_ = nullptr;
  CChanges changes_;
};

using TSetUp = std::function<void(SewModels&)>;

// One case: what is published (after the cache was emptied) and whether the
// model is selected then.
struct SCase {
  const char* what;
  TSetUp publish;
  bool selected;
};

// Current value and default share one type T, so both must be written alike: 5.5f with 9.0f, not
// with 9. String literals of any length work because they decay to const char* when passed by
// value. The closure copies its arguments and can run long after this call.
template <class T>
TSetUp off(std::int32_t id, T current, T factory) {
  return [=](SewModels& f) { f.publish(id, current, factory); };
}
// Runs the two in the order given, so a mode can be in place before the setting that depends on
// it.
TSetUp both(TSetUp first, TSetUp second) {
  return [=](SewModels& f) {
    first(f);
    second(f);
  };
}
TSetUp subMode(std::int32_t sub) {
  return [=](SewModels& f) { f.sendSystemMode(0, sub); };
}

// Runs the rows one after another on the same model. Only the cached values are emptied between
// rows; anything else a test sets up, such as an owner, stays in force.
void expectCases(SewModelAttributesChanged& fixture, CUICSewModelAttributesChanged* model,
                 std::initializer_list<SCase> cases) {
  for (const SCase& c : cases) {
    // Without this, a setting from an earlier row would still select the model, and a later row
    // expecting false would fail.
    PARI::detail::forgetLastParameterValues();
    // Shows that a selection seen below comes from this row's publication, even right after a row
    // that selected the model.
    EXPECT_FALSE(model->isSelected()) << "nothing published";
    c.publish(fixture);
    EXPECT_EQ(model->isSelected(), c.selected) << c.what;
  }
}

TEST_F(SewModelAttributesChanged, EachSettingOffItsDefaultMarksThePatternAsChanged) {
  using namespace PARI;
  // Each of the first rows publishes one setting alone, so a setting the model stopped comparing
  // fails under its own name. The two closing rows guard the other side: publishing values equal
  // to their defaults does not select, and neither does the KLV securing-stitch setting, although
  // its SEW counterpart does.
  expectCases(*this, model_,
              {
                  {"stitch plate width", off(VYX_STITCH_PLATE_WIDTH, 5.5f, 9.0f), true},
                  {"stitch plate name", off(VYX_STITCH_PLATE_NAME, "S5", "S9"), true},
                  {"needle name", off(VYX_NEEDLE_NAME, "N90", "N80"), true},
                  {"permanent reverse", off(SEW_PERMANENT_REVERSE_Y, true, false), true},
                  {"sibling index", off(SEW_PATTERN_SIBLING_INDEX, 2, 0), true},
                  {"back stepping", off(SEW_BACK_STEPPING, true, false), true},
                  {"balance X", off(SEW_BALANCE_X, 0.5f, 0.0f), true},
                  {"balance Y", off(SEW_BALANCE_Y, -0.5f, 0.0f), true},
                  {"needle width", off(VYX_NEEDLE_WIDTH, 2.0f, 0.0f), true},
                  {"thread tension", off(SEW_THREAD_TENSION, 4.5f, 4.0f), true},
                  {"mirror horizontal", off(SEW_PATTERN_MIRROR_HORIZONTAL, true, false), true},
                  {"mirror vertical", off(SEW_PATTERN_MIRROR_VERTICAL, true, false), true},
                  {"elongation", off(SEW_ELONGATION_FACTOR, 3, 1), true},
                  {"skipped stitches", off(SEW_SKIP_STITCHES_COUNT, 1, 0), true},
                  {"cutting space width", off(SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.5f, 0.0f), true},
                  {"securing stitches", off(SEW_INSERT_SECURING_STITCHES, true, false), true},
                  {"elongation size", off(SEW_ELONGATION_SIZE_FACTOR, 2.0f, 1.0f), true},
                  {"stitch density", off(SEW_STITCH_DENSITY, 0.8f, 1.0f), true},
                  {"offset X", off(SEW_OFFSET_X, 0.2f, 0.0f), true},
                  {"all at their defaults",
                   both(off(VYX_STITCH_PLATE_WIDTH, 9.0f, 9.0f), off(SEW_BALANCE_X, 0.0f, 0.0f)), false},
                  {"the regulator's settings are not compared", off(KLV_INSERT_SECURING_STITCHES, true, false),
                   false},
              });
}

TEST_F(SewModelAttributesChanged, FloatsCountAsEqualBelowATenThousandthOfDifference) {
  using namespace PARI;
  // The rows bracket the limit of 0.0001 from both sides: 3.00005 against 3.0 differs by 0.00005
  // and is ignored, 3.0002 differs by 0.0002 and counts. The negative balance shows that the size
  // of the difference decides, not its sign.
  expectCases(*this, model_,
              {
                  {"tension off by 0.00005", off(SEW_THREAD_TENSION, 3.00005f, 3.0f), false},
                  {"tension off by 0.0002", off(SEW_THREAD_TENSION, 3.0002f, 3.0f), true},
                  {"balance off by -0.00005", off(SEW_BALANCE_Y, -0.00005f, 0.0f), false},
                  {"plate width off by 0.0002", off(VYX_STITCH_PLATE_WIDTH, 9.0002f, 9.0f), true},
              });
}

TEST_F(SewModelAttributesChanged, PressureOffByAFewStepsCountsOnlyWhenItHasAnOwner) {
  using namespace PARI;
  // Without an owner a small difference is tolerated in both directions: 54 - 50 = 4 and 45 - 50 =
  // -5 are ignored, while 56 - 50 = 6 counts.
  expectCases(*this, model_,
              {
                  {"off by 4 without owner", off(VYX_PRESSER_FOOT_PRESSURE, 54, 50), false},
                  {"off by -5 without owner", off(VYX_PRESSER_FOOT_PRESSURE, 45, 50), false},
                  {"off by 6 without owner", off(VYX_PRESSER_FOOT_PRESSURE, 56, 50), true},
              });
  // Has to follow the first table, because the ownership outlasts the emptying of the cache. From
  // here the same 54 against 50 counts, while an owner alone, with the value at its default, does
  // not.
  ownParameter(VYX_PRESSER_FOOT_PRESSURE);
  expectCases(*this, model_,
              {
                  {"off by 4 with owner", off(VYX_PRESSER_FOOT_PRESSURE, 54, 50), true},
                  {"at its default with owner", off(VYX_PRESSER_FOOT_PRESSURE, 50, 50), false},
              });
}

TEST_F(SewModelAttributesChanged, SecuringStitchesAreIgnoredInTheStitchRegulatorsSubModes) {
  using namespace PARI;
  const TSetUp securing = off(SEW_INSERT_SECURING_STITCHES, true, false);
  // The sub mode is sent before the setting. Modes 5 and 6 mask only the securing stitches: in
  // mode 6 a tension of 5.0 against 4.0 still selects the model.
  expectCases(*this, model_,
              {
                  {"sub mode 5", both(subMode(5), securing), false},
                  {"sub mode 6", both(subMode(6), securing), false},
                  {"sub mode 3", both(subMode(3), securing), true},
                  {"sub mode 6, tension changed", both(subMode(6), off(SEW_THREAD_TENSION, 5.0f, 4.0f)), true},
              });
}

TEST_F(SewModelAttributesChanged, UserSettingsAndRepeatCountsDependOnTheCombinationMode) {
  using namespace PARI;
  const TSetUp single = off(SEW_MODE_IS_COMBINATION, false, false);
  const TSetUp combination = off(SEW_MODE_IS_COMBINATION, true, false);
  // Current value and default are both true, so nothing differs here; the model has to react to
  // the value itself.
  const TSetUp userSettings = off(SEW_PATTERN_HAS_USER_SETTINGS, true, true);
  const TSetUp patternRepeat = off(SEW_PATTERN_REPEAT_COUNT, 3, 1);
  const TSetUp combinationRepeat = off(SEW_COMBINATION_REPEAT_COUNT, 3, 1);
  // Each repeat count matters only in its own mode: 3 against 1 pattern repeats select in single
  // mode, the same numbers for the combination only in combination mode. An unpublished mode is
  // not taken as single, so the rows without it stay unselected.
  expectCases(*this, model_,
              {
                  {"user settings of a single pattern", both(single, userSettings), true},
                  {"user settings in a combination", both(combination, userSettings), false},
                  {"user settings without the mode", userSettings, false},
                  {"pattern repeats in single mode", both(single, patternRepeat), true},
                  {"pattern repeats in a combination", both(combination, patternRepeat), false},
                  {"combination repeats in a combination", both(combination, combinationRepeat), true},
                  {"combination repeats in single mode", both(single, combinationRepeat), false},
                  {"repeats without the mode", both(patternRepeat, combinationRepeat), false},
              });
}

TEST_F(SewModelAttributesChanged, OneModelThatNotifiesForTheFollowedSettingsOnly) {
  onScreen([&] { EXPECT_EQ(CUICSewModelAttributesChanged::getInstance(), model_); });
  EXPECT_FALSE(model_->isPressed());
  struct SNote {
    std::int32_t id;
    int notes;
  };
  // The combination mode influences the selection in the test above, yet publishing it alone
  // brings no callback; the scale brings none either.
  constexpr SNote kNotes[] = {{PARI::SEW_THREAD_TENSION, 1},
                              {PARI::KLV_SHOTMODE_IS_ENABLED, 1},
                              {PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, 1},
                              {PARI::SEW_MODE_IS_COMBINATION, 0},
                              {PARI::SEW_SCALE_X, 0}};
  for (const SNote& note : kNotes) {
    // The counter runs on over all rows, so only the growth within this row is compared.
    const int before = changes_.count;
    // A publication without a value is enough to notify, so the rows need no values of matching
    // type.
    publishEmpty(note.id);
    EXPECT_EQ(changes_.count - before, note.notes) << PARI::CParamInfo::getName(note.id);
  }
}

}  // namespace
}  // namespace sew_attributes_changed_test

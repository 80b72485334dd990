// The parameter value model's rules, case by case: the rounding and limits
// of a change request, the limits it answers, its pressed, enabled, visible
// and selected states, and the text of its value in the machine's units.
#include "ui/framework/uici/ui_param_adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_parameters_fixture.h"

namespace ui_param_adapter_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using UICI::CUIParamAdapter;

// A value of a case: a bool, a long, a float or a text.
using TValue = std::variant<bool, std::int32_t, float, const char*>;

// The alternative held in the case picks the CVariant constructor, so it also decides whether the
// parameter carries a bool, a long, a float or a text. Write a whole number as std::int32_t and a
// real with an f suffix, or the row tests another type than intended. The new variant belongs to
// the parameter that receives it.
CVariant* variantOf(const TValue& v) {
  return std::visit([](auto x) { return new CVariant(x); }, v);
}

// A parameter of the id whose DEFAULT is the default and, when given
// another value, whose USER holds the value; limits when given.
CParameter* parameterOf(std::int32_t id, const TValue& value, std::optional<TValue> def = std::nullopt,
                        std::optional<float> min = std::nullopt, std::optional<float> max = std::nullopt) {
  // Without a default the value itself becomes DEFAULT and no USER exists, so the value cannot
  // differ from its default. A limit that is not given stays a null pointer, which is how the
  // cases with no limits are made.
  auto* p = new CParameter(id, variantOf(def ? *def : value), min ? new CVariant(*min) : nullptr,
                           max ? new CVariant(*max) : nullptr);
  // With a default of 0.4 and a value of 0.44, DEFAULT holds 0.4 and USER holds 0.44, and the
  // model reads 0.44 as the current value.
  if (def) p->setUser(variantOf(value));
  return p;
}

// A model without owner that holds the parameter.
class CHeldModel {
 public:
  // The id argument counts only when the parameter is null; otherwise the model takes the id of
  // the parameter.
  explicit CHeldModel(CParameter* parameter, std::int32_t id = -1)
      : model_(new CUIParamAdapter(parameter != nullptr ? parameter->getId() : id)) {
    // This reference is the one the destructor gives back. The model is counted, so the tests end
    // it through release and do not delete it.
    model_->addRef();
    // A null parameter is not passed on at all: the model then stays as constructed, which is the
    // state the cases named none look at.
    if (parameter != nullptr) model_->setParameter(PARI::TParameterConstPtr(parameter));
  }
  ~CHeldModel() { model_->release(); }
  CUIParamAdapter* operator->() const { return model_; }
  std::string text() const { return model_->getTextProvider()->getText(); }

 private:
  CUIParamAdapter* model_;
};

TEST(UIParamAdapterText, TheValueIsShownInTheUnitOfItsParameter) {
  struct Case {
    std::int32_t id;
    TValue value;
    // Left empty, the value is its own default. That matters for the repeat count: 0 over a
    // default of 1 shows "x", while 0 as its own default shows nothing.
    std::optional<TValue> def;
    const char* text;
  };
  // Tension is shown times 10 in quarter steps: 0.43 gives 4.3 and then 4.25. Balance is shown
  // times 100 and rounded away from zero: -0.125 gives -12.5 and then -13. Seconds become minutes
  // and seconds without padding, so 125 is 2:5. The orientation angle is turned by half a circle:
  // 190 plus 180 is 370, shown as 10.0. The pattern offset is divided by 1000, the LMS length goes
  // to the nearest half, 2.3 to 2.5, and the tapering length is cut off, 7.9 to 7.
  const std::array kCases{
      Case{PARI::SEW_THREAD_TENSION, 0.43f, {}, "4.25"},
      Case{PARI::SEW_THREAD_TENSION, 0.5f, {}, "5.0"},
      Case{PARI::SEW_BALANCE_X, -0.125f, {}, "-13"},
      Case{PARI::VYX_TIME_SEWING, std::int32_t{125}, {}, "2:5"},
      Case{PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{8}, {}, "<8"},
      Case{PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{9}, {}, "9"},
      Case{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0f, {}, "180.0"},
      Case{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 190.0f, {}, "10.0"},
      Case{PARI::SEW_PATTERN_REPEAT_COUNT, std::int32_t{0}, TValue{std::int32_t{1}}, "x"},
      Case{PARI::SEW_PATTERN_REPEAT_COUNT, std::int32_t{0}, {}, ""},
      Case{PARI::SEW_PATTERN_REPEAT_COUNT, std::int32_t{3}, {}, "3"},
      Case{PARI::SEW_CHANGE_PATTERN_OFFSET_X, std::int32_t{1500}, {}, "1.5"},
      Case{PARI::SEW_LMS_LENGTH, 2.3f, {}, "2.5"},
      Case{PARI::SRC_VALUE, 2.0f, {}, "2"},
      Case{PARI::SRC_VALUE, 2.5f, {}, "2.50"},
      Case{PARI::VYX_THREAD_TENSION, 0.5f, {}, "0.5000"},
      Case{PARI::SEW_PATTERN_TAPERING_LENGTH, 7.9f, {}, "7"},
      Case{PARI::VYX_PFP_SENSOR_RESOLUTION, 0.5f, {}, "0.500"},
      Case{PARI::SEW_OFFSET_X, 1.0f, {}, "1.00"},
      Case{PARI::VYX_PRESSER_FOOT_IS_UP, true, {}, "1"},
      Case{PARI::VYX_PRESSER_FOOT_NAME, "A1N", {}, "A1"},
      Case{PARI::VYX_WELCOME_TEXT, "Welcome to the machine!AB", {}, "Welcome to the machine!AB"},
  };
  for (const Case& c : kCases) {
    CHeldModel model(parameterOf(c.id, c.value, c.def));
    // The held model returns a std::string, so this compares characters and not addresses.
    EXPECT_EQ(model.text(), c.text) << c.id;
  }
}

TEST(UIParamAdapterText, ATextIsFormattedAgainOnlyAfterANewValue) {
  CHeldModel model(parameterOf(PARI::VYX_TIME_SEWING, std::int32_t{61}));
  const char* first = model->getTextProvider()->getText();
  // Both sides are plain character pointers, so this compares addresses: the second call must hand
  // out the same buffer as the first.
  EXPECT_EQ(model->getTextProvider()->getText(), first);
  model->setParameter(PARI::TParameterConstPtr(parameterOf(PARI::VYX_TIME_SEWING, std::int32_t{3})));
  // The new value is read through a fresh call, because the pointer from before the change may no
  // longer hold a valid text. The seconds 3 give 0 minutes and 3, hence 0:3.
  EXPECT_STREQ(model->getTextProvider()->getText(), "0:3");
}

TEST(UIParamAdapterText, ListsByteArraysAndNoValueShowNothing) {
  CHeldModel list(new CParameter(PARI::VYX_THUMBNAIL, new CVariant(std::vector<std::int32_t>{1})));
  CHeldModel none(nullptr, PARI::SEW_OFFSET_X);
  EXPECT_EQ(list.text(), "");
  // The provider must answer an empty text here and not a null pointer, since the held model
  // builds a std::string from the answer.
  EXPECT_EQ(none.text(), "");
}

TEST(UIParamAdapterLimits, TheLimitsFollowTheParameterAndItsExceptions) {
  struct Case {
    const char* what;
    CParameter* parameter;
    // The expected maximum comes before the minimum, the reverse of the order in which parameterOf
    // takes its limits. A row made with 2 and 8 therefore ends in 8 and 2.
    float max;
    float min;
  };
  // Without limits the model answers 1 and 0. Scale x keeps its maximum of 3 but answers 0 for a
  // minimum of 0.5, and scale y answers 1 and 0 whatever it was given. The combination angle
  // answers 361 and -361 although its parameter says 0 to 90. A list of reals has no separate
  // limits: its values 0.5 and 4.0 become minimum and maximum.
  const std::array kCases{
      Case{"limits", parameterOf(PARI::SEW_LMS_LENGTH, 3.0f, {}, 2.0f, 8.0f), 8.0f, 2.0f},
      Case{"no limits", parameterOf(PARI::SEW_LMS_LENGTH, 3.0f), 1.0f, 0.0f},
      Case{"scale x", parameterOf(PARI::SEW_SCALE_X, 1.0f, {}, 0.5f, 3.0f), 3.0f, 0.0f},
      Case{"scale y", parameterOf(PARI::SEW_SCALE_Y, 1.0f, {}, 0.5f, 3.0f), 1.0f, 0.0f},
      Case{"angle", parameterOf(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0f, {}, 0.0f, 90.0f), 361.0f, -361.0f},
      Case{"a list of reals", new CParameter(PARI::SEW_LMS_LENGTH, new CVariant(std::vector<double>{0.5, 4.0})), 4.0f,
           0.5f},
  };
  for (const Case& c : kCases) {
    // The row's parameter is handed over to this one model, so a row cannot serve a second one.
    CHeldModel model(c.parameter);
    EXPECT_EQ(model->getMax(), c.max) << c.what;
    EXPECT_EQ(model->getMin(), c.min) << c.what;
  }
  // With no parameter at all the limits are the same 1 and 0 as for a parameter without limits,
  // and the default reads 0.
  CHeldModel none(nullptr, PARI::SEW_LMS_LENGTH);
  EXPECT_EQ(none->getMax(), 1.0f);
  EXPECT_EQ(none->getMin(), 0.0f);
  EXPECT_EQ(none->getDefault(), 0.0f);
}

TEST(UIParamAdapterStates, PressedAndEnabledMarkASettingThatCannotChange) {
  struct Case {
    const char* what;
    CParameter* parameter;
    bool pressed;
    bool enabled;
  };
  // A setting is pressed and disabled when both limits equal its value, since no request could
  // move it. Missing limits count as room to change. Foot pressure shows that the two states are
  // not opposites: -0.2 lies between -1 and 1, so it stays enabled, yet it is pressed for being
  // below 0.
  const std::array kCases{
      Case{"limits and default equal the value", parameterOf(PARI::SEW_LMS_LENGTH, 3.0f, {}, 3.0f, 3.0f), true, false},
      Case{"room to change", parameterOf(PARI::SEW_LMS_LENGTH, 3.0f, {}, 0.0f, 5.0f), false, true},
      Case{"no limits", parameterOf(PARI::SEW_LMS_LENGTH, 3.0f), false, true},
      Case{"foot pressure below 0", parameterOf(PARI::SEW_PRESSER_FOOT_PRESSURE, -0.2f, TValue{0.0f}, -1.0f, 1.0f),
           true, true},
      Case{"fixed scale", parameterOf(PARI::SEW_SCALE_X, 1.0f, {}, 1.0f, 1.0f), true, false},
      Case{"free scale", parameterOf(PARI::SEW_SCALE_X, 1.0f, {}, 0.5f, 2.0f), false, true},
  };
  for (const Case& c : kCases) {
    CHeldModel model(c.parameter);
    EXPECT_EQ(model->isPressed(), c.pressed) << c.what;
    EXPECT_EQ(model->isEnabled(), c.enabled) << c.what;
  }
  CHeldModel none(nullptr, PARI::SEW_LMS_LENGTH);
  EXPECT_FALSE(none->isPressed());
  EXPECT_FALSE(none->isEnabled());
}

TEST(UIParamAdapterStates, WithoutAValueOnlyThePresserFootIsVisible) {
  CHeldModel foot(nullptr, PARI::VYX_PRESSER_FOOT_IS_UP);
  CHeldModel other(nullptr, PARI::SEW_LMS_LENGTH);
  CHeldModel valued(parameterOf(PARI::SEW_LMS_LENGTH, 3.0f));
  // Whether this one is visible depends on a second parameter, auto tie. This model has no owner
  // to ask, and the unknown state leaves it visible.
  CHeldModel cutOnTrim(parameterOf(PARI::EBY_CUT_ON_TRIM_FUNCTION, true));
  EXPECT_TRUE(foot->isVisible());
  EXPECT_FALSE(other->isVisible());
  EXPECT_TRUE(valued->isVisible());
  EXPECT_TRUE(cutOnTrim->isVisible()) << "auto tie has no value";
}

TEST(UIParamAdapterStates, SelectedMarksASettingThatDiffersFromItsDefault) {
  struct Case {
    std::int32_t id;
    TValue value;
    // Where this is empty the value equals its default, so an expected true in such a row shows
    // that the id follows a rule of its own and not the comparison.
    std::optional<TValue> def;
    bool selected;
  };
  // Tension ignores small differences: 0.41 against 0.4 is not selected, 0.44 is. For the repeat
  // remainder and the beep types only a value other than 0 counts, so 0 against a default of 1 is
  // not selected. Foot pressure, foot position and bobbin level compare with fixed bounds:
  // pressure 6 differs from its default 3 and is still not selected, while 10 is. The LMS length
  // is the plain case, where 2.0 against 2.5 differs.
  const std::array kCases{
      Case{PARI::VYX_PRESSER_FOOT_IS_UP, true, {}, true},
      Case{PARI::VYX_PRESSER_FOOT_IS_UP, false, {}, false},
      Case{PARI::SEW_THREAD_TENSION, 0.41f, TValue{0.4f}, false},
      Case{PARI::SEW_THREAD_TENSION, 0.44f, TValue{0.4f}, true},
      Case{PARI::SEW_PATTERN_REPEAT_REMAINDER, std::int32_t{2}, TValue{std::int32_t{0}}, true},
      Case{PARI::SEW_PATTERN_REPEAT_REMAINDER, std::int32_t{0}, TValue{std::int32_t{1}}, false},
      Case{PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE, std::int32_t{1}, {}, true},
      Case{PARI::VYX_AUDIO_FEED_DOG_BEEP_TYPE, std::int32_t{0}, TValue{std::int32_t{1}}, false},
      Case{PARI::VYX_PRESSER_FOOT_PRESSURE, std::int32_t{10}, TValue{std::int32_t{3}}, true},
      Case{PARI::VYX_PRESSER_FOOT_PRESSURE, std::int32_t{6}, TValue{std::int32_t{3}}, false},
      Case{PARI::VYX_PRESSER_FOOT_POSITION, 10.0f, {}, true},
      Case{PARI::VYX_PRESSER_FOOT_POSITION, 14.0f, {}, false},
      Case{PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{20}, {}, true},
      Case{PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{30}, {}, false},
      Case{PARI::VYX_NEEDLE_NAME, "130/705", TValue{"80"}, true},
      Case{PARI::VYX_NEEDLE_NAME, "80", {}, false},
      Case{PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 2.0f, {}, false},
      Case{PARI::SEW_LMS_LENGTH, 2.0f, TValue{2.5f}, true},
      Case{PARI::SEW_LMS_LENGTH, 2.5f, {}, false},
  };
  for (const Case& c : kCases) {
    CHeldModel model(parameterOf(c.id, c.value, c.def));
    EXPECT_EQ(model->isSelected(), c.selected) << c.id;
  }
}

using UIParamAdapterRequests = vyxtest::UIParameterRuntime;

TEST_F(UIParamAdapterRequests, SetValueRoundsAndLimitsTheRequestByTheParameter) {
  struct Case {
    CParameter* parameter;
    float set;
    // The alternative chosen here also states the type the request must have, not just its value.
    TValue sent;
  };
  // Offsets go to the nearest tenth on both sides of zero. An angle of -10 is sent as 350 although
  // the lower limit of -400 would admit it, and 725 ends at 361, below the parameter's own 400. A
  // long drops its fraction, 2.7 to 2, and a bool is true for 0.5 and false for 0.
  const std::array kCases{
      Case{parameterOf(PARI::SEW_OFFSET_X, 0.0f, {}, -10.0f, 10.0f), 5.37f, 5.4f},
      Case{parameterOf(PARI::SEW_OFFSET_X, 0.0f, {}, -10.0f, 10.0f), -5.37f, -5.4f},
      Case{parameterOf(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0f, {}, -400.0f, 400.0f), -10.0f, 350.0f},
      Case{parameterOf(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0f, {}, -400.0f, 400.0f), 725.0f, 361.0f},
      Case{parameterOf(PARI::VYX_PRESSER_FOOT_PRESSURE, std::int32_t{0}, {}, 0.0f, 10.0f), 2.7f, std::int32_t{2}},
      Case{parameterOf(PARI::VYX_PRESSER_FOOT_IS_UP, false), 0.5f, true},
      Case{parameterOf(PARI::VYX_PRESSER_FOOT_IS_UP, false), 0.0f, false},
  };
  for (const Case& c : kCases) {
    // The id is read before the parameter passes to the owner on its own thread.
    const std::int32_t id = c.parameter->getId();
    ownAndPublish(c.parameter);
    CUIParamAdapter* model = take(id);
    onUI([&] { model->setValue(c.set); });
    // This must stop the test, because back on an empty vector is undefined.
    ASSERT_FALSE(fakeOwner_->requests.empty()) << id;
    // A request carries the wanted value in its DEFAULT layer, where the fake owner reads it too.
    const CVariant* sent = fakeOwner_->requests.back()->getValue(PARI::DEFAULT, false);
    std::visit(
        [&](auto expected) {
          using T = decltype(expected);
          // The lambda is compiled for each alternative of the value, so the getters are chosen at
          // compile time. A text has no branch and would need one before a row could expect it.
          if constexpr (std::is_same_v<T, bool>) {
            // A failed ASSERT leaves only this lambda: the value check is skipped, but the model
            // is still let go below.
            ASSERT_TRUE(sent->isBool()) << id;
            EXPECT_EQ(sent->getBool(), expected) << id;
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            ASSERT_TRUE(sent->isLong()) << id;
            EXPECT_EQ(sent->getLong(), expected) << id;
          } else if constexpr (std::is_same_v<T, float>) {
            ASSERT_TRUE(sent->isFloat()) << id;
            EXPECT_NEAR(sent->getFloat(), expected, 1e-4f) << id;
          }
        },
        c.sent);
    // Several rows share an id. Letting the model go makes the next row's request read the new
    // publication instead of reusing this model.
    letGo(model);
  }
}

TEST_F(UIParamAdapterRequests, OtherParametersAreReadThroughTheOwner) {
  // The two settings that others depend on, and the LMS state, are published before any model is
  // taken, so the lookups below find a value.
  ownAndPublish(parameterOf(PARI::EBY_CUT_ON_TRIM_FUNCTION, true));
  ownAndPublish(parameterOf(PARI::EBY_AUTO_TIE_ON, false));
  ownAndPublish(parameterOf(PARI::SEW_LMS_IS_ACTIVE, false));
  ownAndPublish(parameterOf(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 2.0f));
  ownAndPublish(parameterOf(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{10}));
  ownAndPublish(parameterOf(PARI::VYX_THREADLESS_STITCHING, true));
  CUIParamAdapter* cut = take(PARI::EBY_CUT_ON_TRIM_FUNCTION);
  CUIParamAdapter* space = take(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  CUIParamAdapter* bobbin = take(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL);
  onUI([&] {
    EXPECT_FALSE(cut->isVisible()) << "auto tie is off";
    // The same length of 2.0 is not selected in a model without owner; here the published inactive
    // state of LMS makes the difference.
    EXPECT_TRUE(space->isSelected()) << "the length measurement is off";
    // A level of 10 lies below the 20 that is selected without an owner, so only the threadless
    // stitching can turn it off.
    EXPECT_FALSE(bobbin->isSelected()) << "threadless stitching";
  });
  letGo(cut);
  letGo(space);
  letGo(bobbin);
}

}  // namespace
}  // namespace ui_param_adapter_test

// The parameter system's check of a requested value, per type (long, float,
// bool, text, list, byte array) and as a text (the host's) or a value (a
// script's): a value outside the published limits or not of the type is
// refused with one text naming the parameter, the value and why.
#include "parameters/pari/param_change_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pari_test_support.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"

namespace param_change_check_test {
namespace {

using PARI::CVariant;
using PARI::EChangeRefusal;

class ParamChangeCheck : public paritest::ParameterChannels {
 protected:
  void SetUp() override {
    ParameterChannels::SetUp();
    // VYX_SPEED_LIMIT as the main drive publishes it, with its limits; the
    // thread tension without limits.
    PARI::detail::rememberLastParameterValue(PARI::TParameterPtr(new PARI::CParameter(
        PARI::VYX_SPEED_LIMIT, new CVariant(std::int32_t{1300}), new CVariant(std::int32_t{100}),
        new CVariant(std::int32_t{1300}))));
    PARI::detail::rememberLastParameterValue(PARI::TParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_ZOOM_X, nullptr, new CVariant(0.5F), new CVariant(4.0F))));
  }
};

constexpr std::int32_t kSpeedLimit = 49;    // long, 100 to 1300
constexpr std::int32_t kTension = 300;      // float, no limits
constexpr std::int32_t kZoom = 517;         // a list (double vector)
constexpr std::int32_t kBool = 419;         // bool
constexpr std::int32_t kText = 350;         // text
constexpr std::int32_t kBytes = 79;         // byte array

TEST_F(ParamChangeCheck, ATextIsReadWhollyAsTheParametersTypeWithinItsLimits) {
  struct SCase {
    std::int32_t id;
    std::string text;
    EChangeRefusal refusal;
    // The value taken, in the text writer's form, or the refusal's text.
    std::string result;
  };
  const std::vector<SCase> cases{
      {kSpeedLimit, "1200", EChangeRefusal::eNone, "1200 "},
      {kSpeedLimit, " 1300 ", EChangeRefusal::eNone, "1300 "},
      {kSpeedLimit, "100", EChangeRefusal::eNone, "100 "},
      {kSpeedLimit, "999999999", EChangeRefusal::eAboveMaximum,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"999999999\": above its maximum 1300"},
      {kSpeedLimit, "-5", EChangeRefusal::eBelowMinimum,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"-5\": below its minimum 100"},
      {kSpeedLimit, "0", EChangeRefusal::eBelowMinimum,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"0\": below its minimum 100"},
      {kSpeedLimit, "x", EChangeRefusal::eNotItsType,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"x\": it is a whole number"},
      {kSpeedLimit, "12.5", EChangeRefusal::eNotItsType,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"12.5\": it is a whole number"},
      {kSpeedLimit, "12abc", EChangeRefusal::eNotItsType,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"12abc\": it is a whole number"},
      {kSpeedLimit, "99999999999", EChangeRefusal::eNotItsType,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"99999999999\": it is a whole number"},
      {kSpeedLimit, "", EChangeRefusal::eNotItsType,
       "Parameter 49 (VYX_SPEED_LIMIT) refuses \"\": it is a whole number"},
      {kTension, "2.5", EChangeRefusal::eNone, "2.500000e+000 "},
      {kTension, "abc", EChangeRefusal::eNotItsType,
       "Parameter 300 (VYX_THREAD_TENSION) refuses \"abc\": it is a number"},
      {kTension, "nan", EChangeRefusal::eNotItsType,
       "Parameter 300 (VYX_THREAD_TENSION) refuses \"nan\": it is a number"},
      {kTension, "inf", EChangeRefusal::eNotItsType,
       "Parameter 300 (VYX_THREAD_TENSION) refuses \"inf\": it is a number"},
      {kTension, "1e300", EChangeRefusal::eNotItsType,
       "Parameter 300 (VYX_THREAD_TENSION) refuses \"1e300\": it is a number"},
      {kTension, "", EChangeRefusal::eNotItsType, "Parameter 300 (VYX_THREAD_TENSION) refuses \"\": it is a number"},
      {kBool, "true", EChangeRefusal::eNone, "1 "},
      {kBool, "0", EChangeRefusal::eNone, "0 "},
      {kBool, "yes", EChangeRefusal::eNotItsType, "Parameter 419 (" + std::string(PARI::CParamInfo::getName(419)) +
                                                      ") refuses \"yes\": it is a bool"},
      {kText, "Blue sky", EChangeRefusal::eNone, "\"Blue sky\""},
      {kText, "", EChangeRefusal::eNone, "\"\""},
      {kZoom, "1.5", EChangeRefusal::eNotItsType, "Parameter 517 (SEW_PATTERN_ZOOM_X) refuses \"1.5\": it is a list"},
      {kBytes, "AA", EChangeRefusal::eNotItsType,
       "Parameter 79 (EBY_DESIGN_COLOR_INFORMATION) refuses \"AA\": it is a byte array"},
      {0, "1", EChangeRefusal::eUnknownId, "Parameter 0 (UNDEF) refuses \"1\": no parameter has this id"},
      {-1, "1", EChangeRefusal::eUnknownId, "Parameter -1 (UNDEF) refuses \"1\": no parameter has this id"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
    CVariant* value = nullptr;
    const PARI::SChangeCheck check = PARI::checkChangeText(c.id, c.text, value);
    const std::unique_ptr<CVariant> held(value);
    EXPECT_EQ(check.refusal, c.refusal);
    if (c.refusal == EChangeRefusal::eNone) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->getType(), PARI::CParamInfo::getType(c.id));
      std::string text;
      EXPECT_EQ(value->toString(text), c.result);
      EXPECT_TRUE(check.text.empty());
    } else {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(check.text, c.result);
    }
  }
}

TEST_F(ParamChangeCheck, AValueMustBeOfTheTypeOrConvertWithoutLossAndLieWithinTheLimits) {
  struct SCase {
    std::int32_t id;
    CVariant value;
    EChangeRefusal refusal;
  };
  const std::vector<SCase> cases{
      {kSpeedLimit, CVariant(std::int32_t{1200}), EChangeRefusal::eNone},
      {kSpeedLimit, CVariant(1200.0F), EChangeRefusal::eNone},
      {kSpeedLimit, CVariant(12.5F), EChangeRefusal::eNotItsType},
      {kSpeedLimit, CVariant(std::int32_t{999999999}), EChangeRefusal::eAboveMaximum},
      {kSpeedLimit, CVariant(std::int32_t{-5}), EChangeRefusal::eBelowMinimum},
      {kSpeedLimit, CVariant(std::string("1200")), EChangeRefusal::eNotItsType},
      {kTension, CVariant(std::int32_t{3}), EChangeRefusal::eNone},
      {kTension, CVariant(std::numeric_limits<float>::quiet_NaN()), EChangeRefusal::eNotItsType},
      {kBool, CVariant(true), EChangeRefusal::eNone},
      {kBool, CVariant(std::int32_t{1}), EChangeRefusal::eNone},
      {kBool, CVariant(std::int32_t{2}), EChangeRefusal::eNotItsType},
      {kText, CVariant(std::string("Blue")), EChangeRefusal::eNone},
      {kText, CVariant(std::int32_t{1}), EChangeRefusal::eNotItsType},
      {kZoom, CVariant(std::vector<double>{1.0, 2.0}), EChangeRefusal::eNone},
      {kZoom, CVariant(1.0F), EChangeRefusal::eNotItsType},
      {0, CVariant(std::int32_t{1}), EChangeRefusal::eUnknownId},
      {641, CVariant(std::int32_t{1}), EChangeRefusal::eUnknownId},
  };
  for (const SCase& c : cases) {
    std::string shown;
    SCOPED_TRACE(std::to_string(c.id) + " " + c.value.toString(shown));
    const PARI::SChangeCheck check = PARI::checkChangeValue(c.id, c.value);
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_EQ(check.text.empty(), c.refusal == EChangeRefusal::eNone) << check.text;
  }
  EXPECT_EQ(PARI::checkChangeValue(kSpeedLimit, CVariant(std::int32_t{0})).text,
            "Parameter 49 (VYX_SPEED_LIMIT) refuses 0: below its minimum 100");
}

}  // namespace
}  // namespace param_change_check_test

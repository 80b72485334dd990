// The tension-to-stepper models as tables: the three-point lines with and
// without service offsets and their inverse, the obsolete high factor, the
// OM line with and without its adjustment, the linear bend with its reset
// to the factory calibration, the rounding of positions, and the creation
// by class name.
#include "axes/ttang1/tension_models.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace tension_models_test {
namespace {

using Texts = std::vector<std::string>;

// Publishes the id with the value in DEFAULT and, when given, another one in
// TEMP.
void publishLong(std::int32_t id, std::int32_t value) {
  // Both entries go straight into the store of last published values, with no message sent, so a
  // model finds them when it looks a parameter up. A value has to be stored before the conversion
  // or update that is meant to see it.
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}
void publishFactoryAndTemp(std::int32_t id, std::int32_t factory, std::int32_t temp) {
  auto* parameter = new PARI::CParameter(id, new PARI::CVariant(factory));
  // The factory value stays in DEFAULT while TEMP overlays it, so one parameter can carry a
  // calibration of 400 over a factory value of 100.
  parameter->setTempLong(temp);
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
}
void publishBool(std::int32_t id, bool value) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}

class TensionModels : public ::testing::Test {
 protected:
  // The last values are global to the process. They are dropped before and after each test,
  // because a leftover step count would otherwise stand in for one a test leaves out on purpose.
  void SetUp() override { PARI::detail::forgetLastParameterValues(); }
  void TearDown() override { PARI::detail::forgetLastParameterValues(); }
};

TEST_F(TensionModels, PositionsRoundByAddingAHalfAndTruncatingTowardZero) {
  struct SCase {
    double computed;
    std::int32_t position;
  };
  // The last two cases lie far outside 32 bits and must saturate at the limits, since converting
  // such a double to an integer directly is undefined in C++.
  constexpr std::array kCases{SCase{12.5, 13},  SCase{12.49, 12}, SCase{-2.7, -2},   SCase{-70.0, -69},
                              SCase{-0.4, 0},   SCase{0.0, 0},    SCase{1e12, std::numeric_limits<std::int32_t>::max()},
                              SCase{-1e12, std::numeric_limits<std::int32_t>::min()}};
  for (const SCase& c : kCases) EXPECT_EQ(TTANG1::roundPosition(c.computed), c.position) << c.computed;
}

TEST_F(TensionModels, TheFactoryMakesTheThreeModelsByClassName) {
  struct SCase {
    const char* name;
    bool made;
  };
  constexpr std::array kCases{SCase{"Tension2Stepper3Point", true}, SCase{"Tension2StepperOM", true},
                              SCase{"Tension2StepperLinearBend", true}, SCase{"Tension2StepperLinear", false},
                              SCase{"", false}};
  for (const SCase& c : kCases) {
    // The caller owns what create returns, and an unknown name yields null.
    // "Tension2StepperLinear" is the beginning of a known name and still makes nothing, so the
    // whole name has to match.
    std::unique_ptr<SERI::IComplexType> made(TTANG1::CTension2StepperFactory::getInstance().create(c.name));
    ASSERT_EQ(made != nullptr, c.made) << c.name;
    if (!made) continue;
    EXPECT_STREQ(made->getClassName(), c.name);
    EXPECT_NE(dynamic_cast<TTANG1::ITension2StepperPosition*>(made.get()), nullptr);
    // The object id of a model is fixed at 1, and setting another one has no effect.
    made->setObjectId(7);
    EXPECT_EQ(made->getObjectId(), 1);
  }
}

// Low point at 2, high at 5, highest at 8.
void setPoints(TTANG1::CTension2Stepper3Point& model, double obsoleteFactor) {
  model.CalibrationTensionLow = 2.0;
  model.CalibrationTensionHigh = 5.0;
  model.CalibrationTensionHighest = 8.0;
  // The factor matters only when the highest point has no steps of its own, so tests that publish
  // 1000 there get the same lines whatever is passed here.
  model.TensionHighFactorObsolete = obsoleteFactor;
}

// The offsets add to the factory steps to give the service points: 100 + 10 = 110, 400 - 20 = 380
// and, for a highest value of 1000, 1000 + 30 = 1030. A highest value of 0 stands for a point that
// was not calibrated.
void publishThreePointSteps(std::int32_t highest) {
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 400);
  publishLong(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, highest);
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET, 10);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET, -20);
  publishLong(PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET, 30);
}

struct SLineCase {
  double tension;
  std::int32_t service;
  std::int32_t factory;
};

// The model's service and factory positions of each case's model value.
template <std::size_t N>
void expectLines(TTANG1::CTension2Stepper3Point& model, const std::array<SLineCase, N>& cases) {
  // Both lines are checked at the same tension, so a mix-up of the offset and the plain points
  // shows in one of the two columns.
  for (const SLineCase& c : cases) {
    std::int32_t position = -1;
    ASSERT_TRUE(model.getStepPosition(c.tension, position));
    EXPECT_EQ(position, c.service) << c.tension;
    ASSERT_TRUE(model.getFactoryStepPosition(c.tension, position));
    EXPECT_EQ(position, c.factory) << c.tension;
  }
}

TEST_F(TensionModels, ThreePointServiceAndFactoryLinesBendAtTheHighPoint) {
  // Service points (2, 110), (5, 380), (8, 1030); factory (2, 100), (5, 400),
  // (8, 1000).
  publishThreePointSteps(1000);
  // The factory line has slope 100 up to tension 5 and 200 above it; the service line has 90 and
  // then 650 / 3.
  TTANG1::CTension2Stepper3Point model;
  setPoints(model, 3.0);
  ASSERT_TRUE(model.update());
  // At 0.0 the service line gives 90 × 0 - 70 = -70, which rounds to -69, and the factory line
  // -100, which rounds to -99. At 10.0 the upper lines simply go on: 380 + 5 × 650 / 3 = 1463.3.
  // The model itself clamps neither end.
  constexpr std::array kCases{SLineCase{2.0, 110, 100},   SLineCase{5.0, 380, 400},  SLineCase{5.01, 382, 402},
                              SLineCase{8.0, 1030, 1000}, SLineCase{0.0, -69, -99},  SLineCase{3.5, 245, 250},
                              SLineCase{10.0, 1463, 1400}};
  expectLines(model, kCases);
}

TEST_F(TensionModels, ThreePointWithoutAHighestPointTakesTheObsoleteFactor) {
  // The factory upper slope is 100 × 3 through (5, 400): the highest point
  // becomes 1300, the service one 1330.
  publishThreePointSteps(0);
  TTANG1::CTension2Stepper3Point model;
  setPoints(model, 3.0);
  ASSERT_TRUE(model.update());
  // The factory upper line is kept as slope and intercept: 100 × 3 = 300 and 400 - 300 × 5 =
  // -1100.
  EXPECT_DOUBLE_EQ(model.mHf, 300.0);
  EXPECT_DOUBLE_EQ(model.cHf, -1100.0);
  // The service offset of 30 is added to the derived 1300 as well, so the service slope above the
  // bend is (1330 - 380) / 3, and 6.0 gives 696.7, rounded to 697.
  constexpr std::array kCases{SLineCase{8.0, 1330, 1300}, SLineCase{6.0, 697, 700}, SLineCase{5.0, 380, 400}};
  expectLines(model, kCases);
}

// The smaller tension is the right one here because the upper line is the steeper: beyond the bend
// it reaches a given step at a lower tension, and before the bend the lower line does. At 380 both
// give 5.0.
TEST_F(TensionModels, ThreePointInverseTakesTheSmallerOfBothLines) {
  publishThreePointSteps(1000);
  TTANG1::CTension2Stepper3Point model;
  setPoints(model, 3.0);
  ASSERT_TRUE(model.update());
  struct SCase {
    std::int32_t position;
    double tension;
  };
  // 110 lies on the lower line (the upper gives 3.75); 1030 on the upper
  // (the lower gives 12.22).
  constexpr std::array kCases{SCase{110, 2.0}, SCase{380, 5.0}, SCase{1030, 8.0}, SCase{-70, 0.0}};
  for (const SCase& c : kCases) {
    double tension = -1.0;
    ASSERT_TRUE(model.getTension(c.position, tension));
    EXPECT_NEAR(tension, c.tension, 1e-9) << c.position;
  }
}

TEST_F(TensionModels, ThreePointMissingParametersCountAsZeroAndEqualTensionsGiveNothing) {
  TTANG1::CTension2Stepper3Point model;
  // With no steps published both lines are flat at zero, and the factor of 2 times a slope of zero
  // keeps the derived highest point at zero too.
  setPoints(model, 2.0);
  ASSERT_TRUE(model.update());
  std::int32_t position = -1;
  ASSERT_TRUE(model.getStepPosition(7.0, position));
  EXPECT_EQ(position, 0);
  double tension = -1.0;
  // A failed conversion must leave the output argument alone, which the preset -1.0 makes visible.
  EXPECT_FALSE(model.getTension(0, tension)) << "a flat line has no inverse";
  EXPECT_EQ(tension, -1.0);

  publishThreePointSteps(1000);
  // One pair of equal tensions disables the whole model. In the second case the lower points 2 and
  // 8 would still define a line for 3.0, yet nothing is converted.
  for (const auto& [low, high, highest] : std::vector<std::array<double, 3>>{{5.0, 5.0, 8.0}, {2.0, 8.0, 8.0}}) {
    model.CalibrationTensionLow = low;
    model.CalibrationTensionHigh = high;
    model.CalibrationTensionHighest = highest;
    // The update reports success even for unusable points, so callers have to look at the result
    // of each conversion.
    ASSERT_TRUE(model.update());
    position = -1;
    EXPECT_FALSE(model.getStepPosition(3.0, position));
    EXPECT_FALSE(model.getFactoryStepPosition(3.0, position));
    EXPECT_FALSE(model.getTension(300, tension));
    EXPECT_EQ(position, -1);
    EXPECT_EQ(tension, -1.0);
  }
}

// Tensions 0 to 0.8 on steps 100 to 900.
void setLine(TTANG1::CTension2StepperOM& model) {
  // The fields hold a tenth of the model value used in the conversions: 4.0 stands for 0.4, and
  // 0.4 on a slope of 800 / 0.8 = 1000 steps gives 100 + 400.
  model.TensionMin = 0.0;
  model.TensionMax = 0.8;
  model.StepMin = 100;
  model.StepMax = 900;
}

TEST_F(TensionModels, OmMapsTheTensionRangeOntoTheStepRangePlusTheAdjustment) {
  struct SCase {
    double tension;
    std::int32_t position;
  };
  // The tension is clamped first and the adjustment added afterwards, so 9.0 and 10.0 end at 900 +
  // 5, outside the configured step range. 0.0625 gives 100 + 6.25 + 5 = 111.25, rounded to 111.
  constexpr std::array kCases{SCase{4.0, 505},  SCase{8.0, 905},    SCase{9.0, 905}, SCase{10.0, 905},
                              SCase{-1.0, 105}, SCase{0.0625, 111}, SCase{0.0, 105}};
  TTANG1::CTension2StepperOM model;
  setLine(model);
  publishLong(PARI::VYX_THREAD_TENSION_ADJUSTMENT, 5);
  ASSERT_TRUE(model.update());
  for (const SCase& c : kCases) {
    std::int32_t position = -1;
    ASSERT_TRUE(model.getStepPosition(c.tension, position));
    EXPECT_EQ(position, c.position) << c.tension;
    // This model has no separate factory line: the adjustment is part of both answers.
    ASSERT_TRUE(model.getFactoryStepPosition(c.tension, position));
    EXPECT_EQ(position, c.position) << c.tension;
  }
}

TEST_F(TensionModels, OmInverseClampsIntoTheRanges) {
  struct SCase {
    std::int32_t position;
    double tension;
  };
  // The adjustment is taken off before the line is inverted: 205 - 5 - 100 = 100 steps make 0.1,
  // the model value 1.0. Positions 2000 and 0 lie outside the range and come back as its ends, 8.0
  // and 0.0.
  constexpr std::array kCases{SCase{905, 8.0}, SCase{505, 4.0}, SCase{2000, 8.0}, SCase{0, 0.0}, SCase{205, 1.0}};
  TTANG1::CTension2StepperOM model;
  setLine(model);
  publishLong(PARI::VYX_THREAD_TENSION_ADJUSTMENT, 5);
  // No update runs before these conversions, so the adjustment has to be found by the conversion
  // itself.
  for (const SCase& c : kCases) {
    double tension = -1.0;
    ASSERT_TRUE(model.getTension(c.position, tension));
    EXPECT_NEAR(tension, c.tension, 1e-9) << c.position;
  }
}

TEST_F(TensionModels, OmWithoutAdjustmentOrWithAnEmptyRangeGivesNothing) {
  TTANG1::CTension2StepperOM model;
  setLine(model);
  std::int32_t position = -1;
  double tension = -1.0;
  // Unlike the three-point model, which counts missing parameters as zero, this one refuses to
  // convert until the adjustment has been published.
  EXPECT_FALSE(model.getStepPosition(4.0, position));
  EXPECT_FALSE(model.getTension(500, tension));
  publishLong(PARI::VYX_THREAD_TENSION_ADJUSTMENT, 5);
  // An empty tension range would put a zero below the forward slope and an empty step range one
  // below the inverse. Either of them blocks both directions.
  model.TensionMax = model.TensionMin;
  EXPECT_FALSE(model.getStepPosition(4.0, position));
  EXPECT_FALSE(model.getTension(500, tension));
  // The tension range is restored so that the refusals below come from the empty step range alone.
  setLine(model);
  model.StepMax = model.StepMin;
  EXPECT_FALSE(model.getStepPosition(4.0, position));
  EXPECT_FALSE(model.getTension(500, tension));
  EXPECT_EQ(position, -1);
  EXPECT_EQ(tension, -1.0);
}

// Notes the change requests of the calibration steps and their done flag,
// and the save requests.
class CCalibrationRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                   public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  CCalibrationRequests() {
    for (std::int32_t id : {PARI::SRC_TTA_LOWER_TENSION_STEPS, PARI::SRC_TTA_HIGHER_TENSION_STEPS,
                            PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE}) {
      // Change requests are received only for the ids the filter admits, so a request for another
      // parameter would not show in the log.
      setParamFilter(id, true);
    }
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr p = message.getParameter();
    std::string text = std::to_string(p->getId());
    const PARI::CVariant* value = p->getValue(PARI::DEFAULT, false);
    text += " default " + (value == nullptr ? std::string("-") : std::to_string(value->getLong()));
    // The mark appears only if the request carries a TEMP value; its absence in an expected text
    // therefore checks that the reset sends the factory value alone.
    text += p->hasLayerValue(PARI::TEMP) ? " temp" : "";
    if (p->getMin() != nullptr && !p->isMinNull()) text += " min " + std::to_string(p->getMin()->getLong());
    if (p->getMax() != nullptr && !p->isMaxNull()) text += " max " + std::to_string(p->getMax()->getLong());
    log.add(text);
  }
  // Saves go into the same log as the changes, so the order of the two can be checked.
  void onMessage(PARI::CMsgPARSaveParameterSettings& /*message*/) override { log.add("save"); }
  vyxtest::CStringLog log;
};

class LinearBendModel : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    AxisScripts::SetUp();
    PARI::detail::forgetLastParameterValues();
    // The receiver exists before the model does, so no request of the model can slip by unnoted.
    requests = &onAxisMake<CCalibrationRequests>();
    model = &onAxisMake<TTANG1::CTension2StepperLinearBend>();
    model->CalibrationTensionLow = 2.0;
    model->CalibrationTensionHigh = 8.0;
    model->TensionTurningPoint = 5.0;
    model->TensionHighFactor = 2.0;
  }
  void TearDown() override {
    PARI::detail::forgetLastParameterValues();
    AxisScripts::TearDown();
  }
  bool position(double tension, std::int32_t& out) {
    bool converted = false;
    // The conversion runs on the axis's thread, where the model and the receiver were made, and
    // the result is carried back through the captured variables.
    onAxis([&] { converted = model->getStepPosition(tension, out); });
    return converted;
  }
  bool tensionOf(std::int32_t at, double& out) {
    bool converted = false;
    onAxis([&] { converted = model->getTension(at, out); });
    return converted;
  }
  // The bend points of the calibration (2, 100), (8, 700), bent at 5: slope
  // 600 / 9 below, twice that above; the bend at 300 steps.
  void expectTheFactoryCurve() {
    struct SCase {
      double tension;
      std::int32_t position;
    };
    // From the low point to the bend there are 3 × 600 / 9 = 200 steps, which gives 300 at 5.0.
    // Above it 6.5 adds 1.5 × 1200 / 9 = 200 more.
    constexpr std::array kCases{SCase{2.0, 100}, SCase{5.0, 300}, SCase{6.5, 500}, SCase{8.0, 700},
                                SCase{3.5, 200}};
    for (const SCase& c : kCases) {
      std::int32_t at = -1;
      ASSERT_TRUE(position(c.tension, at)) << c.tension;
      EXPECT_EQ(at, c.position) << c.tension;
      double back = -1.0;
      ASSERT_TRUE(tensionOf(c.position, back));
      EXPECT_NEAR(back, c.tension, 1e-9) << c.position;
    }
  }

  CCalibrationRequests* requests = nullptr;
  TTANG1::CTension2StepperLinearBend* model = nullptr;
};

TEST_F(LinearBendModel, BothCalibrationPointsLieOnTheBentCurve) {
  publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, true);
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 700);
  expectTheFactoryCurve();
  // sT holds the step position at the turning point.
  EXPECT_NEAR(model->sT, 300.0, 1e-9);
  EXPECT_TRUE(requests->log.entries().empty()) << "a consistent calibration stays";
}

TEST_F(LinearBendModel, TheSlopeFollowsWhereTheTurningPointLies) {
  publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, false);
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 700);
  struct SCase {
    double turningPoint;
    double slope;
  };
  // Above both points: one line of slope 100; below the low point the part
  // below the bend counts back; between them: 600 / 9.
  constexpr std::array kCases{SCase{9.0, 100.0}, SCase{1.0, 600.0 / 13.0}, SCase{5.0, 600.0 / 9.0}};
  for (const SCase& c : kCases) {
    model->TensionTurningPoint = c.turningPoint;
    std::int32_t at = 0;
    // The slope is worked out during the conversion, so one has to run before m is read.
    ASSERT_TRUE(position(2.0, at));
    EXPECT_NEAR(model->m, c.slope, 1e-9) << c.turningPoint;
  }
}

TEST_F(LinearBendModel, AnEqualCalibrationMarkedDoneIsResetToTheFactoryValues) {
  publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, true);
  // Both TEMP values are 400, which makes a flat line without an inverse, while the DEFAULT values
  // 100 and 700 still describe a usable one.
  publishFactoryAndTemp(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100, 400);
  publishFactoryAndTemp(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 700, 400);
  std::int32_t at = -1;
  ASSERT_TRUE(position(2.0, at));
  EXPECT_EQ(at, 100);
  // The done flag is cleared first, then both step counts go back to their factory values, and the
  // save comes last so that it covers the three changes.
  EXPECT_EQ(requests->log.take(), (Texts{"429 default 0 min 0 max 1", "427 default 100", "428 default 700", "save"}));
  // Nobody changed the parameters: every evaluation asks again.
  ASSERT_TRUE(position(8.0, at));
  EXPECT_EQ(at, 700);
  EXPECT_EQ(requests->log.take().size(), 4u);
}

TEST_F(LinearBendModel, AnEqualCalibrationNotMarkedDoneUsesTheFactoryValuesQuietly) {
  publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, false);
  publishFactoryAndTemp(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100, 400);
  publishFactoryAndTemp(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 700, 400);
  // The fallback to the DEFAULT values is the same as for a calibration marked done; the flag
  // decides only whether the stored parameters are reset.
  expectTheFactoryCurve();
  EXPECT_TRUE(requests->log.entries().empty());
}

TEST_F(LinearBendModel, WithoutCalibrationOrWithEqualTensionsThereIsNoConversion) {
  std::int32_t at = -1;
  double tension = -1.0;
  EXPECT_FALSE(position(3.0, at)) << "no parameters at all";
  EXPECT_FALSE(tensionOf(300, tension));
  publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, false);
  // The counts differ here, so this is not the equal calibration that falls back to factory
  // values: a line that falls with rising tension is refused outright.
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS, 700);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 100);
  EXPECT_FALSE(position(3.0, at)) << "a falling slope";
  publishLong(PARI::SRC_TTA_LOWER_TENSION_STEPS, 100);
  publishLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 700);
  model->CalibrationTensionHigh = model->CalibrationTensionLow;
  EXPECT_FALSE(position(3.0, at)) << "equal calibration tensions";
  EXPECT_FALSE(tensionOf(300, tension));
  EXPECT_EQ(at, -1);
  EXPECT_EQ(tension, -1.0);
  // None of these refusals asks for a reset or a save.
  EXPECT_TRUE(requests->log.entries().empty());
}

}  // namespace
}  // namespace tension_models_test

// The embroidery module's parameter reader: each of its operations with and
// without a published value of its parameter, and the basting rule, which
// also asks the last stitching status.
#include "embroidery/emmcmd/emm_parameter_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/emmcmd_fixture.h"

namespace emm_parameter_reader_test {
namespace {

using EMMCmd::CEmmParameterReader;
using vyxtest::emmcmd::publish;

// Checks the parameter reader by writing publications straight into the store of last values and
// comparing the reader's answers. One table drives the plain readings: a row gives the id, the
// slot to fill and the method to call, publishCase turns it into a typed publication, and a single
// loop takes it through never published, empty and published. The basting test runs with a message
// thread instead, because its answer joins a parameter with a stitching status sent as a message.
// The stores and the reader's instance outlive a test, so both fixtures clear them.
enum class EPublish { eValue, eMaximum, eMinimum };

struct SCase {
  const char* operation;
  std::int32_t id;
  EPublish what;
  // Held as double so that flags, integers and the float share one table; publishCase casts it
  // back before publishing.
  double published;  // as the parameter's type
  double answer;
  // Has to differ from the answer in its row, or a reader that ignores the publication would pass:
  // 1000 against 700, or 1 against 0 for the draft mode.
  double fallback;   // while nothing is published
  std::function<double(const CEmmParameterReader&)> read;
};

// Brings const reader methods of different return types to one signature. The reader is passed at
// the call and not stored, so a row does not depend on one particular instance.
template <class R>
std::function<double(const CEmmParameterReader&)> asDouble(R (CEmmParameterReader::*operation)() const) {
  return [operation](const CEmmParameterReader& reader) { return static_cast<double>((reader.*operation)()); };
}

std::vector<SCase> cases() {
  using R = CEmmParameterReader;
  using E = EPublish;
  // The speed limit's id stands in three rows and the slider's in two; the slot filled and the
  // method called tell those rows apart.
  return {
      {"readSpeedLimit", PARI::EBY_SPEED_LIMIT, E::eValue, 700, 700, 1000, asDouble(&R::readSpeedLimit)},
      {"isDraftModeEnabled", PARI::EBY_ENABLE_DRAFT_MODE, E::eValue, 0, 0, 1, asDouble(&R::isDraftModeEnabled)},
      {"isEnduranceTestActive", PARI::EBY_ENDURANCE_TEST_IS_ACTIVE, E::eValue, 1, 1, 0,
       asDouble(&R::isEnduranceTestActive)},
      {"readHoopPositionX", PARI::EBY_HOOP_POSITION_X, E::eValue, -120, -120, 0, asDouble(&R::readHoopPositionX)},
      {"readHoopPositionY", PARI::EBY_HOOP_POSITION_Y, E::eValue, 340, 340, 0, asDouble(&R::readHoopPositionY)},
      {"readThreadTension", PARI::EBY_THREAD_TENSION, E::eValue, 0.375, 0.375, 0, asDouble(&R::readThreadTension)},
      {"readSpeedLimitMax", PARI::EBY_SPEED_LIMIT, E::eMaximum, 1200, 1200, 1000, asDouble(&R::readSpeedLimitMax)},
      {"readSliderPositionMax", PARI::VYX_SSU_SLIDER_POS, E::eMaximum, 80, 80, 100,
       asDouble(&R::readSliderPositionMax)},
      {"readSpeedLimitMin", PARI::EBY_SPEED_LIMIT, E::eMinimum, 250, 250, 100, asDouble(&R::readSpeedLimitMin)},
      {"readCorrectionOffsetX", PARI::EBY_MODULE_CORRECTION_OFFSET_X, E::eValue, -7, -7, 0,
       asDouble(&R::readCorrectionOffsetX)},
      {"readCorrectionOffsetY", PARI::EBY_MODULE_CORRECTION_OFFSET_Y, E::eValue, 9, 9, 0,
       asDouble(&R::readCorrectionOffsetY)},
      {"readSliderPosition", PARI::VYX_SSU_SLIDER_POS, E::eValue, 42, 42, 100, asDouble(&R::readSliderPosition)},
      {"isStopForManualCut", PARI::EBY_STOP_FOR_MANUAL_CUT, E::eValue, 1, 1, 0, asDouble(&R::isStopForManualCut)},
      {"isThreadlessStitching", PARI::VYX_THREADLESS_STITCHING, E::eValue, 1, 1, 0,
       asDouble(&R::isThreadlessStitching)},
      {"readUpperThreadPreObservingCount", PARI::VYX_UPPER_THREAD_PRE_OBSERVING_COUNT, E::eValue, 3, 3, 12,
       asDouble(&R::readUpperThreadPreObservingCount)},
      {"isUpperThreadMonitorOn", PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, E::eValue, 1, 1, 0,
       asDouble(&R::isUpperThreadMonitorOn)},
  };
}

// The case's publication: the value (or a limit, beside an empty value) in
// the type of the parameter.
void publishCase(const SCase& c) {
  // The type follows from the row's name: "isDraftModeEnabled" starts with 'i' and is published as
  // bool, "readSpeedLimit" as an integer. A new flag whose name starts otherwise would be
  // published with the wrong type.
  const bool isBool = c.operation[0] == 'i';
  // A further float parameter has to be added here, since the integer branch would cut 0.375 down
  // to 0.
  const bool isFloat = c.id == PARI::EBY_THREAD_TENSION;
  // Takes V from the pointer it is given, so a const float* publishes a float; the pointer is
  // removed first, then the const.
  const auto put = [&c](const auto* value) {
    using V = std::remove_cv_t<std::remove_pointer_t<decltype(value)>>;
    switch (c.what) {
      case EPublish::eValue:
        publish<V>(c.id, value);
        break;
      case EPublish::eMaximum:
        // The limits follow the value as minimum, then maximum, so the null in the middle leaves
        // the minimum out.
        publish<V>(c.id, nullptr, nullptr, value);
        break;
      case EPublish::eMinimum:
        publish<V>(c.id, nullptr, value, nullptr);
        break;
    }
  };
  if (isBool) {
    const bool value = c.published != 0;
    put(&value);
  } else if (isFloat) {
    const auto value = static_cast<float>(c.published);
    put(&value);
  } else {
    const auto value = static_cast<std::int32_t>(c.published);
    put(&value);
  }
}

class ParameterReader : public vyxtest::emmcmd::PublishedParameters {};

TEST_F(ParameterReader, EachOperationReadsItsParameterOrAnswersItsDefault) {
  const std::vector<SCase> all = cases();
  // A row added to the table needs this count raised with it.
  ASSERT_EQ(all.size(), 16u) << "the basting rule has a test of its own";
  for (const SCase& c : all) {
    SCOPED_TRACE(c.operation);
    // The store keeps its values from row to row, and rows share ids, so without this a row could
    // start with its predecessor's publication.
    PARI::detail::forgetLastParameterValues();
    const CEmmParameterReader& reader = CEmmParameterReader::getInstance();
    // Comparing doubles exactly works here because whole numbers and 0.375, which is 3/8, have
    // exact binary forms.
    EXPECT_EQ(c.read(reader), c.fallback) << "never published";
    // The parameter now exists but holds no value, a different path from an id that is not in the
    // store. The integer type has no effect, as no variant is built.
    publish<std::int32_t>(c.id, nullptr);
    EXPECT_EQ(c.read(reader), c.fallback) << "published without a value";
    publishCase(c);
    EXPECT_EQ(c.read(reader), c.answer) << "published";
  }
}

TEST_F(ParameterReader, TheLimitsAreReadApartFromTheValueInEffect) {
  // The helper publishes the maximum as the value too, hence 1100 for both readings below.
  vyxtest::emmcmd::publishSpeedLimits(300, 1100);
  const CEmmParameterReader& reader = CEmmParameterReader::getInstance();
  EXPECT_EQ(reader.readSpeedLimit(), 1100);
  EXPECT_EQ(reader.readSpeedLimitMax(), 1100);
  EXPECT_EQ(reader.readSpeedLimitMin(), 300);
  const std::int32_t value = 800;
  // Replaces the whole publication, not just its value: the limits 300 and 1100 are gone, and the
  // defaults 100 and 1000 return.
  publish<std::int32_t>(PARI::EBY_SPEED_LIMIT, &value);
  EXPECT_EQ(reader.readSpeedLimit(), 800);
  EXPECT_EQ(reader.readSpeedLimitMax(), 1000) << "a publication without limits";
  EXPECT_EQ(reader.readSpeedLimitMin(), 100);
}

TEST_F(ParameterReader, TheInstanceIsMadeOnFirstUseAndMadeAgainAfterItWasDeleted) {
  // Gives a known start, whatever ran before in this process.
  CEmmParameterReader::deleteInstance();
  EXPECT_FALSE(CEmmParameterReader::hasInstance());
  const CEmmParameterReader* first = &CEmmParameterReader::getInstance();
  EXPECT_TRUE(CEmmParameterReader::hasInstance());
  EXPECT_EQ(&CEmmParameterReader::getInstance(), first);
  CEmmParameterReader::deleteInstance();
  // Deleting with no instance left has to be harmless.
  CEmmParameterReader::deleteInstance();
  EXPECT_FALSE(CEmmParameterReader::hasInstance());
  // The new instance is checked by a working call and not by its address, which may be the old one
  // again.
  EXPECT_EQ(CEmmParameterReader::getInstance().readSliderPosition(), 100);
}

class BastingRule : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    EBYI::detail::forgetKeptMessages();
    MSGI::startMessageDelivery();
    embroidery_ = &thread("EBY", 13);
  }
  void TearDown() override {
    EBYI::detail::forgetKeptMessages();
    PARI::detail::forgetLastParameterValues();
    CEmmParameterReader::deleteInstance();
    ChannelRuntime::TearDown();
  }
  // Sends a stitching status from the embroidery thread, where the sender also begins and ends its
  // life. Of the four arguments only the layer varies.
  void status(std::uint32_t layer) {
    embroidery_->run([layer] {
      EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender sender;
      (void)sender.send(17, layer, 4, 9);
    });
  }
  vyxtest::CRunner* embroidery_ = nullptr;
};

TEST_F(BastingRule, BastingNeedsTheInsertionSwitchedOnAndTheLastStatusAtLayerZero) {
  const CEmmParameterReader& reader = CEmmParameterReader::getInstance();
  publish<std::int32_t>(PARI::EBY_INSERT_BASTING_STITCHES, 1);
  EXPECT_FALSE(reader.isBastingActive()) << "no status yet";
  status(0);
  EXPECT_TRUE(reader.isBastingActive());
  // The literal 0 matches the by-value overload exactly, so this publishes the value 0 and not an
  // empty parameter.
  publish<std::int32_t>(PARI::EBY_INSERT_BASTING_STITCHES, 0);
  EXPECT_FALSE(reader.isBastingActive()) << "switched off";
  publish<std::int32_t>(PARI::EBY_INSERT_BASTING_STITCHES, 2);
  EXPECT_TRUE(reader.isBastingActive()) << "any value above 0";
  status(1);
  EXPECT_FALSE(reader.isBastingActive()) << "the last status at another layer";
  // Back to layer 0, so that the missing parameter alone makes the next answer false.
  status(0);
  PARI::detail::forgetLastParameterValues();
  EXPECT_FALSE(reader.isBastingActive()) << "the parameter never published";
  publish<std::int32_t>(PARI::EBY_INSERT_BASTING_STITCHES, -1);
  EXPECT_FALSE(reader.isBastingActive());
}

}  // namespace
}  // namespace emm_parameter_reader_test

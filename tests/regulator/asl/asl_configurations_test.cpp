// The regulator's stored configuration: the factory's object reads in place
// into the embedded settings and hands the required equal readings to both
// resolution commands; its stored form reads back to the same values;
// values that would break the regulation are refused with their lines; and
// the values before loading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sewing_fixture.h"

namespace asl_configurations_test {
namespace {

using Texts = std::vector<std::string>;
using vyxtest::EStreamForm;

// Follows one configuration object from its default values through the factory's text, a round
// trip in three stored forms and texts with a single value changed. After the first test, the
// cases work on the fixture's configuration, which has been read before the test body starts and
// writes into the fixture's sensorData, sew and testKlvSensor. A case that reads again therefore
// changes these objects too. Reading and judging are separate steps: a read can succeed with
// values that validate() then refuses.
class AslConfiguration : public vyxtest::asl::KlvSewing {};

TEST_F(AslConfiguration, BeforeLoadingItHoldsTheStreamErrorLimit2AndNothingElse) {
  ASL::CAslConfigurations fresh;
  EXPECT_EQ(fresh.getStreamErrorRetryCounterMax(), 2U);
  EXPECT_EQ(fresh.getResolutionRetryMax(), 0U);
  EXPECT_EQ(fresh.getStitchLengthMin(), 0U);
  EXPECT_EQ(fresh.getStitchLengthMax(), 0U);
  EXPECT_EQ(fresh.getMsgCheckKlvFoot(), "");
  EXPECT_EQ(fresh.getObjectId(), 1U);
  EXPECT_STREQ(fresh.getClassName(), "ASL_CAslConfigurations");
}

TEST_F(AslConfiguration, TheFactoryObjectFillsTheEmbeddedSettingsAndTheResolutionCommands) {
  // Read by the fixture already: the limits the trace texts name, the
  // regulation and the sewing settings.
  EXPECT_EQ(configuration.getStitchLengthMin(), 1000U);
  EXPECT_EQ(configuration.getStitchLengthMax(), 4000U);
  EXPECT_EQ(configuration.getResolutionRetryMax(), 3U);
  EXPECT_EQ(configuration.getMsgRemoveFoot(), "Please remove the stitch regulator foot.");
  // The fixture runs with 8 where the factory's text has 2. The difference lets the second read
  // below show that it really wrote into sensorData.
  EXPECT_EQ(sensorData->configuration().cKLV_FILTER_DEFAULTLEN_MODE1, 8U) << "the regulation tests' filter";
  EXPECT_FLOAT_EQ(sensorData->configuration().TelegrammValid, 1.0F) << "the emulated sensor's 10 ms frames";
  EXPECT_LE(sensorData->configuration().cKLV_MAX_SPEED_MAIN_DRIVE, 1300U) << "the drive's stored maximum";
  EXPECT_EQ(sew->KLV_SWITCH_OFF_TIME, 8000U);
  EXPECT_EQ(sew->KLV_NUMBER_OF_SECURING_STITCHES, 4U);
  EXPECT_EQ(sew->KLV_SEW_SECURING_STITCH_SPEED, 400U);
  EXPECT_EQ(testKlvSensor.getXYDataTime(), 100U);
  EXPECT_DOUBLE_EQ(testKlvSensor.getAngle(), 0.0);
  EXPECT_TRUE(configuration.validate());
  // With the resolution commands attached, each read copies the count.
  ASL::CGetResolutionX x(nullptr, nullptr);
  // The commands are not executed here, only asked for their count, so they need no reader or
  // writer.
  ASL::CGetResolutionY y(nullptr, nullptr);
  configuration.setResolutionXCommand(&x);
  configuration.setResolutionYCommand(&y);
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, vyxtest::asl::factoryConfigurationText(), configuration),
            SERI::eStateOk);
  // 3 is the KLV_RESOLUTION_RETRY_MAX of the factory's text, handed on during the read.
  EXPECT_EQ(x.getRequiredEqualReadings(), 3U);
  EXPECT_EQ(y.getRequiredEqualReadings(), 3U);
  EXPECT_EQ(sensorData->configuration().cKLV_FILTER_DEFAULTLEN_MODE1, 2U) << "the factory's filter";
  // x and y end with this test while configuration belongs to the fixture, so it must not keep
  // their addresses.
  configuration.setResolutionXCommand(nullptr);
  configuration.setResolutionYCommand(nullptr);
}

TEST_F(AslConfiguration, ItsStoredFormReadsBackToTheSameValuesInEveryForm) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    const std::string written = vyxtest::writeInForm(form, configuration);
    ASL::CGetSensorDataConfiguration regulation;
    ASL::CSewWithKlvConfiguration sewing;
    ASL::CTestKlvSensorConfiguration test;
    ASL::CAslConfigurations read;
    // The reader gets settings objects of its own before the read, since the values go straight
    // into them; the fixture's objects could not show whether anything arrived.
    read.setSensorData(&regulation);
    read.setSewWithKlv(&sewing);
    read.setTestKlvSensor(&test);
    ASSERT_EQ(vyxtest::readInForm(form, written, read), SERI::eStateOk);
    // Comparing the rewritten text covers the whole stored form; the two checks after it look into
    // the objects themselves.
    EXPECT_EQ(vyxtest::writeInForm(form, read), written);
    EXPECT_EQ(regulation.cKLV_SPEED_CHANGE_HYSTERESIS, 20U);
    EXPECT_EQ(read.getMsgCheckKlvFoot(), configuration.getMsgCheckKlvFoot());
  }
}

// One changed value. from carries the opening tag and the space after the number, so that 2 cannot
// match the start of 20; line is the only line the refusal may write.
struct SRefusal {
  const char* name;
  std::string from;
  std::string to;
  std::string line;
};

TEST_F(AslConfiguration, StoredValuesThatBreakTheRegulationAreRefusedWithTheirLines) {
  const std::vector<SRefusal> table = {
      {"filter 0", "<cKLV_FILTER_DEFAULTLEN_MODE1>2 ", "<cKLV_FILTER_DEFAULTLEN_MODE1>0 ",
       "2 ASL_CAslConfigurations: cKLV_FILTER_DEFAULTLEN_MODE1 outside 1 to 20"},
      {"filter 21", "<cKLV_FILTER_DEFAULTLEN_MODE2>4 ", "<cKLV_FILTER_DEFAULTLEN_MODE2>21 ",
       "2 ASL_CAslConfigurations: cKLV_FILTER_DEFAULTLEN_MODE2 outside 1 to 20"},
      {"no equal reading", "<KLV_RESOLUTION_RETRY_MAX>3 ", "<KLV_RESOLUTION_RETRY_MAX>0 ",
       "2 ASL_CAslConfigurations: KLV_RESOLUTION_RETRY_MAX 0: no resolution reading passes"},
      {"frame time 0", "<TelegrammValid>1.000000e+000 ", "<TelegrammValid>0.000000e+000 ",
       "2 ASL_CAslConfigurations: TelegrammValid 0"},
      {"minimum above maximum", "<KLV_Stitch_Length_Min>1000 ", "<KLV_Stitch_Length_Min>4001 ",
       "2 ASL_CAslConfigurations: KLV_Stitch_Length_Min above KLV_Stitch_Length_Max"},
  };
  const std::string factory = vyxtest::asl::factoryConfigurationText();
  for (const SRefusal& c : table) {
    SCOPED_TRACE(c.name);
    // Each row starts from the untouched factory text, so exactly one value is wrong at a time.
    std::string text = factory;
    const std::size_t at = text.find(c.from);
    // If the factory's value changes, the row stops here instead of testing a text without its
    // wrong value.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    clearLines();
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, configuration), SERI::eStateOk);
    EXPECT_FALSE(configuration.validate());
    EXPECT_EQ(aslLines(), Texts{c.line});
  }
  // configuration still holds the minimum 4001 of the last row; a good read must make it valid
  // again.
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, factory, configuration), SERI::eStateOk);
  EXPECT_TRUE(configuration.validate());
}

TEST_F(AslConfiguration, WithoutAPersistenceManagerTheLoadFails) {
  clearLines();
  EXPECT_FALSE(configuration.load());
  EXPECT_EQ(aslLines(), Texts{"2 ASL_CAslConfigurations: no persistence manager"});
}

}  // namespace
}  // namespace asl_configurations_test

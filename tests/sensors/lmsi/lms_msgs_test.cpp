// The length measurement's messages as attribute XML and on their channels,
// and the manager singleton before it is set.
#include "sensors/lmsi/lms_msgs.h"

#include <gtest/gtest.h>

#include <string>

#include "sensors/lmsi/length_measurement_system_mgr.h"
#include "support/stream_forms.h"

namespace lms_msgs_test {
namespace {

using vyxtest::EStreamForm;

// Each message is written and read back into a default-built one, so the value must have come
// through the XML.
TEST(LmsMessages, CarryTheirOneAttributeUnderItsName) {
  LMSI::CMsgLMSActivate activate(true);
  const std::string activateXml = vyxtest::writeInForm(EStreamForm::eAttributeXml, activate);
  // The attribute's spelling is part of the stored form. Correcting it in the message would change
  // the XML and fail here.
  EXPECT_NE(activateXml.find("LenghtMeasurementSystemIsActive"), std::string::npos) << activateXml;
  LMSI::CMsgLMSActivate readBack;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, activateXml, readBack), SERI::eStateOk);
  EXPECT_TRUE(readBack.getLenghtMeasurementSystemIsActive());

  // A negative step shows that the sign survives the text form; -32767 is also the lowest delta a
  // 16-bit counter gives.
  LMSI::CMsgLMSValueChanged changed(-32767);
  const std::string changedXml = vyxtest::writeInForm(EStreamForm::eAttributeXml, changed);
  EXPECT_NE(changedXml.find("Delta"), std::string::npos) << changedXml;
  LMSI::CMsgLMSValueChanged changedBack;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, changedXml, changedBack), SERI::eStateOk);
  EXPECT_EQ(changedBack.getDelta(), -32767);
}

TEST(LmsMessages, AreNamedByTheirClassAndTravelOnTheirOwnChannel) {
  LMSI::CMsgLMSActivate activate;
  LMSI::CMsgLMSValueChanged changed;
  EXPECT_STREQ(activate.getClassName(), "CMsgLMSActivate");
  EXPECT_STREQ(changed.getClassName(), "CMsgLMSValueChanged");
  // Compares addresses: the object and its class must share one channel, and the two message types
  // must not, or receivers of one would be offered the other.
  EXPECT_EQ(&activate.getChannel(), &LMSI::CMsgLMSActivate::channel());
  EXPECT_NE(&activate.getChannel(), &changed.getChannel());
}

// Holds only while nothing in the same test program has set the instance beforehand.
TEST(LmsManagerSingleton, IsNoneBeforeItIsSet) { EXPECT_EQ(LMSI::ILengthMeasurementSystemMGR::getInstance(), nullptr); }

}  // namespace
}  // namespace lms_msgs_test

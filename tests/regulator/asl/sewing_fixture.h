// Test support for regulated sewing: on top of the foot link, the objects of
// the regulation (sensor data, start and stop measurement, regulated sewing)
// with the factory's stored configuration, a second runner as the owner's,
// and a drive double on a thread of its own that writes down every move
// ("ASL_OneShot soft 1x 400") and answers it with `CMsgUMSResult` State 0
// at once or when the test says so. It also writes down the too-fast
// warnings and the change requests of "KLV_INSERT_SECURING_STITCHES".
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "klv_fixture.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/stop_measurement.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asli/asl_messages.h"
#include "support/factory_dir.h"
#include "support/stream_forms.h"

namespace vyxtest::asl {

// The drive as regulated sewing sees it.
class CDriveDouble final : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                           public UMSI::CMsgUMSResult::CMsgUMSResultSender,
                           public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CDriveDouble() { setParamFilter(PARI::KLV_INSERT_SECURING_STITCHES, true); }

  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& m) override {
    const std::string window = m.getWindowName().empty() ? "run" : m.getWindowName();
    moves.add(window + (m.isSoftStop() ? " soft " : " hard ") + std::to_string(m.getRotations()) + "x " +
              std::to_string(m.getSpeed()) + (m.getDirection() == 1 ? "" : " backwards"));
    // A speed request of the regulation runs on: it reaches no window.
    if (answerAtOnce && !m.getWindowName().empty()) (void)send(0, 0, 0, 0);
  }
  void onMessage(ASLI::CMsgASLFabricMovedTooFast& /*m*/) override { warnings.add("too fast"); }
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    const PARI::CVariant* value = m.getParameter()->getValue(PARI::TEMP, true);
    changes.add(std::string("292 ") + (value != nullptr && value->getBool() ? "true" : "false"));
  }
  // The drive's answer: State and Reason.
  void answer(std::int32_t state, std::int32_t reason = 0) { (void)send(0, state, 0, reason); }

  bool answerAtOnce = true;
  CStringLog moves;
  CStringLog warnings;
  CStringLog changes;
};

// The factory's stored configuration of the regulator, as its import file
// holds it.
inline std::string factoryConfigurationText() {
  std::ifstream in(factoryDir() + "/ASL/ASL_CAslConfigurations1.xml", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The factory's configuration with a filter of 8 frames without shot mode:
// the regulation tests' speeds are worked out for a mean of 8 frames, whatever
// length the machine is delivered with.
// A plain search, not a regular expression: that cost every test file
// including this header about a second of compiling.
inline std::string regulationConfigurationText() {
  std::string text = factoryConfigurationText();
  const std::string_view tag = "<cKLV_FILTER_DEFAULTLEN_MODE1>";
  for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
    const std::size_t digits = at + tag.size();
    std::size_t end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > digits && end < text.size() && text[end] == ' ') text.replace(digits, end - digits, "8");
  }
  return text;
}

class KlvSewing : public KlvLink {
 public:
  using KlvLink::onAsl;

 protected:
  void SetUp() override {
    KlvLink::SetUp();
    drive_ = &thread("DRIVE", 14);
    driveDouble_ = makeOn<CDriveDouble>(*drive_);
    onAsl([this] {
      ownerRunner = std::make_unique<ASL::CCommandRunner>(aslThread());
      ownerRunner->start(phase.token());
      sensorData = std::make_unique<ASL::CGetSensorData>(reader.get(), writer.get());
      startMeasurement = std::make_unique<ASL::CStartMeasurement>(reader.get(), writer.get());
      stopMeasurement = std::make_unique<ASL::CStopMeasurement>(reader.get(), writer.get(), aslThread());
      stopMeasurement->start(phase.token());
      sew = std::make_unique<ASL::CSewWithKlv>(reader.get(), writer.get(), aslThread());
      sew->setCommandRunner(runner.get());
      sew->setSensorData(sensorData.get());
      sew->setStartMeasurement(startMeasurement.get());
      sew->setStopMeasurement(stopMeasurement.get());
      sew->start(phase.token());
      sensorData->setConfiguration(&configuration);
      sensorData->setVersions(versions.get());
      configuration.setSensorData(sensorData.get());
      configuration.setSewWithKlv(sew.get());
      configuration.setTestKlvSensor(&testKlvSensor);
      ASSERT_EQ(readInForm(vyxtest::EStreamForm::eXmlenv, regulationConfigurationText(), configuration), SERI::eStateOk);
      // Counts of an eighth of a millimetre keep the test's sums exact.
      versions->setSensorResolutionX(0.125F);
      versions->setSensorResolutionY(0.125F);
    });
  }
  void TearDown() override {
    onAsl([this] {
      sew.reset();
      stopMeasurement.reset();
      startMeasurement.reset();
      sensorData.reset();
      ownerRunner.reset();
    });
    drive_->run([this] { driveDouble_.reset(); });
    KlvLink::TearDown();
  }

 public:
  CDriveDouble& drive() { return *driveDouble_; }
  // The drive's answer, sent from its thread.
  void driveAnswers(std::int32_t state, std::int32_t reason = 0) {
    drive_->run([this, state, reason] { driveDouble_->answer(state, reason); });
  }
  // One measurement frame on the line.
  void frame(std::int8_t dx, std::int8_t dy, char letter = 's') {
    uart.feed(std::string{letter, static_cast<char>(dx), static_cast<char>(dy)});
    oxf::VirtualClock::drain();
  }

  std::unique_ptr<ASL::CCommandRunner> ownerRunner;
  std::unique_ptr<ASL::CGetSensorData> sensorData;
  std::unique_ptr<ASL::CStartMeasurement> startMeasurement;
  std::unique_ptr<ASL::CStopMeasurement> stopMeasurement;
  std::unique_ptr<ASL::CSewWithKlv> sew;
  ASL::CTestKlvSensorConfiguration testKlvSensor;

 private:
  CRunner* drive_ = nullptr;
  std::unique_ptr<CDriveDouble> driveDouble_;
};

}  // namespace vyxtest::asl

// Test support of the embroidery control: the embroidery thread ("EBY")
// with the stored objects of the hoop runtime, parameters published and
// requested as their owners and the user interface do, and the requests for
// the machine's thread tension (300) that the control sends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/hoop_fixture.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace vyxtest::eby {

// A design feed that answers its stitch index and count and notes what its
// manager asks of it.
class CFeedDouble final : public EBYI::IEbyDesign {
 public:
  void doInitialize(SYMI::TConfirmationTokenPtr /*token*/) override { calls.push_back("initialize"); }
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr /*token*/) override { calls.push_back("prepare terminate"); }
  bool doReadConfiguration() override {
    calls.push_back("read");
    return readAnswer;
  }
  bool doResolveRelations() override {
    calls.push_back("resolve");
    return true;
  }
  EBYI::IDriveSpeedItem* getCurrentDriveSpeedItem() override { return nullptr; }
  std::uint32_t getCurrentLayerIndex() override { return 0; }
  std::int32_t getRemainingLayerTime() override { return 0; }
  std::uint32_t getStitchCount() override { return count; }
  std::uint32_t getStitchIndex() override { return index; }
  std::int32_t getStitchOffsetX(std::uint32_t /*index*/) override { return 0; }
  std::int32_t getStitchOffsetY(std::uint32_t /*index*/) override { return 0; }
  std::int32_t getRemainingTotalTime() override { return 0; }

  std::vector<std::string> calls;
  bool readAnswer = true;
  std::uint32_t count = 0;
  std::uint32_t index = 0;
};

// The tension requests, as the tension's owner hears them.
class CTensionRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CTensionRequests() { setParamFilter(PARI::VYX_THREAD_TENSION, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    values.push_back(parameter->getValue(PARI::TEMP, true)->getFloat());
  }
  std::vector<float> values;
};

// What the parameters' owners, the main drive and the embroidery user
// interface send.
class CSenders final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                       public EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::CMsgEBYIncreaseThreadTensionOnEbyStartSender,
                       public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedSender,
                       public EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender {};

class EbyRuntime : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    requests = makeOn<CTensionRequests>(*runner);
    senders = makeOn<CSenders>(*runner);
  }
  void tearDownObjects() override {
    tearDownEby();
    requests.reset();
    senders.reset();
  }
  // Deletes what the test made on the thread, before the fixture's own.
  virtual void tearDownEby() {}

  // The owner publishes the value as in effect.
  void publish(std::int32_t id, PARI::CVariant* value) {
    runner->run([&] {
      (void)senders->CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    });
  }
  void publishFloat(std::int32_t id, float value) { publish(id, new PARI::CVariant(value)); }
  void publishBool(std::int32_t id, bool value) { publish(id, new PARI::CVariant(value)); }
  // Someone asks the owner for a value.
  void requestFloat(std::int32_t id, float value) {
    runner->run([&] { (void)senders->CMsgPARChangeParameterSender::sendFloat(id, value); });
  }
  void driveState(std::int32_t state) {
    runner->run([&] { (void)senders->CMsgUMSDriveStateSender::send(state); });
  }
  void increase() {
    runner->run([&] { (void)senders->EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::CMsgEBYIncreaseThreadTensionOnEbyStartSender::send(); });
  }
  void stitchingStopped(std::int32_t reason) {
    runner->run([&] { (void)senders->EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedSender::send(reason); });
  }
  void runningAllowed(bool allowed) {
    runner->run([&] { (void)senders->EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender::send(allowed); });
  }
  // The tension requests since the last call.
  std::vector<float> takeRequests() {
    std::vector<float> taken;
    runner->run([&] { taken.swap(requests->values); });
    return taken;
  }

  std::unique_ptr<CTensionRequests> requests;
  std::unique_ptr<CSenders> senders;
};

}  // namespace vyxtest::eby

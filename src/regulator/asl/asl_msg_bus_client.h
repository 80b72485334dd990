// The stitch regulator's bus client ("ASL"). What it does depends on the run
// mode that the mode tracking switches on:
//
// - sensor test sub mode: it listens on the message bus for service
//   commands, and any command asks the main statechart to start the self-test;
// - stitch-regulator sub modes: it answers the change requests of the two
//   parameters the regulator owns, `KLV_SHOTMODE_IS_ENABLED` (confirmed by
//   publishing the request's parameter) and `KLV_INSERT_SECURING_STITCHES`
//   (not published), and hands their values to regulated sewing and the
//   stitch-length regulation;
// - it publishes the shot mode when regulated sewing starts, and withdraws
//   it (a parameter without a value) when the mode is left.
//
// Threads: built on the regulator's thread; its bus messages come through
// its own queue and its parameter messages through the receivers bound to
// that thread, so every handler runs there. The mode operations are called
// there too; the tokens they take are only held for the call.
#pragma once

#include "core/msbi/msg_bus_client.h"
#include "parameters/pari/param_messages.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CASL;
class CAslConfigurations;
class CGetSensorData;
class CSewWithKlv;
class CTestKlvSensor;

class CASLMsgBusClient final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                               public MSBI::CMsgBusClient,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  // The configuration must be given; the thread must not be the framework's
  // main thread.
  CASLMsgBusClient(CAslConfigurations* configuration, oxf::OMThread* thread);

  void start(SYMI::TConfirmationTokenPtr token);
  // True when the bus manager has a bus.
  bool resolveRelations();

  void enterSensorTestMode(SYMI::TConfirmationTokenPtr token);
  void enterRegulatorMode(SYMI::TConfirmationTokenPtr token);
  void leaveMode(SYMI::TConfirmationTokenPtr token);
  void publishShotMode();

  void setMainStatechart(CASL* asl) noexcept { asl_ = asl; }
  void setSensorData(CGetSensorData* sensorData) noexcept { sensorData_ = sensorData; }
  void setSewWithKlv(CSewWithKlv* sewWithKlv) noexcept { sewWithKlv_ = sewWithKlv; }
  void setTestKlvSensor(CTestKlvSensor* testKlvSensor) noexcept { testKlvSensor_ = testKlvSensor; }

  const char* getHandlerName() const override { return "ASL"; }
  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override {}
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;

  bool isModeActive() const noexcept { return modeActive_; }
  bool isShotModePublished() const noexcept { return shotModePublished_; }

 private:
  void publishShotModeValue(PARI::CVariant* value);

  bool paramFiltersRegistered_ = false;
  bool shotModePublished_ = false;
  bool modeActive_ = false;
  CASL* asl_ = nullptr;
  CGetSensorData* sensorData_ = nullptr;
  CSewWithKlv* sewWithKlv_ = nullptr;
  CTestKlvSensor* testKlvSensor_ = nullptr;
};

}  // namespace ASL

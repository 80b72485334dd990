// The presser-foot pressure's calibration in the service sub mode
// "CalibrationPresserFootPressure": the service application's start and stop
// commands (bus service-test commands 0 and 2) each take the sensor's
// current reading, the start's as the first value and the stop's as the
// second. Whenever both values are below 256 and lie more than 5 apart, in
// either order, they become the new bounds: the first the lower, the second
// the upper (`CPresserFootPressure::calibrationDone`, which stores them and
// answers). Otherwise nothing is stored and nothing answered. The values
// stay for the handler's life, so a repeated command evaluates again.
//
// `CPFPServiceHandler` is the statechart: uninitialized, then (after
// `enterCalibration`) calibrating {waiting, getValue}. `CPFPServiceListener`
// is its bus client ("SSU"); once it stopped listening it forwards nothing.
//
// Threads: both run on the manager's thread ("PFP"), which must construct
// them; the bus only posts the commands to the listener's queue.
#pragma once

#include <cstdint>

#include "axes/pfpi/presser_foot_pressure_mgr.h"
#include "core/msbi/msg_bus_client.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace MSBI {
class CMsgSrcCommand;
}

namespace PFPOM2 {

class CPresserFootPressure;

class CPFPServiceHandler final : public oxf::OMReactive, public PFPI::IActualPressureCB {
 public:
  // No value yet: readings lie below it.
  static constexpr std::uint32_t kNoValue = 256;
  // The two values must lie further apart than this.
  static constexpr std::uint32_t kMinDistance = 5;

  enum class ETarget { eNone, eFirst, eSecond };

  // Asserts both; starts the statechart.
  CPFPServiceHandler(CPresserFootPressure* pressure, oxf::OMThread* thread);

  void enterCalibration();
  void startCalibration();
  void stopCalibration();
  // The reading of the pressure object goes to the target (one must be
  // set), then the handler evaluates in its own next step.
  void onActualPressure(std::int32_t value) override;

  std::uint32_t getFirstValue() const noexcept { return first_; }
  std::uint32_t getSecondValue() const noexcept { return second_; }
  bool isCalibrating() const noexcept { return calibrating_.isActive(); }

 private:
  using TLeafState = SYM::TChartLeaf<CPFPServiceHandler>;
  using TOrState = SYM::TChartComposite<CPFPServiceHandler>;

  void post(oxf::OMEvent* ev);
  void evaluate();
  oxf::TakeEventStatus onUninitialized(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaiting(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGetValue(oxf::OMEvent& ev);
  void enterGetValue();

  std::uint32_t first_ = kNoValue;
  std::uint32_t second_ = kNoValue;
  ETarget target_ = ETarget::eNone;
  CPresserFootPressure* const pressure_;

  oxf::OMComponentState root_{*this, "CPFPServiceHandler"};
  TLeafState uninitialized_{*this, "uninitialized", root_, &CPFPServiceHandler::onUninitialized};
  TOrState calibrating_{*this, "calibrating", root_, nullptr};
  TLeafState waiting_{*this, "waiting", calibrating_, &CPFPServiceHandler::onWaiting};
  TLeafState getValue_{*this, "getValue", calibrating_, &CPFPServiceHandler::onGetValue,
                       &CPFPServiceHandler::enterGetValue};
};

class CPFPServiceListener final : public MSBI::CMsgBusClient {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  // Asserts the handler; starts, subscribes and enables the service-test
  // commands.
  CPFPServiceListener(CPFPServiceHandler* handler, oxf::OMThread* thread);

  const char* getHandlerName() const override { return "SSU"; }
  // Start (0) and stop (2) go to the handler while listening; the rest is
  // ignored.
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;
  // Holds the token until the bus confirms; the commands stop and the
  // listener leaves the bus.
  void stopListening(SYMI::TConfirmationTokenPtr token);
  // A failed unsubscription is a fatal error of the held token.
  void onUnsubscribed(bool removed) override;

  bool isListening() const noexcept { return listening_; }

 private:
  CPFPServiceHandler* const handler_;
  SYMI::TConfirmationTokenPtr token_;
  bool listening_ = true;
};

}  // namespace PFPOM2

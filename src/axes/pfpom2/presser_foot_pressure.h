// The presser-foot pressure reading: turns the sensor "aiPfpAdjustment" into
// a pressure level from 0 to 60 through a two-point calibration and
// publishes it as `VYX_PRESSER_FOOT_PRESSURE`.
//
// - A reading v becomes q = ((v - L) x 58) / (U - L) + 1 with the bounds L
//   and U of the set "SRC_CALIBRATION_PFP" (so L gives 1 and U gives 59; U
//   may lie below L). The input's range maximum, and any q of 0 or less,
//   give 0; then the range minimum, and any q of 60 or more, give 60.
//   Bounds that are equal or missing give no level: the last one stays,
//   with a warning.
// - A level is published when it changed, and the first reading after a
//   publish request (made at construction and at every run-mode entry) is
//   published whatever its level. 47 is published at initialisation,
//   before any reading.
// - `calibrationDone` applies new bounds, stores the set and answers the
//   service application on the bus ("eTestPassed" or "eTestFailed").
//
// The object is its own stored configuration ("PFPOM2::CPresserFootPressure",
// object 1), whose one attribute "AnalogPoller" holds the poller's settings.
//
// Threads: made on the manager's thread ("PFP"), where the poller runs and
// reports, and where the level is published. The statechart (Working ->
// Deinitialized) runs on the framework's main thread and only reads the
// last level. The last reading and the last level are single words written
// on the manager's thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "axes/pfpi/presser_foot_pressure_mgr.h"
#include "io/uhd/input_pollers.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace PFPOM2 {

// The level of a reading, or none when the bounds are equal. The range
// maximum gives 0 whatever the bounds.
std::optional<std::int32_t> pressureLevel(std::int32_t reading, std::int32_t lower, std::int32_t upper,
                                          std::int32_t rangeMin, std::int32_t rangeMax);

class CPresserFootPressure final : public oxf::OMReactive,
                                   public PFPI::IPresserFootPressure,
                                   public UHDI::IInputPollerCB,
                                   public SERI::IComplexType,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kClassName = "PFPOM2::CPresserFootPressure";
  static constexpr const char* kInputName = "aiPfpAdjustment";
  static constexpr const char* kCalibrationSet = "SRC_CALIBRATION_PFP";
  static constexpr std::int32_t kDefaultLevel = 47;
  static constexpr std::int32_t kMaxLevel = 60;

  // On the poller's thread (required). The statechart runs on its thread
  // (null: the framework's main thread). Asserts that the point manager
  // exists and knows the sensor as an analog input.
  CPresserFootPressure(oxf::OMThread* pollerThread, oxf::OMThread* chartThread);
  // Asserts that the reading was deinitialised (when it was initialised).
  ~CPresserFootPressure() override;

  // The configuration object, then the calibration set; both are tried,
  // true only when both loaded.
  bool readConfiguration();
  // The poller (its failure is a fatal error of the token), the published
  // parameter with its first publication, the statechart.
  void doInitialize(SYMI::TConfirmationTokenPtr token);
  void startPolling();
  // The token goes at once.
  void stopPolling(SYMI::TConfirmationTokenPtr token);
  // The statechart deinitialises the poller with the token.
  void deInit(SYMI::TConfirmationTokenPtr token);
  void setPublishRequest(bool request) noexcept { publishRequest_ = request; }

  // Answers on the statechart's thread.
  void getActualPressure(PFPI::IActualPressureCB* callback) override;
  // Answers the last reading at once, in the caller's call.
  virtual void getActualAdValue(PFPI::IActualPressureCB* callback);
  // On the manager's thread.
  void onInputChanged(std::int32_t value) override;
  // New bounds from the calibration: applied, stored, answered.
  void calibrationDone(std::int32_t lower, std::int32_t upper);

  const char* getClassName() const override { return kClassName; }
  // "AnalogPoller": the poller's settings.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  std::int32_t getLastAdValue() const noexcept { return lastAdValue_.load(); }
  std::int32_t getLastLevel() const noexcept { return lastLevel_.load(); }
  bool isPublishRequested() const noexcept { return publishRequest_.load(); }
  bool isDeinitialized() const noexcept { return deinitialized_.isActive(); }
  std::int32_t getRangeMax() const noexcept { return rangeMax_; }
  std::int32_t getRangeMin() const noexcept { return rangeMin_; }
  UHD::CAnalogInputPoller& getPoller() noexcept { return *poller_; }
  PARI::CPublicParamSetPacker& getCalibrationSet() noexcept { return *calibration_; }

 private:
  using TLeafState = SYM::TChartLeaf<CPresserFootPressure>;

  // A bound's effective value; none when the set lacks it.
  std::optional<std::int32_t> bound(std::int32_t id) const;
  void post(oxf::OMEvent* ev);
  void respond(std::int32_t code);
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);

  std::unique_ptr<UHD::CAnalogInputPoller> poller_;
  std::unique_ptr<PARI::CPublicParamSetPacker> calibration_;
  PARI::TParameterPtr pressure_;
  std::atomic<std::int32_t> lastAdValue_{0};
  std::atomic<std::int32_t> lastLevel_{0};
  std::uint16_t objectId_ = 1;
  std::atomic<bool> publishRequest_{true};
  std::int32_t rangeMax_ = 0;
  std::int32_t rangeMin_ = 0;

  oxf::OMComponentState root_{*this, "CPresserFootPressure"};
  TLeafState working_{*this, "Working", root_, &CPresserFootPressure::onWorking};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

}  // namespace PFPOM2

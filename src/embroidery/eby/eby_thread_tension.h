// The upper-thread tension of embroidery. It computes the machine's thread
// tension (parameter 300) from the three embroidery tension parameters and
// asks the tension's owner for it: on every change request for one of them,
// at the entry of the embroidery run modes, and, when its configuration
// allows it, raised by a factor for the first stitches after embroidery has
// started, counted as hoop-status messages of a standing module, then
// restored.
//
// The controller keeps the last known values of the three parameters
// (131 tension, 16 offset, 497 direction factor); a parameter whose value is
// not known keeps the field's previous content, nothing is guessed.
//
// States: Idle (initial) and EbyStarted (the tension is raised). The message
// handlers hand their events to the statechart at once, on the same thread.
// The hoop-status receiver is attached only while the tension is raised.
//
// Threads: made on the embroidery manager's thread; its receivers and its
// statechart run there, so nothing here needs a lock.
#pragma once

#include <cstdint>

#include "embroidery/ebyi/eby_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace EBY {

inline constexpr oxf::OMEventId toEBYDriveStopped_CEbyThreadTension_Event_id = 31000;
inline constexpr oxf::OMEventId toEBYIncreaseTension_CEbyThreadTension_Event_id = 31001;
inline constexpr oxf::OMEventId toEBYRestoreTension_CEbyThreadTension_Event_id = 31002;

class CEbyThreadTension final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public TCSI::CObservableReactive,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                                public SERI::IComplexType,
                                public EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::
                                    CMsgEBYIncreaseThreadTensionOnEbyStartReceiver {
 public:
  static constexpr const char* kClassName = "EBY_ThreadTension";
  // Run modes and sub modes whose entry sets the embroidery tension.
  static constexpr SYMI::ERunModes kEmbroidery = SYMI::eEmbroidery;
  static constexpr SYMI::ERunModes kService = SYMI::eService;
  static constexpr SYMI::ESYMISubModes kUserEbyTestPattern = 129;
  static constexpr SYMI::ESYMISubModes kUserEmbroidery = 130;

  // On the embroidery manager's thread: the change-request filter holds the
  // three tension ids, the hoop-status receiver is detached.
  explicit CEbyThreadTension(oxf::OMThread* thread);
  ~CEbyThreadTension() override;

  // Starts the statechart; a start that fails confirms a fatal error on the
  // token. The token is released either way.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Embroidery with sub mode 0, Service with 129 or 130: the embroidery
  // tension; any other mode nothing.
  void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
  // The sum of the last known tension and offset, as it is, without factors
  // or bound; nothing when either is unknown.
  void setEmbroideryTension();

  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override;
  void onMessage(EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart& message) override;

  const char* getClassName() const override { return kClassName; }
  // "EnableModification", "ModificationFactor", "MaxThreadTension",
  // "StitchesWithModifiedTension", all mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The innermost active state's name, "" before the start.
  const char* getActiveLeafName() const noexcept;
  double getFactor() const noexcept { return factor_; }
  std::int32_t getStitchCounter() const noexcept { return stitchCounter_; }

  bool EnableModification = false;
  double MaxThreadTension = 0.8;
  double ModificationFactor = 1.0;
  std::int32_t StitchesWithModifiedTension = 5;

 private:
  using TLeafState = SYM::TChartLeaf<CEbyThreadTension>;
  using THoopStatusReceiver = EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver;

  // (tension + offset) x factor x direction factor, at most the bound, as
  // a change request for 300.
  void applyTension();
  void readTensionParameters();
  void raiseTension();
  void restoreTension();
  void trigger(oxf::OMEventId id);

  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onEbyStarted(oxf::OMEvent& ev);

  double factor_ = 1.0;
  std::int32_t stitchCounter_ = -1;
  double tension_ = 0.3;
  double directionFactor_ = 1.0;
  double offset_ = 0.0;

  oxf::OMComponentState root_{*this, "CEbyThreadTension"};
  TLeafState idle_{*this, "Idle", root_, &CEbyThreadTension::onIdle};
  TLeafState ebyStarted_{*this, "EbyStarted", root_, &CEbyThreadTension::onEbyStarted};
};

}  // namespace EBY

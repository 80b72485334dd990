// The embroidery control: the subsystem's stored configuration
// ("EBYConfiguration"), its parameter set "EBY", the thread-tension
// controller, and the check of the module connection at calibration.
//
// The check runs the script "embroideryscripts.zip|_check_module_connection.xml"
// and keeps the calibration phase open until it ends: when it succeeds the
// archive's other scripts run (those whose names do not begin with "_"),
// when it fails embroidery stays impossible, which is traced, and the
// machine starts all the same. The outcome is published as the condition
// item `AttachEmbroideryModule` (fulfilled only after a passed check), which
// the start-up reads to choose Embroidery as the first run mode. Idle (no executer, no token) and checking
// (both kept) are told by the fields alone.
//
// The archive's other scripts (the serial-number read, the stitch-out,
// which runs for the machine's whole life) are kept: at prepare-terminate
// they are ended, and at terminate the upper shaft control a script took
// on this thread is given back, so nothing of theirs runs or listens past
// the machine's end.
//
// Threads: made on the embroidery manager's thread; the executers are bound
// to it, so their callbacks arrive there too and nothing needs a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_messages.h"
#include "scripts/cmdi/cmd_executer.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace PARI {
class CPublicParamSetPacker;
}

namespace EBY {

class CEbyThreadTension;

class CEbyControl final : public CMDI::CCmdExecuter::ICmdExecuterCB, public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EBYConfiguration";
  static constexpr const char* kParameterSet = "EBY";
  static constexpr const char* kArchive = "embroideryscripts.zip";
  static constexpr const char* kCheckScript = "embroideryscripts.zip|_check_module_connection.xml";
  static constexpr const char* kNoExecuter = "itsCCmdExecuter is null: could not load from embroideryscripts.zip";
  static constexpr const char* kNoCheckScript =
      "Embroidery is not possible: could not load script _check_module_connection.xml";
  static constexpr const char* kCheckFailed = "Embroidery is not possible: embroideryscripts.zip will not be loaded";
  static constexpr const char* kNoParameterSet = "itsCPublicParamSetPacker is null or could not load ParamSet";
  static constexpr const char* kNotLoaded = "IPersistenceMGR is null or could not load object";

  // The thread-tension controller on the given thread (the manager's).
  explicit CEbyControl(oxf::OMThread* thread);
  // The parameter set, then the thread-tension controller.
  ~CEbyControl() override;

  // The set "EBY", then this object through the persistence manager.
  bool readConfiguration();
  // Reports the relation to the persistence manager.
  bool hasPersistenceManager();
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Keeps a copy of the token while the check script runs.
  void checkModuleConnection(SYMI::TConfirmationTokenPtr token);
  void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
  // Ends the check when it still runs and every script started after it.
  void endScripts();
  // Gives back the upper shaft control made for this thread, if any.
  void releaseShaftControl();

  void onCmdExecuterFailed() override;
  void onCmdExecuterSuccessful() override;

  const char* getClassName() const override { return kClassName; }
  // "ModifyThreadTension": the thread-tension controller's configuration.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  CEbyThreadTension* getThreadTension() const noexcept { return threadTension_.get(); }
  bool isChecking() const noexcept { return executer_ != nullptr; }
  // The scripts started after a passed check and not yet ended.
  std::size_t getRunningScripts() const noexcept { return scripts_.size(); }

 private:
  // Publishes whether a module answered, then forgets the check.
  void endCheck(bool attached);
  // Whether a module answered; without one, also its version, empty: the
  // service and setup pages show the module's row, with nothing in it.
  void publishModule(bool attached);

  SYMI::TConfirmationTokenPtr calibrationToken_;
  // Deletes itself when its script has ended.
  CMDI::CCmdExecuter* executer_ = nullptr;
  // Kept until `endScripts`, which ends them.
  std::vector<CMDI::CCmdExecuter*> scripts_;
  oxf::OMThread* thread_;
  std::unique_ptr<CEbyThreadTension> threadTension_;
  std::unique_ptr<PARI::CPublicParamSetPacker> parameters_;
  CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender moduleState_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender moduleVersion_;
};

}  // namespace EBY

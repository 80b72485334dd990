// Service information: reads the foot's service data, its bootloader,
// application and hardware versions and, after a pause of 50 ms, its
// chassis number, serial number and production date. Each byte command
// stores what it reads in the version record, which publishes it; this
// activity only drives the sequence and ends it with one report to its
// owner, done or failed. It repeats nothing itself: the byte commands
// repeat themselves.
#pragma once

#include "core/msgi/timer_cb_mgr.h"
#include "regulator/asl/klv_activity.h"
#include "system/sym/state_table.h"

namespace ASL {

class CGetChassisNumber;
class CGetProductionDate;
class CGetSerialNumber;
class CGetVersion;

class CGetServiceInfo final : public CKlvActivity, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kPauseMs = 50;

  CGetServiceInfo(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread);
  ~CGetServiceInfo() override;

  // --- wiring, once after construction (none owned) ---
  void setGetVersion(CGetVersion* command) noexcept { getVersion_ = command; }
  void setGetChassisNumber(CGetChassisNumber* command) noexcept { chassisNumber_ = command; }
  void setGetSerialNumber(CGetSerialNumber* command) noexcept { serialNumber_ = command; }
  void setGetProductionDate(CGetProductionDate* command) noexcept { productionDate_ = command; }

  // Starts the sequence with the bootloader version.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  // No command of the sequence reports a page size: an assertion failure.
  void pageSizeIs(std::uint8_t pageSize) override;
  void onTimeout(MSGI::CMsgTimer& message) override;
  using CKlvCommand::onTimeout;
  using CKlvActivity::start;

  // --- state, for the owner and tests ---
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isSendingCommandFailed() const noexcept { return sendingCommandFailed_.isActive(); }
  bool isPausing() const noexcept { return pause_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CGetServiceInfo>;
  using TComposite = SYM::TChartComposite<CGetServiceInfo>;

  void queryVersion(const char* trace, char type);
  void query(const char* trace, CKlvCommand* command);

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onVersionsIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingVersions(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingApplicationVersion(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingHardwareVersion(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingNumbers(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPause(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingSerialNumber(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingChassisNumber(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingProductionDate(oxf::OMEvent& ev);
  oxf::TakeEventStatus toFailed();
  oxf::TakeEventStatus toNumbers();
  oxf::TakeEventStatus toDone();

  void enterVersionsIdle();
  void enterSendingCommandFailed();
  void enterGettingVersions();
  oxf::OMState& chooseGettingVersions();
  void enterGettingNumbers();
  void enterPause();
  void exitPause();

  CGetVersion* getVersion_ = nullptr;
  CGetChassisNumber* chassisNumber_ = nullptr;
  CGetSerialNumber* serialNumber_ = nullptr;
  CGetProductionDate* productionDate_ = nullptr;

  oxf::OMComponentState root_{*this, "CGetServiceInfo"};
  TComposite working_{*this, "working", root_, &CGetServiceInfo::onWorking};
  TComposite versionsIdle_{*this, "versionsIdle", working_, &CGetServiceInfo::onVersionsIdle,
                           &CGetServiceInfo::enterVersionsIdle};
  TLeaf idle_{*this, "idle", versionsIdle_, nullptr};
  TLeaf sendingCommandFailed_{*this, "sendingCommandFailed", versionsIdle_, nullptr,
                              &CGetServiceInfo::enterSendingCommandFailed};
  TComposite gettingVersions_{*this,
                              "gettingVersions",
                              working_,
                              &CGetServiceInfo::onGettingVersions,
                              &CGetServiceInfo::enterGettingVersions,
                              nullptr,
                              &CGetServiceInfo::chooseGettingVersions};
  TLeaf gettingApplicationVersion_{*this, "gettingApplicationVersion", gettingVersions_,
                                   &CGetServiceInfo::onGettingApplicationVersion};
  TLeaf gettingHardwareVersion_{*this, "gettingHardwareVersion", gettingVersions_,
                                &CGetServiceInfo::onGettingHardwareVersion};
  // Junctions: left at once by their completion.
  TLeaf vFailed_{*this, "V_FAILED", gettingVersions_, nullptr, nullptr, nullptr, &CGetServiceInfo::toFailed};
  TLeaf vDone_{*this, "V_DONE", gettingVersions_, nullptr, nullptr, nullptr, &CGetServiceInfo::toNumbers};
  TComposite gettingNumbers_{*this, "gettingNumbers", working_, &CGetServiceInfo::onGettingNumbers,
                             &CGetServiceInfo::enterGettingNumbers};
  TLeaf pause_{*this,
               "pause",
               gettingNumbers_,
               &CGetServiceInfo::onPause,
               &CGetServiceInfo::enterPause,
               &CGetServiceInfo::exitPause};
  TLeaf gettingSerialNumber_{*this, "gettingSerialNumber", gettingNumbers_,
                             &CGetServiceInfo::onGettingSerialNumber};
  TLeaf gettingChassisNumber_{*this, "gettingChassisNumber", gettingNumbers_,
                              &CGetServiceInfo::onGettingChassisNumber};
  TLeaf gettingProductionDate_{*this, "gettingProductionDate", gettingNumbers_,
                               &CGetServiceInfo::onGettingProductionDate};
  TLeaf nFailed_{*this, "N_FAILED", gettingNumbers_, nullptr, nullptr, nullptr, &CGetServiceInfo::toFailed};
  TLeaf nDone_{*this, "N_DONE", gettingNumbers_, nullptr, nullptr, nullptr, &CGetServiceInfo::toDone};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL

// Foot initialisation: brings an attached stitch-regulator foot into
// service. It reads the foot's application, bootloader and hardware
// versions, asks the firmware download whether the foot needs a newer
// application, makes sure the foot runs its application and not its
// bootloader, reads the sensor's X and Y resolutions, and ends with exactly
// one report to its owner: the application is started, a download is
// necessary, or it failed.
//
// A time-out of the first version query or of a resolution query empties
// the version record (and so its parameters). A failed resolution query
// sets a flag the owner reads after the failure report, to tell a foot that
// answered without a usable resolution from one that did not answer.
#pragma once

#include "regulator/asl/klv_activity.h"
#include "system/sym/state_table.h"

namespace ASL {

class CDownload;
class CGetMode;
class CGetResolutionX;
class CGetResolutionY;
class CGetVersion;
class CKlvVersions;
class CStartApplication;

class CInitKlvFoot final : public CKlvActivity {
 public:
  CInitKlvFoot(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread);

  // --- wiring, once after construction (none owned) ---
  void setVersions(CKlvVersions* versions) noexcept { versions_ = versions; }
  void setDownload(CDownload* download) noexcept { download_ = download; }
  void setGetVersion(CGetVersion* command) noexcept { getVersion_ = command; }
  void setGetMode(CGetMode* command) noexcept { getMode_ = command; }
  void setStartApplication(CStartApplication* command) noexcept { startApplication_ = command; }
  void setGetResolutionX(CGetResolutionX* command) noexcept { resolutionX_ = command; }
  void setGetResolutionY(CGetResolutionY* command) noexcept { resolutionY_ = command; }

  // Starts the sequence with the application version.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  // Whether the last failure was a resolution query that failed.
  bool isResolutionFailed() const noexcept { return resolutionFailed_; }

  // --- reports of its byte commands ---
  void modeIs(std::uint8_t mode) override;
  void resolutionIs(float resolution) override;
  // Its own success and download reports, to its owner.
  void applicationStarted() override;
  void downloadIsNecessary() override;
  // No command of the sequence reports a page size: an assertion failure.
  void pageSizeIs(std::uint8_t pageSize) override;

  // --- state, for the owner and tests ---
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isSendingCommandFailed() const noexcept { return sendingCommandFailed_.isActive(); }
  bool isInitRunning() const noexcept { return initRunning_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CInitKlvFoot>;
  using TComposite = SYM::TChartComposite<CInitKlvFoot>;

  void queryVersion(char type);
  void queryResolutionX();
  void queryResolutionY();
  void resetVersions();

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdleGroup(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInitRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingBootloaderVersion(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingHardwareVersion(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartingApplication(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingResolution(oxf::OMEvent& ev);

  void enterIdleGroup();
  void enterSendingCommandFailed();
  void enterGettingBootloaderVersion();
  void enterGettingHardwareVersion();
  void enterGettingMode();
  void enterGettingResolutionX();
  void enterGettingResolutionY();
  void enterStartingApplication();

  CKlvVersions* versions_ = nullptr;
  CDownload* download_ = nullptr;
  CGetVersion* getVersion_ = nullptr;
  CGetMode* getMode_ = nullptr;
  CStartApplication* startApplication_ = nullptr;
  CGetResolutionX* resolutionX_ = nullptr;
  CGetResolutionY* resolutionY_ = nullptr;
  bool resolutionFailed_ = false;

  oxf::OMComponentState root_{*this, "CInitKlvFoot"};
  TComposite working_{*this, "working", root_, &CInitKlvFoot::onWorking};
  TComposite initKlvFootIdle_{*this, "initKlvFootIdle", working_, &CInitKlvFoot::onIdleGroup,
                              &CInitKlvFoot::enterIdleGroup};
  TLeaf idle_{*this, "idle", initKlvFootIdle_, nullptr};
  TLeaf sendingCommandFailed_{*this, "sendingCommandFailed", initKlvFootIdle_, nullptr,
                              &CInitKlvFoot::enterSendingCommandFailed};
  TComposite initRunning_{*this, "initRunning", working_, &CInitKlvFoot::onInitRunning};
  TLeaf gettingBootloaderVersion_{*this, "gettingBootloaderVersion", initRunning_,
                                  &CInitKlvFoot::onGettingBootloaderVersion,
                                  &CInitKlvFoot::enterGettingBootloaderVersion};
  TLeaf gettingHardwareVersion_{*this, "gettingHardwareVersion", initRunning_,
                                &CInitKlvFoot::onGettingHardwareVersion, &CInitKlvFoot::enterGettingHardwareVersion};
  TLeaf gettingMode_{*this, "gettingMode", initRunning_, &CInitKlvFoot::onGettingMode,
                     &CInitKlvFoot::enterGettingMode};
  TLeaf gettingResolutionX_{*this, "gettingResolutionX", initRunning_, &CInitKlvFoot::onGettingResolution,
                            &CInitKlvFoot::enterGettingResolutionX};
  TLeaf gettingResolutionY_{*this, "gettingResolutionY", initRunning_, &CInitKlvFoot::onGettingResolution,
                            &CInitKlvFoot::enterGettingResolutionY};
  TLeaf startingApplication_{*this, "startingApplication", initRunning_, &CInitKlvFoot::onStartingApplication,
                             &CInitKlvFoot::enterStartingApplication};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL

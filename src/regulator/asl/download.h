// Firmware download: brings a newer application into the microcontroller of
// the stitch-regulator foot. It runs as one command on the composite runner
// and drives the foot's bootloader with byte commands on the second runner:
//
// 1. the bootloader version, while the statechart still rests in its idle
//    group;
// 2. preparation: the foot into its bootloader (at most five mode queries),
//    its bootloader, application and hardware versions and its page size,
//    the firmware file read into pages, the chip erased, 1200 ms;
// 3. writing, per page: the address, 160 ms, the page buffer filled, 10 ms,
//    the page written, 10 ms (and 10 ms more before every further page);
// 4. verification: the program memory read back word by word;
// 5. the new application started.
//
// The firmware file is an Intel HEX text named by the update table. It is
// checked whole before anything is erased: every record's checksum, an
// end-of-file record without data (what follows its line is not read), data
// records of at most 16 bytes, pages the foot takes (an even count of 2 to
// twice the page size bytes, at most what one page load carries), and no
// more data than the foot's flash takes (the file is read no further than
// that). A page that the end-of-file record opens after data ending on a
// page boundary holds nothing and is dropped. A file that fails takes the
// path of an unreadable file: the check-USB-stick box, the failure 10 ms
// later, and an update table emptied so that no further download is asked
// for in this run.
//
// The checked image is kept in one piece of at most the flash's size (see
// `CFirmwareImage`); one page object is filled from it for each page as it
// is sent and compared, so a long file takes no more pages than a short one.
//
// A failure of a byte command leads, after 10 ms, to a failure report; fill
// failures (twice per image) and read-back mismatches (twice per image) are
// repeated first; a time-out has the composite runner start the whole
// download again, twice for one queued download. A file once downloaded
// successfully is not asked for again in this run: the emulated bootloader
// keeps the foot's version, so the same table would update it again after
// every success.
//
// Threads: everything runs on the regulator's thread; the timer's expiry
// and the reports of the byte commands arrive as events.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "regulator/asl/firmware_image.h"
#include "regulator/asl/klv_activity.h"
#include "system/sym/state_table.h"

namespace SERI {
class IInputStreamer;
}

namespace ASL {

class CAslConfigurations;
class CCommand;
class CFillBuffer;
class CGetMode;
class CGetPageSize;
class CGetVersion;
class CKlvVersions;
class CPage;
class CPageWrite;
class CReadProgrammMemory;
class CSetAddress;
class CStartApplication;
class CStartBootloaderMode;
class CUpdateTable;

class CDownload final : public CKlvActivity, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kModeQueryLimit = 5;
  static constexpr const char* kCheckUsbStickText =
      "Please check if USB-stick is connected and if update software is on USB-stick.";

  // The update table is made with the version record (not owned).
  CDownload(CKLVReader* reader, CKLVWriter* writer, CKlvVersions* versions, oxf::OMThread* thread);
  ~CDownload() override;

  // --- wiring, once after construction (none owned) ---
  void setConfigurations(CAslConfigurations* configurations) noexcept { configurations_ = configurations; }
  void setGetVersion(CGetVersion* command) noexcept { getVersion_ = command; }
  void setGetMode(CGetMode* command) noexcept { getMode_ = command; }
  void setStartBootloaderMode(CStartBootloaderMode* command) noexcept { startBootloaderMode_ = command; }
  void setGetPageSize(CGetPageSize* command) noexcept { getPageSize_ = command; }
  void setCommand(CCommand* command) noexcept { command_ = command; }
  void setSetAddress(CSetAddress* command) noexcept { setAddress_ = command; }
  void setFillBuffer(CFillBuffer* command) noexcept { fillBuffer_ = command; }
  void setPageWrite(CPageWrite* command) noexcept { pageWrite_ = command; }
  void setReadProgrammMemory(CReadProgrammMemory* command) noexcept { readProgrammMemory_ = command; }
  void setStartApplication(CStartApplication* command) noexcept { startApplication_ = command; }

  // Loads the update table through the persistence manager.
  virtual bool readConfiguration();
  // Whether the table holds a newer application for the foot that this run
  // has not downloaded yet; the table then names its file.
  bool isDownloadNecessary();
  CUpdateTable& getUpdateTable() noexcept { return *updateTable_; }

  // Asks for the bootloader version; its result starts the preparation.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;

  // --- reports of its byte commands ---
  void modeIs(std::uint8_t mode) override;
  void pageSizeIs(std::uint8_t pageSize) override;
  void downloadIsNecessary() override;
  void onTimeout(MSGI::CMsgTimer& message) override;
  using CKlvCommand::onTimeout;
  using CKlvActivity::start;

  // Reads a firmware image at the current page size and checks it whole
  // (see above). False with the reason, and the image empty, when the image
  // is not one to send.
  static bool readImage(SERI::IInputStreamer& input, CFirmwareImage& image, std::string& reason);

  // --- state, for the owner and tests ---
  std::size_t getPageCount() const noexcept { return image_.getPageCount(); }
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isIdleGroup() const noexcept { return downloadIdle_.isActive(); }
  bool isRunning() const noexcept { return downloadRunning_.isActive(); }
  bool isWrongResult() const noexcept { return wrongResult_.isActive(); }
  bool isTimedOut() const noexcept { return timeout_.isActive(); }
  bool isReadingFailed() const noexcept { return readingFailed_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 protected:
  virtual void reportFailure();
  virtual void downloadDone();

 private:
  using TLeaf = SYM::TChartLeaf<CDownload>;
  using TComposite = SYM::TChartComposite<CDownload>;

  void startTimer(std::uint32_t milliseconds);
  void queryMode();
  void queryVersion(char type);
  bool readFirmware();
  void setAddress(std::int32_t wordAddress);
  bool nextPage();
  void startVerification();
  bool advanceVerification();
  void retryFillBuffer();
  void retryVerification();
  void clearPages();
  void showCheckUsbStickMessage();
  // The page at the current position, filled from the image.
  CPage* currentPage();

  // Reactions.
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloadIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdleTimer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloadRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunningPhase(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartingBootloaderMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingVersion(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingPageSize(oxf::OMEvent& ev);
  oxf::TakeEventStatus onErasingChip(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTm(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingAddress(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloadingTm2(oxf::OMEvent& ev);
  oxf::TakeEventStatus onFillingBuffer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTm4(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloadingTm3(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWritingPage(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTm5(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloadingTm1(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingStartAddress(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReadingProgrammMemory(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartingApplication(oxf::OMEvent& ev);
  // Completions of the transient states.
  oxf::TakeEventStatus toDownloadingFirmware();
  oxf::TakeEventStatus toReadingFailedPause();
  oxf::TakeEventStatus toVerifying();
  oxf::TakeEventStatus toStartingApplication();

  // Entries and defaults.
  void enterDownloadIdle();
  void enterPreparingDownload();
  oxf::OMState& choosePreparingDownload();
  void enterGettingMode();
  void enterStartingBootloaderMode();
  void enterGettingBootloaderVersion();
  void enterGettingApplicationVersion();
  void enterGettingHardwareVersion();
  void enterGettingPageSize();
  void enterErasingChip();
  void enterTm();
  void enterDownloadingFirmware();
  void enterDownloadingTm2();
  void enterPause();
  void enterDownloadingTm1();
  void enterVerifying();
  void enterStartingApplication();
  void enterWrongResult();
  void enterTimeout();
  void enterReadingFailed();

  std::unique_ptr<CUpdateTable> updateTable_;
  CFirmwareImage image_;
  // The one page sent and compared, and the image's page it holds.
  std::unique_ptr<CPage> page_;
  std::size_t pageHeld_ = 0;
  bool pageFilled_ = false;
  std::size_t currentPage_ = 0;
  std::uint32_t retryCounter_ = 0;
  std::uint32_t verifyIndex_ = 0;
  bool addressNeeded_ = false;
  bool timerExpired_ = false;
  // The file of the last successful download of this run.
  std::string downloadedFile_;
  std::mutex mutex_;

  CAslConfigurations* configurations_ = nullptr;
  CGetVersion* getVersion_ = nullptr;
  CGetMode* getMode_ = nullptr;
  CStartBootloaderMode* startBootloaderMode_ = nullptr;
  CGetPageSize* getPageSize_ = nullptr;
  CCommand* command_ = nullptr;
  CSetAddress* setAddress_ = nullptr;
  CFillBuffer* fillBuffer_ = nullptr;
  CPageWrite* pageWrite_ = nullptr;
  CReadProgrammMemory* readProgrammMemory_ = nullptr;
  CStartApplication* startApplication_ = nullptr;

  oxf::OMComponentState root_{*this, "CDownload"};
  TComposite working_{*this, "working", root_, &CDownload::onWorking};
  TComposite downloadIdle_{*this, "downloadIdle", working_, &CDownload::onDownloadIdle, &CDownload::enterDownloadIdle};
  TLeaf idle_{*this, "idle", downloadIdle_, nullptr};
  TLeaf tm1_{*this, "tm1", downloadIdle_, &CDownload::onIdleTimer, &CDownload::enterPause};
  TLeaf tm2_{*this, "tm2", downloadIdle_, &CDownload::onIdleTimer, &CDownload::enterPause};
  TLeaf tm3_{*this, "tm3", downloadIdle_, &CDownload::onIdleTimer, &CDownload::enterPause};
  TLeaf wrongResult_{*this, "wrongResult", downloadIdle_, nullptr, &CDownload::enterWrongResult};
  TLeaf timeout_{*this, "timeout", downloadIdle_, nullptr, &CDownload::enterTimeout};
  TLeaf readingFailed_{*this, "readingFailed", downloadIdle_, nullptr, &CDownload::enterReadingFailed};
  TComposite downloadRunning_{*this, "downloadRunning", working_, &CDownload::onDownloadRunning};
  TComposite preparingDownload_{*this,
                                "preparingDownload",
                                downloadRunning_,
                                &CDownload::onRunningPhase,
                                &CDownload::enterPreparingDownload,
                                nullptr,
                                &CDownload::choosePreparingDownload};
  TLeaf gettingMode_{*this, "gettingMode", preparingDownload_, &CDownload::onGettingMode,
                     &CDownload::enterGettingMode};
  TLeaf startingBootloaderMode_{*this, "startingBootloaderMode", preparingDownload_,
                                &CDownload::onStartingBootloaderMode, &CDownload::enterStartingBootloaderMode};
  TLeaf gettingBootloaderVersion_{*this, "gettingBootloaderVersion", preparingDownload_,
                                  &CDownload::onGettingVersion, &CDownload::enterGettingBootloaderVersion};
  TLeaf gettingApplicationVersion_{*this, "gettingApplicationVersion", preparingDownload_,
                                   &CDownload::onGettingVersion, &CDownload::enterGettingApplicationVersion};
  TLeaf gettingHardwareVersion_{*this, "gettingHardwareVersion", preparingDownload_, &CDownload::onGettingVersion,
                                &CDownload::enterGettingHardwareVersion};
  TLeaf gettingPageSize_{*this, "gettingPageSize", preparingDownload_, &CDownload::onGettingPageSize,
                         &CDownload::enterGettingPageSize};
  TLeaf erasingChip_{*this, "erasingChip", preparingDownload_, &CDownload::onErasingChip,
                     &CDownload::enterErasingChip};
  TLeaf tm_{*this, "tm", preparingDownload_, &CDownload::onTm, &CDownload::enterTm};
  TLeaf preparedSuccessfully_{*this, "PREPARED_SUCCESSFULLY", preparingDownload_, nullptr, nullptr, nullptr,
                              &CDownload::toDownloadingFirmware};
  TLeaf preparingFailed_{*this, "PREPARING_FAILED", preparingDownload_, nullptr, nullptr, nullptr,
                         &CDownload::toReadingFailedPause};
  TLeaf preparingDownloadPreparingFailed_{*this, "preparingDownload_PREPARING_FAILED", preparingDownload_, nullptr,
                                          nullptr, nullptr, &CDownload::toReadingFailedPause};
  TComposite downloadingFirmware_{*this, "downloadingFirmware", downloadRunning_, &CDownload::onRunningPhase,
                                  &CDownload::enterDownloadingFirmware};
  TLeaf settingAddress_{*this, "settingAddress", downloadingFirmware_, &CDownload::onSettingAddress};
  TLeaf downloadingTm2_{*this, "downloadingFirmware_tm2", downloadingFirmware_, &CDownload::onDownloadingTm2,
                        &CDownload::enterDownloadingTm2};
  TLeaf fillingBuffer_{*this, "fillingBuffer", downloadingFirmware_, &CDownload::onFillingBuffer};
  TLeaf tm4_{*this, "tm4", downloadingFirmware_, &CDownload::onTm4, &CDownload::enterPause};
  TLeaf downloadingTm3_{*this, "downloadingFirmware_tm3", downloadingFirmware_, &CDownload::onDownloadingTm3,
                        &CDownload::enterPause};
  TLeaf writingPage_{*this, "writingPage", downloadingFirmware_, &CDownload::onWritingPage};
  TLeaf tm5_{*this, "tm5", downloadingFirmware_, &CDownload::onTm5, &CDownload::enterPause};
  TLeaf downloadingTm1_{*this, "downloadingFirmware_tm1", downloadingFirmware_, &CDownload::onDownloadingTm1,
                        &CDownload::enterDownloadingTm1};
  TLeaf loadedSuccessfully_{*this, "LOADED_SUCCESSFULLY", downloadingFirmware_, nullptr, nullptr, nullptr,
                            &CDownload::toVerifying};
  TComposite verifying_{*this, "verifying", downloadRunning_, &CDownload::onRunningPhase,
                        &CDownload::enterVerifying};
  TLeaf settingStartAddress_{*this, "settingStartAddress", verifying_, &CDownload::onSettingStartAddress};
  TLeaf readingProgrammMemory_{*this, "readingProgrammMemory", verifying_, &CDownload::onReadingProgrammMemory};
  TLeaf verifiedSuccessfully_{*this, "VERIFIED_SUCCESSFULLY", verifying_, nullptr, nullptr, nullptr,
                              &CDownload::toStartingApplication};
  TLeaf startingApplication_{*this, "startingApplication", downloadRunning_, &CDownload::onStartingApplication,
                             &CDownload::enterStartingApplication};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL

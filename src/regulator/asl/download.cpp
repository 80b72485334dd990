/*
 * Runs a firmware download as an event-driven statechart: reactions pick the next state,
 * transition actions queue one byte command or start one pause, and the command's answer or the
 * expiry comes back as an event. Nothing waits in place, so progress between events lives in the
 * members, chiefly `currentPage_`, `verifyIndex_` and `retryCounter_`, which the phases share and
 * must reset as they begin. `readImage` fills `image_` before the erase command is queued; writing
 * and verification then both walk it through `currentPage()`. Each way out, good or bad, passes
 * through the idle group, whose entries or transition actions drop the pages.
 */
#include "regulator/asl/download.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/msbi/msg_types.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_writer.h"
#include "regulator/asl/page.h"
#include "regulator/asl/update_table.h"
#include "serialization/seri/text_file.h"
#include "storage/plai/persistence_mgr.h"

namespace ASL {
namespace {

constexpr const char* kDownloadSource = "asl/defaultconfig/cdownload";
constexpr std::int32_t kTextFormat = 1;
constexpr std::uint32_t kErasePauseMs = 1200;
constexpr std::uint32_t kAddressPauseMs = 160;
constexpr std::uint32_t kPauseMs = 10;

void info(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }
void error(const std::string& text) { traceLine(TCSI::eTraceError, text); }

// A bare file name of the data root: nothing that could lead elsewhere.
bool isPlainFileName(const std::string& name) {
  // The ".." test is needed on its own, because single dots pass the character test below. Path
  // separators, blanks and an empty name fail, and so does a harmless-looking name such as
  // "foot..hex".
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // `isalnum` is undefined for negative values, which a plain `char` above 127 may have; hence
    // the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace

CDownload::CDownload(CKLVReader* reader, CKLVWriter* writer, CKlvVersions* versions, oxf::OMThread* thread)
    : CKlvActivity(reader, writer, thread, kDownloadSource),
      updateTable_(std::make_unique<CUpdateTable>(versions)),
      page_(std::make_unique<CPage>()) {}

// The timer is stopped first, while the object is still whole, because an expiry calls
// `onTimeout`, which posts to this object.
CDownload::~CDownload() {
  CMsgTimerReceiver::stop();
  updateTable_->clearVersions();
}

// ---------------------------------------------------------------- requests

bool CDownload::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr && persistence->loadObject(*updateTable_, CUpdateTable::kClassName);
}

// The comparison is by name only: a file with new content under the name already downloaded counts
// as done for as long as this object lives.
bool CDownload::isDownloadNecessary() {
  if (!updateTable_->isUpdateNecessary()) return false;
  const std::string file = updateTable_->updateFileName();
  if (file != downloadedFile_) return true;
  error("Update-File " + file + " was downloaded already in this run: no further update.");
  return false;
}

// The caller is taken before anything is queued, so that a result finds whom to report to. The
// chart does not move here; the `evASLCommandDone` of this query is what `onDownloadIdle` turns
// into the start of the preparation.
void CDownload::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  takeCaller(footCB, executor);
  queryVersion('B');
}

// ---------------------------------------------------------------- reports

void CDownload::modeIs(std::uint8_t mode) { postSelf(new evASLModeIs(static_cast<char>(mode))); }

// The size must be set before the event is posted: `onGettingPageSize` reads the file in answer to
// it, and `readImage` takes its page limit from this class-wide value.
void CDownload::pageSizeIs(std::uint8_t pageSize) {
  CPage::setPageSize(pageSize);
  postSelf(new evASLCommandDone());
}

void CDownload::downloadIsNecessary() {
  info("downloadIsNecessary");
  finish(&IKLVFootCB::downloadIsNecessary);
}

// Only notes the expiry and posts it; the active pause state decides what follows. The flag tells
// `startTimer` that there is no running timer left to stop.
void CDownload::onTimeout(MSGI::CMsgTimer& /*message*/) {
  timerExpired_ = true;
  postSelf(new evASLTimeElapsed());
}

// ---------------------------------------------------------------- the image

bool CDownload::readImage(SERI::IInputStreamer& input, CFirmwareImage& image, std::string& reason) {
  // With a page size of 64 a page may hold 128 bytes, unless `kMaxPageBytes` is smaller.
  const std::int32_t limit = std::min<std::int32_t>(2 * CPage::getPageSize(), CFillBuffer::kMaxPageBytes);
  image.clear();
  // Every refusal goes through here, so a caller that gets false never finds part of an image.
  const auto refused = [&](std::string why) {
    image.clear();
    reason = std::move(why);
    return false;
  };
  // The first page the foot would not take; the file is read on, as a
  // file that cannot be read says so first, up to the flash's size.
  std::string badPage;
  // `number` counts from 1 for the message. `total` also counts pages that are not appended, since
  // the image stops growing after the first bad page and can no longer show the size.
  std::size_t number = 0;
  std::size_t total = 0;
  bool ended = false;
  char c = 0;
  // What follows the end-of-file record's line is not read.
  while (!ended && input.isGood() && input.readBytes(&c, 1) == 1 && c == ':') {
    // One page at a time: its bytes go into the image, and the page goes.
    const std::unique_ptr<CPage> page(new CPage());
    (void)page->read(input);
    // The input turns not good at its end, which may follow the end-of-file
    // record at once; only a read that failed stops here.
    if (input.getState() != SERI::eStateOk) break;
    // Judged only after the state check above, so a failing input is reported as such and not as a
    // bad checksum.
    if (page->hasChecksumError()) return refused("a record's checksum does not match");
    // A negative end type means that the page closed without an ending record, and the loop goes
    // on with the next one.
    if (page->getEndType() >= 0) {
      if (page->getEndType() != CPage::kEndOfFileType) {
        return refused("a record of type " + std::to_string(page->getEndType()) + " ends the data");
      }
      // Only ends the loop after this round: the page may still carry the last data and has to be
      // appended first.
      ended = true;
    }
    const std::int32_t length = page->getLength();
    // Data that end on a page boundary leave the end-of-file record a page
    // of its own, with nothing to send.
    if (ended && length == 0) break;
    ++number;
    total += static_cast<std::size_t>(length);
    // At a limit of 128, lengths 2 and 128 pass, while 0, 127 and 130 do not. Even lengths matter
    // later too, as `advanceVerification` steps by two and tests for the exact end.
    if (badPage.empty() && (length < 2 || length > limit || length % 2 != 0)) {
      badPage = "page " + std::to_string(number) + " holds " + std::to_string(length) +
                " bytes; the foot takes an even count of 2 to " + std::to_string(limit);
    }
    if (badPage.empty()) {
      if (!image.append(*page)) {
        return refused("the image holds more than the " + std::to_string(CFirmwareImage::kFlashBytes) +
                       " bytes of the foot's flash");
      }
    } else if (total > CFirmwareImage::kFlashBytes) {
      // Refused whatever follows: the file is read no further.
      return refused(badPage);
    }
  }
  // The order of these checks sets which reason is given: a read failure before a missing end
  // record, and that before a bad page.
  if (input.getState() != SERI::eStateOk) {
    const std::string failure = input.getFailureText();
    return refused(failure.empty() ? std::string("the file cannot be read") : failure);
  }
  // Also the answer for an empty file, or for one where something other than ':' stands where a
  // record should begin.
  if (!ended) return refused("no end-of-file record");
  if (!badPage.empty()) return refused(badPage);
  return true;
}

// ---------------------------------------------------------------- operations

void CDownload::startTimer(std::uint32_t milliseconds) {
  // One timer serves all pauses but that of `downloadingTm1_`, so a pending run is stopped before
  // the next. The flag is cleared before `startOnce`; cleared afterwards, it could wipe out the
  // note of a very early expiry.
  if (!timerExpired_) CMsgTimerReceiver::stop();
  timerExpired_ = false;
  startOnce(milliseconds);
}

// Counts 0 to 4 each queue a query; the call at count 5 posts a failure instead, which
// `onRunningPhase` takes to `tm2_`. This bounds the loop between `gettingMode_` and
// `startingBootloaderMode_`.
void CDownload::queryMode() {
  if (retryCounter_ < kModeQueryLimit) {
    queue(getMode_);
    ++retryCounter_;
    return;
  }
  info("cannot switch KLV-Foot from ApplicationMode to BootloaderMode.");
  postSelf(new evASLCommandFailed());
}

// The type is set on the class, not on the queued object, so it has to be in place before the
// command is queued.
void CDownload::queryVersion(char type) {
  CGetVersion::setVersionType(type);
  queue(getVersion_);
}

bool CDownload::readFirmware() {
  const std::string file = updateTable_->updateFileName();
  std::string reason;
  bool read = false;
  if (!isPlainFileName(file)) {
    reason = "the name is not a plain file name";
  } else {
    SERI::CTextFileInput input(file, kTextFormat);
    read = readImage(input, image_, reason);
  }
  // The image was replaced or emptied, so `page_` may hold bytes of the former image under the
  // same page number and must be filled anew.
  pageFilled_ = false;
  if (read) {
    info("Firmware was read.");
    return true;
  }
  error("KLV-foot update software file could not be read. Filename:" + file);
  error("KLV-foot update software file refused: " + reason);
  return false;
}

// Hands out the same object each time, still owned here: a pointer kept by a command shows other
// bytes once the position moves and this is called again. Repeated calls for one page cost no
// refill.
CPage* CDownload::currentPage() {
  if (currentPage_ >= image_.getPageCount()) refuse();
  if (!pageFilled_ || pageHeld_ != currentPage_) {
    image_.fill(currentPage_, *page_);
    pageHeld_ = currentPage_;
    pageFilled_ = true;
  }
  return page_.get();
}

// Queues the command and clears the request for it. The address goes out in 16 bits, so word
// addresses 0 to 65535 fit.
void CDownload::setAddress(std::int32_t wordAddress) {
  addressNeeded_ = false;
  CSetAddress::setAddress(static_cast<std::uint16_t>(wordAddress));
  queue(setAddress_);
}

// With three pages the calls move the position 0 to 1 and 1 to 2 with true, then give false and
// set it back to 0. It changes state, so it may be called just once per written page.
bool CDownload::nextPage() {
  ++currentPage_;
  if (currentPage_ < image_.getPageCount()) {
    fillBuffer_->setPage(currentPage());
    return true;
  }
  currentPage_ = 0;
  return false;
}

// Goes back to the first word of the first page and queues its address; the chart must then come
// to `settingStartAddress_`, where the answer is awaited.
void CDownload::startVerification() {
  addressNeeded_ = false;
  verifyIndex_ = 0;
  readProgrammMemory_->setIndex(0);
  currentPage_ = 0;
  readProgrammMemory_->setPage(currentPage());
  setAddress(currentPage()->getAddress());
}

// Called once for each word that matched. For a page of 4 bytes the index goes 0, 2, and at 4
// turns to 0 on the next page. After the last page `currentPage_` equals the page count, so
// `currentPage()` must not be called until the position is reset.
bool CDownload::advanceVerification() {
  verifyIndex_ += 2;
  bool all = false;
  if (verifyIndex_ == static_cast<std::uint32_t>(currentPage()->getLength())) {
    ++currentPage_;
    verifyIndex_ = 0;
    if (currentPage_ >= image_.getPageCount()) {
      all = true;
    } else {
      // Within a page the reads follow one another without a new address; each page has an address
      // of its own, which must be sent first.
      addressNeeded_ = true;
      readProgrammMemory_->setPage(currentPage());
    }
  }
  readProgrammMemory_->setIndex(static_cast<std::int32_t>(verifyIndex_));
  return all;
}

// Runs as the action on the way to `settingAddress_`. The counter is not reset by a fill that
// succeeds, so the repetitions are shared by all pages of the image.
void CDownload::retryFillBuffer() {
  const std::lock_guard<std::mutex> guard(mutex_);
  // No address is queued in this case; the posted failure is not taken by `settingAddress_` and
  // reaches `onRunningPhase`, which leads to `tm2_`.
  if (retryCounter_ >= kRepetitions) {
    postSelf(new evASLCommandFailed());
    error("CFillBuffer failed.");
    return;
  }
  ++retryCounter_;
  fillBuffer_->setPage(currentPage());
  setAddress(currentPage()->getAddress());
  error("CFillBuffer failed. Retry again.");
}

// A mismatch on any page starts the comparison again from page 0, not from the page that failed.
// Nothing is written again.
void CDownload::retryVerification() {
  if (retryCounter_ >= kRepetitions) {
    postSelf(new evASLCommandFailed());
    error("VerifyData failed.");
    return;
  }
  ++retryCounter_;
  startVerification();
  error("VerifyData failed. Retry again.");
}

// `page_` keeps its old bytes, but `pageFilled_` makes sure that they are not used again.
void CDownload::clearPages() {
  image_.clear();
  pageFilled_ = false;
  currentPage_ = 0;
}

void CDownload::showCheckUsbStickMessage() {
  sendOnBus(new MSBI::CMsgUIMessageBox(kCheckUsbStickText));
  error(std::string("Message: ") + kCheckUsbStickText);
}

void CDownload::reportFailure() {
  error("KLV-Command execution command CDownload failed.");
  getReader()->resetUartDevice();
  getWriter()->notifyStreamSent();
  finish(&IKLVFootCB::commandFailed);
}

// The name is kept before `finish`, so that a caller asking `isDownloadNecessary` from within its
// callback already gets the new answer.
void CDownload::downloadDone() {
  info("downloadDone");
  downloadedFile_ = updateTable_->updateFileName();
  finish(&IKLVFootCB::commandDone);
}

// ---------------------------------------------------------------- entries

void CDownload::enterDownloadIdle() { info("downloadIdle"); }
void CDownload::enterPreparingDownload() { info("preparingDownload"); }

// Default of `preparingDownload_`: it resets the counter, so each download, a repeated one
// included, has its full number of mode queries.
oxf::OMState& CDownload::choosePreparingDownload() {
  retryCounter_ = 0;
  queryMode();
  return gettingMode_;
}

void CDownload::enterGettingMode() { info("gettingMode"); }
void CDownload::enterStartingBootloaderMode() { info("startingBootloaderMode"); }
void CDownload::enterGettingBootloaderVersion() { info("gettingBootloaderVersion"); }
void CDownload::enterGettingApplicationVersion() { info("gettingApplicationVersion"); }
void CDownload::enterGettingHardwareVersion() { info("gettingHardwareVersion"); }
void CDownload::enterGettingPageSize() { info("gettingPageSize"); }
void CDownload::enterErasingChip() { info("erasingChip"); }
void CDownload::enterTm() { startTimer(kErasePauseMs); }
void CDownload::enterDownloadingFirmware() { info("downloadingFirmware"); }
void CDownload::enterDownloadingTm2() { startTimer(kAddressPauseMs); }
void CDownload::enterPause() { startTimer(kPauseMs); }
// Uses the state's own timeout instead of the shared timer, so `onDownloadingTm1` must test with
// `isTimeout` and not for `evASLTimeElapsed`.
void CDownload::enterDownloadingTm1() { downloadingTm1_.scheduleTimeout(kPauseMs); }
void CDownload::enterVerifying() { info("verifying"); }
void CDownload::enterStartingApplication() { info("startingApplication"); }

// The pages go first, because the report hands control to the caller.
void CDownload::enterWrongResult() {
  clearPages();
  reportFailure();
}

void CDownload::enterTimeout() {
  error("KLV-Command execution command CDownload failed: Command Timeout.");
  clearPages();
  // The whole download is repeated as any command is after a time-out.
  CKlvCommand::onTimeout();
}

// Reports through `finish` alone, without the UART reset of `reportFailure`.
void CDownload::enterReadingFailed() {
  info("Download failed: Problems in reading from USB-Stick or compatibility of versions.");
  clearPages();
  updateTable_->clearVersions();
  finish(&IKLVFootCB::commandFailed);
}

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CDownload::onWorking(oxf::OMEvent& ev) {
  // Reached from the idle group. While a download runs, `onDownloadRunning` takes this event first
  // and leads only to `downloadIdle_`.
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onDownloadIdle(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(preparingDownload_);
  if (is<evASLCommandFailed>(ev)) return transition(wrongResult_);
  if (is<evASLCommandTimeout>(ev)) return transition(timeout_);
  return oxf::eEventNotConsumed;
}

// The three pauses share this reaction, and the active leaf tells why it was entered: `tm1_` for
// an unusable file, `tm2_` for a failed command, `tm3_` for a time-out.
oxf::TakeEventStatus CDownload::onIdleTimer(oxf::OMEvent& ev) {
  if (!is<evASLTimeElapsed>(ev)) return oxf::eEventNotConsumed;
  if (tm1_.isActive()) return transition(readingFailed_);
  if (tm2_.isActive()) return transition(wrongResult_);
  return transition(timeout_);
}

oxf::TakeEventStatus CDownload::onDownloadRunning(oxf::OMEvent& ev) {
  if (!is<evASLDoPrepareTerminate>(ev)) return oxf::eEventNotConsumed;
  return transition(downloadIdle_, [] { error("DoPrpareTerminate while downloading Klv-Firmware."); });
}

// Shared by the preparing, downloading and verifying groups for what their leaves leave
// unconsumed. `fillingBuffer_` and `readingProgrammMemory_` take failures themselves in order to
// retry.
oxf::TakeEventStatus CDownload::onRunningPhase(oxf::OMEvent& ev) {
  if (is<evASLCommandTimeout>(ev)) return transition(tm3_);
  if (is<evASLCommandFailed>(ev)) return transition(tm2_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onGettingMode(oxf::OMEvent& ev) {
  if (!is<evASLModeIs>(ev)) return oxf::eEventNotConsumed;
  // Any mode other than 'a' is taken as the bootloader being active.
  if (static_cast<const evASLModeIs&>(ev).mode == 'a') {
    return transition(startingBootloaderMode_, [this] { queue(startBootloaderMode_); });
  }
  return transition(gettingBootloaderVersion_, [this] { queryVersion('B'); });
}

oxf::TakeEventStatus CDownload::onStartingBootloaderMode(oxf::OMEvent& ev) {
  // The mode is asked again instead of assumed, as the start command being done does not prove the
  // switch.
  if (is<evASLCommandDone>(ev)) return transition(gettingMode_, [this] { queryMode(); });
  return oxf::eEventNotConsumed;
}

// One reaction walks three states in the order 'B', 'E', 'H' and then asks for the page size; the
// active leaf shows which answer came in.
oxf::TakeEventStatus CDownload::onGettingVersion(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  if (gettingBootloaderVersion_.isActive()) {
    return transition(gettingApplicationVersion_, [this] { queryVersion('E'); });
  }
  if (gettingApplicationVersion_.isActive()) {
    return transition(gettingHardwareVersion_, [this] { queryVersion('H'); });
  }
  return transition(gettingPageSize_, [this] { queue(getPageSize_); });
}

oxf::TakeEventStatus CDownload::onGettingPageSize(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  // The file can be read only now that the page size is known, and must be read before the erase
  // is queued: a refused file then leaves the old application in place.
  if (!readFirmware()) return transition(preparingDownloadPreparingFailed_, [this] { showCheckUsbStickMessage(); });
  currentPage_ = 0;
  // A file with nothing but the end record, ":00000001FF", passes `readImage` with no pages, so it
  // has to be caught here before the erase.
  if (image_.getPageCount() == 0) return transition(preparingFailed_, [this] { showCheckUsbStickMessage(); });
  return transition(erasingChip_, [this] {
    CCommand::setCommand('e');
    queue(command_);
  });
}

oxf::TakeEventStatus CDownload::onErasingChip(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(tm_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onTm(oxf::OMEvent& ev) {
  if (!is<evASLTimeElapsed>(ev)) return oxf::eEventNotConsumed;
  // The first address is queued on the way out of the preparation; its answer is awaited in
  // `settingAddress_`. The counter, used until now for mode queries, starts afresh for the fills.
  return transition(preparedSuccessfully_, [this] {
    retryCounter_ = 0;
    fillBuffer_->setPage(currentPage());
    setAddress(currentPage()->getAddress());
  });
}

// These four complete transient states, which are left at once without waiting for an event.
oxf::TakeEventStatus CDownload::toDownloadingFirmware() { return transition(downloadingFirmware_); }
oxf::TakeEventStatus CDownload::toReadingFailedPause() { return transition(tm1_); }
oxf::TakeEventStatus CDownload::toVerifying() { return transition(verifying_); }
oxf::TakeEventStatus CDownload::toStartingApplication() { return transition(startingApplication_); }

oxf::TakeEventStatus CDownload::onSettingAddress(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(downloadingTm2_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onDownloadingTm2(oxf::OMEvent& ev) {
  if (is<evASLTimeElapsed>(ev)) return transition(fillingBuffer_, [this] { queue(fillBuffer_); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onFillingBuffer(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(downloadingTm3_);
  // Consumed here, so that the failure does not reach `onRunningPhase` and end the download before
  // the repetitions are used up.
  if (is<evASLCommandFailed>(ev)) return transition(tm4_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onTm4(oxf::OMEvent& ev) {
  // The retry repeats the address and its 160 ms pause as well, not just the fill.
  if (is<evASLTimeElapsed>(ev)) return transition(settingAddress_, [this] { retryFillBuffer(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onDownloadingTm3(oxf::OMEvent& ev) {
  if (is<evASLTimeElapsed>(ev)) return transition(writingPage_, [this] { queue(pageWrite_); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onWritingPage(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(tm5_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onTm5(oxf::OMEvent& ev) {
  if (!is<evASLTimeElapsed>(ev)) return oxf::eEventNotConsumed;
  if (nextPage()) return transition(downloadingTm1_);
  // All pages are written: the position is back at 0, and the counter is cleared so that fill
  // retries do not use up those of the verification.
  return transition(loadedSuccessfully_, [this] {
    startVerification();
    retryCounter_ = 0;
  });
}

oxf::TakeEventStatus CDownload::onDownloadingTm1(oxf::OMEvent& ev) {
  if (!downloadingTm1_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(settingAddress_, [this] { setAddress(currentPage()->getAddress()); });
}

oxf::TakeEventStatus CDownload::onSettingStartAddress(oxf::OMEvent& ev) {
  // Reading follows the address at once, without the pause that writing needs here.
  if (is<evASLCommandDone>(ev)) {
    return transition(readingProgrammMemory_, [this] { queue(readProgrammMemory_); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CDownload::onReadingProgrammMemory(oxf::OMEvent& ev) {
  if (is<evASLCommandFailed>(ev)) return transition(settingStartAddress_, [this] { retryVerification(); });
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  // `advanceVerification` moves the position, so it runs once per answer, and `addressNeeded_` is
  // valid only after it. A page of 128 bytes takes one address and 64 reads.
  if (advanceVerification()) return transition(verifiedSuccessfully_, [this] { queue(startApplication_); });
  if (addressNeeded_) {
    return transition(settingStartAddress_, [this] { setAddress(currentPage()->getAddress()); });
  }
  return transition(readingProgrammMemory_, [this] { queue(readProgrammMemory_); });
}

oxf::TakeEventStatus CDownload::onStartingApplication(oxf::OMEvent& ev) {
  // Only this path records the file as downloaded; after a failure or time-out here
  // `isDownloadNecessary` can still ask for it.
  if (is<evASLCommandDone>(ev)) {
    return transition(downloadIdle_, [this] {
      clearPages();
      downloadDone();
    });
  }
  if (is<evASLCommandFailed>(ev)) return transition(tm2_);
  if (is<evASLCommandTimeout>(ev)) return transition(tm3_);
  return oxf::eEventNotConsumed;
}

}  // namespace ASL

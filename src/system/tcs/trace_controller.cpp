#include "system/tcs/trace_controller.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "platform/os/os_thread.h"
#include "platform/oxf/clock.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"

namespace TCS {
namespace {
constexpr const char* kSource = "tcs/defaultconfig/ctracecontroller";

// The OS id of the thread whose assertion report is in progress, if any: a
// report in progress keeps a second one (of any thread) from being made.
constexpr std::uint32_t kNoReporter = 0;
std::atomic<std::uint32_t> gReporter{kNoReporter};

// Signalled when a report is done, for the threads that asserted meanwhile.
// Never destroyed: a thread may still wait on it while the process ends.
oxf::OMOSEventFlag& reportDone() {
  static auto* flag = new oxf::OMOSEventFlag;
  return *flag;
}

// The thread id of assertions the OS layer reports.
constexpr std::uint32_t kOSAssertionThreadId = 0xFFFF;

// The most text of the lines written before it settles (the early ones
// included) that it holds for standard output (the log has them all); past
// it, lines are counted.
constexpr std::size_t kHeldTextLimit = 64 * 1024;

// How long a request waits before it tries a full queue again.
constexpr std::uint32_t kFullQueueRetryMs = 10;

// Monitor commands and the message words of the replies.
enum : std::uint32_t {
  eCmdIdentify = 0,
  eCmdValues = 1,
  eCmdReactives = 2,
  eCmdSetSourceLevel = 3,
  eCmdSetAllLevels = 4,
  eCmdResetLevels = 5,
  eCmdThreadConfiguration = 6,
  eCmdExportLog = 7,
  eCmdOthers = 8,
};
enum : std::uint32_t {
  eMsgSources = 1,
  eMsgThreads = 2,
  eMsgValues = 3,
  eMsgReactives = 4,
  eMsgAssertion = 5,
  eMsgOthers = 6,
};

void postOrAssert(oxf::OMReactive& to, oxf::OMEvent* ev) {
  if (!to.send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, __LINE__);
  }
}
}  // namespace

// --- states ---

CTraceController_Working::CTraceController_Working(CTraceController& c, oxf::OMOrState& parent)
    : OMOrState("Working", parent), c_(c) {}

// Internal transitions that apply in every sub-state that leaves the event.
oxf::TakeEventStatus CTraceController_Working::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSAssertionFailedId)) {
    auto& a = static_cast<evTCSAssertionFailed&>(ev);
    c_.getLogController().logAssertion(a.threadId, a.sourcePath.c_str(), a.line);
    c_.signalAssertion();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evTCSInitLogToFileControllerId)) {
    c_.initLogToFileController();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evTCSDrainId)) {
    c_.getLogController().flush();
    if (auto& request = static_cast<evTCSDrain&>(ev).request) request->done.signal();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evTCSLogSnapshotId)) {
    c_.getLogController().readSnapshot(static_cast<evTCSLogSnapshot&>(ev).list);
    c_.signalSnapshot();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

CTraceController_newStarting::CTraceController_newStarting(CTraceController& c,
                                                           oxf::OMOrState& parent)
    : OMLeafState("newStarting", parent), c_(c) {}

void CTraceController_newStarting::entry() {
  postOrAssert(c_, new evTCSInitLogToFileController);
  scheduleTimeout(kSettleMs);
}

oxf::TakeEventStatus CTraceController_newStarting::handle(oxf::OMEvent& ev) {
  if (isTimeout(ev)) return c_.transition(c_.disconnected);
  if (ev.isTypeOf(evTCSMonitorReceivedId)) {
    const std::int32_t messages = c_.takeMonitorMessageCount();
    if (messages == 0) return oxf::eEventConsumed;
    return c_.transition(c_.connected, [this, messages] {
      c_.releaseEarlyTexts(false);
      c_.handleMonitorCommands(messages);
    });
  }
  return oxf::eEventNotConsumed;
}

CTraceController_Disconnected::CTraceController_Disconnected(CTraceController& c,
                                                             oxf::OMOrState& parent)
    : OMLeafState("Disconnected", parent), c_(c) {}

void CTraceController_Disconnected::entry() {
  // Before anyone prints: the early lines come first on standard output.
  c_.releaseEarlyTexts(true);
  c_.setDisconnected(true);
  c_.getLevelControl().resetAllLevels();
  c_.signalSettled();
}

void CTraceController_Disconnected::exit() { c_.setDisconnected(false); }

oxf::TakeEventStatus CTraceController_Disconnected::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSMonitorReceivedId)) {
    const std::int32_t messages = c_.takeMonitorMessageCount();
    if (messages == 0) return oxf::eEventConsumed;
    return c_.transition(c_.connected, [this, messages] { c_.handleMonitorCommands(messages); });
  }
  return oxf::eEventNotConsumed;
}

CTraceController_Connected::CTraceController_Connected(CTraceController& c,
                                                       oxf::OMOrState& parent)
    : OMLeafState("Connected", parent), c_(c) {}

oxf::TakeEventStatus CTraceController_Connected::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSAssertionFailedId)) {
    auto& a = static_cast<evTCSAssertionFailed&>(ev);
    return c_.transition(c_.assertionFailedState, [&] {
      c_.sendAssertionToMonitor(a.threadId, a.sourcePath.c_str(), a.line);
    });
  }
  if (ev.isTypeOf(evTCSConnectionFailedId)) return c_.transition(c_.disconnected);
  if (ev.isTypeOf(evTCSMonitorReceivedId)) {
    c_.handleMonitorCommands(c_.takeMonitorMessageCount());
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

CTraceController_AssertionFailed::CTraceController_AssertionFailed(CTraceController& c,
                                                                   oxf::OMOrState& parent)
    : OMLeafState("AssertionFailed", parent), c_(c) {}

oxf::TakeEventStatus CTraceController_AssertionFailed::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSMonitorSentId)) {
    return c_.transition(c_.connected, [this] { c_.signalAssertion(); });
  }
  if (ev.isTypeOf(evTCSMonitorReceivedId)) {
    c_.handleMonitorCommands(c_.takeMonitorMessageCount());
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// --- controller ---

CTraceController::CTraceController(oxf::OMThread* thread)
    : OMReactive(thread), version_("EmulatorOrvanelTavi", 33, 20, 31) {
  OSSI::IOSServiceMGR::instance()->setAbortHandler(&CTraceController::onOSAssertion);
  OSSI::ossGetTime(start_);
  logController_ = std::make_unique<CLogController>(&levelControl_, thread);
  logController_->setClock(this);
}

CTraceController::~CTraceController() {
  SPDI::IProtokollPort* tracePort = nullptr;
  SPDI::IProtokollPort* monitorPort = nullptr;
  {
    std::lock_guard lk(portsLock_);
    tracePort = std::exchange(tracePort_, nullptr);
    monitorPort = std::exchange(monitorPort_, nullptr);
  }
  // Ports the serial protocol closed already were let go of then.
  if (SPDI::ISerialProtokollMGR* spd = SPDI::ISerialProtokollMGR::getInstance()) {
    spd->closePort(tracePort);
    spd->closePort(monitorPort);
  }
  // A run that ends before it settled had no host: what it held is printed.
  releaseEarlyTexts(true);
  // The log controller writes what is pending as it goes.
  logController_.reset();
  delete logToFile_.exchange(nullptr);
}

bool CTraceController::startBehavior() {
  if (!logController_->startBehavior()) return false;
  return OMReactive::startBehavior();
}

void CTraceController::onConnectionFailed() {
  auto* ev = evTCSConnectionFailed::makeIfFewerThan(kMaxPendingConnectionFailures);
  if (ev != nullptr && !send(ev)) delete ev;
}

void CTraceController::onMonitorReceived() { (void)monitorNotes_.put(CMonitorNote{}); }

// Only an assertion report waits for this, and at most 2000 ms: a full
// queue lets that wait run out.
void CTraceController::onMonitorSent() {
  auto* ev = new evTCSMonitorSent;
  if (!send(ev)) delete ev;
}

bool CTraceController::postWhenThereIsRoom(oxf::OMEvent* ev, std::int32_t budgetMs) {
  std::int32_t waited = 0;
  while (!send(ev)) {
    if (budgetMs >= 0 && waited >= budgetMs) {
      delete ev;
      return false;
    }
    oxf::clock::sleepMs(kFullQueueRetryMs);
    waited += static_cast<std::int32_t>(kFullQueueRetryMs);
  }
  return true;
}

void CTraceController::onTracePortClosed() { forgetPort(&CTraceController::tracePort_); }
void CTraceController::onMonitorPortClosed() { forgetPort(&CTraceController::monitorPort_); }

void CTraceController::forgetPort(SPDI::IProtokollPort* CTraceController::*port) {
  {
    std::lock_guard lk(portsLock_);
    this->*port = nullptr;
  }
  onConnectionFailed();
}

SPDI::TWriterPtr CTraceController::openPortWriter(SPDI::IProtokollPort* CTraceController::*port) {
  std::lock_guard lk(portsLock_);
  SPDI::IProtokollPort* const open = this->*port;
  return open != nullptr ? open->openWriter() : SPDI::TWriterPtr();
}

// Each request waits on a flag of its own: a drain that an earlier caller
// gave up waiting for cannot release this one before its own work. The
// 2000 ms cover the wait for room in the queue too.
void CTraceController::drain() {
  const std::uint64_t startUs = oxf::clock::nowUs();
  auto request = std::make_shared<CDrainRequest>();
  if (!postWhenThereIsRoom(new evTCSDrain(request), static_cast<std::int32_t>(kSettleMs))) return;
  const auto spentMs = static_cast<std::int32_t>((oxf::clock::nowUs() - startUs) / 1000U);
  (void)request->done.wait(std::max(0, static_cast<std::int32_t>(kSettleMs) - spentMs));
}

void CTraceController::logSnapshot(std::vector<TCSI::TraceLogEntry>& entries) {
  snapshotFlag_.reset();
  (void)postWhenThereIsRoom(new evTCSLogSnapshot(entries), -1);
  snapshotFlag_.wait();
}

void CTraceController::takeEarlyTrace(TCSI::CEarlyTrace&& early) {
  std::string texts;
  for (TCSI::CEarlyTraceLine& line : early.lines) {
    logController_->postLogData(std::move(line.record));
    if (!line.printed) texts += line.text;
  }
  if (early.dropped > 0) {
    logController_->postLostLines(early.dropped);
    texts += TCSI::formatLineHead(getTraceSource(), TCSI::eTraceWarning, TCSI::eKindDefault) +
             lostLinesText(early.dropped) + "\n";
  }
  holdLineText(std::move(texts));
}

bool CTraceController::holdsLineTexts() {
  return earlyTextsState_.load(std::memory_order_acquire) == EEarlyTexts::eHeld;
}

// The texts of the early lines come this way too, under the same bound.
void CTraceController::holdLineText(std::string&& text) {
  std::lock_guard lk(earlyTextsLock_);
  switch (earlyTextsState_.load(std::memory_order_relaxed)) {
    case EEarlyTexts::eHeld:
      if (earlyTexts_.size() + text.size() > kHeldTextLimit) {
        ++heldTextsLost_;
      } else {
        earlyTexts_ += text;
      }
      break;
    case EEarlyTexts::ePrinted:
      TCSI::printTextLines(text);
      break;
    case EEarlyTexts::eDropped:
      break;
  }
}

// Printed under the lock, so that a line handed over meanwhile comes after.
void CTraceController::releaseEarlyTexts(bool print) {
  std::lock_guard lk(earlyTextsLock_);
  if (earlyTextsState_.load(std::memory_order_relaxed) != EEarlyTexts::eHeld) return;
  earlyTextsState_.store(print ? EEarlyTexts::ePrinted : EEarlyTexts::eDropped, std::memory_order_release);
  if (print && heldTextsLost_ > 0) {
    earlyTexts_ += TCSI::formatLineHead(getTraceSource(), TCSI::eTraceWarning, TCSI::eKindDefault) +
                   lostLinesText(heldTextsLost_) + "\n";
  }
  heldTextsLost_ = 0;
  if (print) TCSI::printTextLines(earlyTexts_);
  earlyTexts_.clear();
  earlyTexts_.shrink_to_fit();
}

TCSI::TWriterPtr CTraceController::openLogToFileWriter(const char* logName) {
  return TCSI::TWriterPtr(new CLogToFileWriter(logName, logToFile_.load()));
}

bool CTraceController::isLogToFileEnabled() {
  const CLogToFileController* logToFile = logToFile_.load();
  return logToFile != nullptr && logToFile->isEnabled();
}

void CTraceController::initLogToFileController() {
  if (logToFile_.load() != nullptr) return;
  auto* logToFile = new CLogToFileController(getReactiveThread());
  TCSI::assertThat(logToFile->startBehavior(), kSource);
  logToFile_.store(logToFile);
}

TCSI::TWriterPtr CTraceController::openLogWriter() {
  return TCSI::TWriterPtr(new CLogWriter(*logController_));
}

TCSI::TWriterPtr CTraceController::openTracePortWriter() {
  TCSI::TWriterPtr writer;
  if (isConnected() && evTCSConnectionFailed::getPendingCount() == 0) {
    writer = openPortWriter(&CTraceController::tracePort_);
  }
  return writer.isNull() ? TCSI::TWriterPtr(new TCSI::CNullWriter) : writer;
}

void CTraceController::getTime(std::int32_t& seconds, std::uint32_t& milliseconds) {
  OSSI::timeValue now;
  OSSI::ossGetTime(now);
  OSSI::timeValue diff;
  OSSI::ossSubtractTime(start_, now, diff);
  seconds = diff.sec;
  milliseconds = static_cast<std::uint32_t>(diff.usec) / 1000U;
}

void CTraceController::assertionFailed(std::uint32_t threadId, const char* sourcePath,
                                       std::int32_t line) {
  const std::uint32_t self = osl::currentOsThreadId();
  std::uint32_t idle = kNoReporter;
  if (!gReporter.compare_exchange_strong(idle, self)) {
    // Another report is in progress: this one is not made, and this thread
    // goes no further than the reporter does: it waits until that report is
    // done. A report that fails again on its own thread ends at once.
    if (idle == self) return;
    while (gReporter.load() != kNoReporter) reportDone().wait();
    reportDone().signal();  // passes the news on to the next one waiting
    return;
  }
  assertionFlag_.reset();
  auto* ev = new evTCSAssertionFailed(threadId, sourcePath, line);
  if (send(ev)) {
    (void)assertionFlag_.wait(static_cast<std::int32_t>(kSettleMs));
  } else {
    delete ev;
  }
  gReporter.store(kNoReporter);
  reportDone().signal();
}

void CTraceController::onOSAssertion(std::uint32_t line, const char* sourcePath) {
  TCSI::assertionFailed(kOSAssertionThreadId, sourcePath, static_cast<std::int32_t>(line));
}

void CTraceController::waitUntilSettled() {
  if (settleWaitStopped_.load()) return;
  (void)settledFlag_.wait(static_cast<std::int32_t>(kSettleMs + kSettleSlackMs));
}

void CTraceController::stopWaitingToSettle() {
  settleWaitStopped_.store(true);
  settledFlag_.signal();
}

void CTraceController::handleMonitorCommands(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) handleMonitorCommand();
}

void CTraceController::handleMonitorCommand() {
  SPDI::TReaderPtr message;
  SPDI::TWriterPtr reply;
  {
    std::lock_guard lk(portsLock_);
    if (monitorPort_ == nullptr) return;
    message = monitorPort_->takeMessage();
    if (message.isNull()) return;
    reply = monitorPort_->openWriter();
  }
  // Arguments that cannot be read keep their 0.
  std::uint32_t command = 0;
  message->readULong(command);
  switch (command) {
    case eCmdIdentify:
      reply->writeULong(eMsgSources).writeString(version_.toLongString());
      levelControl_.writeSourceList(*reply);
      reply->flush();
      reply->writeULong(eMsgThreads);
      if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().writeThreadList(*reply);
      reply->flush();
      reply->writeULong(eMsgValues);
      TCSI::CObservablesAdmin::instance().writeValues(*reply);
      reply->flush();
      break;
    case eCmdValues:
      reply->writeULong(eMsgValues);
      TCSI::CObservablesAdmin::instance().writeValues(*reply);
      reply->flush();
      break;
    case eCmdReactives:
      reply->writeULong(eMsgReactives);
      TCSI::CObservablesAdmin::instance().writeReactives(*reply);
      reply->flush();
      break;
    case eCmdSetSourceLevel: {
      std::uint32_t hash = 0;
      std::uint32_t level = 0;
      message->readULong(hash).readULong(level);
      levelControl_.setSourceLevel(hash, static_cast<std::int32_t>(level));
      break;
    }
    case eCmdSetAllLevels: {
      std::uint32_t level = 0;
      message->readULong(level);
      levelControl_.setAllLevels(static_cast<std::int32_t>(level));
      break;
    }
    case eCmdResetLevels:
      levelControl_.resetAllLevels();
      break;
    case eCmdThreadConfiguration:
      traceThreadConfiguration();
      signalSettled();
      break;
    case eCmdExportLog:
      exportLog();
      break;
    case eCmdOthers:
      reply->writeULong(eMsgOthers);
      TCSI::CObservablesAdmin::instance().writeOthers(*reply);
      reply->flush();
      break;
    default:
      break;  // unknown commands are ignored: a host of a newer kind may send them
  }
}

void CTraceController::writeBanner(const char* title) {
  const SPDI::TWriterPtr port = openPortWriter(&CTraceController::tracePort_);
  if (port.isNull()) return;
  TCSI::TWriterPtr record(new TCSI::CTraceWriter(getTraceSource().getHash(), TCSI::eTraceInfo,
                                                 TCSI::eKindMaster, port));
  char middle[64];
  std::snprintf(middle, sizeof middle, "*** %-50s***\n", title);
  record->writeCString("*********************************************************\n")
      .writeCString(middle)
      .writeCString("*********************************************************");
}

void CTraceController::exportLog() {
  writeBanner("Trace Log File");
  {
    const SPDI::TWriterPtr raw = openPortWriter(&CTraceController::tracePort_);
    if (!raw.isNull()) logController_->exportTo(*raw);
  }
  writeBanner("Trace Log End");
}

void CTraceController::sendAssertionToMonitor(std::uint32_t threadId, const char* sourcePath,
                                              std::int32_t line) {
  logController_->logAssertion(threadId, sourcePath, line);
  SPDI::TWriterPtr reply = openPortWriter(&CTraceController::monitorPort_);
  if (reply.isNull()) return;
  reply->writeULong(eMsgAssertion).writeULong(threadId).writeCString(sourcePath).writeLong(line);
}

void CTraceController::traceThreadConfiguration() {
  if (!TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceWarning)) return;
  if (!THM::CThreadMgr::exists()) return;
  std::string report;
  if (!THM::CThreadMgr::instance().getConfigurationReport(report)) return;
  const SPDI::TWriterPtr port = openPortWriter(&CTraceController::tracePort_);
  if (port.isNull()) return;
  TCSI::TWriterPtr record(new TCSI::CTraceWriter(getTraceSource().getHash(), TCSI::eTraceWarning,
                                                 TCSI::eKindDefault, port));
  record->writeString(report);
}

}  // namespace TCS

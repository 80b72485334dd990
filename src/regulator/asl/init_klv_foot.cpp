#include "regulator/asl/init_klv_foot.h"

#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/download.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_versions.h"

namespace ASL {
namespace {

constexpr const char* kInitKlvFootSource = "asl/defaultconfig/cinitklvfoot";

void info(const char* text) { traceLine(TCSI::eTraceInfo, text); }

}  // namespace

CInitKlvFoot::CInitKlvFoot(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread)
    : CKlvActivity(reader, writer, thread, kInitKlvFootSource) {}

void CInitKlvFoot::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  resolutionFailed_ = false;
  takeCaller(footCB, executor);
  info("gettingApplicationVersion");
  queryVersion('E');
}

// ---------------------------------------------------------------- reports

void CInitKlvFoot::modeIs(std::uint8_t mode) { postSelf(new evASLModeIs(static_cast<char>(mode))); }
void CInitKlvFoot::resolutionIs(float resolution) { postSelf(new evASLResolutionIs(resolution)); }
void CInitKlvFoot::pageSizeIs(std::uint8_t /*pageSize*/) { refuse(); }

void CInitKlvFoot::applicationStarted() {
  info("applicationStarted");
  finish(&IKLVFootCB::applicationStarted);
}

void CInitKlvFoot::downloadIsNecessary() {
  info("downloadIsNecessary");
  finish(&IKLVFootCB::downloadIsNecessary);
}

// ---------------------------------------------------------------- operations

void CInitKlvFoot::queryVersion(char type) {
  CGetVersion::setVersionType(type);
  queue(getVersion_);
}

void CInitKlvFoot::queryResolutionX() {
  resolutionX_->clearReadings();
  queue(resolutionX_);
}

void CInitKlvFoot::queryResolutionY() {
  resolutionY_->clearReadings();
  queue(resolutionY_);
}

void CInitKlvFoot::resetVersions() {
  if (versions_ == nullptr) return refuse();
  versions_->reset();
}

// ---------------------------------------------------------------- entries

void CInitKlvFoot::enterIdleGroup() { info("initKlvFootIdle"); }

void CInitKlvFoot::enterSendingCommandFailed() {
  info("KLV-Command execution command CInitKlvFoot failed.");
  finish(&IKLVFootCB::commandFailed);
  info("CInitKlvFoot: sendingCommandFailed");
}

void CInitKlvFoot::enterGettingBootloaderVersion() {
  info("getBootloaderVersion");
  queryVersion('B');
}

void CInitKlvFoot::enterGettingHardwareVersion() {
  info("getHardwareVersion");
  queryVersion('H');
}

void CInitKlvFoot::enterGettingMode() { queue(getMode_); }
void CInitKlvFoot::enterGettingResolutionX() { info("gettingResolutionX"); }
void CInitKlvFoot::enterGettingResolutionY() { info("gettingResolutionY"); }

void CInitKlvFoot::enterStartingApplication() {
  info("startingApplication");
  queue(startApplication_);
}

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CInitKlvFoot::onWorking(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onIdleGroup(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(gettingBootloaderVersion_);
  if (is<evASLCommandFailed>(ev)) return transition(sendingCommandFailed_);
  if (is<evASLCommandTimeout>(ev)) return transition(sendingCommandFailed_, [this] { resetVersions(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onInitRunning(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareTerminate>(ev)) return transition(initKlvFootIdle_);
  if (is<evASLCommandFailed>(ev) || is<evASLCommandTimeout>(ev)) return transition(sendingCommandFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onGettingBootloaderVersion(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(gettingHardwareVersion_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onGettingHardwareVersion(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  if (download_ == nullptr) refuse();
  if (download_->isDownloadNecessary()) return transition(initKlvFootIdle_, [this] { downloadIsNecessary(); });
  return transition(gettingMode_);
}

oxf::TakeEventStatus CInitKlvFoot::onGettingMode(oxf::OMEvent& ev) {
  if (!is<evASLModeIs>(ev)) return oxf::eEventNotConsumed;
  const char mode = static_cast<const evASLModeIs&>(ev).mode;
  if (mode == 'a') return transition(gettingResolutionX_, [this] { queryResolutionX(); });
  if (mode == 'p') {
    return transition(startingApplication_, [this] {
      info("gettingApplicationVersion");
      queryVersion('E');
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onStartingApplication(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(gettingMode_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CInitKlvFoot::onGettingResolution(oxf::OMEvent& ev) {
  if (is<evASLResolutionIs>(ev)) {
    if (gettingResolutionX_.isActive()) return transition(gettingResolutionY_, [this] { queryResolutionY(); });
    return transition(initKlvFootIdle_, [this] { applicationStarted(); });
  }
  if (is<evASLCommandFailed>(ev)) return transition(sendingCommandFailed_, [this] { resolutionFailed_ = true; });
  if (is<evASLCommandTimeout>(ev)) return transition(sendingCommandFailed_, [this] { resetVersions(); });
  return oxf::eEventNotConsumed;
}

}  // namespace ASL

#include "emulator/pfe/platform_emulator.h"

#include "emulator/pfe/network_catalog.h"
#include "emulator/pfe/pfe_trace.h"
#include "io/iopi/io_point_mgr.h"
#include "serialization/bti/mutex.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/cplatformemulator";

// Signalled by an emulator that a shutdown deletes, at the end of its life; it
// outlives every emulator, so the signal never meets a flag that is gone.
oxf::OMOSEventFlag& goneFlag() {
  static oxf::OMOSEventFlag flag;
  return flag;
}
}  // namespace

SNetworkFile networkFileOf(const std::string& importFileName) {
  const std::size_t backslash = importFileName.rfind('\\');
  if (backslash == std::string::npos) return {"V:\\" + importFileName, importFileName + "1.xml"};
  return {"V:\\" + importFileName.substr(0, backslash), importFileName.substr(backslash + 1) + "1.xml"};
}

// --- item receiver ---

void CPlatformEmulator::CMsgReceiver::onMessage(PFEI::CMsgPFEItemInitialized&) {
  detachFromChannel();
  TCSI::assertThat(emulator_ != nullptr, kSource);
  emulator_->postDoInitialize();
}

bool CPlatformEmulator::CMsgReceiver::acceptsItem(const std::string& itemId) {
  BTI::CMutexGuard guard(PFEI::CMsgPFEItemInitialized::channel().getLock());
  if (firstTaken_ || !CMsgPFEItemInitializedReceiver::acceptsItem(itemId)) return false;
  firstTaken_ = true;
  return true;
}

// --- ticker ---

CPlatformEmulator::CTicker::CTicker() { startCyclic(1); }

void CPlatformEmulator::CTicker::onTimeout(MSGI::CMsgTimer&) { CMsgPFETickSender::send(); }

// --- states ---

oxf::TakeEventStatus CPlatformEmulator::CRunning::handle(oxf::OMEvent& ev) {
  if (ev.getId() == evPFEStartup_id) {
    emulator_.onStartup();
    return oxf::eEventConsumed;
  }
  if (ev.getId() == evPFEShutdown_id) {
    emulator_.onShutdown();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CPlatformEmulator::CIdle::handle(oxf::OMEvent& ev) {
  // The token the event carries is not used.
  if (ev.getId() == evPFEDoInitialize_id) return emulator_.transition(emulator_.initialized_);
  return oxf::eEventNotConsumed;
}

void CPlatformEmulator::CInitialized::entry() { emulator_.ticker_ = std::make_unique<CTicker>(); }

void CPlatformEmulator::CInitialized::exit() { emulator_.ticker_.reset(); }

// --- emulator ---

CPlatformEmulator::CPlatformEmulator(oxf::OMThread* thread) : oxf::OMReactive(thread) {}

CPlatformEmulator::~CPlatformEmulator() {
  setMsgReceiver(nullptr);
  if (shuttingDown_) goneFlag().signal();
}

void CPlatformEmulator::startup() {
  auto* event = new evPFEStartup();
  const bool taken = send(event);
  if (!taken) delete event;
  TCSI::assertThat(taken, kSource);
  startupFlag_.wait();
}

void CPlatformEmulator::initialize(SYMI::TConfirmationTokenPtr token) {
  if (network_ != nullptr) network_->initialize(std::move(token));
}

void CPlatformEmulator::postDoInitialize() {
  auto* event = new evPFEDoInitialize(SYMI::TConfirmationTokenPtr());
  const bool taken = send(event);
  if (!taken) delete event;
  TCSI::assertThat(taken, kSource);
}

void CPlatformEmulator::setMsgReceiver(CMsgReceiver* receiver) {
  if (receiver_ != nullptr) receiver_->emulator_ = nullptr;
  if (receiver != nullptr) {
    if (receiver->emulator_ != nullptr) receiver->emulator_->receiver_ = nullptr;
    receiver->emulator_ = this;
  }
  receiver_ = receiver;
}

void CPlatformEmulator::shutdown() {
  shuttingDown_ = true;
  setDeleteAfterEnd(true);
  auto* event = new evPFEShutdown();
  const bool taken = send(event);
  if (!taken) delete event;
  TCSI::assertThat(taken, kSource);
  goneFlag().wait();
}

void CPlatformEmulator::onStartup() {
  ownReceiver_ = std::make_unique<CMsgReceiver>();
  setMsgReceiver(ownReceiver_.get());

  TCSI::assertThat(network_ == nullptr, kSource);
  network_ = std::make_unique<CExpressionNamespace>();
  std::string importFileName;
  if (findNetworkImportFileName(importFileName, &catalogFault_)) {
    const SNetworkFile where = networkFileOf(importFileName);
    network_->read(where.file, where.folder);
    network_->link();
  } else {
    // Until the factory network is installed the emulator runs without one.
    traceLine(TCSI::eTraceError,
              "the class catalog has no entry 'ExpressionNamespace': the network stays empty");
  }

  TCSI::assertThat(iicDevice_ == nullptr, kSource);
  iicDevice_ = std::make_unique<CSimIIcDevice>();
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
    points->registerIOPoint(kIicDevicePointName, iicDevice_.get());
    iicDeviceRegistered_ = true;
  }
  audioSink_ = std::make_unique<CAudioSink>();
  startupFlag_.signal();
}

void CPlatformEmulator::onShutdown() {
  ticker_.reset();
  setMsgReceiver(nullptr);
  ownReceiver_.reset();
  if (iicDeviceRegistered_) {
    if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
      (void)points->unregisterIOPoint(kIicDevicePointName);
    }
    iicDeviceRegistered_ = false;
  }
  iicDevice_.reset();
  audioSink_.reset();
  network_.reset();
  endBehavior();
}

}  // namespace PFE

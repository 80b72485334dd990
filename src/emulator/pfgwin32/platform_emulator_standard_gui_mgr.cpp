/*
 * Starts and ends the presenter and forwards item messages to the operating-item thread. The
 * manager's constructor starts that thread, then a creator on the owner's framework thread, and
 * blocks until the environment exists. After that the environment makes a control for an output
 * item and posts window creation, input enabling and new values to the thread. Thread and
 * environment sit in file-level pointers, not in the manager.
 */
#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"

#include <atomic>
#include <optional>

#include "emulator/pfgwin32/operating_item_control.h"
#include "emulator/pfgwin32/operating_item_thread.h"
#include "platform/os/settings_store.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace PFGWin32 {
namespace {
constexpr const char* kMgrSource = "pfgwin32/defaultconfig/cplatformemulatorstandardguimgr";
constexpr const char* kCreatorSource = "pfgwin32/defaultconfig/cguienvironmentcreator";
constexpr const char* kEnvironmentSource = "pfgwin32/defaultconfig/cguienvironment";

std::atomic<CPlatformEmulatorStandardGuiMGR*> gInstance{nullptr};
// They outlive the manager (see the header).
std::unique_ptr<COperatingItemThread> gOperatingItemThread;
std::unique_ptr<CGuiEnvironment> gEnvironment;
}  // namespace

bool isDisplayItemsEnabled() {
  std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(kSettingsKey);
  // Without the key the answer is false and nothing is written; the default 0 is stored only under
  // a key that opens.
  if (!key) return false;
  std::uint32_t value = 0;
  if (key->readDword(kDisplayItemsValue, value) != osl::eSettingOk) {
    (void)key->writeDword(kDisplayItemsValue, 0);
    return false;
  }
  return value != 0;
}

void hideOwnWindows() {}

// --- environment ---

CGuiEnvironment::~CGuiEnvironment() {
  for (const std::string& id : shownIds_) CMsgPFEItemValueChangedReceiver::setItemIdFilter(id, false);
}

void CGuiEnvironment::onMessage(PFEI::CMsgPFEItemInitialized& message) {
  // An item's output announcement has to come before its input one, because the input branch only
  // looks up an existing control.
  if (message.Output) {
    CMsgPFEItemValueChangedReceiver::setItemIdFilter(message.ItemId, true);
    shownIds_.push_back(message.ItemId);
    COperatingItemControl* control =
        COperatingItemControl::create(message.ItemId, message.ItemType, message.Description, message.Value,
                                      message.Factor, message.RangeMin, message.RangeMax, message.Unit);
    TCSI::assertThat(control != nullptr, kEnvironmentSource);
    // Set before the post, since from then on the other thread may use the control.
    control->setSender(this);
    (void)COperatingItemThread::post(threadId_, eCreateWindows, control);
    return;
  }
  (void)COperatingItemThread::post(threadId_, eEnableInput, COperatingItemControl::find(message.ItemId));
}

void CGuiEnvironment::onMessage(PFEI::CMsgPFEItemValueChanged& message) {
  // The posted value is a separate copy because the thread may take it after this handler has
  // returned.
  COperatingItemControl* control = COperatingItemControl::find(message.ItemId);
  (void)COperatingItemThread::post(threadId_, eSetValue, control, std::make_unique<double>(message.Value));
}

// --- creator ---

void CGuiEnvironmentCreator::startup(std::uint32_t threadId) {
  auto* event = new evPFGWin32Startup(threadId);
  const bool taken = send(event);
  // An event that was not taken still belongs to this method, so it is freed before the assertion
  // fails.
  if (!taken) delete event;
  TCSI::assertThat(taken, kCreatorSource);
  // Must not be called on the creator's own thread: the signal comes from an event handled there,
  // so the wait would block it.
  created_.wait();
}

oxf::TakeEventStatus CGuiEnvironmentCreator::onRunning(oxf::OMEvent& ev) {
  if (ev.getId() != evPFGWin32Startup_id) return oxf::eEventNotConsumed;
  createEnvironment(static_cast<evPFGWin32Startup&>(ev).getThreadId());
  return oxf::eEventConsumed;
}

void CGuiEnvironmentCreator::createEnvironment(std::uint32_t threadId) {
  TCSI::assertThat(gEnvironment == nullptr, kCreatorSource);
  gEnvironment = std::make_unique<CGuiEnvironment>(threadId);
  // Signalled only after the pointer is set, so `startup` returns with the environment in place.
  created_.signal();
}

// --- manager ---

void CPlatformEmulatorStandardGuiMGR::create() {
  if (!isDisplayItemsEnabled()) return;
  TCSI::assertThat(gInstance.load() == nullptr, kMgrSource);
  // Stored once construction is complete, so `instance` still answers null while the constructor
  // waits for the environment.
  gInstance.store(new CPlatformEmulatorStandardGuiMGR());
}

void CPlatformEmulatorStandardGuiMGR::destroy() { delete gInstance.exchange(nullptr); }

CPlatformEmulatorStandardGuiMGR* CPlatformEmulatorStandardGuiMGR::instance() noexcept {
  return gInstance.load();
}

void CPlatformEmulatorStandardGuiMGR::endPresenter() {
  // The thread is joined first because its messages use the controls, and the controls hold the
  // environment as their sender.
  gOperatingItemThread.reset();
  gEnvironment.reset();
  COperatingItemControl::resetPackage();
}

COperatingItemThread* CPlatformEmulatorStandardGuiMGR::getOperatingItemThread() noexcept {
  return gOperatingItemThread.get();
}

CGuiEnvironment* CPlatformEmulatorStandardGuiMGR::getEnvironment() noexcept { return gEnvironment.get(); }

CPlatformEmulatorStandardGuiMGR::CPlatformEmulatorStandardGuiMGR() {
  // Registration comes first, as it provides the framework thread that `getThread` passes to the
  // creator.
  THM::CThreadMgr::instance().registerThreadOwner(&owner_);
  if (gOperatingItemThread == nullptr) gOperatingItemThread = std::make_unique<COperatingItemThread>();
  creator_ = std::make_unique<CGuiEnvironmentCreator>(owner_.getThread());
  TCSI::assertThat(creator_->startBehavior(), kMgrSource);
  creator_->startup(gOperatingItemThread->getThreadId());
}

CPlatformEmulatorStandardGuiMGR::~CPlatformEmulatorStandardGuiMGR() {
  // The creator goes before the owner is unregistered, because it is bound to that owner's thread.
  creator_.reset();
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
}

}  // namespace PFGWin32

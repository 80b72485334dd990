#include "emulator/pfe/platform_emulator_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/cplatformemulatormgr";
std::atomic<CPlatformEmulatorMGR*> gInstance{nullptr};
}  // namespace

void CPlatformEmulatorMGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  gInstance.store(new CPlatformEmulatorMGR());
}

void CPlatformEmulatorMGR::destroy() {
  CPlatformEmulatorMGR* const manager = gInstance.exchange(nullptr);
  TCSI::assertThat(manager != nullptr, kSource);
  delete manager;
}

CPlatformEmulatorMGR* CPlatformEmulatorMGR::instance() noexcept { return gInstance.load(); }

CPlatformEmulatorMGR::CPlatformEmulatorMGR() {
  THM::CThreadMgr::instance().registerThreadOwner(&owner_);
  emulator_ = new CPlatformEmulator(owner_.getThread());
  TCSI::assertThat(emulator_->startBehavior(), kSource);
  emulator_->startup();
}

CPlatformEmulatorMGR::~CPlatformEmulatorMGR() {
  emulator_->shutdown();
  emulator_ = nullptr;
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
}

void CPlatformEmulatorMGR::initialize(SYMI::TConfirmationTokenPtr token) {
  emulator_->initialize(std::move(token));
}

bool CPlatformEmulatorMGR::hasNetworkFault() const {
  const CExpressionNamespace* network = emulator_->getNetwork();
  return network != nullptr && !network->getFault().empty();
}

bool CPlatformEmulatorMGR::isNetworkEmpty() const {
  const CExpressionNamespace* network = emulator_->getNetwork();
  return network == nullptr || network->getExpressions().empty();
}

std::string CPlatformEmulatorMGR::getNetworkFault() const {
  const CExpressionNamespace* network = emulator_->getNetwork();
  if (network == nullptr || network->getFault().empty()) return {};
  return "network file '" + network->getFileName() + "': " + network->getFault();
}

}  // namespace PFE

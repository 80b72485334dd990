#include "support/msg_bus_runtime.h"

#include "core/msb/msg_bus_mgr.h"
#include "platform/oxf/virtual_clock.h"
#include "system/sym/manager_slot.h"
#include "system/symi/sub_system_mgr.h"

namespace vyxtest {

namespace {

class CNoManagerCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override {}
};

}  // namespace

CMsgBusRuntime::CMsgBusRuntime() = default;

CMsgBusRuntime::~CMsgBusRuntime() = default;

void CMsgBusRuntime::start() {
  // The bus manager's answer to its phase goes nowhere.
  static CNoManagerCB noAnswer;
  manager_ = std::make_unique<MSB::CMsgBusMGR>();
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(manager_.get(), "test");
  manager_->registerWithThreadManager();
  CRunner runner(manager_->getThread());
  runner.run([this] { manager_->doCreateSubSystem(); });
  manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&noAnswer)));
  oxf::VirtualClock::drain();
}

void CMsgBusRuntime::stop() {
  if (!manager_) return;
  oxf::VirtualClock::drain();
  manager_->doTerminate();
  oxf::VirtualClock::drain();
  manager_.reset();
}

MSBI::IMsgBus& CMsgBusRuntime::bus() { return *manager_->getBus(); }

}  // namespace vyxtest

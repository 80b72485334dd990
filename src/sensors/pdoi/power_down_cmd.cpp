#include "sensors/pdoi/power_down_cmd.h"

#include "scripts/cmdi/cmd_factory.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "system/tcsi/assertion.h"

namespace PDOI {
namespace {

constexpr const char* kSource = "pdoi/defaultconfig/ccmdpdopowerdown";

// The observer, when there is a manager (which must have one).
IPowerDownObserver* findObserver() {
  IPowerDownObserverMGR* const manager = IPowerDownObserverMGR::instance();
  if (manager == nullptr) return nullptr;
  IPowerDownObserver* const observer = manager->getPowerDownObserver();
  TCSI::assertThat(observer != nullptr, kSource);
  return observer;
}

}  // namespace

CCmdPDOPowerDown::~CCmdPDOPowerDown() {
  leave();
  deleteChildren();
}

void CCmdPDOPowerDown::describe(SERI::ISerContext& context) {
  describeValue(context, "Priority", Priority);
  describeCommand(context, "Commands", Commands);
}

void CCmdPDOPowerDown::doExecute() {
  IPowerDownObserver* const observer = findObserver();
  if (observer == nullptr || registered_) return;
  registered_ = observer->registerPowerDown(this);
}

void CCmdPDOPowerDown::onAbort() {
  ACmdParent::onAbort();
  leave();
}

void CCmdPDOPowerDown::onPowerDown() {
  // Called once: a second power-down must not start the commands again.
  leave();
  if (Commands != nullptr) {
    Commands->execute(this);
  } else {
    notifySuccessful();
  }
}

void CCmdPDOPowerDown::onChildSuccessful() { notifySuccessful(); }

void CCmdPDOPowerDown::onChildFailed() { notifyFailed(); }

void CCmdPDOPowerDown::leave() {
  if (!registered_) return;
  registered_ = false;
  if (IPowerDownObserver* const observer = findObserver()) (void)observer->unregisterPowerDown(this);
}

void CCmdPDOPowerDown::registerCreator() {
  CMDI::getCmdFactory().registerCreator("CCmdPDOPowerDown", []() -> CMDI::ICmd* { return new CCmdPDOPowerDown(); });
}

}  // namespace PDOI

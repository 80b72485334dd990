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
  // Taken off the list even when the power-down already took it off: the
  // removal waits for a call of `onPowerDown` still under way on the
  // observer's thread, which must not outlive the command.
  registered_.store(false);
  IPowerDownObserverMGR* const manager = IPowerDownObserverMGR::instance();
  IPowerDownObserver* const observer = manager != nullptr ? manager->getPowerDownObserver() : nullptr;
  if (observer != nullptr) (void)observer->unregisterPowerDown(this);
  deleteChildren();
}

void CCmdPDOPowerDown::describe(SERI::ISerContext& context) {
  describeValue(context, "Priority", Priority);
  describeCommand(context, "Commands", Commands);
}

void CCmdPDOPowerDown::doExecute() {
  IPowerDownObserver* const observer = findObserver();
  if (observer == nullptr || registered_.load()) return;
  registered_.store(observer->registerPowerDown(this));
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
  if (!registered_.exchange(false)) return;
  if (IPowerDownObserver* const observer = findObserver()) (void)observer->unregisterPowerDown(this);
}

void CCmdPDOPowerDown::registerCreator() {
  CMDI::getCmdFactory().registerCreator("CCmdPDOPowerDown", []() -> CMDI::ICmd* { return new CCmdPDOPowerDown(); });
}

}  // namespace PDOI

// The script command that runs its commands on a power-down
// (`CCmdPDOPowerDown`, "Priority", "Commands"): executing, it registers
// itself with the power-down observer under its "Priority" and waits; at a
// power-down it starts "Commands" (or, without any, succeeds) and ends with
// their outcome.
//
// The command leaves the observer's list at the power-down (it is called
// once), when it is aborted and when it is destroyed, and the observer no
// longer calls it once it has left: a script that ends or goes takes its
// callback with it. Without a power-down observer it only waits.
#pragma once

#include <atomic>
#include <cstdint>

#include "scripts/cmdi/cmd_control.h"
#include "sensors/pdoi/power_down_observer.h"

namespace PDOI {

class CCmdPDOPowerDown final : public CMDI::ACmdParent, public IPowerDownCB {
 public:
  ~CCmdPDOPowerDown() override;
  const char* getClassName() const override { return "CCmdPDOPowerDown"; }
  // "Priority" (mandatory), "Commands".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Aborts "Commands", then leaves the list.
  void onAbort() override;

  // "Priority".
  std::uint32_t getPriority() override { return Priority; }
  // The session's thread; none before `prepare`.
  oxf::OMThread* getThread() override { return getCallbackThread(); }
  // Starts "Commands", or succeeds without them.
  void onPowerDown() override;

  static void registerCreator();

  std::uint32_t Priority = 1;
  CMDI::ICmd* Commands = nullptr;

 private:
  std::size_t getChildCount() const override { return 1; }
  CMDI::ICmd* getChild(std::size_t /*index*/) const override { return Commands; }
  void onChildSuccessful() override;
  void onChildFailed() override;
  // Out of the observer's list, when in it.
  void leave();

  // Written on the session's thread and, by the power-down, on the
  // observer's.
  std::atomic<bool> registered_{false};
};

}  // namespace PDOI

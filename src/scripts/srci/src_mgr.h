// The interfaces of a service-test subsystem manager ("SRC") and of the
// start-up's question for a preferred run mode. No subsystem of this system
// implements the manager: the start-up then gets no preference.
#pragma once

#include <cstdint>

#include "system/symi/sub_system_mgr.h"

namespace SRCI {

// Told which run mode the machine should start in.
class IPTCPreferredModeCB {
 public:
  virtual ~IPTCPreferredModeCB() = default;
  // With prefers other than 0 the start-up enters that run mode and sub
  // mode; 0 means no preference.
  virtual void onPreferredMode(std::int32_t prefers, std::int32_t subMode, std::int32_t runMode) = 0;
};

// What the start-up asks for its preferred mode.
class IPTCPreferredModeSource {
 public:
  virtual ~IPTCPreferredModeSource() = default;
  // Answers through the callback, now or later.
  virtual void askPreferredMode(IPTCPreferredModeCB& callback) = 0;
};

class ISRCMGR : public SYMI::ISubSystemMGR {
 public:
  const char* getName() const override { return "SRC"; }
  // The object the start-up asks for its preferred mode.
  virtual IPTCPreferredModeSource& getPreferredModeSource() = 0;

  // Keeps the one manager (a null or a second one is an assertion failure)
  // and registers it with the system manager.
  static void setInstance(ISRCMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ISRCMGR* instance();
};

// Asks the service-test manager's source for the preferred mode; without a
// manager the callback hears at once that there is no preference (0, 0, 0).
void askPreferredMode(IPTCPreferredModeCB& callback);

}  // namespace SRCI

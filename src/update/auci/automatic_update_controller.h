// The update controller as the rest of the system reaches it: the one
// question the start-up asks of it, whether the machine must come up in the
// restore of the user settings after a software update.
#pragma once

#include "update/auci/preferred_mode_cb.h"

namespace AUCI {

class IAutomaticUpdateController {
 public:
  virtual ~IAutomaticUpdateController() = default;
  // Queues the question and returns at once; the answer comes exactly once,
  // later, on the controller's thread, through the callback's
  // `onPreferredMode` (it must live until then).
  virtual void getPreferredMode(IAUCPreferredModeCB* callback) = 0;
};

}  // namespace AUCI

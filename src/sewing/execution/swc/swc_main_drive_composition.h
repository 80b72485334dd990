// The one main drive of the sewing controller, composed of the upper shaft
// control, the drive's before-start vote and the fade-and-break controller.
// So far it is the recording main drive of its base.
#pragma once

#include "sewing/execution/swc/swc_main_drive.h"

namespace SWC {

class CSwcMainDriveComposition final : public CSwcMainDrive {
 public:
  explicit CSwcMainDriveComposition(ISewingController* controller);
};

}  // namespace SWC

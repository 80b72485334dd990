#include "sewing/execution/swc/swc_main_drive_composition.h"

namespace SWC {

CSwcMainDriveComposition::CSwcMainDriveComposition(ISewingController* controller)
    : CSwcMainDrive(controller) {}

}  // namespace SWC

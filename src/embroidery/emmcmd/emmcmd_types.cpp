#include "embroidery/emmcmd/emmcmd_types.h"

#include "embroidery/emmcmd/drive_speed_strategy.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/ef_signal_utility.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "serialization/seri/global_factory.h"

namespace EMMCmd {

void registerTypes() {
  static const bool registered = [] {
    SERI::CGlobalFactory& factory = SERI::CGlobalFactory::getInstance();
    factory.registerClass<CDriveSpeedUtility>();
    factory.registerClass<CSpeedStitchLength>();
    factory.registerClass<CEfSignalUtility>();
    factory.registerClass<CDriveSpeedStrategyConfig>();
    return true;
  }();
  (void)registered;
}

}  // namespace EMMCmd

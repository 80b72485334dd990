#include "ui/windows/service/svc_looks.h"

#include "ui/windows/service/svc_adjust_looks.h"
#include "ui/windows/service/svc_display_looks.h"
#include "ui/windows/service/svc_frame_looks.h"
#include "ui/windows/service/svc_info_looks.h"
#include "ui/windows/service/svc_menu_looks.h"
#include "ui/windows/service/svc_motor_looks.h"
#include "ui/windows/service/svc_readout_looks.h"
#include "ui/windows/service/svc_script_looks.h"
#include "ui/windows/service/svc_sensor_looks.h"
#include "ui/windows/service/svc_signal_looks.h"

namespace UICMirel1::service {

std::array<std::span<const builder::SLook>, kLookTables> svcLookTables() {
  return {frameLooks(),  menuLooks(),   infoLooks(),   readoutLooks(), scriptLooks(),
          motorLooks(),  displayLooks(), signalLooks(), sensorLooks(),  adjustLooks()};
}

}  // namespace UICMirel1::service

// The user interface's main manager ("UIC"), on the window thread. So far it takes part in the life
// cycle, answering every phase at once, and runs the embroidery component's control on a thread of
// its own from initialisation to termination; the rest of its work comes with the user interface.
#pragma once

#include <memory>

#include "platform/oxf/om_thread.h"
#include "system/symi/passive_sub_system_mgr.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"

namespace UICMirel1 {

class CUICMirel1MGR final : public SYMI::TPassiveSubSystemMGR<UICI::IUICMGR> {
 public:
  // The embroidery control's thread.
  static constexpr const char* kEmbroideryThreadName = "UICEby";

  // The machine's screen is 480 x 272.
  CUICMirel1MGR() : TPassiveSubSystemMGR({"UIC", 30, 0, true, true}) { UUII::IUUIWindowManager::setScreenSize(480, 272); }
  ~CUICMirel1MGR() override;

  // Starts the embroidery control; a control that cannot start (no bus, no
  // design manager) is an error line, not a fault of the start-up.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // Stops the embroidery control and ends its thread.
  void doTerminate() override;

 private:
  void endEmbroideryControl();

  std::unique_ptr<oxf::OMThread> embroideryThread_;
  std::unique_ptr<UICEby::CUICEbyControl> embroideryControl_;
};

}  // namespace UICMirel1
